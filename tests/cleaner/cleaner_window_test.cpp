// The cleaner window built in-process, on a fixture drive of its own.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cleaner/CleanerWindow.h"
#include "cleaner/MaskFile.h"
#include "cleaner/RowCheck.h"
#include "system/Handle.h"
#include "system/Text.h"
#include "tests/cleaner/fixture_drive.h"
#include "tests/e2e/AccessibleNames.h"
#include "tests/support/AllocationFault.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "tests/support/Pinger.h"
#include "tests/walk/temp_tree.h"
#include "ui/Application.h"
#include "ui/Cursor.h"
#include "ui/Timer.h"

namespace {

std::vector<std::string> Captions(const ui::ListView& list) {
    std::vector<std::string> captions;
    for (int i = 0; i < list.Count(); ++i) captions.push_back(list.CaptionAt(i));
    return captions;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Reads and answers, from a thread of its own, every error box the test thread opens.
class ErrorBoxes {
public:
    ErrorBoxes() : thread_([this] { Watch(); }) {}
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;
    ~ErrorBoxes() {
        done_ = true;
        thread_.join();
    }
    std::vector<std::string> Texts() {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    void Watch() {
        while (!done_) {
            if (HWND box = FindWindowW(L"#32770", L"Tockmere"); box && IsWindowVisible(box)) {
                std::wstring text(1 << 20, L'\0');
                text.resize(static_cast<size_t>(GetDlgItemTextW(box, 0xFFFF, text.data(), static_cast<int>(text.size()))));
                {
                    std::lock_guard lock(mutex_);
                    texts_.push_back(Narrow(text));
                }
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(10);
            }
            Sleep(10);
        }
    }
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::thread thread_;
};

RECT ClientPlace(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class CleanerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        // Built as the window set builds it, but without its creation handler: that
        // reads mask.txt beside the test program (the end-to-end test covers it).
        cleaner = std::make_unique<CleanerWindow>();
        cleaner->Show();
        Pump();
    }
    void TearDown() override {
        if (cleaner) cleaner->Destroy();
        cleaner.reset();
        ui::Application::Get().Reset();
    }
    static void Pump() { ui::Application::Get().ProcessMessages(); }
    void Masks(const std::vector<std::pair<std::string, bool>>& masks) {
        while (cleaner->MaskList.Count() > 0) cleaner->MaskList.Delete(0);
        for (const auto& [mask, checked] : masks) cleaner->MaskList.Add(mask, {}, checked);
    }
    // Pumps until the condition holds; false when it still does not at the end of the time.
    // Once it holds, what waits then is served too.
    static bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
        if (!e2e::PumpUntil(done, timeoutMs)) return false;
        Pump();
        return true;
    }
    // Pumps while the window is busy (as `busy` tells); false when it still is at the end of the time.
    bool PumpWhile(bool (CleanerWindow::*busy)() const, DWORD timeoutMs) {
        return PumpUntil([&] { return !(cleaner.get()->*busy)(); }, timeoutMs);
    }
    // Pumps until the search has ended.
    bool WaitForSearch(DWORD timeoutMs = 20000) { return PumpWhile(&CleanerWindow::Searching, timeoutMs); }
    // Pumps until the deletion has ended.
    bool WaitForDeletion(DWORD timeoutMs = 60000) { return PumpWhile(&CleanerWindow::Deleting, timeoutMs); }
    // N of " VozaZuzoRavir - deleted N of M" while a deletion runs; -1 otherwise.
    int DeletedSoFar() const {
        unsigned done = 0, total = 0;
        return std::sscanf(cleaner->Caption().c_str(), " VozaZuzoRavir - deleted %u of %u", &done, &total) == 2
                   ? static_cast<int>(done)
                   : -1;
    }
    void ExpectIdleTexts() {
        EXPECT_EQ(cleaner->FindButton.Caption(), "Find NOW");
        EXPECT_TRUE(cleaner->DeleteAllButton.Enabled());
        EXPECT_EQ(cleaner->FoundList.ColumnHeader(0), "Files To Deleting");
        EXPECT_EQ(ui::GetScreenCursor(), ui::ScreenCursor::Default);
        EXPECT_EQ(cleaner->Caption(), " VozaZuzoRavir");
    }
    std::unique_ptr<CleanerWindow> cleaner;
};

TEST_F(CleanerWindowTest, EveryControlAtItsPlaceInTabOrder) {
    RECT client;
    GetClientRect(cleaner->Handle(), &client);
    EXPECT_EQ(client.right, 538);
    EXPECT_EQ(client.bottom, 199);
    char className[32] = {};
    GetClassNameA(cleaner->Handle(), className, sizeof className);
    EXPECT_STREQ(className, "TFinder");
    const struct {
        HWND window;
        RECT place;  // left, top, right, bottom
        const char* text;
    } controls[] = {
        {cleaner->MaskList.Handle(), {0, 0, 137, 161}, nullptr},
        {cleaner->FoundList.Handle(), {138, 0, 539, 161}, nullptr},
        {cleaner->AddButton.Handle(), {0, 164, 49, 181}, "Add"},
        {cleaner->DeleteButton.Handle(), {70, 164, 119, 181}, "Delete"},
        {cleaner->FindButton.Handle(), {382, 168, 457, 193}, "Find NOW"},
        {cleaner->DriveBox.Handle(), {128, 172, 281, 0}, nullptr},
        {cleaner->DeleteAllButton.Handle(), {292, 168, 367, 193}, "Delete ALL"},
        {cleaner->CloseButton.Handle(), {461, 168, 536, 193}, "Close"},
        {cleaner->SelectAllButton.Handle(), {0, 182, 55, 199}, "Select all"},
        {cleaner->DeselectAllButton.Handle(), {56, 182, 119, 199}, "Deselect all"},
    };
    HWND tab = cleaner->MaskList.Handle();
    for (const auto& c : controls) {
        const RECT r = ClientPlace(c.window);
        EXPECT_EQ(r.left, c.place.left);
        EXPECT_EQ(r.top, c.place.top);
        EXPECT_EQ(r.right, c.place.right);
        if (c.place.bottom) {
            EXPECT_EQ(r.bottom, c.place.bottom);
        }
        if (c.text) {
            char text[64] = {};
            GetWindowTextA(c.window, text, sizeof text);
            EXPECT_STREQ(text, c.text);
        }
        EXPECT_EQ(tab, c.window) << "tab order at " << (c.text ? c.text : "a list or the drive box");
        tab = GetNextDlgTabItem(cleaner->Handle(), tab, FALSE);
    }
    EXPECT_EQ(cleaner->MaskList.ColumnHeader(0), "Masks");
    EXPECT_EQ(ListView_GetColumnWidth(cleaner->MaskList.Handle(), 0), 113);
    EXPECT_EQ(cleaner->FoundList.ColumnHeader(0), "Files To Deleting");
    EXPECT_EQ(ListView_GetColumnWidth(cleaner->FoundList.Handle(), 0), 400);
    EXPECT_TRUE(ListView_GetExtendedListViewStyle(cleaner->MaskList.Handle()) & LVS_EX_CHECKBOXES);
    EXPECT_FALSE(ListView_GetExtendedListViewStyle(cleaner->FoundList.Handle()) & LVS_EX_CHECKBOXES);
    for (HWND list : {cleaner->MaskList.Handle(), cleaner->FoundList.Handle()}) {
        EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & LVS_EDITLABELS);
        EXPECT_TRUE(ListView_GetExtendedListViewStyle(list) & LVS_EX_GRIDLINES);
    }
}

