/*
 * Runs QuotedProgram over one table of paths under both LeadingQuote rules and compares the exact
 * text.
 */
#include <gtest/gtest.h>

#include <string>

#include "system/RunOnce.h"

namespace {

// The two rules differ only for a path that starts with a double quote.
TEST(QuotedProgram, QuotesEveryPathAndKeepsALeadingQuoteOnlyWhenAsked) {
    struct Case {
        std::string path;
        std::string quoted;  // LeadingQuote::Quote
        std::string kept;    // LeadingQuote::Keep
    } cases[] = {
        {"C:\\a.exe", "\"C:\\a.exe\"", "\"C:\\a.exe\""},
        {"C:\\Program Files\\b c.exe", "\"C:\\Program Files\\b c.exe\"", "\"C:\\Program Files\\b c.exe\""},
        {"", "\"\"", "\"\""},
        {"C:\\a.exe /s \"x\"", "\"C:\\a.exe /s \"x\"\"", "\"C:\\a.exe /s \"x\"\""},
        {"\"C:\\x y\\z.exe\" /s", "\"\"C:\\x y\\z.exe\" /s\"", "\"C:\\x y\\z.exe\" /s"},
        {"\"", "\"\"\"", "\""},
    };
    // The path "C:\x y\z.exe" /s, which starts with a quote, gains an outer pair under Quote and
    // comes back unchanged under Keep; an empty path gives two quotes under both.
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedProgram(c.path, LeadingQuote::Quote), c.quoted) << c.path;
        EXPECT_EQ(QuotedProgram(c.path, LeadingQuote::Keep), c.kept) << c.path;
    }
}

}  // namespace
