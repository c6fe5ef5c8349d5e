#include "system/Locale.h"

#include <windows.h>

#include "system/Text.h"

std::string DecimalSeparator() {
    // At most four characters and the zero, in UTF-16: a separator outside the ANSI
    // code page comes through as it is.
    wchar_t separator[8] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) < 2) return ".";
    return Narrow(separator);
}
