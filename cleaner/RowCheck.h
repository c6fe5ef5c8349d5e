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

// Which of a found path's letters A-Z and a-z were upper case, one bit each in their
// order, in at least one byte: with the row's text (those letters lowered) it gives
// the path back as the walk found it, for a few bytes a row.
std::string UpperCaseMask(std::string_view path);
// The row's text with the letters the mask marks raised again; empty when the mask
// does not fit the text (made for a text with another number of letters).
std::string WithUpperCase(std::string_view row, std::string_view mask);

enum class RowProblem {
    None,
    Wildcard,     // holds '*' or '?'
    NotAbsolute,  // not "X:\" followed by a name
    TooLong,      // its long form is beyond the platform's path limit
    NotAFile,     // a directory, or nothing that exists (decided against the disk)
    NotDeleted,   // the platform refused to delete it (decided by the deletion)
    OtherFile,    // its path reached another file: a link, or a name's twin (decided by the deletion)
};

// What the text (UTF-8) alone tells; NotAFile, NotDeleted and OtherFile are for the
// caller to find out.
RowProblem TextProblem(std::string_view row);

// Why a row was refused, for the message after "Delete ALL".
std::string ProblemText(RowProblem problem);
