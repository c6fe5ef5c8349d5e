/*
 * Puts a path in double quotes; with Keep, one that already starts with a quote comes back
 * unchanged.
 */
#include "system/RunOnce.h"

std::string QuotedProgram(std::string_view path, LeadingQuote leadingQuote) {
    if (leadingQuote == LeadingQuote::Keep && !path.empty() && path.front() == '"') return std::string(path);
    std::string quoted;
    quoted.reserve(path.size() + 2);
    quoted.append(1, '"').append(path).append(1, '"');
    return quoted;
}