TEST_F(CleanerWindowTest, AddDeleteSelectAllDeselectAll) {
    cleaner->MaskList.Add("~*");
    cleaner->AddMask();
    cleaner->AddMask();
    EXPECT_EQ(Captions(cleaner->MaskList), std::vector<std::string>({"~*", "new.mask", "new.mask"}));
    EXPECT_FALSE(cleaner->MaskList.CheckedAt(1));
    cleaner->SelectAll();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(cleaner->MaskList.CheckedAt(i));
    cleaner->DeselectAll();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(cleaner->MaskList.CheckedAt(i));

    ASSERT_EQ(cleaner->MaskList.Selected(), -1);
    cleaner->FoundList.Add("c:\\kept.tmp");
    cleaner->DeleteMask();  // nothing selected: nothing happens
    EXPECT_EQ(cleaner->MaskList.Count(), 3);
    cleaner->MaskList.Select(0);
    cleaner->DeleteMask();
    EXPECT_EQ(Captions(cleaner->MaskList), std::vector<std::string>({"new.mask", "new.mask"}));
    EXPECT_EQ(Captions(cleaner->FoundList), std::vector<std::string>({"c:\\kept.tmp"})) << "the found list is not touched";
}

class CleanerOnFixture : public CleanerWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(drive.RootIsTheFixture()) << "no drive letter maps to the fixture";
        drive.File("a.tmp", 1);
        drive.File("B.TMP", 1);
        drive.File("x.tmpl", 1);
        drive.File("keep.txt", 1);
        drive.File("note.bak", 1);
        drive.Tree().Dir("Sub");
        drive.File("Sub\\c.tmp", 1);
        drive.File("Sub\\d.bak", 1);
        CleanerWindowTest::SetUp();
        ASSERT_TRUE(cleaner->DriveBox.SetDrive(drive.Root()[0])) << drive.Root() << " is not in the drive box";
        lowerRoot = LowerAsciiLetters(drive.Root());
    }
    std::vector<std::string> Expected(std::vector<std::string> relative) const {
        for (std::string& r : relative) r = lowerRoot + r;
        return Sorted(relative);
    }
    FixtureDrive drive;
    std::string lowerRoot;
};

TEST_F(CleanerOnFixture, FindNowRunsOffTheWindowThreadAndEveryTextComesBack) {
    Masks({{"*.bak", false}, {"*.tmp", false}});
    cleaner->FoundList.Add("old row");
    ui::SetScreenCursor(ui::ScreenCursor::Default);
    cleaner->FindOrStop();
    // The handler returned at once: the search runs on.
    EXPECT_EQ(cleaner->FindButton.Caption(), "Stop");
    EXPECT_FALSE(cleaner->DeleteAllButton.Enabled());
    EXPECT_EQ(cleaner->Caption().rfind(" VozaZuzoRavir - Searching: ", 0), 0u) << cleaner->Caption();
    EXPECT_EQ(ui::GetScreenCursor(), ui::ScreenCursor::HourGlass);
    ASSERT_TRUE(WaitForSearch());
    ExpectIdleTexts();
    // Every mask searched, the first included; long names only; lower case.
    EXPECT_EQ(Captions(cleaner->FoundList), Expected({"a.tmp", "b.tmp", "note.bak", "sub\\c.tmp", "sub\\d.bak"}));
}

TEST_F(CleanerOnFixture, OnlyTheCheckedMasksWhenAnyIsChecked) {
    Masks({{"*.bak", false}, {"*.tmp", true}, {"keep.*", false}});
    cleaner->FindOrStop();
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(Captions(cleaner->FoundList), Expected({"a.tmp", "b.tmp", "sub\\c.tmp"}));
    Masks({});
    cleaner->FoundList.Add("old row");
    cleaner->FindOrStop();  // no masks: the found list is only emptied
    EXPECT_FALSE(cleaner->Searching());
    EXPECT_EQ(cleaner->FoundList.Count(), 0);
    ExpectIdleTexts();
}

