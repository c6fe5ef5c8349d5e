#include "cleaner/RowCheck.h"

std::string LowerAsciiLetters(std::string_view path) {
    std::string lower(path);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

RowProblem TextProblem(std::string_view row) {
    if (row.find_first_of("*?") != std::string_view::npos) return RowProblem::Wildcard;
    const bool letter = !row.empty() && ((row[0] >= 'A' && row[0] <= 'Z') || (row[0] >= 'a' && row[0] <= 'z'));
    if (row.size() < 4 || !letter || row[1] != ':' || row[2] != '\\' || row[3] == '\\') return RowProblem::NotAbsolute;
    if (row.size() > kLongestDeletePath) return RowProblem::TooLong;
    return RowProblem::None;
}

std::string ProblemText(RowProblem problem) {
    switch (problem) {
    case RowProblem::None: return {};
    case RowProblem::Wildcard: return "holds a wildcard";
    case RowProblem::NotAbsolute: return "is not a full path with a drive letter";
    case RowProblem::TooLong: return "is too long";
    case RowProblem::NotAFile: return "is not an existing file";
    }
    return {};
}
