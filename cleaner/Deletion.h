// Deleting the found list's files through the shell.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "cleaner/RowCheck.h"

// FOF_SILENT | FOF_NOCONFIRMATION: no progress window, no questions, and without
// FOF_ALLOWUNDO the files are removed outright, not put in the Recycle Bin.
constexpr unsigned short kDeleteAllFlags = 20;

// One shell delete request for one path; nothing it returns is looked at.
void DeletePath(unsigned short flags, const std::string& path, const std::string& title);

// The row's problem, the disk asked too: a directory or nothing at all is NotAFile.
RowProblem RowProblemOnDisk(const std::string& row);

struct RefusedRow {
    std::string row;
    RowProblem problem;
};

// Hands every row that names an existing file to deletePath, in order, and returns
// the rows it refused.
std::vector<RefusedRow> DeleteRows(const std::vector<std::string>& rows,
                                   const std::function<void(const std::string& path)>& deletePath);

// One message for all refused rows, one row a line.
std::string RefusalMessage(const std::vector<RefusedRow>& refused);
