// Texts for the tests that the kit's windows hold every character: each in the
// program's UTF-8 and, written out on its own, in the UTF-16 a window must hold.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace wide {

struct Text {
    std::string utf8;
    std::wstring utf16;
};

// Outside the test prefix's ANSI code page (1252), except the last: Cyrillic, CJK,
// an emoji (a surrogate pair in UTF-16), letters the ANSI calls turn into others
// by best fit ("ő" into "o"), and letters the code page holds.
inline const std::vector<Text> kTexts = {
    {"Удалить всё", L"Удалить всё"},
    {"日本語のファイル", L"日本語のファイル"},
    {"Emoji 😀 pair", L"Emoji \xD83D\xDE00 pair"},
    {"ő ŧ ж 中", L"ő ŧ ж 中"},
    {"Café crème", L"Café crème"},
};

// What an ANSI caller is handed for a text: the platform's own conversion, byte
// for byte the text itself where the code page holds it.
inline std::string AnsiOf(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

// A window's text as a wide caller reads it.
inline std::wstring WindowText(HWND window) {
    std::wstring text(4096, L'\0');
    text.resize(static_cast<size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// A window's text as an ANSI caller (an older tool) reads it.
inline std::string AnsiWindowText(HWND window) {
    std::string text(8192, '\0');
    text.resize(static_cast<size_t>(
        SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// The user's decimal separator set to another for one scope, in the test prefix's
// own settings, and put back at its end.
class DecimalSeparatorSetTo {
public:
    explicit DecimalSeparatorSetTo(const wchar_t* separator) {
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_, 8);
        set_ = SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator) != FALSE;
    }
    ~DecimalSeparatorSetTo() {
        if (set_) SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_);
    }
    DecimalSeparatorSetTo(const DecimalSeparatorSetTo&) = delete;
    DecimalSeparatorSetTo& operator=(const DecimalSeparatorSetTo&) = delete;
    bool Set() const { return set_; }

private:
    wchar_t old_[8] = {};
    bool set_ = false;
};

}  // namespace wide
