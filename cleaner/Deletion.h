// Deleting the found list's files: through the shell where its path rules name the
// same file, directly by the long form where they would not.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cleaner/RowCheck.h"

// FOF_SILENT | FOF_NOCONFIRMATION: no progress window, no questions, and without
// FOF_ALLOWUNDO the files are removed outright, not put in the Recycle Bin.
constexpr unsigned short kDeleteAllFlags = 20;

// True when the shell's delete, which reads a path by the platform's ordinary rules,
// takes this full path (UTF-8) to mean the file its long form names: within
// MAX_PATH, and no part ending in a dot or a space (the rules drop them) or named
// like a device (CON, NUL, COM1, ...: the rules turn them into the device).
bool ShellTakesAsIs(const std::string& path);

// Deletes one file. A path the shell takes as it is goes to one shell delete request
// with the flags and the title; nothing the shell returns is looked at, and it
// reports its own failures. Any other path is deleted outright, whatever the flags,
// by its long form, a read-only file too, as the shell would. Returns the platform's
// error of that direct deletion, 0 when it succeeded or the shell had the path.
unsigned long DeletePath(unsigned short flags, const std::string& path, const std::string& title);

// The row's problem, the disk asked too: a directory or nothing at all is NotAFile.
RowProblem RowProblemOnDisk(const std::string& row);

struct RefusedRow {
    std::string row;
    RowProblem problem;
};

// Hands every row that names an existing file to deletePath, in order, and returns
// the rows it refused and those whose deletion gave an error (not 0).
std::vector<RefusedRow> DeleteRows(const std::vector<std::string>& rows,
                                   const std::function<unsigned long(const std::string& path)>& deletePath);

// One message for all refused rows, one row a line.
std::string RefusalMessage(const std::vector<RefusedRow>& refused);
