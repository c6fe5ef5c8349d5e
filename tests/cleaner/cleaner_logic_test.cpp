#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cleaner/MaskLines.h"
#include "cleaner/MaskMatch.h"
#include "cleaner/RowCheck.h"
#include "cleaner/Search.h"

namespace {

struct MatchCase {
    const char* mask;
    const char* name;
    bool match;
};

TEST(MaskMatch, LongNamesByThePlatformsRules) {
    const MatchCase cases[] = {
        {"*.tmp", "x.tmp", true},
        {"*.tmp", "x.tmpl", false},  // the short alias X~1.TMP must not count
        {"*.tmp", "X.TMP", true},
        {"*.TMP", "report.Tmp", true},
        {"*.tmp", "a.b.tmp", true},
        {"*.tmp", "a.tmp.bak", false},
        {"*.tmp", ".tmp", true},
        {"*.tmp", "tmp", false},
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"*", "README", true},
        {"*.", "README", true},
        {"*.", "read.me", false},
        {"readme.", "README", true},
        {"readme.", "readme.txt", false},
        {"file?", "file1", true},
        {"file?", "file", false},
        {"file?", "file12", false},
        {"?", "a", true},
        {"?", "ab", false},
        {"??.log", "ab.log", true},
        {"??.log", "a.log", false},
        {"~$*", "~$report.doc", true},
        {"~$*", "report.doc", false},
        {"thumbs.db", "Thumbs.db", true},
        {"thumbs.db", "thumbs.dbx", false},
        {"thumbs.db", "xthumbs.db", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXcYYb", false},
        {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"**.tmp", "x.tmp", true},
        {"", "x", false},
        {"\xe4*.txt", "\xe4pfel.txt", true},
        {"\xe4*.txt", "\xc4pfel.txt", false},  // only A-Z fold
        {"new.mask", "new.mask", true},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(MatchesMask(c.mask, c.name), c.match) << "mask \"" << c.mask << "\" name \"" << c.name << "\"";
}

TEST(SearchedMasks, CheckedOnlyWhenAnyIsCheckedOtherwiseAll) {
    EXPECT_EQ(SearchedMasks({}), std::vector<std::string>{});
    EXPECT_EQ(SearchedMasks({{"*.a", false}}), std::vector<std::string>({"*.a"}));
    EXPECT_EQ(SearchedMasks({{"*.a", false}, {"*.b", false}, {"*.c", false}}),
              std::vector<std::string>({"*.a", "*.b", "*.c"}));
    EXPECT_EQ(SearchedMasks({{"*.a", false}, {"*.b", true}, {"*.c", false}}), std::vector<std::string>({"*.b"}));
    EXPECT_EQ(SearchedMasks({{"*.a", true}, {"*.b", false}, {"*.c", true}}),
              std::vector<std::string>({"*.a", "*.c"}));
    EXPECT_EQ(SearchedMasks({{"*.a", false}, {"*.a", false}}), std::vector<std::string>({"*.a"}));
}

TEST(MatchesAny, AnyMaskOfTheList) {
    const std::vector<std::string> masks = {"*.tmp", "*.bak"};
    EXPECT_TRUE(MatchesAny(masks, "x.bak"));
    EXPECT_TRUE(MatchesAny(masks, "x.tmp"));
    EXPECT_FALSE(MatchesAny(masks, "x.txt"));
    EXPECT_FALSE(MatchesAny({}, "x.txt"));
}

struct LinesCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(MaskLines, EveryLineEndAndCtrlZ) {
    const std::string longLine(1 << 20, 'x');
    const LinesCase cases[] = {
        {"", {}},
        {"*.tmp\r\n*.bak\r\n", {"*.tmp", "*.bak"}},
        {"*.tmp\r*.bak\r", {"*.tmp", "*.bak"}},
        {"*.tmp\n*.bak\n", {"*.tmp", "*.bak"}},
        {"*.tmp\r\n*.bak", {"*.tmp", "*.bak"}},
        {"*.tmp\n\r*.bak", {"*.tmp", "", "*.bak"}},  // LF then CR: two ends
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"same\r\nsame\r\n", {"same", "same"}},
        {"a\r\nb\x1a" "c\r\nd\r\n", {"a", "b"}},
        {"a\r\n\x1a", {"a"}},
        {"\x1a" "a\r\n", {}},
        {"a\r\x1a\n", {"a"}},
        {longLine + "\r\nb", {longLine, "b"}},
        {"\xe4pfel\r\n\xff\xfe\r\n", {"\xe4pfel", "\xff\xfe"}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
    };
    for (const LinesCase& c : cases) {
        const std::vector<std::string> lines = ParseMaskLines(c.bytes);
        EXPECT_EQ(lines, c.lines) << "bytes \"" << c.bytes.substr(0, 40) << "\"";
    }
}

TEST(MaskLines, WritesEveryLineWithCrLf) {
    EXPECT_EQ(FormatMaskLines({}), "");
    EXPECT_EQ(FormatMaskLines({""}), "\r\n");
    EXPECT_EQ(FormatMaskLines({"*.bak", "", "*.tmp"}), "*.bak\r\n\r\n*.tmp\r\n");
    const std::vector<std::string> lines = {"*.bak", "", "same", "same", "\xe4pfel"};
    EXPECT_EQ(ParseMaskLines(FormatMaskLines(lines)), lines);
}

TEST(RowCheck, LowerCasesAToZOnly) {
    EXPECT_EQ(LowerAsciiLetters("C:\\TEMP\\A.TMP"), "c:\\temp\\a.tmp");
    EXPECT_EQ(LowerAsciiLetters("X:\\\xc4PFEL\\Zz@[`{"), "x:\\\xc4pfel\\zz@[`{");
}

TEST(RowCheck, RefusesWhatIsNoFullPathOfOneFile) {
    const struct {
        std::string row;
        RowProblem problem;
    } cases[] = {
        {"c:\\temp\\a.tmp", RowProblem::None},
        {"Z:\\a", RowProblem::None},
        {"c:\\temp\\*.tmp", RowProblem::Wildcard},
        {"c:\\temp\\a?.tmp", RowProblem::Wildcard},
        {"c:\\*", RowProblem::Wildcard},
        {"temp\\a.tmp", RowProblem::NotAbsolute},
        {"a.tmp", RowProblem::NotAbsolute},
        {"c:a.tmp", RowProblem::NotAbsolute},
        {"c:\\", RowProblem::NotAbsolute},
        {"\\temp\\a.tmp", RowProblem::NotAbsolute},
        {"\\\\server\\share\\a.tmp", RowProblem::NotAbsolute},
        {"c:\\\\server", RowProblem::NotAbsolute},
        {"1:\\a", RowProblem::NotAbsolute},
        {"", RowProblem::NotAbsolute},
        {"c:\\" + std::string(kLongestDeletePath - 3, 'a'), RowProblem::None},
        {"c:\\" + std::string(kLongestDeletePath - 2, 'a'), RowProblem::TooLong},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextProblem(c.row), c.problem) << c.row.substr(0, 40);
}

TEST(Progress, FoldersFilesAndSize) {
    EXPECT_EQ(ProgressText({}), "Searching: 0 folders, 0 files, 0 bytes");
    EXPECT_EQ(ProgressText({1, 1, 1023}), "Searching: 1 folder, 1 file, 1023 bytes");
    EXPECT_EQ(ProgressText({12, 3, 4608}), "Searching: 12 folders, 3 files, 4.5 KB");
    EXPECT_EQ(ProgressText({5000, 100000, 3ull << 20}), "Searching: 5000 folders, 100000 files, 3.0 MB");
    EXPECT_EQ(ProgressText({2, 2, 5ull << 30}), "Searching: 2 folders, 2 files, 5.0 GB");
}

}  // namespace
