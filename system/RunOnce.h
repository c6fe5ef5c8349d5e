// The run-once key and the program path as a value there holds it.
#pragma once
#include <string>
#include <string_view>

// Below HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE: each value names a command the system
// starts once at the next logon, and then removes.
inline constexpr const char* kRunOnceKey = "\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// What to do with a path that already starts with a double quote: a command line the
// user gave with its own quotes and switches stays as it is; a path the program knows
// to be a bare file name is quoted whatever it holds.
enum class LeadingQuote { Quote, Keep };

// The path in double quotes, so a path with spaces cannot start a different program.
std::string QuotedProgram(std::string_view path, LeadingQuote leadingQuote);
