/*
 * Pins how mask files are read and saved: error codes, line ends, the choice of encoding, and what
 * is left on disk after a save that fails. The tests that touch the disk work in a TempTree of
 * their own and use WriteBytes and ReadBytes for the raw content, so the encoding is checked
 * without relying on the functions under test. Reading reports failure in content.error, while
 * saving throws TextFileError, which SaveError turns into a number to compare.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cleaner/MaskFile.h"
#include "system/Handle.h"
#include "system/Text.h"
#include "system/TextFileError.h"
#include "tests/walk/temp_tree.h"

namespace {

// A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
void WriteBytes(const std::string& path, const std::string& bytes) {
    os::UniqueFile file(CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
}

std::string ReadBytes(const std::string& path) {
    os::UniqueFile file(
        CreateFileW(LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // Tells a missing file from an empty one, which gives "".
    if (!file) return "(missing)";
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    return bytes;
}

// One level only, sorted by the set, so the order the file system reports does not matter. A
// folder that cannot be listed gives the same empty set as an empty one.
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

// Gives 0 when the save returns normally. An exception of another type passes through and fails
// the test.
int SaveError(const std::string& path, const std::vector<std::string>& lines) {
    try {
        SaveMaskFile(path, lines);
    } catch (const TextFileError& e) {
        return e.Code();
    }
    return 0;
}

TEST(MaskFile, PlatformErrorsByTheTablesCodes) {
    EXPECT_EQ(TextFileCode(ERROR_FILE_NOT_FOUND), 2);
    EXPECT_EQ(TextFileCode(ERROR_PATH_NOT_FOUND), 3);
    EXPECT_EQ(TextFileCode(ERROR_TOO_MANY_OPEN_FILES), 4);
    EXPECT_EQ(TextFileCode(ERROR_ACCESS_DENIED), 5);
    EXPECT_EQ(TextFileCode(ERROR_DISK_FULL), 101);
    EXPECT_EQ(TextFileCode(ERROR_HANDLE_DISK_FULL), 101);
    EXPECT_EQ(TextFileCode(ERROR_SHARING_VIOLATION), 32);
    EXPECT_EQ(TextFileMessage(TextFileCode(ERROR_DISK_FULL)), "Disk full");
    // A code without a text of its own is shown by its number.
    EXPECT_EQ(TextFileMessage(TextFileCode(ERROR_SHARING_VIOLATION)), "I/O error 32");
}

TEST(MaskFile, MissingFileIsFileNotFoundAndNoLines) {
    TempTree tree;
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
    // Mixes LF, a lone CR and CR LF. The pair counts as one end, so the two pairs after "~*" give
    // a single empty line, and "last" counts though nothing ends it.
    WriteBytes(tree.Path() + "\\mask.txt", "*.tmp\n*.bak\r~*\r\n\r\nlast");
    const MaskFileContent content = ReadMaskFile(tree.Path() + "\\mask.txt");
    EXPECT_EQ(content.error, 0);
    EXPECT_EQ(content.lines, std::vector<std::string>({"*.tmp", "*.bak", "~*", "", "last"}));
}

TEST(MaskFile, LockedFileIsAnIoErrorWithThePlatformsCode) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    WriteBytes(path, "*.tmp\r\n");
    // Share mode 0 refuses any further open, even for reading, which Windows reports as sharing
    // violation 32.
    os::UniqueFile lock(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    const MaskFileContent content = ReadMaskFile(path);
    EXPECT_EQ(TextFileMessage(content.error), "I/O error 32");
    EXPECT_TRUE(content.lines.empty());
}

TEST(MaskFile, SaveWritesCrLfLinesAndReplacesTheWholeFile) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    // Longer than what is saved next, so a save that wrote over it without cutting the file would
    // leave a visible tail.
    WriteBytes(path, "a much longer old content than the new one\r\nsecond\r\nthird\r\n");
    SaveMaskFile(path, {"*.bak", "", "*.tmp", "*.tmp"});
    EXPECT_EQ(ReadBytes(path), "*.bak\r\n\r\n*.tmp\r\n*.tmp\r\n");
    EXPECT_EQ(ReadMaskFile(path).lines, std::vector<std::string>({"*.bak", "", "*.tmp", "*.tmp"}));
    EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt"})) << "the new file is left beside it";
}

TEST(MaskFile, SaveCreatesAMissingFileAndAnEmptyListGivesZeroBytes) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    SaveMaskFile(path, {});
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt"}));
}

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
        // Others may still read the file, but opening it for writing or deleting is refused while
        // this handle lives.
        os::UniqueFile lock(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(lock);
        // Only failure is required here, not a particular code.
        EXPECT_NE(SaveError(path, {"*.new"}), 0);
        lock.Reset();
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(Listing(tree.Path()), std::set<std::string>({"mask.txt"}));
    }
    {
        SCOPED_TRACE("missing folder");
        TempTree tree;
        const std::string path = tree.Path() + "\\gone\\mask.txt";
        // A missing folder is code 3, unlike a missing file in an existing folder, which is 2. The
        // save must not create the folder either, as the empty listing below shows.
        EXPECT_EQ(SaveError(path, {"*.new"}), 3);
        EXPECT_EQ(TextFileMessage(3), "Invalid filename");
        EXPECT_TRUE(Listing(tree.Path()).empty());
    }
}

TEST(MaskFile, AnAnsiFileWithABytePastAsciiIsReadAsTheCodePageAndSavedByteForByte) {
    if (GetACP() != 1252) GTEST_SKIP() << "the bytes below are chosen for code page 1252";
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    // In code page 1252 the bytes E4, A7 and B5 are one letter or sign each; in UTF-8 they become
    // the pairs C3 A4, C2 A7 and C2 B5 expected below.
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
    // Characters of two, three and four UTF-8 bytes; the last needs a surrogate pair in UTF-16.
    // "*.tmp" is plain ASCII, yet it shares the file's single encoding.
    const std::vector<std::string> lines = {"*.tmp", "\xD0\xB6*.log", "\xE6\x97\xA5*", "\xF0\x9F\x98\x80.tmp"};
    SaveMaskFile(path, lines);
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBF*.tmp\r\n\xD0\xB6*.log\r\n\xE6\x97\xA5*\r\n\xF0\x9F\x98\x80.tmp\r\n");
    const MaskFileContent content = ReadMaskFile(path);
    EXPECT_EQ(content.error, 0);
    EXPECT_EQ(content.lines, lines);
    // Saved again without the mask that needed UTF-8: the code page once more.
    SaveMaskFile(path, {"*.tmp", "*.bak"});
    // The encoding follows from the lines being saved, not from the mark the file had before.
    EXPECT_EQ(ReadBytes(path), "*.tmp\r\n*.bak\r\n");
}

TEST(MaskFile, AFileThatStartsWithTheMarkIsReadAsUtf8) {
    TempTree tree;
    const std::string path = tree.Path() + "\\mask.txt";
    // The mark decides the encoding and must not turn up in the first line. Read as code page
    // 1252, C3 A4 would be two characters instead of one.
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
    // Built before the loop, because deep grows with each level.
    const std::string named = tree.Path() + "\\" + deep + "\\mask.txt";
    // Each level adds a backslash and 30 letters, 31 characters, so ten add 310 and pass the 260
    // of MAX_PATH by themselves. Going one level at a time makes each parent before its child.
    for (int level = 0; level < 10; ++level) tree.Dir(deep += "\\" + std::string(30, static_cast<char>('a' + level)));
    const std::string deepPath = tree.Path() + "\\" + deep + "\\mask.txt";
    ASSERT_GT(deepPath.size(), 300u);
    for (const std::string& path : {named, deepPath}) {
        SaveMaskFile(path, {"*.tmp", "\xD0\xB6*"});
        EXPECT_EQ(ReadMaskFile(path).lines, std::vector<std::string>({"*.tmp", "\xD0\xB6*"})) << path;
        // Cuts at the last backslash to get the folder. It asks for the one name rather than the
        // whole set, since the first folder also holds the start of the deep chain.
        EXPECT_EQ(Listing(path.substr(0, path.rfind('\\'))).count("mask.txt"), 1u) << path;
    }
}

}  // namespace
