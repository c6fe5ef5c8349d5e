// The run-once registration on real registry keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "planner/Shutdown.h"
#include "system/Handle.h"
#include "system/RunOnce.h"

namespace {

// Every value of a key under HKCU, read past the code under test; nullopt when the key is missing.
std::optional<std::map<std::string, std::string>> ReadKey(const std::string& path) {
    os::UniqueKey key;
    // A key that exists but holds no values gives an empty map, not nullopt. The empty-list test
    // relies on this to tell the two apart.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return std::nullopt;
    std::map<std::string, std::string> values;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Both lengths are in-out: the call replaces the buffer size with the length it found.
        // They are set anew on each turn, because after "App0" the name length would be 4 and
        // "App10" would no longer fit, which would end the loop early.
        DWORD nameLength = sizeof name, type = 0;
        BYTE data[1024];
        DWORD size = sizeof data;
        if (RegEnumValueA(key.Get(), i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ)) << name;
        // The size counts the closing zero, so 9 bytes give 8 characters. A value without data has
        // size 0, where size - 1 would wrap to a huge length.
        values[name] = std::string(reinterpret_cast<char*>(data), size > 0 ? size - 1 : 0);
    }
    return values;
}

// Creates the key if it is missing, so a test can plant values before the planner has written any.
// A failed ASSERT leaves this helper alone; the calling test carries on.
void WriteRaw(const std::string& path, const std::string& name, const std::string& data) {
    os::UniqueKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(),
                              nullptr),
              ERROR_SUCCESS);
    // The extra byte stores the closing zero, which ReadKey takes off again.
    ASSERT_EQ(RegSetValueExA(key.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>(data.size() + 1)),
              ERROR_SUCCESS);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Each test has a key of its own below HKCU\Software, gone before and after.
class RunOnceRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = std::string("Software\\TockmereTest\\Planner\\") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an aborted run may have left. The result is ignored because the key is
        // normally not there.
        RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str()); }
    // RegisterPrograms gets the path with a leading backslash, while the raw registry calls here
    // take path_ without one. Both have to reach the same key, or ReadKey would find nothing.
    std::string Key() const { return "\\" + path_; }

    std::string path_;
};

TEST_F(RunOnceRegistration, ThreeEntriesInTheirOrderQuoted) {
    planner::RegisterPrograms(Key(), {"C:\\Program Files\\Zeta\\z.exe", "C:\\a.exe", "D:\\tools x\\m.com"});
    // The map sorts by name, so the order of the list shows in which number is paired with which
    // path.
    const std::map<std::string, std::string> expected = {
        {"App0", Quoted("C:\\Program Files\\Zeta\\z.exe")},
        {"App1", Quoted("C:\\a.exe")},
        {"App2", Quoted("D:\\tools x\\m.com")},
    };
    EXPECT_EQ(ReadKey(path_), expected);
}

// A value of the key as the registry keeps it, read through the wide call.
std::wstring ReadWide(const std::string& path, const wchar_t* name) {
    wchar_t data[1024] = {};
    // One character is held back from the zeroed buffer, so wcslen below finds an end whatever the
    // value contains.
    DWORD type = 0, size = sizeof data - sizeof(wchar_t);
    // Widening byte by byte is right for ASCII only, which is enough for the key paths used here.
    if (RegGetValueW(HKEY_CURRENT_USER, std::wstring(path.begin(), path.end()).c_str(), name, RRF_RT_ANY, &type,
                     data, &size) != ERROR_SUCCESS)
        return L"(missing)";
    if (type != REG_SZ) return L"(not REG_SZ)";
    // The size is in bytes and must cover exactly one string and its zero: the quoted C:\a.exe has
    // 10 characters, so 22 bytes. A zero inside the value or extra data behind it fails here.
    if (size != (wcslen(data) + 1) * sizeof(wchar_t)) return L"(not one string with its zero)";
    return data;
}