// Rows the window cannot take (memory runs out as the list takes them) end the
// search as an error of the search would: every text comes back, the box says why,
// and the next search runs as before.
TEST_F(CleanerOnFixture, ATakeOfFoundRowsThatFailsEndsTheSearchWithItsError) {
    // The one row whose wide text takes this many bytes: its take is the one that fails.
    const std::string longName = std::string(201, 'n') + ".tmp";
    drive.File(longName, 1);
    const std::string row = lowerRoot + longName;
    std::size_t wideLength = 0;
    const std::vector<std::size_t> sizes = test_support::AllocationSizes([&] { wideLength = Widen(row).size(); });
    ASSERT_EQ(wideLength, row.size());
    ASSERT_FALSE(sizes.empty());
    Masks({{"*.tmp", false}});
    {
        ErrorBoxes boxes;
        test_support::FailNextAllocation(*std::max_element(sizes.begin(), sizes.end()));
        cleaner->FindOrStop();
        ASSERT_TRUE(WaitForSearch()) << "the search never ended";
        EXPECT_TRUE(test_support::AllocationFailed()) << "no take failed";
        ExpectIdleTexts();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>({"Out of memory for the test."}));
    }
    const std::vector<std::string> listed = Captions(cleaner->FoundList);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), row), 0) << "the failed take's row is listed";
    cleaner->FindOrStop();
    ASSERT_TRUE(WaitForSearch());
    ExpectIdleTexts();
    EXPECT_EQ(Captions(cleaner->FoundList), Expected({"a.tmp", "b.tmp", longName, "sub\\c.tmp"}));
}

TEST_F(CleanerOnFixture, StopAndTheCloseBoxEndARunningSearch) {
    for (int i = 0; i < 300; ++i) {
        drive.Tree().Dir("many" + std::to_string(i));
        drive.File("many" + std::to_string(i) + "\\f.tmp", 1);
    }
    constexpr int kTreeFiles = 303;
    Masks({{"*.tmp", false}});
    cleaner->FindOrStop();
    ASSERT_TRUE(cleaner->Searching());
    SendMessageA(cleaner->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(cleaner->Searching());
    EXPECT_FALSE(cleaner->Visible());
    ExpectIdleTexts();

    // Rows come in only while the window takes messages: the first ones, then "Stop".
    cleaner->Show();
    cleaner->FindOrStop();
    ASSERT_TRUE(PumpUntil([&] { return cleaner->FoundList.Count() > 0 || !cleaner->Searching(); }, 20000));
    if (!cleaner->Searching()) GTEST_SKIP() << "the search was over before it could be stopped";
    cleaner->FindOrStop();  // "Stop"
    EXPECT_FALSE(cleaner->Searching());
    ExpectIdleTexts();
    const int stoppedAt = cleaner->FoundList.Count();
    EXPECT_GT(stoppedAt, 0);
    EXPECT_LT(stoppedAt, kTreeFiles) << "the search ran to its end";
    // A search still running would list the rest within a few of the worker's
    // intervals; a stopped one lists nothing more.
    PumpUntil([&] { return cleaner->FoundList.Count() != stoppedAt; }, 1000);
    EXPECT_EQ(cleaner->FoundList.Count(), stoppedAt) << "rows came in after the stop";

    cleaner->FindOrStop();
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(cleaner->FoundList.Count(), kTreeFiles);
}

// The clock, the monitor and the planner live on timers of the window thread: their
// ticks must keep coming while the found list fills.
TEST_F(CleanerOnFixture, TimersKeepTickingWhileTheListFills) {
    for (int i = 0; i < 500; ++i) {
        drive.Tree().Dir("many" + std::to_string(i));
        drive.File("many" + std::to_string(i) + "\\f.tmp", 1);
        drive.File("many" + std::to_string(i) + "\\g.log", 1);
    }
    Masks({{"*.tmp", false}, {"*.log", false}});
    ui::Timer timer(*cleaner, 50, false);
    ULONGLONG last = 0, longestGap = 0;
    int ticks = 0;
    timer.OnTimer = [&] {
        const ULONGLONG now = GetTickCount64();
        longestGap = std::max(longestGap, now - last);
        last = now;
        ++ticks;
    };
    timer.SetEnabled(true);
    const ULONGLONG start = GetTickCount64();
    cleaner->FindOrStop();
    last = start;
    ASSERT_TRUE(WaitForSearch(60000));
    const ULONGLONG took = GetTickCount64() - start;
    EXPECT_EQ(cleaner->FoundList.Count(), 1003);
    if (took < 1000) GTEST_SKIP() << "the search took only " << took << " ms";
    EXPECT_GE(ticks, 3) << "in " << took << " ms";
    EXPECT_LT(longestGap, 2000u) << "the window thread was held for " << longestGap << " ms of " << took;
}

TEST_F(CleanerOnFixture, DeleteAllDeletesListedFilesAndListsRefusedRowsInOneMessage) {
    Masks({{"*.tmp", false}});
    cleaner->FindOrStop();
    ASSERT_TRUE(WaitForSearch());
    ASSERT_EQ(cleaner->FoundList.Count(), 3);
    // Rows the user edited: one to a wildcard, one to a directory, one to another file.
    cleaner->FoundList.SetCaptionAt(0, lowerRoot + "*.txt");
    cleaner->FoundList.Add(lowerRoot + "sub");
    cleaner->FoundList.Add(lowerRoot + "note.bak");
    for (const std::string& row : Captions(cleaner->FoundList)) ASSERT_EQ(row.rfind(lowerRoot, 0), 0u) << row;
    ASSERT_TRUE(drive.RootIsTheFixture());
    const auto before = drive.Listing();
    ErrorBoxes boxes;
    cleaner->DeleteAllOrStop();
    // On the worker: the handler returned at once.
    EXPECT_EQ(cleaner->DeleteAllButton.Caption(), "Stop");
    EXPECT_FALSE(cleaner->FindButton.Enabled());
    EXPECT_EQ(cleaner->Caption(), " VozaZuzoRavir - deleted 0 of 5");
    ASSERT_TRUE(WaitForDeletion());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"These rows were not deleted:\n" + lowerRoot +
                                                      "*.txt (holds a wildcard)\n" + lowerRoot +
                                                      "sub (is not an existing file)"});
    ExpectIdleTexts();
    EXPECT_EQ(cleaner->DeleteAllButton.Caption(), "Delete ALL");
    EXPECT_EQ(cleaner->FoundList.Count(), 0);
    auto expected = before;
    for (const char* gone : {"B.TMP", "Sub\\c.tmp", "note.bak"}) EXPECT_EQ(expected.erase(gone), 1u) << gone;
    EXPECT_EQ(drive.Listing(), expected);  // a.tmp stays: its row was edited away
    EXPECT_TRUE(expected.count("a.tmp"));
}

