// The package as a user unpacks it: both programs carry the project's version,
// the starter masks take junk and leave documents and programs alone, the text
// files have Windows line ends, and the unpacked program starts with those masks.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cleaner/MaskFile.h"
#include "cleaner/MaskMatch.h"
#include "system/Handle.h"
#include "system/Text.h"
#include "tests/e2e/Driver.h"

namespace {

const std::string kPackage = e2e::WindowsPath(PACKAGE_DIR);
const std::string kPackage32 = e2e::WindowsPath(PACKAGE32_DIR);

std::string ReadBytes(const std::string& path) {
    os::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return "(missing)";
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

// "1.0.0" as the four numbers of a version resource, the missing ones 0.
std::vector<unsigned> VersionNumbers(const std::string& text) {
    std::vector<unsigned> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t dot = text.find('.', start);
        numbers.push_back(static_cast<unsigned>(std::stoul(text.substr(start, dot - start))));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    numbers.resize(4, 0);
    return numbers;
}

std::wstring Dotted(const std::vector<unsigned>& numbers) {
    std::wstring text;
    for (unsigned n : numbers) text += (text.empty() ? L"" : L".") + std::to_wstring(n);
    return text;
}

struct VersionResource {
    std::vector<unsigned> file, product;
    std::wstring fileText, productText;
};

// The version resource as Windows reads it for a file's properties, in the
// language and code page its translation table names first.
bool ReadVersionResource(const std::string& exe, VersionResource& version) {
    const std::wstring path = Widen(exe);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return false;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed)
        return false;
    version.file = {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                    LOWORD(fixed->dwFileVersionLS)};
    version.product = {HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                       HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS)};
    void* translation = nullptr;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &translation, &length) || length < 2 * sizeof(WORD))
        return false;
    const WORD* language = static_cast<const WORD*>(translation);
    char block[64];
    snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", language[0], language[1]);
    auto text = [&](const wchar_t* name) {
        wchar_t* value = nullptr;
        UINT chars = 0;
        const std::wstring query = Widen(block) + name;
        if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &chars) || !value)
            return std::wstring(L"(missing)");
        return std::wstring(value);
    };
    version.fileText = text(L"FileVersion");
    version.productText = text(L"ProductVersion");
    return true;
}

void ExpectProjectVersion(const std::string& folder) {
    const std::vector<unsigned> expected = VersionNumbers(TOCKMERE_VERSION);
    for (const char* program : {"tockmere.exe", "Memsweep.exe"}) {
        SCOPED_TRACE(program);
        VersionResource version;
        ASSERT_TRUE(ReadVersionResource(folder + "\\" + program, version)) << "no version resource";
        EXPECT_EQ(version.file, expected);
        EXPECT_EQ(version.product, expected);
        EXPECT_EQ(version.fileText, Dotted(expected));
        EXPECT_EQ(version.productText, Dotted(expected));
    }
}

TEST(PackageVersion, BothProgramsCarryTheProjectVersion) { ExpectProjectVersion(kPackage); }