TEST_F(RunOnceRegistration, PathsOutsideTheCodePageAreWrittenIntact) {
    planner::RegisterPrograms(Key(), {"C:\\Programme\\Prüfwerk\\ж.exe", "D:\\ツール\\日本 😀.exe", "C:\\a.exe"});
    // ReadKey would not do here: its calls convert to the code page, and characters missing from
    // that page would be lost before the comparison.
    EXPECT_EQ(ReadWide(path_, L"App0"), L"\"C:\\Programme\\Prüfwerk\\ж.exe\"");
    EXPECT_EQ(ReadWide(path_, L"App1"), L"\"D:\\ツール\\日本 😀.exe\"");
    EXPECT_EQ(ReadWide(path_, L"App2"), L"\"C:\\a.exe\"");
    EXPECT_EQ(ReadWide(path_, L"App3"), L"(missing)");
}

TEST_F(RunOnceRegistration, ElevenEntriesEndWithApp10) {
    std::vector<std::string> programs;
    std::map<std::string, std::string> expected;
    for (int i = 0; i < 11; ++i) {
        programs.push_back("C:\\prog " + std::to_string(i) + ".exe");
        expected["App" + std::to_string(i)] = Quoted(programs.back());
    }
    planner::RegisterPrograms(Key(), programs);
    const auto values = ReadKey(path_);
    EXPECT_EQ(values, expected);
    // Stops before values is dereferenced, which is undefined when the key is missing.
    ASSERT_TRUE(values.has_value());
    // Numbers are written without padding, and eleven entries stop at 10 because they count from
    // 0.
    EXPECT_EQ(values->count("App10"), 1u);
    EXPECT_EQ(values->count("App11"), 0u);
    EXPECT_EQ(values->count("App01"), 0u);
}

TEST_F(RunOnceRegistration, EmptyListCreatesTheKeyAndWritesNothing) {
    // Proves that the key found afterwards was made by the call, and not left from before.
    ASSERT_FALSE(ReadKey(path_).has_value());
    planner::RegisterPrograms(Key(), {});
    EXPECT_EQ(ReadKey(path_), (std::map<std::string, std::string>{}));
}

TEST_F(RunOnceRegistration, ValuesOfALongerEarlierListAndOthersStay) {
    WriteRaw(path_, "Tockmere", "\"C:\\tockmere.exe\"");
    planner::RegisterPrograms(Key(), {"C:\\1.exe", "C:\\2.exe", "C:\\3.exe", "C:\\4.exe"});
    // The shorter list overwrites App0 and App1 by name and clears nothing, so App2 and App3 keep
    // the first list's paths. The second entry already starts with a quote and is stored as given,
    // arguments included.
    planner::RegisterPrograms(Key(), {"C:\\new a.exe", "\"C:\\new b.exe\" /quiet"});
    const std::map<std::string, std::string> expected = {
        {"App0", Quoted("C:\\new a.exe")},
        {"App1", "\"C:\\new b.exe\" /quiet"},
        {"App2", Quoted("C:\\3.exe")},
        {"App3", Quoted("C:\\4.exe")},
        {"Tockmere", "\"C:\\tockmere.exe\""},
    };
    EXPECT_EQ(ReadKey(path_), expected);
}

TEST_F(RunOnceRegistration, KeyThatCannotBeMadeWritesNothingAndRaisesNothing) {
    // A key name beyond the registry's limit of 255 characters cannot be created.
    const std::string tooLong = path_ + "\\" + std::string(300, 'k');
    EXPECT_NO_THROW(planner::RegisterPrograms("\\" + tooLong, {"C:\\a.exe"}));
    EXPECT_FALSE(ReadKey(tooLong).has_value());
}

