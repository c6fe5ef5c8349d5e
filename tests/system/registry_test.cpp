/*
 * Checks Registry against the live registry under HKEY_CURRENT_USER, with raw Windows calls as the
 * second witness: they plant what the class must read, or read back what it wrote. The fixture
 * gives each test a key named after that test, deleted before and after it, and hands out the same
 * key in two spellings, one for the raw calls and one for the class. ThrownBy turns a
 * RegistryError into plain text so that messages can be compared, and RestrictedKey narrows the
 * rights on the test's key for as long as it lives. Later tests repeat the round trip with names
 * and text outside the ANSI code page, where the raw side uses the wide calls.
 */
#include <windows.h>
#include <aclapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "system/Registry.h"
#include "system/Text.h"

namespace {

// Each test works under its own key below HKCU\Software, removed afterwards.
class RegistryTest : public ::testing::Test {
protected:
    // Taking the key name from the test name keeps tests of this fixture apart. The delete here
    // clears what an interrupted run left behind; its result is ignored because the key is
    // normally absent.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::string("Software\\TockmereTest\\") + info->name();
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    }
    // The result is ignored here too: some tests create no key, and then the delete simply finds
    // nothing.
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str()); }

    // Raw access that bypasses the class under test.
    void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
        os::UniqueKey key;
        // Creating a key that exists just opens it, so several SetRaw calls in one test add values
        // to the same key. A failed ASSERT ends this helper, while the calling test runs on.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  key.Put(), nullptr),
                  ERROR_SUCCESS);
        // The size goes through unchanged, in bytes, so callers count the terminating zero
        // themselves ("plain" is passed with 6) and can plant values that lack one or have no data
        // at all.
        ASSERT_EQ(RegSetValueExA(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    // Opens the key directly, so the answer does not depend on Registry. Any failure to open
    // counts as missing.
    bool KeyExists() {
        os::UniqueKey key;
        return RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
    }
    // The spelling with a leading separator, as most tests give it to OpenKey; the raw calls take
    // path_ as it is.
    std::string Absolute() const { return "\\" + path_; }

    // Relative to HKEY_CURRENT_USER, without a leading separator.
    std::string path_;
};

// Catches RegistryError alone; another kind of exception passes through and fails the test. The
// text for the quiet case is a marker that can be compared like a message.
std::string ThrownBy(auto&& call) {
    try {
        call();
    } catch (const RegistryError& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST_F(RegistryTest, OpenWithoutCreateFailsQuietlyOnAMissingKey) {
    Registry r;
    EXPECT_FALSE(r.OpenKey(Absolute(), false));
    EXPECT_FALSE(r.HasOpenKey());
    // A failed open must also leave no trace: asking for a missing key without create does not
    // make it.
    EXPECT_FALSE(KeyExists());
}

TEST_F(RegistryTest, CreatesTheKeyWritesAndReadsBack) {
    {
        // The writer lives in its own scope, so the later read comes from a fresh object and can
        // rest only on what reached the registry.
        Registry r;
        ASSERT_TRUE(r.OpenKey(Absolute(), true));
        r.WriteString("Tockmere", "\"C:\\Program Files\\Tock mere\\tockmere.exe\"");
        // The replacement is shorter than the first text, so the size check further down would
        // also notice leftovers of the old data.
        r.WriteString("Tockmere", "\"C:\\Tools\\tockmere.exe\"");  // replaces
    }
    EXPECT_TRUE(KeyExists());
    Registry r;
    ASSERT_TRUE(r.OpenKey(Absolute(), false));
    EXPECT_EQ(r.ReadString("Tockmere"), "\"C:\\Tools\\tockmere.exe\"");

    // Stored as REG_SZ with its terminating zero.
    DWORD type = 0, size = 0;
    // A null data pointer asks for type and size alone, and RRF_RT_ANY accepts whatever type is
    // stored, so a wrong type shows up in the comparison and not as a failed call.
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, path_.c_str(), "Tockmere", RRF_RT_ANY, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // sizeof counts the zero too: 21 characters of path, 2 quotes and the terminator make 24
    // bytes.
    EXPECT_EQ(size, sizeof "\"C:\\Tools\\tockmere.exe\"");
}

TEST_F(RegistryTest, PathWithoutLeadingSeparatorIsFromTheRootToo) {
    Registry r;
    // Written through the spelling without the separator and read through the one with it, so the
    // test passes only if both lead to the same key.
    ASSERT_TRUE(r.OpenKey(path_, true));
    r.WriteString("a", "1");
    Registry again;
    ASSERT_TRUE(again.OpenKey(Absolute(), false));
    EXPECT_EQ(again.ReadString("a"), "1");
}

TEST_F(RegistryTest, ReadsByTypeAsTheViewerNeeds) {
    const DWORD number = 7;
    const char expand[] = "%SystemRoot%\\x.exe";
    const char withZero[] = "before\0after";
    SetRaw("text", REG_SZ, "plain", 6);
    SetRaw("expand", REG_EXPAND_SZ, expand, sizeof expand);
    // sizeof covers both halves and the final zero, 13 bytes; ReadString is expected to stop at
    // the first zero and return "before".
    SetRaw("zero", REG_SZ, withZero, sizeof withZero);
    // A text value with no bytes, not even a terminator, so a reader cannot rely on finding one.
    SetRaw("emptyText", REG_SZ, "", 0);
    // Same type as "bytes" below, but empty: the empty one reads as "", the one with two bytes
    // raises the type error.
    SetRaw("emptyNumber", REG_BINARY, nullptr, 0);
    SetRaw("number", REG_DWORD, &number, sizeof number);
    SetRaw("bytes", REG_BINARY, "\x01\x02", 2);

    Registry r;
    ASSERT_TRUE(r.OpenKey(Absolute(), false));
    EXPECT_EQ(r.ReadString("text"), "plain");
    EXPECT_EQ(r.ReadString("expand"), "%SystemRoot%\\x.exe");  // not expanded
    EXPECT_EQ(r.ReadString("zero"), "before");
    EXPECT_EQ(r.ReadString("emptyText"), "");
    EXPECT_EQ(r.ReadString("emptyNumber"), "");  // no data, whatever the type
    // A missing value and an empty one look alike through ReadString; ReadValue is the call that
    // tells them apart.
    EXPECT_EQ(r.ReadString("missing"), "");
    EXPECT_EQ(ThrownBy([&] { r.ReadString("number"); }), "Invalid data type for 'number'");
    EXPECT_EQ(ThrownBy([&] { r.ReadString("bytes"); }), "Invalid data type for 'bytes'");
}

TEST_F(RegistryTest, ListsValueNamesInEnumerationOrder) {
    // Names of mixed case, deliberately unsorted, with the long one last, so neither sorting nor a
    // buffer sized for the first name would pass.
    SetRaw("Zeta", REG_SZ, "z", 2);
    SetRaw("alpha", REG_SZ, "a", 2);
    SetRaw("A much longer value name than the others", REG_SZ, "l", 2);
    std::vector<std::string> expected;
    {
        // The expected order is taken from the registry itself, because the test asks for
        // enumeration order whatever that order is.
        os::UniqueKey raw;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, raw.Put()), ERROR_SUCCESS);
        char name[256];
        for (DWORD i = 0;; ++i) {
            // RegEnumValueA overwrites this with the length of the name it found, so it has to be
            // set back to the full buffer size on each round.
            DWORD length = sizeof name;
            // The end of the list and a real error both stop the loop; the check for exactly 3
            // names below catches a list cut short.
            if (RegEnumValueA(raw.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            expected.emplace_back(name, length);
        }
    }

    Registry r;
    ASSERT_TRUE(r.OpenKey(Absolute(), false));
    EXPECT_EQ(r.GetValueNames(), expected);
    EXPECT_EQ(r.GetValueNames().size(), 3u);

    Registry closed;  // no key open: the info query fails, so no names
    EXPECT_TRUE(closed.GetValueNames().empty());
}

TEST_F(RegistryTest, SetRootClosesTheOpenKey) {
    Registry r;
    ASSERT_TRUE(r.OpenKey(Absolute(), true));
    // The new root is only stored and compared, with nothing opened beneath it, so the test needs
    // no rights there.
    r.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(r.HasOpenKey());
    EXPECT_EQ(r.RootKey(), HKEY_LOCAL_MACHINE);
}

TEST_F(RegistryTest, RefusedOpenGivesFailureAndRaisesNothing) {
    // A plain HKEY, because the test closes it by hand and then goes on using the stale value as a
    // root.
    HKEY gone;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &gone,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(gone);  // a root that is no longer a key: every open is refused
    // Key names are limited to 255 characters, so even a create under a valid root is refused.
    const std::string tooLong(300, 'k');  // longer than a key name may be
    struct Case {
        HKEY root;
        std::string path;
        bool create;
    } cases[] = {{gone, "\\child", true}, {gone, "\\child", false},
                 {HKEY_CURRENT_USER, Absolute() + "\\" + tooLong, true}};
    for (const Case& c : cases) {
        Registry r;
        r.SetRootKey(c.root);
        // Starts as true so that an exception, which would skip the assignment, also fails the
        // check after it.
        bool opened = true;
        EXPECT_NO_THROW(opened = r.OpenKey(c.path, c.create)) << c.path;
        EXPECT_FALSE(opened) << c.path.size();
        EXPECT_FALSE(r.HasOpenKey());
        EXPECT_TRUE(r.GetValueNames().empty());
    }
}

TEST_F(RegistryTest, WriteAndReadFailuresNameTheValue) {
    SetRaw("x", REG_SZ, "1", 2);
    Registry reader;
    // The access has to be set before OpenKey, since Windows fixes a handle's rights when it is
    // opened. KEY_READ lacks the right to set values, so the open succeeds and the write is what
    // fails.
    reader.SetAccess(KEY_READ);
    ASSERT_TRUE(reader.OpenKey(Absolute(), false));
    EXPECT_EQ(ThrownBy([&] { reader.WriteString("Tockmere", "y"); }), "Failed to set data for 'Tockmere'");

    Registry writer;
    // The mirror case: a handle that may set values but not query them opens well and fails on the
    // read.
    writer.SetAccess(KEY_SET_VALUE);
    ASSERT_TRUE(writer.OpenKey(Absolute(), false));
    EXPECT_EQ(ThrownBy([&] { writer.ReadString("x"); }), "Failed to get data for 'x'");
}

// The test's key, holding "x", with only `granted` (and deleting) allowed to everyone
// for as long as it lives; the handle it holds, opened before, puts full access back
// at the end, and the key goes.
class RestrictedKey {
public:
    // Each step runs only if the one before it succeeded, and Ok() reports the outcome, as a
    // constructor has no result. The handle must be opened before Grant: access is checked on
    // opening, so key_ keeps its full rights after the key is narrowed.
    RestrictedKey(const std::string& path, REGSAM granted) : path_(path) {
        ok_ = RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key_.Put(),
                              nullptr) == ERROR_SUCCESS &&
              RegSetValueExA(key_.Get(), "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("1"), 2) == ERROR_SUCCESS &&
              Grant(granted | DELETE);
    }
    // The order matters. Full access goes back through the old handle, because the narrowed key
    // would refuse a new one that asks for it; the handle is closed next, since a deleted key
    // lingers while handles are open; the delete then opens the key by path with the restored
    // rights.
    ~RestrictedKey() {
        Grant(KEY_ALL_ACCESS);
        key_.Reset();
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    }
    bool Ok() const { return ok_; }

private:
    // Replaces the key's whole access list with one entry that gives these rights to everyone. It
    // works through key_, so it can be called again after the rights were narrowed.
    bool Grant(REGSAM rights) {
        char everyone[SECURITY_MAX_SID_SIZE];
        DWORD sidSize = sizeof everyone;
        if (!CreateWellKnownSid(WinWorldSid, nullptr, everyone, &sidSize)) return false;
        EXPLICIT_ACCESSA grant{};
        grant.grfAccessPermissions = rights;
        // With no old list passed in below, SET_ACCESS yields a list holding this one entry.
        grant.grfAccessMode = SET_ACCESS;
        grant.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        // For TRUSTEE_IS_SID this field carries a pointer to the SID and not a name, hence the
        // cast.
        grant.Trustee.ptstrName = reinterpret_cast<LPSTR>(everyone);
        PACL acl = nullptr;
        if (SetEntriesInAclA(1, &grant, nullptr, &acl) != ERROR_SUCCESS) return false;
        // The PROTECTED flag cuts off inheritance; without it, entries from the parent key would
        // join the list and could give the user back the rights just taken away.
        const DWORD set = SetSecurityInfo(key_.Get(), SE_REGISTRY_KEY,
                                          DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                          nullptr, acl, nullptr);
        // SetEntriesInAclA allocated the list, and it is freed whether or not it could be applied;
        // the outcome is already kept in set.
        LocalFree(acl);
        return set == ERROR_SUCCESS;
    }
    std::string path_;
    os::UniqueKey key_;
    bool ok_ = false;
};

// A key opens with the rights its use needs and no more: a key the user may only
// read is read, one the user may only write is written, and the object's own
// default (reading and writing values) opens a key the user may not fully control.
TEST_F(RegistryTest, OpensWithTheRightsItsUseNeeds) {
    // Narrower than KEY_READ and KEY_WRITE combined: it leaves out the rights over subkeys and
    // notification.
    constexpr REGSAM kValues = KEY_QUERY_VALUE | KEY_SET_VALUE;
    const struct Case {
        const char* what;
        REGSAM granted;
        std::optional<REGSAM> asked;  // none: the object's default
        bool create;
        // reads and writes are looked at only when opens is true.
        bool opens, reads, writes;
    } cases[] = {
        {"a key that may only be queried, asked to query", KEY_QUERY_VALUE, KEY_QUERY_VALUE, false, true, true, false},
        {"a key that may only be read, asked to read", KEY_READ, KEY_READ, false, true, true, false},
        {"a key that may only be written, asked to set", KEY_SET_VALUE, KEY_SET_VALUE, false, true, false, true},
        {"a key that may only be written, created if missing", KEY_SET_VALUE, KEY_SET_VALUE, true, true, false, true},
        {"a key of values only, by default", kValues, std::nullopt, false, true, true, true},
        {"a key of values only, by default, created if missing", kValues, std::nullopt, true, true, true, true},
        {"a key of values only, asked for everything", kValues, KEY_ALL_ACCESS, false, false, false, false},
        {"a key that may only be read, by default", KEY_READ, std::nullopt, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case and destroyed at the end of the round. The Registry below is
        // declared later, so it goes first, before the key is restored and deleted.
        RestrictedKey key(path_, c.granted);
        ASSERT_TRUE(key.Ok());
        {
            // An open for everything must be refused on a key narrowed like this. Where it is
            // granted, rights are not enforced and the expectations below would mean nothing.
            os::UniqueKey full;
            if (RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_ALL_ACCESS, full.Put()) == ERROR_SUCCESS)
                GTEST_SKIP() << "key access rights are not enforced on this platform";
        }
        Registry r;
        if (c.asked) r.SetAccess(*c.asked);
        ASSERT_EQ(r.OpenKey(Absolute(), c.create), c.opens);
        if (!c.opens) continue;
        // Without the right to query, the names come back as an empty list, whereas ReadString
        // raises an error. "y" is not expected because it is written last.
        EXPECT_EQ(r.GetValueNames(), c.reads ? std::vector<std::string>{"x"} : std::vector<std::string>{});
        EXPECT_EQ(ThrownBy([&] { (void)r.ReadString("x"); }),
                  c.reads ? "(nothing thrown)" : "Failed to get data for 'x'");
        EXPECT_EQ(ThrownBy([&] { r.WriteString("y", "2"); }), c.writes ? "(nothing thrown)" : "Failed to set data for 'y'");
    }
}

TEST_F(RegistryTest, ReadsAnyValueAsTypeAndBytes) {
    const unsigned long long big = 0x0102030405060708ull;
    std::vector<unsigned char> large(65536);
    // The factor 7 is odd, so the pattern runs through all 256 byte values before it repeats; at
    // 37 it wraps, 259 becoming 3. Lost or shifted bytes therefore show.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<unsigned char>(i * 7);
    // The empty name addresses the key's default value.
    SetRaw("", REG_SZ, "default", 8);
    // Stored with the lowest byte first, so the expected bytes run from 8 down to 1.
    SetRaw("qword", REG_QWORD, &big, sizeof big);
    SetRaw("large", REG_BINARY, large.data(), static_cast<DWORD>(large.size()));
    // Five bytes in the ANSI call, "a", zero, "b" and two zeros, become ten bytes of UTF-16 in the
    // table below.
    SetRaw("multi", REG_MULTI_SZ, "a\0b\0\0", 5);
    SetRaw("empty", REG_DWORD, nullptr, 0);

    Registry r;
    r.SetAccess(KEY_READ);
    ASSERT_TRUE(r.OpenKey(Absolute(), false));
    using Bytes = std::vector<unsigned char>;
    struct Case {
        const char* name;
        DWORD type;
        Bytes data;
    } cases[] = {
        // Text as the registry keeps it, in UTF-16, whatever call wrote it.
        {"", REG_SZ, Bytes{'d', 0, 'e', 0, 'f', 0, 'a', 0, 'u', 0, 'l', 0, 't', 0, 0, 0}},
        {"qword", REG_QWORD, Bytes{8, 7, 6, 5, 4, 3, 2, 1}},
        {"large", REG_BINARY, large},
        {"multi", REG_MULTI_SZ, Bytes{'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}},
        {"empty", REG_DWORD, Bytes{}},
    };
    for (const Case& c : cases) {
        const auto value = r.ReadValue(c.name);
        ASSERT_TRUE(value.has_value()) << c.name;
        EXPECT_EQ(value->type, c.type) << c.name;
        EXPECT_EQ(value->data, c.data) << c.name;
    }
    // Missing gives no result at all, while "empty" above gave a result with its type and no
    // bytes.
    EXPECT_FALSE(r.ReadValue("missing").has_value());
    // The string reader keeps its errors for its other callers.
    EXPECT_EQ(ThrownBy([&] { r.ReadString("qword"); }), "Invalid data type for 'qword'");

    Registry writer;  // may not read: nothing, and nothing raised
    writer.SetAccess(KEY_SET_VALUE);
    ASSERT_TRUE(writer.OpenKey(Absolute(), false));
    EXPECT_NO_THROW(EXPECT_FALSE(writer.ReadValue("qword").has_value()));
}

// Names and text outside the ANSI code page, each in UTF-8 as the program holds it
// and in UTF-16 as the registry keeps it; the wide forms are written out here, not
// converted, so a conversion fault cannot hide on both sides.
struct Wide {
    const char* name;
    const wchar_t* wideName;
    const char* text;
    const wchar_t* wideText;
};
const Wide kOutside[] = {
    {"Программа", L"Программа", "C:\\Программы\\Тест\\app.exe", L"C:\\Программы\\Тест\\app.exe"},
    {"日本語の名前", L"日本語の名前", "\"D:\\ツール\\日本.exe\" /x", L"\"D:\\ツール\\日本.exe\" /x"},
    {"😀 smile", L"😀 smile", "\"C:\\😀\\a b.exe\"", L"\"C:\\😀\\a b.exe\""},
    {"Prüfwerk", L"Prüfwerk", "C:\\Programme\\Prüfwerk\\ж.exe", L"C:\\Programme\\Prüfwerk\\ж.exe"},
};

TEST_F(RegistryTest, NamesAndTextOutsideTheCodePageRoundTripIntact) {
    // Widening character by character is exact here because path_ is plain ASCII; the part outside
    // ASCII is written as a wide literal.
    const std::wstring widePath = std::wstring(path_.begin(), path_.end()) + L"\\Ключ 鍵";
    {
        Registry r;
        ASSERT_TRUE(r.OpenKey(Absolute() + "\\Ключ 鍵", true));
        for (const Wide& w : kOutside) r.WriteString(w.name, w.text);
    }
    // Read past the class: the true names hold the true text, as REG_SZ with its zero.
    os::UniqueKey raw;
    // Full access, because the same handle also writes a value further down.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, widePath.c_str(), 0, KEY_ALL_ACCESS, raw.Put()), ERROR_SUCCESS);
    for (const Wide& w : kOutside) {
        wchar_t data[256] = {};
        DWORD type = 0, size = sizeof data;
        ASSERT_EQ(RegQueryValueExW(raw.Get(), w.wideName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size),
                  ERROR_SUCCESS)
            << w.name;
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << w.name;
        // The size is in bytes with the terminator: the last text has 27 characters, so (27 + 1) *
        // 2 = 56.
        EXPECT_EQ(size, (wcslen(w.wideText) + 1) * sizeof(wchar_t)) << w.name;
        EXPECT_EQ(std::wstring(data), std::wstring(w.wideText)) << w.name;
    }

    // And the other way: values written past the class read back in UTF-8.
    ASSERT_EQ(RegSetValueExW(raw.Get(), L"Ёлка", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(L"%ДОМ%\\家"),
                             sizeof L"%ДОМ%\\家"),
              ERROR_SUCCESS);
    Registry r;
    ASSERT_TRUE(r.OpenKey(Absolute() + "\\Ключ 鍵", false));
    for (const Wide& w : kOutside) EXPECT_EQ(r.ReadString(w.name), w.text) << w.name;
    EXPECT_EQ(r.ReadString("Ёлка"), "%ДОМ%\\家");
    const auto value = r.ReadValue("日本語の名前");
    ASSERT_TRUE(value.has_value());
    const auto* stored = reinterpret_cast<const wchar_t*>(value->data.data());
    // ReadValue keeps the terminating zero as part of the data, so the expected text needs one
    // added.
    EXPECT_EQ(std::wstring(stored, value->data.size() / sizeof(wchar_t)),
              std::wstring(L"\"D:\\ツール\\日本.exe\" /x") + L'\0');
    std::vector<std::string> names = r.GetValueNames();
    // Both lists are sorted because enumeration order is not the point here, only that the true
    // names come back.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"Ёлка"};
    for (const Wide& w : kOutside) expected.push_back(w.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// What the code page holds is stored exactly as the ANSI call stored it, so a value
// written before reads the same, and the ANSI reader of another program sees no change.
TEST_F(RegistryTest, TextTheCodePageHoldsIsStoredAsTheAnsiCallStoresIt) {
    std::vector<std::string> texts = {"\"C:\\Program Files\\Tock mere\\tockmere.exe\""};
    // A letter beyond ASCII where the code page has one.
    if (const auto ansi = ToAnsi("C:\\Programme\\Prüfwerk\\tockmere.exe")) texts.push_back(*ansi);
    for (const std::string& ansi : texts) {
        SetRaw("by the ANSI call", REG_SZ, ansi.c_str(), static_cast<DWORD>(ansi.size() + 1));
        {
            Registry r;
            ASSERT_TRUE(r.OpenKey(Absolute(), true));
            // The class takes UTF-8, so the code-page bytes are converted first; SetRaw above
            // stored the same bytes unconverted through the ANSI call.
            r.WriteString("Tockmere", FromAnsi(ansi));
            EXPECT_EQ(r.ReadString("by the ANSI call"), FromAnsi(ansi));
        }
        os::UniqueKey raw;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, raw.Put()), ERROR_SUCCESS);
        // Fetches a value's stored bytes through the wide call, which converts nothing, cut to the
        // size reported.
        const auto bytes = [&](const wchar_t* name) {
            std::vector<unsigned char> data(1024);
            DWORD size = static_cast<DWORD>(data.size());
            EXPECT_EQ(RegQueryValueExW(raw.Get(), name, nullptr, nullptr, data.data(), &size), ERROR_SUCCESS);
            data.resize(size);
            return data;
        };
        // Compares the complete data, terminator included, so a difference in length shows as well
        // as one in text.
        EXPECT_EQ(bytes(L"Tockmere"), bytes(L"by the ANSI call")) << ansi;
        char data[1024] = {};
        DWORD size = sizeof data;
        ASSERT_EQ(RegQueryValueExA(raw.Get(), "Tockmere", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::string(data, size), ansi + '\0');
    }
}

// Names longer than a name buffer sized in characters can take in double-byte
// code-page bytes: each of them is listed, under its true name, and can be read.
TEST_F(RegistryTest, ListsEveryLongNameOutsideTheCodePage) {
    std::string cjk, cyrillic, mixed;
    std::wstring wideCjk, wideCyrillic, wideMixed;
    // Forty rounds give 120, 480 and 160 UTF-16 units. In UTF-8 they are 360, 880 and 320 bytes,
    // so each name outgrows a 256-byte buffer.
    for (int i = 0; i < 40; ++i) {
        cjk += "日本語";
        wideCjk += L"日本語";
        cyrillic += "Длинное имя ";
        wideCyrillic += L"Длинное имя ";
        mixed += "ü😀ж";
        wideMixed += L"ü😀ж";
    }
    // Plain ASCII but 300 characters long: value names, unlike key names, may exceed 255.
    const std::string ascii(300, 'a');
    const std::wstring wideAscii(300, L'a');
    {
        os::UniqueKey raw;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, std::wstring(path_.begin(), path_.end()).c_str(), 0, nullptr,
                                  0, KEY_ALL_ACCESS, nullptr, raw.Put(), nullptr),
                  ERROR_SUCCESS);
        // Each name gets its own digit, so text read under the wrong name is noticed.
        const std::pair<const std::wstring*, const wchar_t*> values[] = {
            {&wideCjk, L"1"}, {&wideCyrillic, L"2"}, {&wideMixed, L"3"}, {&wideAscii, L"4"}};
        for (const auto& [name, data] : values)
            ASSERT_EQ(RegSetValueExW(raw.Get(), name->c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                     sizeof L"1"),
                      ERROR_SUCCESS);
    }
    Registry r;
    ASSERT_TRUE(r.OpenKey(Absolute(), false));
    std::vector<std::string> names = r.GetValueNames();
    ASSERT_EQ(names.size(), 4u);
    std::map<std::string, std::string> read;
    // Reading by the listed name shows that the name leads back to its value, and the map makes
    // the comparison independent of the order listed.
    for (const std::string& name : names) read[name] = r.ReadString(name);
    EXPECT_EQ(read, (std::map<std::string, std::string>{{cjk, "1"}, {cyrillic, "2"}, {mixed, "3"}, {ascii, "4"}}));
}

}  // namespace