// Names outside the code page and names ending in a dot or a space, through the
// window's own handlers: the rows are the true names, and "Delete ALL" deletes them
// and nothing else (the ordinary path rules would take app.log for app.log.).
TEST_F(CleanerOnFixture, FindsTheTrueNamesAndDeleteAllDeletesExactlyThem) {
    const std::string cjk = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.tmp";  // 日本語.tmp
    const std::string cyrillic = "\xD0\x96\xD1\x83\xD1\x80\xD0\xBD\xD0\xB0\xD0\xBB";  // Журнал
    drive.File(cjk, 1);
    drive.File("\xF0\x9F\x98\x80.TMP", 1);
    drive.Tree().Dir(cyrillic);
    drive.File(cyrillic + "\\x.tmp", 1);
    drive.Tree().Dir("\xC5\x91");
    drive.File("\xC5\x91\\x.tmp", 1);
    drive.Tree().Dir("o");
    drive.File("o\\x.tmp", 1);
    ASSERT_TRUE(SetFileAttributesA((drive.Folder() + "\\o").c_str(), FILE_ATTRIBUTE_HIDDEN));
    for (const char* name : {"app.log", "app.log.", "notes.txt", "notes.txt "}) drive.File(name, 1);

    Masks({{"*.tmp", false}, {"*.log?", false}, {"*.txt?", false}});
    cleaner->FindOrStop();
    ASSERT_TRUE(WaitForSearch());
    const std::vector<std::string> listed = Expected({"a.tmp", "b.tmp", "sub\\c.tmp", cjk, "\xF0\x9F\x98\x80.tmp",
                                                      cyrillic + "\\x.tmp", "\xC5\x91\\x.tmp", "app.log.",
                                                      "notes.txt "});
    EXPECT_EQ(Sorted(Captions(cleaner->FoundList)), listed);

    ASSERT_TRUE(drive.RootIsTheFixture());
    const auto before = drive.Listing();
    ErrorBoxes boxes;
    cleaner->DeleteAllOrStop();
    ASSERT_TRUE(WaitForDeletion());
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    EXPECT_EQ(cleaner->FoundList.Count(), 0);
    auto expected = before;
    for (const std::string& gone : {std::string("a.tmp"), std::string("B.TMP"), std::string("Sub\\c.tmp"), cjk,
                                    std::string("\xF0\x9F\x98\x80.TMP"), cyrillic + "\\x.tmp",
                                    std::string("\xC5\x91\\x.tmp"), std::string("app.log."), std::string("notes.txt ")})
        EXPECT_EQ(expected.erase(gone), 1u) << gone;
    EXPECT_EQ(drive.Listing(), expected);
    EXPECT_TRUE(expected.count("o\\x.tmp") && expected.count("app.log") && expected.count("notes.txt"));
}