// The real run-once key of this (throwaway) prefix, with names of programs that do
// not exist; whatever stood under those value names before is put back.
class RealRunOnceKey : public ::testing::Test {
protected:
    static constexpr const char* kPath = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    void SetUp() override {
        before_ = ReadKey(kPath);
    }
    void TearDown() override {
        os::UniqueKey key;
        // Without the key there are no values to put back or delete.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kPath, 0, KEY_ALL_ACCESS, key.Put()) != ERROR_SUCCESS) return;
        for (const char* name : {"App0", "App1"}) {
            // A value that was there before is rewritten with its old data; one that was not is
            // deleted, so the made-up programs do not stay registered.
            if (before_ && before_->count(name))
                WriteRaw(kPath, name, before_->at(name));
            else
                RegDeleteValueA(key.Get(), name);
        }
    }
    std::optional<std::map<std::string, std::string>> before_;
};

TEST_F(RealRunOnceKey, ProgramsLandInTheRunOnceKeyBesideItsOtherValues) {
    // The planner's own constant is used for writing and kPath for reading, so the test also fails
    // if the two name different keys.
    planner::RegisterPrograms(kRunOnceKey,
                              {"C:\\no such folder\\tockmere-planner-test a.exe", "C:\\no such folder\\b.exe"});
    const auto after = ReadKey(kPath);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->at("App0"), Quoted("C:\\no such folder\\tockmere-planner-test a.exe"));
    EXPECT_EQ(after->at("App1"), Quoted("C:\\no such folder\\b.exe"));
    if (!before_) return;
    for (const auto& [name, data] : *before_) {
        // These two have just been overwritten, so their old data no longer applies.
        if (name == "App0" || name == "App1") continue;
        EXPECT_EQ(after->at(name), data) << name;
    }
}

// The tick's clock: local time of day in milliseconds, and real time that only goes on.
TEST(PlannerClock, ReadsTheLocalTimeOfDayAndARealTimeThatGoesOn) {
    SYSTEMTIME before, after;
    // The planner's reading is taken between two system readings and must lie between them.
    GetLocalTime(&before);
    const planner::ClockReading first = planner::ReadClock();
    GetLocalTime(&after);
    const auto ms = [](const SYSTEMTIME& t) {
        // 01:02:03.004 becomes ((1 * 60 + 2) * 60 + 3) * 1000 + 4 = 3723004.
        return ((t.wHour * 60LL + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
    };
    if (ms(after) >= ms(before)) {  // not across midnight
        EXPECT_GE(first.timeOfDayMs, ms(before));
        EXPECT_LE(first.timeOfDayMs, ms(after));
    }
    // Held against the performance counter rather than a fixed sleep: on a loaded
    // machine Wine's tick count is brought up to date late, and lags a sleep's length.
    const auto start = std::chrono::steady_clock::now();
    planner::ClockReading second = first;
    const auto deadline = start + std::chrono::seconds(10);
    // Ends after 300 ms on the planner's clock, or after 10 s if that clock does not move, so a
    // stuck clock fails the test instead of hanging it.
    while (second.monotonicMs - first.monotonicMs < 300 && std::chrono::steady_clock::now() < deadline) {
        Sleep(20);
        second = planner::ReadClock();
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(second.monotonicMs - first.monotonicMs, 300) << "the real time stood still";
    // The start was taken after the first reading and the tick count moves in steps, so 50 ms of
    // slack is left below the 300.
    EXPECT_GE(elapsed, 250) << "the real time ran faster than the clock";
}

TEST(PlannerSignal, LoadsTheSoundLibraryAtTheFirstSignalNotBefore) {
    // Nothing at start-up needs it: it comes with the first signal and stays.
    ASSERT_EQ(GetModuleHandleW(L"winmm.dll"), nullptr) << "linked, loaded with the program";
    planner::PlaySignal("C:\\no such folder\\signal.wav", nullptr);  // no sound to play: nothing sounds
    EXPECT_NE(GetModuleHandleW(L"winmm.dll"), nullptr);
    planner::PlaySignal("C:\\no such folder\\signal.wav", nullptr);
    EXPECT_NE(GetModuleHandleW(L"winmm.dll"), nullptr);
}

}  // namespace
