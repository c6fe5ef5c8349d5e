#include <gtest/gtest.h>

#include <windows.h>

#include "system/Text.h"

namespace {

TEST(Text, Utf8AndUtf16RoundTrip) {
    const char* texts[] = {"", "plain", "\xC5\x91.tmp" /* ő */, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                           "\xF0\x9F\x98\x80" /* emoji, a surrogate pair */, "a\\b c"};
    for (const char* text : texts) EXPECT_EQ(Narrow(Widen(text)), text) << text;
    EXPECT_EQ(Widen("\xF0\x9F\x98\x80"), std::wstring(L"\xD83D\xDE00"));
    EXPECT_EQ(Widen("\xC5\x91"), std::wstring(L"\x0151"));
}

TEST(Text, AnsiConversionRefusesWhatTheCodePageCannotHold) {
    // Every code page holds ASCII.
    EXPECT_EQ(ToAnsi("notes.txt"), std::optional<std::string>("notes.txt"));
    EXPECT_EQ(FromAnsi("notes.txt"), "notes.txt");
    // No single-byte code page holds both a CJK ideograph and an emoji; best fit
    // would give '?' or a look-alike, which names a different file.
    EXPECT_EQ(ToAnsi("\xF0\x9F\x98\x80.tmp"), std::nullopt);
    if (GetACP() == 1252) {
        EXPECT_EQ(ToAnsi("\xC3\xBC"), std::optional<std::string>("\xFC"));  // ü
        EXPECT_EQ(FromAnsi("\xFC"), "\xC3\xBC");
        EXPECT_EQ(ToAnsi("\xC5\x91"), std::nullopt);  // ő: best fit would give 'o'
    }
}

TEST(LongPath, GivesTheExactNameInTheLongForm) {
    struct Case {
        const char* path;
        const wchar_t* expected;
    } cases[] = {
        {"c:\\a\\b.tmp", L"\\\\?\\c:\\a\\b.tmp"},
        {"c:\\app.log.", L"\\\\?\\c:\\app.log."},          // the trailing dot stays
        {"c:\\notes.txt ", L"\\\\?\\c:\\notes.txt "},      // so does a trailing space
        {"c:/a/./b/../c.tmp", L"\\\\?\\c:\\a\\c.tmp"},
        {"c:\\a\\\\b", L"\\\\?\\c:\\a\\b"},
        {"c:\\", L"\\\\?\\c:\\"},
        {"\\\\srv\\share\\x.tmp", L"\\\\?\\UNC\\srv\\share\\x.tmp"},
        {"\\\\?\\c:\\as is.", L"\\\\?\\c:\\as is."},
        {"c:\\\xC5\x91\\x.tmp", L"\\\\?\\c:\\\x0151\\x.tmp"},
    };
    for (const Case& c : cases) EXPECT_EQ(LongPath(c.path), c.expected) << c.path;
}

TEST(LongPath, MakesARelativePathAbsolute) {
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring expected = std::wstring(L"\\\\?\\") + current;
    if (expected.back() != L'\\') expected += L'\\';
    EXPECT_EQ(LongPath("x.tmp."), expected + L"x.tmp.");
}

TEST(Text, AppendNarrowAddsTheUtf8FormBehindTheText) {
    std::string text = "c:\\";
    AppendNarrow(text, L"plain");
    AppendNarrow(text, L"\\x\x0151\xD83D\xDE00y");  // ő and an emoji after ASCII, ASCII after them
    AppendNarrow(text, L"");
    EXPECT_EQ(text, "c:\\plain\\x\xC5\x91\xF0\x9F\x98\x80y");
}

TEST(Text, AWholeUtf16TextHasNoUnpairedSurrogate) {
    EXPECT_TRUE(IsWholeUtf16(L""));
    EXPECT_TRUE(IsWholeUtf16(L"plain \x0151 \x65E5"));
    EXPECT_TRUE(IsWholeUtf16(L"\xD83D\xDE00"));
    EXPECT_FALSE(IsWholeUtf16(L"x\xD83D"));        // a high surrogate at the end
    EXPECT_FALSE(IsWholeUtf16(L"x\xD83Dy"));       // followed by no low one
    EXPECT_FALSE(IsWholeUtf16(L"x\xDE00y"));       // a low surrogate alone
    EXPECT_FALSE(IsWholeUtf16(L"\xDE00\xD83D"));   // the pair in the wrong order
}

TEST(Text, UpperCaseFoldsLettersAsTheFileSystemDoes) {
    EXPECT_EQ(UpperCase(L"a.tmp"), L"A.TMP");
    EXPECT_EQ(UpperCase(L"\x0151\x0436\x00E4"), L"\x0150\x0416\x00C4");  // ő ж ä
    EXPECT_EQ(UpperCase(L"\x00DF"), L"\x00DF");                          // ß stays one letter
    EXPECT_EQ(UpperCase(L"\xD83D\xDE00" L"a"), L"\xD83D\xDE00" L"A");    // the pair untouched
    EXPECT_EQ(UpperCase(L""), L"");
}

}  // namespace
