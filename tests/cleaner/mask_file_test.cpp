/*
 * Checks how mask lists are decoded, encoded, read and saved, down to the exact bytes. The
 * MaskText tests hand byte strings straight to the decoder and encoder, while the MaskFile tests
 * go through real files, each in a temporary tree of its own. Fixtures are written and results
 * read back by local raw-byte helpers, so a mistake in the code under test can't hide itself.
 * After many saves the folder is listed as well, to catch a working file left beside the mask
 * file. Expected lines are UTF-8 whatever the encoding on disk.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cleaner/MaskFile.h"
#include "cleaner/MaskLines.h"
#include "system/Handle.h"
#include "system/Text.h"
#include "system/TextFileError.h"
#include "tests/walk/temp_tree.h"

namespace {

// CREATE_ALWAYS empties an existing file first. The ASSERT macros need a void function and leave
// only this helper, so after a failure here the calling test still runs on.
void WriteBytes(const std::string& path, const std::string& bytes) {
    os::UniqueFile file(CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
}

// A file that can't be opened gives "(missing)", which keeps it apart from a zero-byte file, read
// as an empty string.
std::string ReadBytes(const std::string& path) {
    os::UniqueFile file(
        CreateFileW(LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return "(missing)";
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    return bytes;
}

// Names directly inside the directory, hidden entries and subfolders included. A directory that
// can't be searched gives an empty set, the same as an empty one.
std::set<std::string> Listing(const std::string& directory) {
    std::set<std::string> names;
    WIN32_FIND_DATAW entry;
    os::UniqueFind find(FindFirstFileW((LongPath(directory) + L"\\*").c_str(), &entry));
    if (!find) return names;
    do {
        const std::string name = Narrow(entry.cFileName);
        if (name != "." && name != "..") names.insert(name);
    } while (FindNextFileW(find.Get(), &entry));
    return names;
}

// The files anywhere under a directory, by their paths relative to it.
std::set<std::string> FilesBelow(const std::string& directory, const std::string& prefix = "") {
    std::set<std::string> files;
    WIN32_FIND_DATAW entry;
    os::UniqueFind find(FindFirstFileW((LongPath(directory) + L"\\*").c_str(), &entry));
    if (!find) return files;
    do {
        const std::string name = Narrow(entry.cFileName);
        if (name == "." || name == "..") continue;
        // A folder adds only what lies below it: mask.txt in b inside a becomes "a\b\mask.txt",
        // and a folder without files leaves no trace in the set.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            files.merge(FilesBelow(directory + "\\" + name, prefix + name + "\\"));
        else
            files.insert(prefix + name);
    } while (FindNextFileW(find.Get(), &entry));
    return files;
}

// The bytes of UTF-16 text in a byte order, after its mark: made here unit by unit,
// apart from the code under test.
std::string Utf16(std::u16string_view units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        // The unit U+0436 splits into 04 and 36, written as 04 36 in big-endian order and 36 04 in
        // little-endian.
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Readable text for failure messages. There is no default case, so a compiler that checks switches
// can point out an enumerator added later.
const char* Name(MaskEncoding encoding) {
    switch (encoding) {
    case MaskEncoding::Ansi: return "ANSI";
    case MaskEncoding::Utf8: return "UTF-8";
    case MaskEncoding::Utf8Marked: return "UTF-8 with mark";
    case MaskEncoding::Utf16Le: return "UTF-16 LE";
    case MaskEncoding::Utf16Be: return "UTF-16 BE";
    }
    return "?";
}

// Turns the exception of a failed save into its code, with 0 for success. Any other exception type
// passes through and fails the test.
int SaveError(const std::string& path, const std::vector<std::string>& lines) {
    try {
        SaveMaskFile(path, lines);
    } catch (const TextFileError& e) {
        return e.Code();
    }
    return 0;
}

// Codes 2 to 5 and 32 stay as they are, while the two disk-full errors of the platform, 112 and
// 39, both become 101. A code without a text of its own is shown as "I/O error" and its number.
TEST(MaskFile, PlatformErrorsByTheTablesCodes) {
    EXPECT_EQ(TextFileCode(ERROR_FILE_NOT_FOUND), 2);
    EXPECT_EQ(TextFileCode(ERROR_PATH_NOT_FOUND), 3);
    EXPECT_EQ(TextFileCode(ERROR_TOO_MANY_OPEN_FILES), 4);
    EXPECT_EQ(TextFileCode(ERROR_ACCESS_DENIED), 5);
    EXPECT_EQ(TextFileCode(ERROR_DISK_FULL), 101);
    EXPECT_EQ(TextFileCode(ERROR_HANDLE_DISK_FULL), 101);
    EXPECT_EQ(TextFileCode(ERROR_SHARING_VIOLATION), 32);
    EXPECT_EQ(TextFileMessage(TextFileCode(ERROR_DISK_FULL)), "Disk full");
    EXPECT_EQ(TextFileMessage(TextFileCode(ERROR_SHARING_VIOLATION)), "I/O error 32");
}

TEST(MaskFile, MissingFileIsFileNotFoundAndNoLines) {
    TempTree tree;
    // Reading reports failure in the result, whereas saving throws; a caller has to look at the
    // error field, since the lines are empty for an empty file too.
    const MaskFileContent content = ReadMaskFile(tree.Path() + "\\mask.txt");
    EXPECT_EQ(content.error, 2);
    EXPECT_EQ(TextFileMessage(content.error), "File not found");
    EXPECT_TRUE(content.lines.empty());
}

TEST(MaskFile, EmptyFileIsNoLinesAndNoError) {
    TempTree tree;
    WriteBytes(tree.Path() + "\\mask.txt", "");
    const MaskFileContent content = ReadMaskFile(tree.Path() + "\\mask.txt");
    EXPECT_EQ(content.error, 0);
    EXPECT_TRUE(content.lines.empty());
}

TEST(MaskFile, ReadsEveryKindOfLineEnd) {
    TempTree tree;
    // Mixes LF, CR and CR LF in one file. CR LF counts as a single end, so the two pairs after
    // "~*" give just one empty line, and "last" counts although nothing ends it.
    WriteBytes(tree.Path() + "\\mask.txt", "*.tmp\n*.bak\r~*\r\n\r\nlast");
    const MaskFileContent content = ReadMaskFile(tree.Path() + "\\mask.txt");
    EXPECT_EQ(content.error, 0);
    EXPECT_EQ(content.lines, std::vector<std::string>({"*.tmp", "*.bak", "~*", "", "last"}));
}

TEST(MaskFile, LockedFileIsAnIoErrorWithThePlatformsCode) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    WriteBytes(path, "*.tmp\r\n");
    // Share mode 0 makes every other open fail with a sharing violation, code 32, while this
    // handle lives. Declared after the tree, it is closed before the tree is destroyed.
    os::UniqueFile lock(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    const MaskFileContent content = ReadMaskFile(path);
    EXPECT_EQ(TextFileMessage(content.error), "I/O error 32");
    EXPECT_TRUE(content.lines.empty());
}

TEST(MaskFile, SaveWritesCrLfLinesAndReplacesTheWholeFile) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    // The old content is longer than the new on purpose: a save that wrote over it without cutting
    // the file would leave old bytes at the end.
    WriteBytes(path, "a much longer old content than the new one\r\nsecond\r\nthird\r\n");
    // The empty line and the repeated mask must survive, as a save neither tidies nor merges the
    // list.
    SaveMaskFile(path, {"*.bak", "", "*.tmp", "*.tmp"});
    EXPECT_EQ(ReadBytes(path), "*.bak\r\n\r\n*.tmp\r\n*.tmp\r\n");
    EXPECT_EQ(ReadMaskFile(path).lines, std::vector<std::string>({"*.bak", "", "*.tmp", "*.tmp"}));
    EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt"})) << "the new file is left beside it";
}

TEST(MaskFile, SaveCreatesAMissingFileAndAnEmptyListGivesZeroBytes) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    SaveMaskFile(path, {});
    // An empty list must still create the file; had it not, the helper would return "(missing)"
    // here.
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt"}));
}

// Three ways for a save to fail, each in its own tree. Each time the code must be reported and the
// folder must look as it did before, with no half-written file in it.
TEST(MaskFile, FailedSaveLeavesTheOldBytes) {
    const std::string old = "*.old\r\nkept\r\n";
    {
        SCOPED_TRACE("read-only file");
        TempTree tree;
        const std::string path = tree.Path() + "\\mask.txt";
        WriteBytes(path, old);
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(SaveError(path, {"*.new"}), 5);
        EXPECT_EQ(TextFileMessage(5), "File access denied");
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt"}));
    }
    {
        SCOPED_TRACE("file held open by another program");
        TempTree tree;
        const std::string path = tree.Path() + "\\mask.txt";
        WriteBytes(path, old);
        // The handle lets others read but not write, delete or rename the file. Only a nonzero
        // code is asked for, which leaves open the step at which the save is refused.
        os::UniqueFile lock(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(lock);
        EXPECT_NE(SaveError(path, {"*.new"}), 0);
        lock.Reset();
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt"}));
    }
    {
        SCOPED_TRACE("missing folder");
        TempTree tree;
        const std::string path = tree.Path() + "\\gone\\mask.txt";
        EXPECT_EQ(SaveError(path, {"*.new"}), 3);
        EXPECT_EQ(TextFileMessage(3), "Invalid filename");
        // The empty listing shows that the save didn't create the missing folder on its way.
        EXPECT_TRUE(Listing(tree.Path()).empty());
    }
}

TEST(MaskFile, AnAnsiFileWithABytePastAsciiIsReadAsTheCodePageAndSavedByteForByte) {
    if (GetACP() != 1252) GTEST_SKIP() << "the bytes below are chosen for code page 1252";
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    // In code page 1252 the bytes E4, A7 and B5 are ä, § and µ. E4 followed by "p" isn't valid
    // UTF-8, so the whole file falls back to the code page.
    const std::string old = "*.tmp\r\n\xe4pfel*\r\n\xa7\xb5.bak\r\n";
    WriteBytes(path, old);
    const MaskFileContent content = ReadMaskFile(path);
    EXPECT_EQ(content.error, 0);
    EXPECT_EQ(content.lines, std::vector<std::string>({"*.tmp", "\xC3\xA4pfel*", "\xC2\xA7\xC2\xB5.bak"}));
    SaveMaskFile(path, content.lines);
    EXPECT_EQ(ReadBytes(path), old);
}

TEST(MaskFile, AMaskOutsideTheCodePageIsSavedAsUtf8AfterTheMarkAndReadBackTheSame) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    // Characters of two, three and four UTF-8 bytes, so each longer form goes through the save and
    // the read.
    const std::vector<std::string> lines = {"*.tmp", "\xD0\xB6*.log", "\xE6\x97\xA5*", "\xF0\x9F\x98\x80.tmp"};
    SaveMaskFile(path, lines);
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF*.tmp\r\n\xD0\xB6*.log\r\n\xE6\x97\xA5*\r\n\xF0\x9F\x98\x80.tmp\r\n");
    const MaskFileContent content = ReadMaskFile(path);
    EXPECT_EQ(content.error, 0);
    EXPECT_EQ(content.lines, lines);
    // Saved again without the mask that needed UTF-8: the code page once more.
    SaveMaskFile(path, {"*.tmp", "*.bak"});
    EXPECT_EQ(ReadBytes(path), "*.tmp\r\n*.bak\r\n");
}

TEST(MaskFile, AFileThatStartsWithTheMarkIsReadAsUtf8) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    // The mark must not become part of the first mask: the line is "ä*", not the mark followed by
    // it. C5 91 is U+0151, which code page 1252 lacks.
    WriteBytes(path, "\xEF\xBB\xBF\xC3\xA4*\r\n\xC5\x91.tmp\r\n");
    const MaskFileContent content = ReadMaskFile(path);
    EXPECT_EQ(content.error, 0);
    EXPECT_EQ(content.lines, std::vector<std::string>({"\xC3\xA4*", "\xC5\x91.tmp"}));
}

TEST(MaskFile, LivesInAFolderOfAnyNameAndDepth) {
    TempTree tree;
    // A folder named outside the code page, and one far beyond MAX_PATH.
    std::string deep = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0 \xF0\x9F\x98\x80";
    tree.Dir(deep);
    const std::string named = tree.Path() + "\\" + deep + "\\mask.txt";
    // Each level adds a backslash and 30 letters, so ten levels add 310 characters, past the 260
    // of MAX_PATH by themselves. The folders are made one by one, parent before child.
    for (int level = 0; level < 10; ++level) tree.Dir(deep += "\\" + std::string(30, static_cast<char>('a' + level)));
    const std::string deepPath = tree.Path() + "\\" + deep + "\\mask.txt";
    ASSERT_GT(deepPath.size(), 300u);
    for (const std::string& path : {named, deepPath}) {
        SaveMaskFile(path, {"*.tmp", "\xD0\xB6*"});
        EXPECT_EQ(ReadMaskFile(path).lines, std::vector<std::string>({"*.tmp", "\xD0\xB6*"})) << path;
        // Looks for the one name instead of comparing the whole listing, because the first folder
        // also holds the start of the deep chain.
        EXPECT_EQ(Listing(path.substr(0, path.rfind('\\'))).count("mask.txt"), 1u) << path;
        // Saved again: the old file replaced there too, and nothing left beside it.
        const std::set<std::string> before = FilesBelow(tree.Path());
        SaveMaskFile(path, {"*.bak"});
        EXPECT_EQ(ReadMaskFile(path).lines, std::vector<std::string>({"*.bak"})) << path;
        EXPECT_EQ(FilesBelow(tree.Path()), before) << path;
    }
}

// "café.tmp", "жук*" and an emoji mask, in UTF-8.
const std::string kCafe = "caf\xC3\xA9.tmp";
const std::string kBeetle = "\xD0\xB6\xD1\x83\xD0\xBA*";
const std::string kSmile = "\xF0\x9F\x98\x80.tmp";

TEST(MaskText, TheMarkOrTheBytesTellTheEncoding) {
    // ASCII alone is reported as Ansi, since its bytes are the same in UTF-8; Utf8 without a mark
    // needs a longer sequence. Only bytes before Ctrl-Z count, so the stray E9 after it doesn't
    // turn that file into a code page one.
    const struct {
        const char* what;
        std::string bytes;
        MaskEncoding encoding;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", MaskEncoding::Ansi, {}},
        {"ASCII alone", "*.tmp\r\n~*\r\n", MaskEncoding::Ansi, {"*.tmp", "~*"}},
        {"UTF-8 beyond ASCII", kCafe + "\r\n" + kBeetle + "\r\n", MaskEncoding::Utf8, {kCafe, kBeetle}},
        {"four-byte UTF-8", kSmile, MaskEncoding::Utf8, {kSmile}},
        {"valid UTF-8 before Ctrl-Z, a stray byte after it", kCafe + "\r\n\x1a\xE9", MaskEncoding::Utf8, {kCafe}},
        {"UTF-8 mark", "\xEF\xBB\xBF*.tmp\r\n", MaskEncoding::Utf8Marked, {"*.tmp"}},
        {"UTF-16 LE mark", Utf16(u"*.tmp\r\n", false), MaskEncoding::Utf16Le, {"*.tmp"}},
        {"UTF-16 BE mark", Utf16(u"*.tmp\r\n", true), MaskEncoding::Utf16Be, {"*.tmp"}},
        {"UTF-16 marks alone", "\xFF\xFE", MaskEncoding::Utf16Le, {}},
    };
    for (const auto& c : cases) {
        const MaskText text = DecodeMaskText(c.bytes);
        // Compared as names so that a failure prints words; the std::string makes it a comparison
        // of text, not of pointers.
        EXPECT_EQ(Name(text.encoding), std::string(Name(c.encoding))) << c.what;
        EXPECT_EQ(text.lines, c.lines) << c.what;
    }
    // Bytes that are no valid UTF-8 are the code page's, whatever they hold.
    const std::string notUtf8[] = {
        "caf\xE9.tmp\r\n",                // a lone byte past ASCII
        kCafe + "\r\n\xE9\r\n",            // valid at first, not further on
        "\xC0\xAF.tmp",                    // an overlong slash
        "\xED\xA0\x80.tmp",                // a surrogate
        "\xF4\x90\x80\x80.tmp",            // past U+10FFFF
        "\xC3",                            // cut short
        "\xEF\xBB" "x\r\n",                // a mark cut short
    };
    for (const std::string& bytes : notUtf8) {
        const MaskText text = DecodeMaskText(bytes);
        EXPECT_EQ(Name(text.encoding), std::string("ANSI")) << bytes;
        // The characters depend on the machine's code page, so only the number of lines is
        // compared here.
        EXPECT_EQ(text.lines.size(), ParseMaskLines(bytes).size()) << bytes;
        // Going to UTF-16 and back leaves valid UTF-8 unchanged, while a raw byte such as a lone
        // E9 would be altered and show up.
        for (const std::string& line : text.lines) EXPECT_EQ(line, Narrow(Widen(line))) << "raw bytes kept: " << bytes;
    }
    if (GetACP() == 1252) {
        EXPECT_EQ(DecodeMaskLines("caf\xE9.tmp\r\n"), std::vector<std::string>{kCafe});
    }
}

// U+0D0A is stored as 0D 0A or 0A 0D, so a search for line ends by byte would cut that character
// in two. The units have to be put together first, then searched, and each case runs in both byte
// orders.
TEST(MaskText, Utf16LinesEndAtUnitsNotBytes) {
    // U+0D0A, U+0A0D, U+1A0D and U+0D1A hold the bytes of CR, LF and Ctrl-Z in either
    // byte order, and are none of them.
    const std::string inner = "\xE0\xB4\x8A\xE0\xA8\x8D\xE1\xA8\x8D\xE0\xB4\x9A";
    // CR LF is one end but LF CR is two, so the second case has an empty line in the middle. A
    // lone surrogate becomes U+FFFD, bytes EF BF BD. The NUL case passes its length of 5 because a
    // plain literal would stop at the NUL.
    const struct {
        const char* what;
        std::u16string units;
        std::vector<std::string> lines;
    } cases[] = {
        {"every line end", u"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"LF then CR: two ends", u"a\n\rb", {"a", "", "b"}},
        {"empty lines", u"\r\n\r\nx\r\n", {"", "", "x"}},
        {"Ctrl-Z ends the file", u"a\r\nb\x1a" u"c\r\n", {"a", "b"}},
        {"units holding the bytes of CR, LF and Ctrl-Z", u"\u0D0A\u0A0D\u1A0D\u0D1A\r\n", {inner}},
        {"a surrogate pair", u"\U0001F600.tmp\r\n", {kSmile}},
        {"an unpaired surrogate", u"a\xD800" u"b\r\n", {"a\xEF\xBF\xBD" "b"}},
        {"a NUL unit", std::u16string(u"a\0b\r\n", 5), {std::string("a\0b", 3)}},
    };
    for (const bool bigEndian : {false, true}) {
        for (const auto& c : cases) {
            const MaskText text = DecodeMaskText(Utf16(c.units, bigEndian));
            EXPECT_EQ(text.lines, c.lines) << c.what << (bigEndian ? " (BE)" : " (LE)");
            EXPECT_EQ(text.encoding, bigEndian ? MaskEncoding::Utf16Be : MaskEncoding::Utf16Le) << c.what;
        }
        // Half a unit at the end: U+FFFD, never a byte taken as a character.
        EXPECT_EQ(DecodeMaskText(Utf16(u"a\r\nb", bigEndian) + "c").lines,
                  std::vector<std::string>({"a", "b\xEF\xBF\xBD"}));
    }
}

// A read that fails part-way drops a last line without its end: it may be cut short.
TEST(MaskText, TellsWhetherTheLastLineWasEnded) {
    // The flag is true when text follows the last line end. A lone CR already ends a line, and so
    // does Ctrl-Z, whatever comes after it. In the last case the odd byte after the final end
    // starts a new line that nothing ends.
    const struct {
        std::string bytes;
        bool open;
    } cases[] = {
        {"", false},
        {"a\r\nb", true},
        {"a\r\n", false},
        {"a\r", false},
        {"a\n", false},
        {"a\r\nb\x1a" "c", false},  // Ctrl-Z ended the file
        {kCafe, true},
        {"\xEF\xBB\xBF" "a", true},
        {Utf16(u"a\r\nb", false), true},
        {Utf16(u"a\r\n", true), false},
        {Utf16(u"a\r\n", false) + "\r", true},  // half a unit after the end
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeMaskText(c.bytes).lastLineOpen, c.open) << c.bytes;
}

TEST(MaskText, WrittenInTheEncodingItWasReadIn) {
    // The wanted and the written encoding differ in one case: Ansi with a Cyrillic mask, which
    // comes out as UTF-8 with a mark. UTF-8 read without a mark stays without one, and an empty
    // list still writes the mark of an encoding that has one.
    const struct {
        std::vector<std::string> lines;
        MaskEncoding wanted;
        std::string bytes;
        MaskEncoding written;
    } cases[] = {
        {{"*.tmp", ""}, MaskEncoding::Ansi, "*.tmp\r\n\r\n", MaskEncoding::Ansi},
        {{"*.tmp", kBeetle}, MaskEncoding::Ansi, "\xEF\xBB\xBF*.tmp\r\n" + kBeetle + "\r\n", MaskEncoding::Utf8Marked},
        {{"*.tmp", kBeetle}, MaskEncoding::Utf8, "*.tmp\r\n" + kBeetle + "\r\n", MaskEncoding::Utf8},
        {{"*.tmp"}, MaskEncoding::Utf8, "*.tmp\r\n", MaskEncoding::Utf8},
        {{"*.tmp"}, MaskEncoding::Utf8Marked, "\xEF\xBB\xBF*.tmp\r\n", MaskEncoding::Utf8Marked},
        {{}, MaskEncoding::Utf8Marked, "\xEF\xBB\xBF", MaskEncoding::Utf8Marked},
        {{"*.tmp", "", kSmile}, MaskEncoding::Utf16Le, Utf16(u"*.tmp\r\n\r\n\U0001F600.tmp\r\n", false),
         MaskEncoding::Utf16Le},
        {{kCafe}, MaskEncoding::Utf16Be, Utf16(u"caf\u00E9.tmp\r\n", true), MaskEncoding::Utf16Be},
        {{}, MaskEncoding::Utf16Be, "\xFE\xFF", MaskEncoding::Utf16Be},
    };
    for (const auto& c : cases) {
        const MaskBytes out = EncodeMaskText(c.lines, c.wanted);
        EXPECT_EQ(out.bytes, c.bytes) << Name(c.wanted);
        EXPECT_EQ(Name(out.encoding), std::string(Name(c.written)));
        // Read again: the same lines, and the encoding that was written.
        const MaskText back = DecodeMaskText(out.bytes);
        EXPECT_EQ(back.lines, c.lines) << Name(c.wanted);
        // Two cases can't promise the encoding back. "*.tmp" written as unmarked UTF-8 is plain
        // ASCII and reads as Ansi, and an empty list has no text to judge by.
        if (!c.lines.empty() && c.written != MaskEncoding::Utf8) {
            EXPECT_EQ(back.encoding, c.written) << Name(c.wanted);
        }
    }
}

TEST(MaskFile, Utf16FilesOfEitherByteOrderAreReadAndWrittenBackByteForByte) {
    // Holds an empty line, an accented letter, Cyrillic and a surrogate pair, so each must survive
    // both directions.
    const std::u16string units = u"*.bak\r\n\r\ncaf\u00E9.tmp\r\n\u0436\u0443\u043A*\r\n\U0001F600.tmp\r\n";
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        TempTree tree;
        const std::string path = tree.Path() + "\\mask.txt";
        const std::string bytes = Utf16(units, bigEndian);
        WriteBytes(path, bytes);
        const MaskFileContent content = ReadMaskFile(path);
        EXPECT_EQ(content.error, 0);
        EXPECT_EQ(content.lines, std::vector<std::string>({"*.bak", "", kCafe, kBeetle, kSmile}));
        EXPECT_EQ(content.encoding, bigEndian ? MaskEncoding::Utf16Be : MaskEncoding::Utf16Le);
        // The save returns the encoding it used, which tells a caller whether it had to move away
        // from the one asked for.
        EXPECT_EQ(SaveMaskFile(path, content.lines, content.encoding), content.encoding);
        EXPECT_EQ(ReadBytes(path), bytes);
        // A mask more: still UTF-16 of that byte order, with its mark.
        SaveMaskFile(path, {"*.bak", "~*"}, content.encoding);
        EXPECT_EQ(ReadBytes(path), Utf16(u"*.bak\r\n~*\r\n", bigEndian));
        EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt"}));
    }
}

TEST(MaskFile, Utf8WithoutAMarkIsReadAsUtf8AndWrittenBackWithoutOne) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    const std::string bytes = "*.bak\r\n" + kCafe + "\r\n";
    WriteBytes(path, bytes);
    const MaskFileContent content = ReadMaskFile(path);
    EXPECT_EQ(content.error, 0);
    EXPECT_EQ(content.lines, std::vector<std::string>({"*.bak", "caf\xC3\xA9.tmp"}));
    EXPECT_EQ(content.encoding, MaskEncoding::Utf8);
    // The encoding found by the read is handed back to the save, and that is what keeps the file's
    // form. Written in code page 1252 instead, é would be the single byte E9 and not C3 A9.
    SaveMaskFile(path, content.lines, content.encoding);
    EXPECT_EQ(ReadBytes(path), bytes);
    // A mask outside every code page adds no mark either.
    SaveMaskFile(path, {kCafe, kSmile}, content.encoding);
    EXPECT_EQ(ReadBytes(path), kCafe + "\r\n" + kSmile + "\r\n");
}

TEST(MaskFile, AHiddenOrSystemFileKeepsItsAttributesWhenReplaced) {
    // CREATE_ALWAYS refuses an existing hidden or system file unless the call names those
    // attributes. So the fixture sets them after writing, and a save that simply reopened the file
    // that way would fail here.
    for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
                                   DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}}) {
        SCOPED_TRACE(attributes);
        TempTree tree;
        const std::string path = tree.Path() + "\\mask.txt";
        WriteBytes(path, "*.old\r\n");
        ASSERT_TRUE(SetFileAttributesW(LongPath(path).c_str(), attributes));
        // Makes sure the attributes really took, as otherwise the check after the save would prove
        // nothing.
        ASSERT_EQ(GetFileAttributesW(LongPath(path).c_str()) & attributes, attributes);
        SaveMaskFile(path, {"*.new"});
        EXPECT_EQ(ReadBytes(path), "*.new\r\n");
        const DWORD now = GetFileAttributesW(LongPath(path).c_str());
        // Only the bits under test are compared, because the system may add others, such as the
        // archive bit.
        EXPECT_EQ(now & attributes, attributes) << "attributes now " << now;
        EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt"}));
    }
}

// Two names lead to one file. A save that put a new file in place of the first name would leave
// the second on the old content, so here the bytes have to change inside the existing file.
TEST(MaskFile, EveryHardLinkShowsTheSavedList) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    const std::string link = tree.Path() + "\\other name.txt";
    WriteBytes(path, "*.old\r\nlonger than the new list\r\n");
    if (!CreateHardLinkW(LongPath(link).c_str(), LongPath(path).c_str(), nullptr))
        GTEST_SKIP() << "no hard links here: error " << GetLastError();
    ASSERT_TRUE(SetFileAttributesW(LongPath(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    // The first list is shorter than the old content, 7 bytes against 33, and needs the file cut;
    // the second is longer and needs it to grow.
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{"*.new"}, std::vector<std::string>{"*.a", "*.b", "a list longer than before"}}) {
        SaveMaskFile(path, lines);
        EXPECT_EQ(ReadBytes(path), FormatMaskLines(lines));
        EXPECT_EQ(ReadBytes(link), FormatMaskLines(lines)) << "the other name kept the old list";
    }
    // Asks for attribute access only, which is enough to query the link count and attributes
    // without reading the content.
    os::UniqueFile file(CreateFileW(LongPath(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    ASSERT_TRUE(file && GetFileInformationByHandle(file.Get(), &info));
    // A count of 1 would mean that the saved name had come loose from the other one.
    EXPECT_EQ(info.nNumberOfLinks, 2u);
    EXPECT_TRUE(info.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt", "other name.txt"}));
}

}  // namespace
