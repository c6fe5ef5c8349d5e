#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "system/Registry.h"

namespace {

// Each test works under its own key below HKCU\Software, removed afterwards.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::string("Software\\TockmereTest\\") + info->name();
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str()); }

    // Raw access that bypasses the class under test.
    void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
        os::UniqueKey key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  key.Put(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(key.Get(), name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    }
    bool KeyExists() {
        os::UniqueKey key;
        return RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
    }
    std::string Absolute() const { return "\\" + path_; }

    std::string path_;
};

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
    EXPECT_FALSE(KeyExists());
}

TEST_F(RegistryTest, CreatesTheKeyWritesAndReadsBack) {
    {
        Registry r;
        ASSERT_TRUE(r.OpenKey(Absolute(), true));
        r.WriteString("Tockmere", "\"C:\\Program Files\\Tock mere\\tockmere.exe\"");
        r.WriteString("Tockmere", "\"C:\\Tools\\tockmere.exe\"");  // replaces
    }
    EXPECT_TRUE(KeyExists());
    Registry r;
    ASSERT_TRUE(r.OpenKey(Absolute(), false));
    EXPECT_EQ(r.ReadString("Tockmere"), "\"C:\\Tools\\tockmere.exe\"");

    // Stored as REG_SZ with its terminating zero.
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, path_.c_str(), "Tockmere", RRF_RT_ANY, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, sizeof "\"C:\\Tools\\tockmere.exe\"");
}

TEST_F(RegistryTest, PathWithoutLeadingSeparatorIsFromTheRootToo) {
    Registry r;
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
    SetRaw("zero", REG_SZ, withZero, sizeof withZero);
    SetRaw("emptyText", REG_SZ, "", 0);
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
    EXPECT_EQ(r.ReadString("missing"), "");
    EXPECT_EQ(ThrownBy([&] { r.ReadString("number"); }), "Invalid data type for 'number'");
    EXPECT_EQ(ThrownBy([&] { r.ReadString("bytes"); }), "Invalid data type for 'bytes'");
}

TEST_F(RegistryTest, ListsValueNamesInEnumerationOrder) {
    SetRaw("Zeta", REG_SZ, "z", 2);
    SetRaw("alpha", REG_SZ, "a", 2);
    SetRaw("A much longer value name than the others", REG_SZ, "l", 2);
    std::vector<std::string> expected;
    {
        os::UniqueKey raw;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, raw.Put()), ERROR_SUCCESS);
        char name[256];
        for (DWORD i = 0;; ++i) {
            DWORD length = sizeof name;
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
    r.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(r.HasOpenKey());
    EXPECT_EQ(r.RootKey(), HKEY_LOCAL_MACHINE);
}

TEST_F(RegistryTest, RefusedOpenGivesFailureAndRaisesNothing) {
    HKEY gone;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &gone,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(gone);  // a root that is no longer a key: every open is refused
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
    reader.SetAccess(KEY_READ);
    ASSERT_TRUE(reader.OpenKey(Absolute(), false));
    EXPECT_EQ(ThrownBy([&] { reader.WriteString("Tockmere", "y"); }), "Failed to set data for 'Tockmere'");

    Registry writer;
    writer.SetAccess(KEY_SET_VALUE);
    ASSERT_TRUE(writer.OpenKey(Absolute(), false));
    EXPECT_EQ(ThrownBy([&] { writer.ReadString("x"); }), "Failed to get data for 'x'");
}

TEST_F(RegistryTest, ReadsAnyValueAsTypeAndBytes) {
    const unsigned long long big = 0x0102030405060708ull;
    std::vector<unsigned char> large(65536);
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<unsigned char>(i * 7);
    SetRaw("", REG_SZ, "default", 8);
    SetRaw("qword", REG_QWORD, &big, sizeof big);
    SetRaw("large", REG_BINARY, large.data(), static_cast<DWORD>(large.size()));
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
        {"", REG_SZ, Bytes{'d', 'e', 'f', 'a', 'u', 'l', 't', 0}},
        {"qword", REG_QWORD, Bytes{8, 7, 6, 5, 4, 3, 2, 1}},
        {"large", REG_BINARY, large},
        {"multi", REG_MULTI_SZ, Bytes{'a', 0, 'b', 0, 0}},
        {"empty", REG_DWORD, Bytes{}},
    };
    for (const Case& c : cases) {
        const auto value = r.ReadValue(c.name);
        ASSERT_TRUE(value.has_value()) << c.name;
        EXPECT_EQ(value->type, c.type) << c.name;
        EXPECT_EQ(value->data, c.data) << c.name;
    }
    EXPECT_FALSE(r.ReadValue("missing").has_value());
    // The string reader keeps its errors for its other callers.
    EXPECT_EQ(ThrownBy([&] { r.ReadString("qword"); }), "Invalid data type for 'qword'");

    Registry writer;  // may not read: nothing, and nothing raised
    writer.SetAccess(KEY_SET_VALUE);
    ASSERT_TRUE(writer.OpenKey(Absolute(), false));
    EXPECT_NO_THROW(EXPECT_FALSE(writer.ReadValue("qword").has_value()));
}

}  // namespace