// The mask file in a folder of its own, loaded as the creation handler loads the
// program directory's, and "Close" pressed as the user presses it: an error it
// raises shows in the error box.
class CleanerMaskFile : public CleanerWindowTest {
protected:
    std::string MaskPath() const { return folder.Path() + "\\mask.txt"; }
    void WriteMasks(const std::string& bytes) {
        os::UniqueFile file(
            CreateFileW(LongPath(MaskPath()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
        ASSERT_EQ(written, bytes.size());
    }
    std::string MaskBytes() const {
        os::UniqueFile file(CreateFileW(LongPath(MaskPath()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
        if (!file) return "(missing)";
        std::string bytes;
        char chunk[4096];
        DWORD read = 0;
        while (ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
        return bytes;
    }
    // The names in the folder: a save leaves nothing of its own beside the file.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAW entry;
        os::UniqueFind find(FindFirstFileW((LongPath(folder.Path()) + L"\\*").c_str(), &entry));
        if (find) {
            do {
                const std::string name = Narrow(entry.cFileName);
                if (name != "." && name != "..") names.push_back(name);
            } while (FindNextFileW(find.Get(), &entry));
        }
        return Sorted(names);
    }
    void Load() {
        Masks({});
        cleaner->LoadMasksFrom(folder.Path() + "\\");
    }
    void PressClose() {
        SendMessageW(cleaner->CloseButton.Handle(), BM_CLICK, 0, 0);
        Pump();
    }
    // Edits a mask in place as the user does: the edit box opened on the row, the
    // text typed, Enter.
    void EditMask(int row, const std::wstring& text) {
        const HWND edit =
            reinterpret_cast<HWND>(SendMessageW(cleaner->MaskList.Handle(), LVM_EDITLABELW, row, 0));
        ASSERT_NE(edit, nullptr);
        SetWindowTextW(edit, text.c_str());
        SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        Pump();
    }
    TempTree folder;
};

std::string Utf16Bytes(std::u16string_view units, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::u16string Utf16Lines(const std::vector<std::string>& lines) {
    std::u16string units;
    for (const std::string& line : lines) {
        const std::wstring wide = Widen(line);
        units.append(wide.begin(), wide.end());
        units += u"\r\n";
    }
    return units;
}

// Files in the list's order, so that a change undone writes the very bytes read.
TEST_F(CleanerMaskFile, EveryEncodingComesBackByteForByteAndStaysAfterAChange) {
    const std::vector<std::string> sorted = {"", "*.bak", "caf\xC3\xA9.tmp", "x\xF0\x9F\x98\x80.tmp",
                                             "\xD0\xB6\xD1\x83\xD0\xBA*"};
    std::string utf8;
    for (const std::string& line : sorted) utf8 += line + "\r\n";
    const struct {
        const char* what;
        std::string bytes;
        std::function<std::string(const std::vector<std::string>&)> encode;
    } cases[] = {
        {"UTF-16 LE", Utf16Bytes(Utf16Lines(sorted), false),
         [](const std::vector<std::string>& l) { return Utf16Bytes(Utf16Lines(l), false); }},
        {"UTF-16 BE", Utf16Bytes(Utf16Lines(sorted), true),
         [](const std::vector<std::string>& l) { return Utf16Bytes(Utf16Lines(l), true); }},
        {"UTF-8 without a mark", utf8,
         [](const std::vector<std::string>& l) {
             std::string b;
             for (const std::string& line : l) b += line + "\r\n";
             return b;
         }},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8,
         [](const std::vector<std::string>& l) {
             std::string b = "\xEF\xBB\xBF";
             for (const std::string& line : l) b += line + "\r\n";
             return b;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cleaner->Show();
        ASSERT_NO_FATAL_FAILURE(WriteMasks(c.bytes));
        Load();
        ASSERT_EQ(Captions(cleaner->MaskList), sorted);
        ErrorBoxes boxes;
        // A mask added and deleted again: a change, and the list as it was.
        cleaner->AddMask();
        cleaner->MaskList.Select(static_cast<int>(sorted.size()) - 2);  // "new.mask", before the Cyrillic one
        ASSERT_EQ(cleaner->MaskList.CaptionAt(cleaner->MaskList.Selected()), "new.mask");
        cleaner->DeleteMask();
        PressClose();
        EXPECT_FALSE(cleaner->Visible());
        EXPECT_EQ(MaskBytes(), c.bytes);
        // A mask more is written in the same encoding.
        cleaner->Show();
        cleaner->AddMask();
        const std::vector<std::string> now = Captions(cleaner->MaskList);
        PressClose();
        EXPECT_FALSE(cleaner->Visible());
        EXPECT_EQ(MaskBytes(), c.encode(now));
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
        EXPECT_EQ(Names(), std::vector<std::string>{"mask.txt"});
    }
}

TEST_F(CleanerMaskFile, AHiddenMaskFileStaysHiddenAfterCloseWithAChange) {
    ASSERT_NO_FATAL_FAILURE(WriteMasks("*.bak\r\n"));
    ASSERT_TRUE(SetFileAttributesW(LongPath(MaskPath()).c_str(), FILE_ATTRIBUTE_HIDDEN));
    Load();
    ErrorBoxes boxes;
    cleaner->AddMask();
    PressClose();
    EXPECT_FALSE(cleaner->Visible());
    EXPECT_EQ(MaskBytes(), "*.bak\r\nnew.mask\r\n");
    EXPECT_TRUE(GetFileAttributesW(LongPath(MaskPath()).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    EXPECT_EQ(Names(), std::vector<std::string>{"mask.txt"});
}

// A write-protected mask file stands for a program folder that cannot be written:
// under Wine neither a folder's read-only mark nor its access rights stop a write.
TEST_F(CleanerMaskFile, CloseWithNothingChangedOnlyClosesWhereTheFileCannotBeWritten) {
    const std::string bytes = "*.tmp\r\n*.bak\r\n";
    ASSERT_NO_FATAL_FAILURE(WriteMasks(bytes));
    ASSERT_TRUE(SetFileAttributesW(LongPath(MaskPath()).c_str(), FILE_ATTRIBUTE_READONLY));
    Load();
    ErrorBoxes boxes;
    // Check marks are no change.
    cleaner->SelectAll();
    PressClose();
    EXPECT_FALSE(cleaner->Visible());
    cleaner->Show();
    PressClose();
    EXPECT_FALSE(cleaner->Visible());
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    EXPECT_EQ(MaskBytes(), bytes);

    // A change cannot be saved there: the box says so and the window stays.
    cleaner->Show();
    cleaner->AddMask();
    PressClose();
    EXPECT_TRUE(cleaner->Visible());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"File access denied."});
    EXPECT_EQ(MaskBytes(), bytes);
    SetFileAttributesW(LongPath(MaskPath()).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Bytes that the window would not write as they are: "Close" leaves them as they
// are until the list is changed, and once it was written, until it is changed again.
TEST_F(CleanerMaskFile, AFileIsWrittenOnlyAfterTheListWasAddedToEditedOrDeletedFrom) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lines out of order", "*.tmp\r\n*.bak\r\n"},
        {"line feeds alone, no last end", "*.bak\n*.tmp"},
        {"text after Ctrl-Z", "*.bak\r\n\x1a" "old\r\n"},
        {"invalid UTF-8 after the mark", "\xEF\xBB\xBF*.bak\r\na\xFF" "b\r\n"},
        {"an unpaired surrogate and half a unit", Utf16Bytes(u"*.bak\r\na\xD800" u"b\r\n", false) + "x"},
        {"the code page's bytes", "*.bak\r\n\xE4pfel\x81\r\n"},
    };
    const std::function<void()> changes[] = {
        [&] { cleaner->AddMask(); },
        [&] {
            cleaner->MaskList.Select(0);
            cleaner->DeleteMask();
        },
        [&] {
            EditMask(0, L"*.edited");
            const std::vector<std::string> now = Captions(cleaner->MaskList);
            EXPECT_EQ(std::count(now.begin(), now.end(), "*.edited"), 1) << "the edit was not taken";
        },
    };
    for (const auto& c : cases) {
        for (const auto& change : changes) {
            SCOPED_TRACE(c.what);
            cleaner->Show();
            ASSERT_NO_FATAL_FAILURE(WriteMasks(c.bytes));
            Load();
            ErrorBoxes boxes;
            cleaner->SelectAll();
            cleaner->DeselectAll();
            PressClose();
            EXPECT_FALSE(cleaner->Visible());
            EXPECT_EQ(MaskBytes(), c.bytes) << "written without a change";

            cleaner->Show();
            change();
            const std::vector<std::string> now = Captions(cleaner->MaskList);
            PressClose();
            EXPECT_FALSE(cleaner->Visible());
            EXPECT_NE(MaskBytes(), c.bytes) << "the change was not written";
            EXPECT_EQ(ReadMaskFile(MaskPath()).lines, now);

            // Written once, the file is the user's again: a later "Close" without a
            // change leaves what was written there since.
            ASSERT_NO_FATAL_FAILURE(WriteMasks(c.bytes));
            cleaner->Show();
            PressClose();
            EXPECT_EQ(MaskBytes(), c.bytes) << "written again without a change";
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
            EXPECT_EQ(Names(), std::vector<std::string>{"mask.txt"});
        }
    }
}

// A row as found is deleted by the path the walk found, not by its lowered text:
// beside a folder dir1, the lowered row of Dir1\x.tmp names nothing; beside a hidden
// cache, that of Cache\old.tmp names the hidden twin.
TEST_F(CleanerOnFixture, DeleteAllDeletesTheFileEachRowWasFoundAsBesideItsCaseTwins) {
    if (!UnderWine()) GTEST_SKIP() << "names that differ only in case are made on Wine's Unix side";
    ASSERT_TRUE(drive.Unix("mkdir Dir1 dir1 Cache cache && echo a >Dir1/x.tmp && echo bb >dir1/y.txt && "
                           "echo ccc >Cache/old.tmp && echo dddd >cache/old.tmp"));
    ASSERT_TRUE(SetFileAttributesW(LongPath(drive.Folder() + "\\cache").c_str(), FILE_ATTRIBUTE_HIDDEN));
    Masks({{"x.tmp", false}, {"old.tmp", false}});
    cleaner->FindOrStop();
    ASSERT_TRUE(WaitForSearch());
    EXPECT_EQ(Captions(cleaner->FoundList), Expected({"cache\\old.tmp", "dir1\\x.tmp"}));
    ASSERT_TRUE(drive.RootIsTheFixture());
    const auto before = drive.Listing();
    ErrorBoxes boxes;
    cleaner->DeleteAllOrStop();
    ASSERT_TRUE(WaitForDeletion());
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    auto expected = before;
    for (const char* gone : {"Dir1\\x.tmp", "Cache\\old.tmp"}) EXPECT_EQ(expected.erase(gone), 1u) << gone;
    EXPECT_EQ(drive.Listing(), expected);
    EXPECT_EQ(expected.count("cache\\old.tmp"), 1u);
}

TEST_F(CleanerWindowTest, EveryControlTellsAScreenReaderWhatItIs) {
    const HWND inner = reinterpret_cast<HWND>(SendMessageW(cleaner->DriveBox.Handle(), CBEM_GETCOMBOCONTROL, 0, 0));
    ASSERT_NE(inner, nullptr);
    // The lists are called by their columns' headers; the drive box, with no label of
    // its own, by what it chooses.
    e2e::ExpectEveryControlNamed(cleaner->Handle(),
                                 {{cleaner->MaskList.Handle(), &cleaner->MaskList, "Masks"},
                                  {cleaner->FoundList.Handle(), &cleaner->FoundList, "Files To Deleting"},
                                  {cleaner->AddButton.Handle(), &cleaner->AddButton, "Add"},
                                  {cleaner->DeleteButton.Handle(), &cleaner->DeleteButton, "Delete"},
                                  {cleaner->FindButton.Handle(), &cleaner->FindButton, "Find NOW"},
                                  {cleaner->DriveBox.Handle(), &cleaner->DriveBox, "Drive"},
                                  {inner, &cleaner->DriveBox, "Drive"},
                                  {cleaner->DeleteAllButton.Handle(), &cleaner->DeleteAllButton, "Delete ALL"},
                                  {cleaner->CloseButton.Handle(), &cleaner->CloseButton, "Close"},
                                  {cleaner->SelectAllButton.Handle(), &cleaner->SelectAllButton, "Select all"},
                                  {cleaner->DeselectAllButton.Handle(), &cleaner->DeselectAllButton, "Deselect all"}});
    // Its value, the drive shown, is the text of the box and of the combo box inside it.
    const char drive[] = {cleaner->DriveBox.Drive(), ':', '\0'};
    ASSERT_NE(drive[0], '\0');
    for (HWND box : {cleaner->DriveBox.Handle(), inner})
        EXPECT_EQ(e2e::TextOf(box).rfind(drive, 0), 0u) << e2e::TextOf(box);
}

// A row that names nothing and sorts before every file of the fixture: refused.
class CleanerDeletingMany : public CleanerOnFixture {
protected:
    static constexpr int kFiles = 1500;
    void SetUp() override {
        CleanerOnFixture::SetUp();
        if (HasFatalFailure()) return;
        drive.Tree().Dir("Many");
        drive.Tree().NumberedFiles("Many", "F", kFiles, ".del");
        Masks({{"*.del", false}});
        cleaner->FindOrStop();
        ASSERT_TRUE(WaitForSearch(60000));
        ASSERT_EQ(cleaner->FoundList.Count(), kFiles);
        missing = lowerRoot + "many\\a-missing.del";
        cleaner->FoundList.Add(missing);
        ASSERT_EQ(cleaner->FoundList.CaptionAt(0), missing);
        for (const std::string& row : Captions(cleaner->FoundList)) ASSERT_EQ(row.rfind(lowerRoot, 0), 0u) << row;
        ASSERT_TRUE(drive.RootIsTheFixture());
    }
    static std::string Name(int i) {
        char name[32];
        std::snprintf(name, sizeof name, "Many\\F%05d.del", i);
        return name;
    }
    std::string Row(int i) const { return LowerAsciiLetters(drive.Root() + Name(i)); }
    // The fixture's files of the many still on disk, by number.
    std::vector<int> Left() const {
        std::vector<int> left;
        for (const auto& [path, size] : drive.Listing()) {
            int i = -1;
            if (std::sscanf(path.c_str(), "Many\\F%05d.del", &i) == 1) left.push_back(i);
        }
        std::sort(left.begin(), left.end());
        return left;
    }
    std::string missing;
};

TEST_F(CleanerDeletingMany, StoppedHalfWayTheRowsNotDeletedStayListed) {
    ui::Timer timer(*cleaner, 50, false);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetEnabled(true);
    cleaner->DeleteAllOrStop();
    EXPECT_EQ(cleaner->DeleteAllButton.Caption(), "Stop");
    EXPECT_FALSE(cleaner->FindButton.Enabled());
    cleaner->FindOrStop();  // a search cannot start meanwhile
    EXPECT_FALSE(cleaner->Searching());
    const ULONGLONG end = GetTickCount64() + 60000;
    while (cleaner->Deleting() && DeletedSoFar() < kFiles / 3 && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
    }
    ASSERT_TRUE(cleaner->Deleting()) << "the deletion ended before it could be stopped";
    std::string message;
    try {
        cleaner->DeleteAllOrStop();  // "Stop"
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    EXPECT_FALSE(cleaner->Deleting());
    ExpectIdleTexts();
    EXPECT_EQ(cleaner->DeleteAllButton.Caption(), "Delete ALL");
    EXPECT_EQ(message, "This row was not deleted:\n" + missing + " (is not an existing file)");
    EXPECT_GT(ticks, 0);

    // Deleted in list order: the files left are the last ones, and the list holds
    // exactly them and the refused row.
    const std::vector<int> left = Left();
    ASSERT_FALSE(left.empty());
    EXPECT_LT(left.size(), static_cast<size_t>(kFiles)) << "nothing was deleted";
    for (size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], kFiles - static_cast<int>(left.size() - i));
    std::vector<std::string> expected = {missing};
    for (int i : left) expected.push_back(Row(i));
    EXPECT_EQ(Captions(cleaner->FoundList), expected);

    // "Delete ALL" again deletes the rest.
    ErrorBoxes boxes;
    cleaner->DeleteAllOrStop();
    ASSERT_TRUE(WaitForDeletion());
    EXPECT_TRUE(Left().empty());
    EXPECT_EQ(cleaner->FoundList.Count(), 0);
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

TEST_F(CleanerDeletingMany, RunToItsEndTheListIsEmptiedWhileTheWindowKeepsAnswering) {
    ErrorBoxes boxes;
    ui::Timer timer(*cleaner, 50, false);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetEnabled(true);
    test_support::Pinger pinger(cleaner->Handle());
    const ULONGLONG start = GetTickCount64();
    cleaner->DeleteAllOrStop();
    ASSERT_TRUE(WaitForDeletion(180000));
    const ULONGLONG took = GetTickCount64() - start;
    pinger.Stop();
    EXPECT_TRUE(Left().empty());
    EXPECT_EQ(cleaner->FoundList.Count(), 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"This row was not deleted:\n" + missing +
                                                      " (is not an existing file)"});
    ExpectIdleTexts();
    RecordProperty("deletion_ms", static_cast<int>(took));
    RecordProperty("worst_answer_ms", static_cast<int>(pinger.Worst()));
    std::printf("deletion of %d rows: %llu ms, worst answer %.0f ms\n", kFiles + 1, took, pinger.Worst());
    // Loosely, and only where the deletion lasted long enough to tell.
    if (took >= 1000) {
        EXPECT_GE(pinger.Answers(), 3) << "in " << took << " ms";
        EXPECT_GE(ticks, 3);
        EXPECT_LT(pinger.Worst(), 2000.0) << "of " << took << " ms";
    }
}

// The shell under Wine refuses a read-only file; no platform deletes a file another
// program holds open without leave to delete it. Both are named, with the reason.
TEST_F(CleanerOnFixture, AReadOnlyAndAHeldFileAreNamedWithTheirReasonsAndTheListIsEmptied) {
    const std::string readOnly = drive.File("locked.tmp", 1, FILE_ATTRIBUTE_READONLY);
    const std::string held = drive.File("held.tmp", 1);
    os::UniqueFile open(CreateFileW(LongPath(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(open);
    Masks({{"*.tmp", false}});
    cleaner->FindOrStop();
    ASSERT_TRUE(WaitForSearch());
    ASSERT_EQ(cleaner->FoundList.Count(), 5);
    ASSERT_TRUE(drive.RootIsTheFixture());
    ErrorBoxes boxes;
    cleaner->DeleteAllOrStop();
    ASSERT_TRUE(WaitForDeletion());
    EXPECT_EQ(cleaner->FoundList.Count(), 0);
    const bool readOnlyKept = GetFileAttributesW(LongPath(readOnly).c_str()) != INVALID_FILE_ATTRIBUTES;
    EXPECT_NE(GetFileAttributesW(LongPath(held).c_str()), INVALID_FILE_ATTRIBUTES);
    std::string expected = readOnlyKept ? "These rows were not deleted:" : "This row was not deleted:";
    expected += "\n" + lowerRoot + "held.tmp (could not be deleted: in use by another program)";
    if (readOnlyKept) expected += "\n" + lowerRoot + "locked.tmp (could not be deleted: read-only)";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{expected});
    const auto listing = drive.Listing();
    for (const char* gone : {"a.tmp", "B.TMP", "Sub\\c.tmp"}) EXPECT_EQ(listing.count(gone), 0u) << gone;
    open.Reset();
    SetFileAttributesW(LongPath(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// One directory of many files, made once for the tests below.
class CleanerOnManyFiles : public CleanerWindowTest {
protected:
    static constexpr int kFiles = 20000;
    static void SetUpTestSuite() {
        many = new FixtureDrive;
        if (!many->RootIsTheFixture()) return;
        many->Tree().Dir("Flat");
        many->Tree().NumberedFiles("Flat", "file", kFiles, ".tmp");
    }
    static void TearDownTestSuite() {
        delete many;
        many = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(many && many->RootIsTheFixture()) << "no drive letter maps to the fixture";
        CleanerWindowTest::SetUp();
        ASSERT_TRUE(cleaner->DriveBox.SetDrive(many->Root()[0]));
        Masks({{"*.tmp", false}});
    }
    static std::string Name(int i) {
        char name[32];
        std::snprintf(name, sizeof name, "Flat\\file%05d.tmp", i);
        return name;
    }
    static FixtureDrive* many;
};
FixtureDrive* CleanerOnManyFiles::many = nullptr;

TEST_F(CleanerOnManyFiles, EveryMatchIsListedInOrderWhileTheWindowKeepsAnswering) {
    test_support::Pinger pinger(cleaner->Handle());
    const ULONGLONG start = GetTickCount64();
    cleaner->FindOrStop();
    ASSERT_TRUE(WaitForSearch(180000));
    const ULONGLONG took = GetTickCount64() - start;
    pinger.Stop();
    ExpectIdleTexts();
    ASSERT_EQ(cleaner->FoundList.Count(), kFiles);
    const std::string root = LowerAsciiLetters(many->Root());
    for (int i = 0; i < kFiles; ++i) ASSERT_EQ(cleaner->FoundList.CaptionAt(i), root + LowerAsciiLetters(Name(i)));
    RecordProperty("search_ms", static_cast<int>(took));
    RecordProperty("worst_answer_ms", static_cast<int>(pinger.Worst()));
    std::printf("search of %d matches: %llu ms, worst answer %.0f ms\n", kFiles, took, pinger.Worst());
    // Loosely, and only where the search lasted long enough to tell.
    if (took >= 500) {
        EXPECT_GE(pinger.Answers(), 2) << "in " << took << " ms";
        EXPECT_LT(pinger.Worst(), 2000.0) << "of " << took << " ms";
    }
}

// Clicks of the user's own on "Find NOW": the second of a double click does not stop
// the search the first one started; a click after the double-click time does.
TEST_F(CleanerOnManyFiles, ADoubleClickRunsTheSearchToItsEndAndALaterClickStopsIt) {
    const HWND button = cleaner->FindButton.Handle();
    const ULONGLONG doubleClick = GetDoubleClickTime();
    auto pumpUntil = [&](const std::function<bool()>& done, DWORD timeoutMs) {
        const ULONGLONG end = GetTickCount64() + timeoutMs;
        while (!done() && GetTickCount64() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            Pump();
        }
        return done();
    };
    SetForegroundWindow(cleaner->Handle());
    ASSERT_TRUE(e2e::Click(button));
    const ULONGLONG first = GetTickCount64();
    ASSERT_TRUE(pumpUntil([&] { return cleaner->Searching(); }, 5000));
    ASSERT_TRUE(e2e::Click(button));  // lands on "Stop"
    const ULONGLONG gap = GetTickCount64() - first;
    ASSERT_TRUE(WaitForSearch(180000));
    if (gap + 50 >= doubleClick) GTEST_SKIP() << "the clicks came " << gap << " ms apart, " << doubleClick << " allowed";
    EXPECT_EQ(cleaner->FoundList.Count(), kFiles) << "the second click stopped the search";
    ExpectIdleTexts();

    // The next click comes after the double-click time, however quick the search was.
    pumpUntil([&] { return GetTickCount64() - first > doubleClick + 50; }, static_cast<DWORD>(doubleClick) + 1000);
    ASSERT_TRUE(e2e::Click(button));
    const ULONGLONG started = GetTickCount64();
    ASSERT_TRUE(pumpUntil([&] { return cleaner->Searching(); }, 5000)) << "a click after the double-click time";
    pumpUntil([&] { return !cleaner->Searching() || GetTickCount64() - started > doubleClick + 100; }, 10000);
    // On a quiet machine the whole search can be over within the double-click time.
    if (!cleaner->Searching()) GTEST_SKIP() << "the search ended within " << doubleClick + 100 << " ms";
    ASSERT_TRUE(e2e::Click(button));
    EXPECT_TRUE(pumpUntil([&] { return !cleaner->Searching(); }, 5000)) << "a click after the double-click time";
    EXPECT_LT(cleaner->FoundList.Count(), kFiles);
    ExpectIdleTexts();
}

// The walk asks whether to stop at every entry: a stop in the middle of a large
// directory neither waits for the rest of its listing nor lists it.
TEST_F(CleanerOnManyFiles, StopInTheMiddleOfADirectoryReturnsAtOnce) {
    cleaner->FindOrStop();
    const ULONGLONG end = GetTickCount64() + 60000;
    while (cleaner->Searching() && cleaner->FoundList.Count() == 0 && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        Pump();
    }
    ASSERT_TRUE(cleaner->Searching()) << "the search ended before it could be stopped";
    const ULONGLONG start = GetTickCount64();
    cleaner->FindOrStop();  // "Stop"
    const ULONGLONG waited = GetTickCount64() - start;
    EXPECT_FALSE(cleaner->Searching());
    ExpectIdleTexts();
    const int listed = cleaner->FoundList.Count();
    EXPECT_GT(listed, 0);
    EXPECT_LT(listed, kFiles) << "the directory was listed to its end";
    Pump();
    EXPECT_EQ(cleaner->FoundList.Count(), listed) << "rows came in after the stop";
    RecordProperty("stop_wait_ms", static_cast<int>(waited));
    std::printf("stop waited %llu ms with %d of %d rows listed\n", waited, listed, kFiles);
}

// Automation tools and screen readers ask windows their texts and counts often: while
// rows come, the found list answers them as last shown, and ends complete and in order.
TEST_F(CleanerOnManyFiles, AListAskedItsCountAllTheTimeEndsCompleteAndInOrder) {
    const HWND list = cleaner->FoundList.Handle(), button = cleaner->FindButton.Handle();
    std::atomic<bool> done{false}, finished{false};
    std::atomic<int> answers{0}, mostAnswered{0};
    std::thread asker([&] {
        while (!done) {
            DWORD_PTR count = 0, length = 0;
            if (SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 60000, &count)) ++answers;
            SendMessageTimeoutW(button, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 60000, &length);
            mostAnswered = std::max(mostAnswered.load(), static_cast<int>(count));
            Sleep(2);
        }
        finished = true;
    });
    cleaner->FindOrStop();
    const bool ended = WaitForSearch(180000);
    done = true;
    while (!finished) {  // its last question waits for this thread
        Pump();
        Sleep(1);
    }
    asker.join();
    ASSERT_TRUE(ended);
    EXPECT_GT(answers, 0);
    EXPECT_LE(mostAnswered, kFiles);
    ASSERT_EQ(cleaner->FoundList.Count(), kFiles);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), kFiles);
    const std::string root = LowerAsciiLetters(many->Root());
    for (int i = 0; i < kFiles; ++i) ASSERT_EQ(cleaner->FoundList.CaptionAt(i), root + LowerAsciiLetters(Name(i)));
    // The control shows them so: the first, a middle and the last row, as it answers them.
    for (int i : {0, kFiles / 2, kFiles - 1}) {
        wchar_t text[MAX_PATH] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(Narrow(text), root + LowerAsciiLetters(Name(i))) << "row " << i;
    }
}

}  // namespace