// Read as data, a 32-bit program's resources need no 32-bit Wine.
TEST(PackageVersion, BothProgramsOfThe32BitPackageCarryTheProjectVersion) {
    if (GetFileAttributesA(kPackage32.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "32-bit package not made";
    ExpectProjectVersion(kPackage32);
}

TEST(PackageTexts, EveryLineEndsWithCrLf) {
    for (const char* name : {"mask.txt", "readme.txt"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadBytes(kPackage + "\\" + name);
        ASSERT_NE(bytes, "(missing)");
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
            }
            if (bytes[i] == '\r') {
                EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at " << i;
            }
        }
    }
    const std::string readme = ReadBytes(kPackage + "\\readme.txt");
    EXPECT_EQ(readme.substr(0, readme.find("\r\n")), std::string("Tockmere ") + TOCKMERE_VERSION);
}

// Names each starter mask is there for, and names no starter mask may take: a
// careful user's documents, programs and the files open programs rely on.
const char* const kJunk[] = {
    "~DF3A2C.tmp", "SETUP.TMP", "upload.temp", "report.doc~", "install.log", "Thumbs.db", "THUMBS.DB",
    "ehthumbs.db", "thumbcache_256.db", "thumbcache_idx.db",
};
const char* const kKept[] = {
    "report.docx", "budget.xlsx", "notes.txt", "photo.jpg", "archive.zip", "main.cpp",
    "setup.exe", "tockmere.exe", "Memsweep.exe", "library.dll", "mask.txt", "readme.txt",
    "~$report.docx",        // Word's owner file of a document open now
    ".~lock.report.odt#",   // the same of another office suite
    "orders.bak",           // a database's backup, which may be its only one
    "drawing.bak",          // a drawing program's previous version of a drawing
    "page.tmpl", "notes.tmp.txt", "catalog.logx", "blog.html", "changelog", "data.db",
    "mythumbs.db", "Thumbs.db.zip", "thumbcache.txt", "~readme.txt",
};

std::vector<std::string> StarterMasks() {
    const MaskFileContent content = ReadMaskFile(kPackage + "\\mask.txt");
    EXPECT_EQ(content.error, 0);
    EXPECT_EQ(content.encoding, MaskEncoding::Ansi);
    return content.lines;
}

TEST(StarterMasks, EachTakesJunkAndNoneTakesDocumentsOrPrograms) {
    const std::vector<std::string> masks = StarterMasks();
    ASSERT_FALSE(masks.empty());
    for (const std::string& mask : masks) {
        SCOPED_TRACE(mask);
        // An empty line would be an entry without text in the list.
        EXPECT_FALSE(mask.empty());
        EXPECT_NE(mask, "*.*");
        bool takesJunk = false;
        for (const char* name : kJunk) takesJunk = takesJunk || MatchesMask(mask, name);
        EXPECT_TRUE(takesJunk) << "a mask none of the junk names is there for";
        for (const char* name : kKept) EXPECT_FALSE(MatchesMask(mask, name)) << name;
    }
    for (const char* name : kJunk) EXPECT_TRUE(MatchesAny(masks, name)) << name;
}

std::vector<std::string> Captions(HWND list) {
    std::vector<std::string> captions;
    for (const std::vector<std::string>& row : e2e::ReadListView(list)) captions.push_back(row.at(0));
    return captions;
}

TEST(PackageE2E, TheUnpackedProgramStartsWithoutABoxAndShowsTheStarterMasks) {
    const std::string maskFile = kPackage + "\\mask.txt";
    const std::string maskBytes = ReadBytes(maskFile);
    // The masks as the file holds them: one CR LF line each.
    std::vector<std::string> expected;
    for (std::size_t start = 0, end; (end = maskBytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        expected.push_back(maskBytes.substr(start, end - start));
    ASSERT_FALSE(expected.empty());
    // The list keeps its rows in lstrcmpW order.
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return lstrcmpW(Widen(a).c_str(), Widen(b).c_str()) < 0; });
    ASSERT_TRUE(e2e::MovePointer(600, 700));

    e2e::Program program(kPackage + "\\tockmere.exe");
    // A box at start (the mask file unread, say) would hold the start-up before the last window.
    ASSERT_NE(program.WaitForWindow("TOffer1"), nullptr) << "start-up did not go through";
    Sleep(500);
    EXPECT_TRUE(e2e::MessageBoxes(program.Id()).empty()) << "a message box";

    HWND cleaner = program.WaitForWindow("TFinder");
    ASSERT_NE(cleaner, nullptr);
    const std::vector<HWND> lists = e2e::Children(cleaner, "SysListView32");
    ASSERT_EQ(lists.size(), 2u);
    e2e::WaitUntil([&] { return Captions(lists[0]) == expected; }, 3000);
    EXPECT_EQ(Captions(lists[0]), expected);

    HWND clock = program.WaitForWindow("TForm1");
    ASSERT_NE(clock, nullptr);
    PostMessageA(clock, WM_CLOSE, 0, 0);
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(10000, code));
    EXPECT_EQ(code, 0u);
    // Unchanged, the list is not written back.
    EXPECT_EQ(ReadBytes(maskFile), maskBytes);
}

}  // namespace
