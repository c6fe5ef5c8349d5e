// Reading the rows of one autorun location: every value of a key, in one or more
// registry views.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace autorun {

struct Row {
    std::string name;
    std::string keyText;  // the value's data as the list shows it
};

// Both views of the machine keys: 32-bit programs register in their own view,
// and the system starts both at logon.
inline const std::vector<REGSAM> kMachineViews = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
// The user's keys are the same for both kinds of program: one plain view.
inline const std::vector<REGSAM> kUserViews = {0};

// The values of root\path (a leading '\' is dropped) in each view in turn, each
// view's rows in enumeration order. Opened for reading only. A view whose key
// cannot be opened adds nothing; a value that cannot be read has empty key text.
std::vector<Row> ReadRows(HKEY root, const std::string& path, const std::vector<REGSAM>& views);

}  // namespace autorun
