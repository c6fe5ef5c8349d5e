/*
 * Judges an editable row by its text alone, without touching the disk, and turns a verdict into
 * words for the user. TextProblem reports the first test that fails, so a row with several
 * problems gets one verdict.
 */
#include "cleaner/RowCheck.h"

namespace {

// UTF-16 units of UTF-8 text: one per sequence, two for the four-byte ones, which
// stand for characters beyond the first 65,536.
std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Lead bytes count one, and a lead of F0 or above adds a second, so a three-byte character
        // gives 1 and a four-byte one 2.
        if ((byte & 0xC0) != 0x80) ++units;  // not a continuation byte
        if (byte >= 0xF0) ++units;
    }
    return units;
}

}  // namespace

std::string LowerAsciiLetters(std::string_view path) {
    std::string lower(path);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

RowProblem TextProblem(std::string_view row) {
    if (row.find_first_of("*?") != std::string_view::npos) return RowProblem::Wildcard;
    const bool letter = !row.empty() && ((row[0] >= 'A' && row[0] <= 'Z') || (row[0] >= 'a' && row[0] <= 'z'));
    // The size test comes first so that row[1] to row[3] exist: "C:\" alone, three bytes, stops
    // here.
    if (row.size() < 4 || !letter || row[1] != ':' || row[2] != '\\' || row[3] == '\\') return RowProblem::NotAbsolute;
    if (kLongPathPrefix.size() + Utf16Length(row) > kLongestPath) return RowProblem::TooLong;
    return RowProblem::None;
}

std::string ProblemText(RowProblem problem) {
    switch (problem) {
    case RowProblem::None: return {};
    case RowProblem::Wildcard: return "holds a wildcard";
    case RowProblem::NotAbsolute: return "is not a full path with a drive letter";
    case RowProblem::TooLong: return "is too long";
    case RowProblem::NotAFile: return "is not an existing file";
    case RowProblem::NotDeleted: return "could not be deleted";
    }
    return {};
}
