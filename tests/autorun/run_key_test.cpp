// Reading the rows of a key from the real registry of the test prefix.
#include <windows.h>
#include <aclapi.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "autorun/RunKey.h"
#include "tests/autorun/scoped_registry.h"

namespace {

using autorun::ReadRows;
using autorun::Row;
using autorun_test::kNoProgram;
using autorun_test::kRun;
using autorun_test::kRunOnce;
using autorun_test::ScopedKey;

// Each test works in a key of its own below this one.
const char* const kTestRoot = "Software\\Tockmere tests";

// Drops the order of the rows, which these tests do not check. A multimap keeps rows with equal
// names, so a value listed twice still makes the comparison fail.
std::multimap<std::string, std::string> ByName(const std::vector<Row>& rows) {
    std::multimap<std::string, std::string> m;
    for (const Row& r : rows) m.emplace(r.name, r.keyText);
    return m;
}

// The fixture holds the common parent key, and each test opens its own key below it as a local.
// Locals are destroyed before the fixture, so the child key is gone before the parent is removed.
class RunKeyTest : public ::testing::Test {
protected:
    // Names the key after the running test, for example "Software\Tockmere
    // tests\AKeyThatMayOnlyBeReadIsListed", so tests do not see each other's values. It may be
    // called only while a test is running, since current_test_info is null otherwise.
    std::string Path() const {
        return std::string(kTestRoot) + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // Creating a child key also creates its missing parents, but the child's fixture deletes only
    // the child. Holding the parent here gets it removed as well, if this run created it.
    ScopedKey parent_{HKEY_CURRENT_USER, kTestRoot};
};

TEST_F(RunKeyTest, EveryValueTypeAndEdgeCaseGivesOneRow) {
    ScopedKey key(HKEY_CURRENT_USER, Path());
    ASSERT_TRUE(key.Ok());
    // The largest 32-bit value: read as a signed number it would show as -1.
    const DWORD number = 4294967295u;
    const unsigned long long big = 1234567890123456789ull;
    const std::vector<unsigned char> binary(65536, 0xab);
    // Close to the registry's limit of 16,383 characters for a value name, so a small fixed name
    // buffer would not hold it.
    const std::string longName(16000, 'n');
    ASSERT_TRUE(key.SetText("", "C:\\no such dir\\default.exe"));
    ASSERT_TRUE(key.SetText("text", "\"C:\\no such dir\\a.exe\" /min"));
    // The 13 bytes are 6 for "before", the zero, 5 for "after" and the literal's own closing zero.
    // The text has to end at the first zero.
    ASSERT_TRUE(key.Set("zero inside", REG_SZ, "before\0after", 13));
    ASSERT_TRUE(key.SetText("expand", "%SystemRoot%\\%NO_SUCH_VAR%\\x.exe", REG_EXPAND_SZ));
    ASSERT_TRUE(key.Set("dword", REG_DWORD, &number, sizeof number));
    ASSERT_TRUE(key.Set("qword", REG_QWORD, &big, sizeof big));
    // The 16 bytes are "a.exe" and "b c.exe" with a zero after each (6 + 8), the empty string that
    // ends the list, and the literal's own zero.
    ASSERT_TRUE(key.Set("multi", REG_MULTI_SZ, "a.exe\0b c.exe\0\0", 16));
    ASSERT_TRUE(key.Set("binary 64 KB", REG_BINARY, binary.data(), static_cast<DWORD>(binary.size())));
    ASSERT_TRUE(key.Set("none", REG_NONE, "\x01\x02", 2));
    ASSERT_TRUE(key.Set("big-endian", REG_DWORD_BIG_ENDIAN, "\x00\x00\x00\x2a", 4));
    // The type's number goes into the name, so REG_QWORD gives "empty 11" in the expected rows
    // below. Number types without data must give an empty text, not 0.
    for (DWORD type : {REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ, REG_QWORD})
        ASSERT_TRUE(key.Set("empty " + std::to_string(type), type, nullptr, 0));
    ASSERT_TRUE(key.SetText(longName, "long name"));
    // Value names ignore case: the second write replaces the first value's data.
    ASSERT_TRUE(key.SetText("Case", "first"));
    // The value keeps the spelling of its first write, so the expected row is "Case" with the text
    // "second".
    ASSERT_TRUE(key.SetText("CASE", "second"));

    std::string hex64;
    // Only the first 64 of the 65536 bytes are expected in the row, parted by spaces and followed
    // by " ...".
    for (int i = 0; i < 64; ++i) hex64 += i ? " ab" : "ab";
    const std::multimap<std::string, std::string> expected = {
        {"", "C:\\no such dir\\default.exe"},
        {"text", "\"C:\\no such dir\\a.exe\" /min"},
        {"zero inside", "before"},
        {"expand", "%SystemRoot%\\%NO_SUCH_VAR%\\x.exe"},
        {"dword", "4294967295"},
        {"qword", "1234567890123456789"},
        {"multi", "a.exe b c.exe"},
        {"binary 64 KB", hex64 + " ..."},
        {"none", "01 02"},
        {"big-endian", "00 00 00 2a"},
        {"empty 0", ""}, {"empty 1", ""}, {"empty 2", ""}, {"empty 3", ""},
        {"empty 4", ""}, {"empty 7", ""}, {"empty 11", ""},
        {longName, "long name"},
        {"Case", "second"},
    };
    const std::vector<Row> rows = ReadRows(HKEY_CURRENT_USER, "\\" + Path(), autorun::kUserViews);
    // There were 20 writes, but "Case" and "CASE" are one value, so 19 rows are expected.
    EXPECT_EQ(rows.size(), expected.size());
    EXPECT_EQ(ByName(rows), expected);
}

TEST_F(RunKeyTest, AKeyWithoutValuesOrAMissingKeyGivesNoRows) {
    ScopedKey key(HKEY_CURRENT_USER, Path());
    ASSERT_TRUE(key.Ok());
    EXPECT_TRUE(ReadRows(HKEY_CURRENT_USER, "\\" + Path(), autorun::kUserViews).empty());
    EXPECT_TRUE(ReadRows(HKEY_CURRENT_USER, "\\" + Path() + "\\missing", autorun::kUserViews).empty());
    EXPECT_TRUE(ReadRows(HKEY_LOCAL_MACHINE, "\\Software\\Tockmere tests\\missing", autorun::MachineViews()).empty());
}

TEST_F(RunKeyTest, AValueThatCannotBeReadIsListedEmptyAndTheRestFollows) {
    ScopedKey key(HKEY_CURRENT_USER, Path());
    ASSERT_TRUE(key.Ok());
    ASSERT_TRUE(key.SetText("a first", "one"));
    // A name holding half of a surrogate pair has no UTF-8 form: the name the list
    // gets (with U+FFFD in its place) names no value, so nothing can be read.
    ASSERT_TRUE(key.SetWide(std::wstring(L"broken ") + wchar_t(0xD800), L"x"));
    // The broken name lies between two readable ones both in order of writing and in alphabetical
    // order, so a reader that stopped at the failure would lose one of its neighbours.
    ASSERT_TRUE(key.SetText("z last", "two"));

    const std::vector<Row> rows = ReadRows(HKEY_CURRENT_USER, "\\" + Path(), autorun::kUserViews);
    EXPECT_EQ(ByName(rows), (std::multimap<std::string, std::string>{
                                {"a first", "one"}, {"broken \uFFFD", ""}, {"z last", "two"}}));
}

// Names and text beyond the ANSI code page, the long names longer in double-byte
// code-page bytes than in characters: every value is listed as it is.
TEST_F(RunKeyTest, NamesAndTextOutsideTheCodePageAreListedAsTheyAre) {
    ScopedKey key(HKEY_CURRENT_USER, Path());
    ASSERT_TRUE(key.Ok());
    // Each long name is built twice in step: the wide string is what is written, the UTF-8 string
    // what the row must hold.
    std::wstring longCjk, longCyrillic;
    std::string longCjkText, longCyrillicText;
    // Thirty rounds give 120 characters of Japanese, which take 240 bytes in a double-byte code
    // page and 360 in UTF-8. The Cyrillic name ends in a space, which has to survive as well.
    for (int i = 0; i < 30; ++i) {
        longCjk += L"自動起動";
        longCjkText += "自動起動";
        longCyrillic += L"Автозапуск ";
        longCyrillicText += "Автозапуск ";
    }
    ASSERT_TRUE(key.SetWide(L"Программа", L"\"C:\\Программы\\Тест\\app.exe\" /тихо"));
    ASSERT_TRUE(key.SetWide(L"日本語", L"%LOCALAPPDATA%\\ツール\\日本.exe", REG_EXPAND_SZ));
    // The length is given because a view made from the bare literal would end at the first zero.
    // The 20 units count the emoji as two and include the zero after each string; SetWide adds the
    // zero that closes the list.
    ASSERT_TRUE(key.SetWide(L"😀 emoji", std::wstring_view(L"C:\\😀\\a.exe\0b ж.exe\0", 20), REG_MULTI_SZ));
    ASSERT_TRUE(key.SetWide(L"Prüfwerk", L"C:\\Programme\\Prüfwerk\\ж.exe"));
    ASSERT_TRUE(key.SetWide(longCjk, L"C:\\長い\\1.exe"));
    ASSERT_TRUE(key.SetWide(longCyrillic, L"C:\\длинный\\2.exe"));

    const std::vector<Row> rows = ReadRows(HKEY_CURRENT_USER, "\\" + Path(), autorun::kUserViews);
    EXPECT_EQ(ByName(rows), (std::multimap<std::string, std::string>{
                                {"Программа", "\"C:\\Программы\\Тест\\app.exe\" /тихо"},
                                {"日本語", "%LOCALAPPDATA%\\ツール\\日本.exe"},
                                {"😀 emoji", "C:\\😀\\a.exe b ж.exe"},
                                {"Prüfwerk", "C:\\Programme\\Prüfwerk\\ж.exe"},
                                {longCjkText, "C:\\長い\\1.exe"},
                                {longCyrillicText, "C:\\длинный\\2.exe"},
                            }));
}

// A standard user may read the machine keys but not change them: the rows come
// from a key that refuses full access, also from one that allows no more than
// querying its values.
TEST_F(RunKeyTest, AKeyThatMayOnlyBeReadIsListed) {
    for (const REGSAM readable : {REGSAM{KEY_READ}, REGSAM{KEY_QUERY_VALUE}}) {
        SCOPED_TRACE(readable);
        ScopedKey key(HKEY_CURRENT_USER, Path());
        ASSERT_TRUE(key.Ok());
        ASSERT_TRUE(key.SetText("Tockmere test read only", kNoProgram));
        // Everyone may read it and delete it (so the fixture can go), nothing more.
        char everyone[SECURITY_MAX_SID_SIZE];
        DWORD sidSize = sizeof everyone;
        ASSERT_TRUE(CreateWellKnownSid(WinWorldSid, nullptr, everyone, &sidSize));
        EXPLICIT_ACCESSA grant{};
        grant.grfAccessPermissions = readable | DELETE;
        grant.grfAccessMode = SET_ACCESS;
        grant.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        grant.Trustee.ptstrName = reinterpret_cast<LPSTR>(everyone);
        PACL acl = nullptr;
        ASSERT_EQ(SetEntriesInAclA(1, &grant, nullptr, &acl), ERROR_SUCCESS);
        const DWORD set = SetSecurityInfo(key.Get(), SE_REGISTRY_KEY,
                                          DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                          nullptr, acl, nullptr);
        LocalFree(acl);
        ASSERT_EQ(set, static_cast<DWORD>(ERROR_SUCCESS));
        os::UniqueKey full;
        const LONG fullOpen = RegOpenKeyExA(HKEY_CURRENT_USER, Path().c_str(), 0, KEY_ALL_ACCESS, full.Put());
        if (fullOpen == ERROR_SUCCESS) GTEST_SKIP() << "key access rights are not enforced on this platform";
        EXPECT_EQ(fullOpen, ERROR_ACCESS_DENIED);

        EXPECT_EQ(ByName(ReadRows(HKEY_CURRENT_USER, "\\" + Path(), autorun::kUserViews)),
                  (std::multimap<std::string, std::string>{{"Tockmere test read only", kNoProgram}}));
    }
}

// The machine keys are read in both registry views: 32-bit programs register in
// their own. Harmless values under the real keys, removed at the end.
TEST_F(RunKeyTest, MachineKeysListBothViewsEachRowOncePerView) {
    for (const char* path : {kRun, kRunOnce}) {
        SCOPED_TRACE(path);
        ScopedKey view64(HKEY_LOCAL_MACHINE, path, KEY_WOW64_64KEY);
        ScopedKey view32(HKEY_LOCAL_MACHINE, path, KEY_WOW64_32KEY);
        ASSERT_TRUE(view64.Ok());
        ASSERT_TRUE(view32.Ok());
        ASSERT_TRUE(view64.SetText("Tockmere test 64", kNoProgram));
        ASSERT_TRUE(view32.SetText("Tockmere test 32", kNoProgram));
        // Names that differ only in case live in different views as two values.
        ASSERT_TRUE(view64.SetText("tockmere test both", "C:\\no such dir\\64.exe"));
        ASSERT_TRUE(view32.SetText("TOCKMERE TEST BOTH", "C:\\no such dir\\32.exe"));

        const auto mine = [](const std::vector<Row>& rows) {
            auto m = ByName(rows);
            std::erase_if(m, [](const auto& p) { return p.first.rfind("Tockmere test", 0) != 0 &&
                                                        p.first.rfind("tockmere test", 0) != 0 &&
                                                        p.first.rfind("TOCKMERE TEST", 0) != 0; });
            return m;
        };
        const std::multimap<std::string, std::string> both = {
            {"Tockmere test 64", kNoProgram},
            {"Tockmere test 32", kNoProgram},
            {"tockmere test both", "C:\\no such dir\\64.exe"},
            {"TOCKMERE TEST BOTH", "C:\\no such dir\\32.exe"},
        };
        EXPECT_EQ(mine(ReadRows(HKEY_LOCAL_MACHINE, std::string("\\") + path, autorun::MachineViews())), both);
        // The views are separate keys on this platform: each holds only its own.
        const std::multimap<std::string, std::string> only64 = {
            {"Tockmere test 64", kNoProgram}, {"tockmere test both", "C:\\no such dir\\64.exe"}};
        const std::multimap<std::string, std::string> only32 = {
            {"Tockmere test 32", kNoProgram}, {"TOCKMERE TEST BOTH", "C:\\no such dir\\32.exe"}};
        EXPECT_EQ(mine(ReadRows(HKEY_LOCAL_MACHINE, path, {KEY_WOW64_64KEY})), only64);
        EXPECT_EQ(mine(ReadRows(HKEY_LOCAL_MACHINE, path, {KEY_WOW64_32KEY})), only32);
        // Where there is one registry it is read once, in the program's own view: each row once.
        EXPECT_EQ(mine(ReadRows(HKEY_LOCAL_MACHINE, path, autorun::MachineViews(false, false))), only64);
    }
}

// Both views where the system keeps a separate one for 32-bit programs; one plain
// view where it keeps one registry (32-bit Windows), which would list every value
// twice when read "in both".
TEST(MachineViews, BothOnlyWhereTheSystemKeepsTwo) {
    const std::vector<REGSAM> both = {KEY_WOW64_64KEY, KEY_WOW64_32KEY}, once = {0};
    const struct Case {
        const char* what;
        bool program64Bit;
        bool underWow64;
        const std::vector<REGSAM>& views;
    } cases[] = {
        {"a 64-bit program, on 64-bit Windows", true, false, both},
        {"a 32-bit program under WOW64, on 64-bit Windows", false, true, both},
        {"a 32-bit program on 32-bit Windows", false, false, once},
    };
    for (const Case& c : cases) EXPECT_EQ(autorun::MachineViews(c.program64Bit, c.underWow64), c.views) << c.what;
    // This system: a 64-bit test program runs only on 64-bit Windows.
    if constexpr (sizeof(void*) == 8) {
        EXPECT_EQ(autorun::MachineViews(), both);
    }
}

}  // namespace
