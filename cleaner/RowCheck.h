// The found list's rows: how a found path is written, and which rows "Delete ALL"
// may delete. Rows are editable, and the shell's delete would take wildcards and
// whole directory trees.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "system/Text.h"  // kLongestPath: a row's long form must fit it

// The letters A-Z turned into a-z; every other byte, those of UTF-8 sequences
// included, stays.
std::string LowerAsciiLetters(std::string_view path);

enum class RowProblem {
    None,
    Wildcard,     // holds '*' or '?'
    NotAbsolute,  // not "X:\" followed by a name
    TooLong,      // its long form is beyond the platform's path limit
    NotAFile,     // a directory, or nothing that exists (decided against the disk)
    NotDeleted,   // the platform refused to delete it (decided by the deletion)
};

// What the text (UTF-8) alone tells; NotAFile and NotDeleted are for the caller to find out.
RowProblem TextProblem(std::string_view row);

// Why a row was refused, for the message after "Delete ALL".
std::string ProblemText(RowProblem problem);
