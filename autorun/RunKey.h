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

// The views of the machine keys to read. 64-bit Windows keeps a view of its own for
// 32-bit programs, and starts the programs of both at logon: both are read. 32-bit
// Windows has one registry and ignores the view flags: it is read once, plainly, or
// every value would be listed twice. A 64-bit program runs only on 64-bit Windows;
// a 32-bit one there runs under WOW64.
std::vector<REGSAM> MachineViews(bool program64Bit, bool underWow64);
// The views of the machine keys on this system.
std::vector<REGSAM> MachineViews();
// The user's keys are the same for both kinds of program: one plain view.
inline const std::vector<REGSAM> kUserViews = {0};

// The values of root\path (a leading '\' is dropped) in each view in turn, each
// view's rows in enumeration order. Opened to query values only. A view whose key
// cannot be opened adds nothing; a value that cannot be read has empty key text.
std::vector<Row> ReadRows(HKEY root, const std::string& path, const std::vector<REGSAM>& views);

}  // namespace autorun
