/*
 * Pins down the cleaner's text rules by calling its free functions with literal input, with no
 * window, drive or mask file involved. A mask's path runs through the tests in order: bytes become
 * lines, the rows' check marks choose the masks searched, and those masks are held against file
 * names. A found path is then lower-cased for its row, checked as a full path, and given its
 * capitals back from a small bit mask. Text is UTF-8 except for the raw bytes of a mask file,
 * which may be in the system's code page. The tests share no state, so they can run in any order.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cleaner/Deletion.h"
#include "cleaner/MaskLines.h"
#include "cleaner/MaskMatch.h"
#include "cleaner/RowCheck.h"
#include "cleaner/Search.h"

namespace {

// Needed for letters of several bytes, since std::string's own count constructor repeats a single
// char. Zero times gives an empty string.
std::string Repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

struct MatchCase {
    const char* mask;
    const char* name;
    bool match;
};

// A mask must cover the whole name, and each ? takes exactly one character: "file?" takes "file1"
// but neither "file" nor "file12". Two dot forms are special: "*.*" also takes names without a
// dot, and a mask ending in a dot takes only names without an extension, so "*." takes "README"
// but not "read.me".
TEST(MaskMatch, LongNamesByThePlatformsRules) {
    // The row with many "*a" groups ends in a b that the name lacks, so a matcher that retries
    // every split of the stars would take extremely long to say no. Literals are split before
    // letters such as b because a hex escape runs on through every hex digit after it.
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
        {"new.mask", "new.mask", true},
        // Names outside ASCII: a letter is one character, and case folds as the file system folds it.
        {"\xC3\xA4*.txt", "\xC3\xA4pfel.txt", true},                       // ä*.txt, äpfel.txt
        {"\xC3\xA4*.txt", "\xC3\x84pfel.txt", true},                       // Äpfel.txt
        {"\xC3\xA4*.txt", "apfel.txt", false},
        {"\xD0\xB6*.tmp", "\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.tmp", true},  // ж*, Журнал
        {"*.TMP", "\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB.tmp", true},
        {"?.tmp", "\xC5\x91.tmp", true},                                   // ő
        {"?.tmp", "\xE6\x97\xA5.tmp", true},                              // 日
        {"?.tmp", "\xF0\x9F\x98\x80.tmp", true},                          // an emoji, a surrogate pair
        {"??.tmp", "\xF0\x9F\x98\x80.tmp", false},
        {"?\xF0\x9F\x98\x80" "?", "a\xF0\x9F\x98\x80" "b", true},
        {"*.tmp", "x.\xC5\xA7mp", false},                                  // x.ŧmp is no x.tmp
        {"x.\xC5\xA7mp", "x.tmp", false},
        {"x.\xC5\xA7mp", "X.\xC5\xA6MP", true},                           // Ŧ
        {"\xC3\x9F", "SS", false},                                         // ß is one letter, not two
        {"\xC5\x91.tmp", "o.tmp", false},                                  // never a best-fit form
        // A trailing dot or space is part of the name.
        {"*.log?", "app.log.", true},
        {"*.log?", "app.log", false},
        {"*.txt?", "notes.txt ", true},
        {"*.txt?", "notes.txt", false},
    };
    // EXPECT lets the remaining rows run after a failure, and the message names the row, because
    // all rows fail on the same source line.
    for (const MatchCase& c : cases)
        EXPECT_EQ(MatchesMask(c.mask, c.name), c.match) << "mask \"" << c.mask << "\" name \"" << c.name << "\"";
}

// A single check mark switches from all masks to the checked ones alone, and the order of the list
// is kept.
TEST(SearchedMasks, CheckedOnlyWhenAnyIsCheckedOtherwiseAll) {
    EXPECT_EQ(SearchedMasks({}), std::vector<std::string>{});
    EXPECT_EQ(SearchedMasks({{"*.a", false}}), std::vector<std::string>({"*.a"}));
    EXPECT_EQ(SearchedMasks({{"*.a", false}, {"*.b", false}, {"*.c", false}}),
              std::vector<std::string>({"*.a", "*.b", "*.c"}));
    EXPECT_EQ(SearchedMasks({{"*.a", false}, {"*.b", true}, {"*.c", false}}), std::vector<std::string>({"*.b"}));
    EXPECT_EQ(SearchedMasks({{"*.a", true}, {"*.b", false}, {"*.c", true}}),
              std::vector<std::string>({"*.a", "*.c"}));
    // Equal masks are searched once: two unchecked "*.a" rows give one "*.a".
    EXPECT_EQ(SearchedMasks({{"*.a", false}, {"*.a", false}}), std::vector<std::string>({"*.a"}));
}

TEST(MatchesAny, AnyMaskOfTheList) {
    const std::vector<std::string> masks = {"*.tmp", "*.bak", "\xD0\xB6*"};
    EXPECT_TRUE(MatchesAny(masks, "x.bak"));
    EXPECT_TRUE(MatchesAny(masks, "x.tmp"));
    EXPECT_TRUE(MatchesAny(masks, "\xE6\x97\xA5.TMP"));
    EXPECT_TRUE(MatchesAny(masks, "\xD0\x96.txt"));
    EXPECT_FALSE(MatchesAny(masks, "x.txt"));
    EXPECT_FALSE(MatchesAny(masks, "\xE6\x97\xA5.txt"));
    // An empty list matches nothing. The rule that no check mark means every mask belongs to
    // SearchedMasks, not here.
    EXPECT_FALSE(MatchesAny({}, "x.txt"));
}

// The bytes are a std::string, not a char pointer, so that a case can hold a zero byte; such a
// case must pass its length, as with the 5 bytes of "a\0b\r\n". Used for both raw and decoded
// lines.
struct LinesCase {
    std::string bytes;
    std::vector<std::string> lines;
};

// CR, LF and CR LF each end one line, and text after the last end still counts as a line. Ctrl-Z
// (0x1A) ends the reading: "a\r\nb", Ctrl-Z, "c" gives "a" and "b", while Ctrl-Z straight after a
// line end adds no empty line.
TEST(MaskLines, EveryLineEndAndCtrlZ) {
    // 1,048,576 characters, so a reader with a fixed line buffer would cut or split the line.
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
        // Only the first 40 bytes are printed, which keeps the megabyte line out of a failure
        // message.
        EXPECT_EQ(lines, c.lines) << "bytes \"" << c.bytes.substr(0, 40) << "\"";
    }
}

TEST(MaskLines, WritesEveryLineWithCrLf) {
    EXPECT_EQ(FormatMaskLines({}), "");
    // One empty mask must differ from no masks at all, which write nothing.
    EXPECT_EQ(FormatMaskLines({""}), "\r\n");
    EXPECT_EQ(FormatMaskLines({"*.bak", "", "*.tmp"}), "*.bak\r\n\r\n*.tmp\r\n");
    const std::vector<std::string> lines = {"*.bak", "", "same", "same", "\xe4pfel"};
    // Empty and repeated lines survive the round trip, and so does the lone byte E4, which is not
    // valid UTF-8: this pair of functions works on plain bytes.
    EXPECT_EQ(ParseMaskLines(FormatMaskLines(lines)), lines);
}

// The mark EF BB BF selects UTF-8 and is not part of the first mask; the result is UTF-8 either
// way. In the emoji row, LF ends the first line, CR LF ends an empty second one, and Ctrl-Z hides
// "after".
TEST(MaskLines, ReadsTheCodePageUnlessTheMarkSaysUtf8) {
    const LinesCase cases[] = {
        {"", {}},
        {"\xEF\xBB\xBF", {}},
        {"*.tmp\r\n~*\r\n", {"*.tmp", "~*"}},
        {"\xEF\xBB\xBF*.tmp\r\n\xD0\x96*\r\n", {"*.tmp", "\xD0\x96*"}},
        {"\xEF\xBB\xBF\xF0\x9F\x98\x80.tmp\n\r\n\x1a" "after\r\n", {"\xF0\x9F\x98\x80.tmp", ""}},
        {"\xEF\xBB\xBF" "a\xFF" "b", {"a\xEF\xBF\xBD" "b"}},  // not UTF-8 after all: U+FFFD, never raw bytes
    };
    for (const LinesCase& c : cases) EXPECT_EQ(DecodeMaskLines(c.bytes), c.lines) << c.bytes;
    // What a byte above 7F means depends on the system's code page: E4 is ä in 1252 but another
    // letter elsewhere, so these checks run only there.
    if (GetACP() == 1252) {
        EXPECT_EQ(DecodeMaskLines("\xe4pfel*\r\n*.tmp"), std::vector<std::string>({"\xC3\xA4pfel*", "*.tmp"}));
        // A mark cut short is no mark: the bytes are text of the code page.
        EXPECT_EQ(DecodeMaskLines("\xEF\xBBx\r\n"), std::vector<std::string>({"\xC3\xAF\xC2\xBBx"}));
    }
}

TEST(MaskLines, WritesTheCodePageWhenEveryMaskFitsItAndUtf8AfterTheMarkOtherwise) {
    EXPECT_EQ(EncodeMaskLines({}), "");
    EXPECT_EQ(EncodeMaskLines({"*.tmp", ""}), "*.tmp\r\n\r\n");
    // The emoji forces UTF-8 even on a system whose Cyrillic code page could hold Ж.
    EXPECT_EQ(EncodeMaskLines({"*.tmp", "\xD0\x96*", "\xF0\x9F\x98\x80.tmp"}),
              "\xEF\xBB\xBF*.tmp\r\n\xD0\x96*\r\n\xF0\x9F\x98\x80.tmp\r\n");
    if (GetACP() == 1252) {
        EXPECT_EQ(EncodeMaskLines({"\xC3\xA4pfel*", "*.tmp"}), "\xe4pfel*\r\n*.tmp\r\n");
        // One mask outside the code page (ő) turns the whole file into UTF-8.
        EXPECT_EQ(EncodeMaskLines({"\xC3\xA4pfel*", "\xC5\x91*"}), "\xEF\xBB\xBF\xC3\xA4pfel*\r\n\xC5\x91*\r\n");
    }
    const std::vector<std::string> texts[] = {
        {"*.bak", "", "same", "same"},
        {"\xC3\xA4pfel*", "\xC3\x84*"},
        {"\xE6\x97\xA5*.tmp", "", "\xF0\x9F\x98\x80"},
    };
    // Needs no code page check: whichever form the encoder picks on this system, the decoder must
    // recognise it and return the same lines.
    for (const std::vector<std::string>& lines : texts) EXPECT_EQ(DecodeMaskLines(EncodeMaskLines(lines)), lines);
}

TEST(RowCheck, LowerCasesAToZOnly) {
    EXPECT_EQ(LowerAsciiLetters("C:\\TEMP\\A.TMP"), "c:\\temp\\a.tmp");
    // The characters @ and [ lie just outside A to Z, and ` and { just outside a to z, so a range
    // that is off by one shows here.
    EXPECT_EQ(LowerAsciiLetters("X:\\\xC3\x84PFEL\\Zz@[`{"), "x:\\\xC3\x84pfel\\zz@[`{");
    EXPECT_EQ(LowerAsciiLetters("X:\\\xD0\x96\xF0\x9F\x98\x80" "A"), "x:\\\xD0\x96\xF0\x9F\x98\x80" "a");
}

// A full path is a letter, a colon, one backslash and then a name. At the limit, "c:\" and
// kLongestPath - 7 letters make kLongestPath - 4 units, and the four of the prefix fill it
// exactly; one more letter is TooLong. The last row has 312 characters, past the classic MAX_PATH
// of 260, and is still accepted.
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
        // The long form ("\\\\?\\" and the row) within the platform's limit, counted in UTF-16 units.
        {"c:\\" + std::string(kLongestPath - 7, 'a'), RowProblem::None},
        {"c:\\" + std::string(kLongestPath - 6, 'a'), RowProblem::TooLong},
        {"c:\\" + std::string(kLongestPath - 9, 'a') + "\xF0\x9F\x98\x80", RowProblem::None},  // a pair: two units
        {"c:\\" + std::string(kLongestPath - 8, 'a') + "\xF0\x9F\x98\x80", RowProblem::TooLong},
        {"c:\\" + Repeated("\xD0\xB6", kLongestPath - 7), RowProblem::None},  // two bytes, one unit each
        {"c:\\" + Repeated("\xD0\xB6", kLongestPath - 6), RowProblem::TooLong},
        {"c:\\" + std::string(300, 'a') + "\\deep.tmp", RowProblem::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextProblem(c.row), c.problem) << c.row.substr(0, 40);
}

// A found path comes back from its row's text and the mask, in every letter; a text
// the mask was not made for gets nothing back.
TEST(RowCheck, TheUpperCaseMaskGivesTheFoundPathBack) {
    const std::string paths[] = {
        "C:\\TEMP\\A.TMP",
        "c:\\temp\\a.tmp",
        "X:\\Cache\\old.tmp",
        "X:\\REP2~ZXW.TMP",
        "X:\\\xC3\x84rger.TMP",                          // Ä stays as it is
        "X:\\\xD0\x96\xF0\x9F\x98\x80" "Ab",          // Ж, an emoji
        "1:\\",                                      // no letter at all: one byte still
        "Y:\\" + Repeated("aB", 300) + "\\Deep.TMP",  // many bytes
    };
    for (const std::string& path : paths) {
        const std::string mask = UpperCaseMask(path);
        EXPECT_FALSE(mask.empty()) << path;
        // At most one bit for each byte of the path, plus one byte: the 612-byte path may take 77
        // bytes, and "1:\" exactly one, since the mask may not be empty.
        EXPECT_LE(mask.size(), path.size() / 8 + 1) << path;
        // This works because lower-casing changes only A to Z and keeps every other byte, so the
        // letters of the row line up with the mask's bits.
        EXPECT_EQ(WithUpperCase(LowerAsciiLetters(path), mask), path);
    }
    // Bits count letters, not characters. "X:\dir1\x.TMP" has eight letters with the last three
    // raised; "x:\dir1\x.tm" has seven, so the eighth bit has no letter and the answer is empty.
    // "X:\a.tmp" needs one byte, room for eight letters, and a text of fifteen is refused.
    const struct {
        const char* made;  // the path the mask was made of
        const char* text;  // the text it is given with
        const char* back;
    } cases[] = {
        {"X:\\Dir1\\x.tmp", "x:\\dir1\\x.tmp", "X:\\Dir1\\x.tmp"},
        {"X:\\Dir1\\x.tmp", "x:\\dir2\\x.tmp", "X:\\Dir2\\x.tmp"},  // as many letters: the kit drops such a mask
        {"X:\\dir1\\x.TMP", "x:\\dir1\\x.tm", ""},               // one letter fewer, a bit beyond it
        {"X:\\a.tmp", "x:\\a.tmp.bak.old.more", ""},               // more letters than the mask holds
        {"x:\\a.tmp", "x:\\a.tmpl", "x:\\a.tmpl"},                  // nothing raised, within one byte
    };
    for (const auto& c : cases) EXPECT_EQ(WithUpperCase(c.text, UpperCaseMask(c.made)), c.back) << c.made << " " << c.text;
    // An empty mask is refused even for a text that needs no capitals, which is why UpperCaseMask
    // must give at least one byte.
    EXPECT_EQ(WithUpperCase("x:\\a.tmp", ""), "");
}

// Only a count of exactly one is singular, so zero takes the plural. Sizes step by 1024: 1023
// stays in bytes, and 4608 / 1024 gives 4.5 KB.
TEST(Progress, FoldersFilesAndSize) {
    EXPECT_EQ(ProgressText({}), "Searching: 0 folders, 0 files, 0 bytes");
    EXPECT_EQ(ProgressText({1, 1, 1023}), "Searching: 1 folder, 1 file, 1023 bytes");
    EXPECT_EQ(ProgressText({12, 3, 4608}), "Searching: 12 folders, 3 files, 4.5 KB");
    EXPECT_EQ(ProgressText({5000, 100000, 3ull << 20}), "Searching: 5000 folders, 100000 files, 3.0 MB");
    // The ull suffix makes the shift 64 bits wide; 5 << 30 does not fit a 32-bit int.
    EXPECT_EQ(ProgressText({2, 2, 5ull << 30}), "Searching: 2 folders, 2 files, 5.0 GB");
}

}  // namespace
