// The found list's rows: how a found path is written, and which rows "Delete ALL"
// may hand to the shell. Rows are editable, and the shell's delete would take
// wildcards and whole directory trees.
#pragma once
#include <string>
#include <string_view>

// The name buffer of one delete request: the path and two closing zero bytes.
constexpr std::size_t kDeleteBufferSize = 4097;
constexpr std::size_t kLongestDeletePath = kDeleteBufferSize - 2;

// The letters A-Z turned into a-z; every other byte, those above 127 included, stays.
std::string LowerAsciiLetters(std::string_view path);

enum class RowProblem {
    None,
    Wildcard,     // holds '*' or '?'
    NotAbsolute,  // not "X:\" followed by a name
    TooLong,      // does not fit the name buffer
    NotAFile,     // a directory, or nothing that exists (decided against the disk)
};

// What the text alone tells; NotAFile is for the caller to find out.
RowProblem TextProblem(std::string_view row);

// Why a row was refused, for the message after "Delete ALL".
std::string ProblemText(RowProblem problem);
