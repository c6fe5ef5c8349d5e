// The drive box: the drives the platform reports, with their labels and the shell's
// pictures, the current directory's drive first chosen, and the letter chosen.
#include <windows.h>
#include <commctrl.h>
#include <dbt.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "system/Handle.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "ui/Application.h"
#include "ui/DriveComboBox.h"
#include "ui/Form.h"

namespace {

using e2e::Pump;

class DriveForm : public ui::Form {
public:
    explicit DriveForm(ui::NameReader reader = ui::PlatformDriveName)
        : ui::Form(ui::ToolWindowDesign("TDriveTestForm", " Drives", 300, 120)),
          DriveComboBox1(*this, {128, 72, 153, 19}, std::move(reader)) {
        // As the cleaner does: top-level windows alone get the system's device news.
        OnMessage = [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
            if (msg == WM_DEVICECHANGE) DriveComboBox1.DeviceChanged(wp, lp);
            return false;
        };
    }
    ui::DriveComboBox DriveComboBox1;
};

struct Drive {
    char letter;
    std::string text;
    int icon;
};

// What the platform reports, drive by drive: the letter, a label for the kinds of
// drive that have one worth reading (never a floppy or card: reading one would
// spin it), and the shell's small picture.
std::vector<Drive> ReportedDrives() {
    std::vector<Drive> drives;
    DWORD mode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &mode);
    const DWORD bits = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(bits & (1u << i))) continue;
        const char letter = static_cast<char>('A' + i);
        const std::string root = std::string(1, letter) + ":\\";
        std::string text = root.substr(0, 2);
        const UINT type = GetDriveTypeA(root.c_str());
        if (type == DRIVE_FIXED || type == DRIVE_CDROM || type == DRIVE_RAMDISK) {
            char label[MAX_PATH + 1] = {};
            if (GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0) &&
                label[0])
                text += std::string(" ") + label;
        }
        SHFILEINFOA info{};
        SHGetFileInfoA(root.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        drives.push_back({letter, text, info.iIcon});
    }
    SetThreadErrorMode(mode, nullptr);
    return drives;
}

// The drive box's pictures as the control holds them.
std::vector<int> ItemImages(HWND box) {
    std::vector<int> images;
    const auto count = SendMessageA(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        COMBOBOXEXITEMA item{};
        item.mask = CBEIF_IMAGE;
        item.iItem = i;
        SendMessageA(box, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        images.push_back(item.iImage);
    }
    return images;
}

// A letter no drive uses, from the end of the alphabet down.
char UnusedLetter() {
    for (char c = 'Y'; c >= 'M'; --c)
        if (!(GetLogicalDrives() & (1u << (c - 'A')))) return c;
    return 0;
}

// A drive of the test's own for its life: the Windows folder under a free letter.
class SessionDrive {
public:
    explicit SessionDrive(char letter) : device_{static_cast<wchar_t>(letter), L':'} {
        wchar_t windows[MAX_PATH] = {};
        GetWindowsDirectoryW(windows, MAX_PATH);
        target_ = windows;
        defined_ = DefineDosDeviceW(0, device_.c_str(), target_.c_str()) != FALSE;
    }
    SessionDrive(const SessionDrive&) = delete;
    SessionDrive& operator=(const SessionDrive&) = delete;
    ~SessionDrive() { Remove(); }
    bool Defined() const { return defined_; }
    void Remove() {
        if (defined_) DefineDosDeviceW(DDD_REMOVE_DEFINITION, device_.c_str(), target_.c_str());
        defined_ = false;
    }

private:
    std::wstring device_;
    std::wstring target_;
    bool defined_ = false;
};

// What the system sends every top-level window when a volume comes or goes.
LRESULT SendDeviceChange(HWND window, WPARAM event, DWORD deviceType, char letter) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = deviceType;
    volume.dbcv_unitmask = letter ? 1u << (letter - 'A') : 0;
    return SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
}

bool Lists(const ui::DriveComboBox& box, char letter) {
    for (const std::string& item : box.Items())
        if (!item.empty() && item[0] == letter) return true;
    return false;
}

class DriveComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        GetCurrentDirectoryA(MAX_PATH, startDirectory);
    }
    void TearDown() override {
        form.reset();
        SetCurrentDirectoryA(startDirectory);
        ui::Application::Get().Reset();
    }
    // The box on a new form, with its labels and pictures read.
    ui::DriveComboBox& Make(bool show = false) {
        form = std::make_unique<DriveForm>();
        if (show) {
            form->Show();
            SetForegroundWindow(form->Handle());
            Pump(100);
        }
        EXPECT_TRUE(WaitForNames(form->DriveComboBox1));
        return form->DriveComboBox1;
    }
    // Serves messages until the box has shown every label and picture; false when it
    // still waits for some after ten seconds.
    static bool WaitForNames(const ui::DriveComboBox& box) {
        const ULONGLONG end = GetTickCount64() + 10000;
        while (box.NamesPending() && GetTickCount64() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            Pump(0);
        }
        return !box.NamesPending();
    }
    std::unique_ptr<DriveForm> form;
    char startDirectory[MAX_PATH] = {};
};

TEST_F(DriveComboBoxTest, ListsTheDrivesThePlatformReportsWithTheShellsPictures) {
    const std::vector<Drive> reported = ReportedDrives();
    ASSERT_FALSE(reported.empty());
    ui::DriveComboBox& box = Make();
    std::vector<std::string> texts;
    std::vector<int> icons;
    for (const Drive& d : reported) {
        texts.push_back(d.text);
        icons.push_back(d.icon);
    }
    EXPECT_EQ(box.Items(), texts);
    EXPECT_EQ(ItemImages(box.Handle()), icons);
    // The shell's own picture list: the same one the shell hands every program.
    SHFILEINFOA info{};
    const auto system = SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
    EXPECT_EQ(SendMessageA(box.Handle(), CBEM_GETIMAGELIST, 0, 0), static_cast<LRESULT>(system));

    char name[32] = {};
    GetClassNameA(box.Handle(), name, sizeof name);
    EXPECT_STREQ(name, WC_COMBOBOXEXA);
    const LONG style = GetWindowLongA(box.Handle(), GWL_STYLE);
    EXPECT_EQ(style & (WS_TABSTOP | WS_VISIBLE), WS_TABSTOP | WS_VISIBLE);
    EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
}

TEST_F(DriveComboBoxTest, StartsOnTheDriveOfTheCurrentDirectory) {
    int tried = 0;
    for (const Drive& d : ReportedDrives()) {
        const std::string root = std::string(1, d.letter) + ":\\";
        if (GetDriveTypeA(root.c_str()) != DRIVE_FIXED || !SetCurrentDirectoryA(root.c_str())) continue;
        ui::DriveComboBox& box = Make();
        EXPECT_EQ(box.Drive(), d.letter);
        EXPECT_EQ(e2e::TextOf(box.Handle()), d.text);  // what the field shows
        ++tried;
    }
    EXPECT_GE(tried, 1);
}

TEST_F(DriveComboBoxTest, GivesTheLetterChosenFromCodeByMessageOrByTheUser) {
    const std::vector<Drive> reported = ReportedDrives();
    ui::DriveComboBox& box = Make(true);
    EXPECT_TRUE(box.SetDrive(static_cast<char>(reported.back().letter - 'A' + 'a')));  // either case
    EXPECT_EQ(box.Drive(), reported.back().letter);
    char unlisted = 0;
    for (char c = 'Z'; c >= 'A' && !unlisted; --c)
        if (!(GetLogicalDrives() & (1u << (c - 'A')))) unlisted = c;
    EXPECT_FALSE(box.SetDrive(unlisted));
    EXPECT_EQ(box.Drive(), reported.back().letter);

    // As an automation client does it: the selection message, then the notification.
    SendMessageA(box.Handle(), CB_SETCURSEL, 0, 0);
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box.Handle()));
    EXPECT_EQ(box.Drive(), reported.front().letter);
    EXPECT_EQ(SendMessageA(box.Handle(), CB_GETCURSEL, 0, 0), 0);

    if (reported.size() < 2) GTEST_SKIP() << "one drive only: nothing to pick with the pointer";
    // As the user does it: open the list with a click, click the last drive.
    ASSERT_TRUE(e2e::Click(box.Handle()));
    Pump(200);
    HWND combo = reinterpret_cast<HWND>(SendMessageA(box.Handle(), CBEM_GETCOMBOCONTROL, 0, 0));
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    ASSERT_TRUE(IsWindowVisible(info.hwndList));
    // Up to eight drives show at once, without scrolling.
    RECT listArea{};
    GetClientRect(info.hwndList, &listArea);
    const auto rowHeight = SendMessageA(info.hwndList, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_GE(listArea.bottom, static_cast<LONG>(std::min<size_t>(reported.size(), 8) * rowHeight));
    const int last = static_cast<int>(reported.size()) - 1;
    RECT item{};
    SendMessageA(info.hwndList, LB_GETITEMRECT, last, reinterpret_cast<LPARAM>(&item));
    POINT p{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(info.hwndList, &p);
    ASSERT_TRUE(e2e::ClickAt(p.x, p.y));
    Pump(200);
    EXPECT_FALSE(IsWindowVisible(info.hwndList));
    EXPECT_EQ(box.Drive(), reported.back().letter);

    // And with the keyboard: up one.
    box.Focus();
    e2e::PressKey(VK_UP);
    Pump(100);
    EXPECT_EQ(box.Drive(), reported[reported.size() - 2].letter);
}

TEST_F(DriveComboBoxTest, ReadsTheDrivesAgainKeepingTheChoice) {
    // A drive of the session's own, on a letter nobody uses, removed again at the end.
    char letter = 0;
    for (char c = 'R'; c <= 'Y' && !letter; ++c)
        if (!(GetLogicalDrives() & (1u << (c - 'A')))) letter = c;
    ASSERT_NE(letter, 0);
    const std::string device = std::string(1, letter) + ":";
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);

    auto texts = [] {
        std::vector<std::string> t;
        for (const Drive& d : ReportedDrives()) t.push_back(d.text);
        return t;
    };
    ui::DriveComboBox& box = Make();
    const char chosen = box.Drive();
    ASSERT_NE(chosen, '\0');
    const std::vector<std::string> before = texts();
    ASSERT_TRUE(DefineDosDeviceA(0, device.c_str(), windows));
    const std::vector<std::string> reportedWithIt = texts();
    box.Refresh();
    EXPECT_TRUE(WaitForNames(box));
    const std::vector<std::string> withIt = box.Items();
    const char keptChoice = box.Drive();
    const bool picked = box.SetDrive(letter);
    const char pickedLetter = box.Drive();
    DefineDosDeviceA(DDD_REMOVE_DEFINITION, device.c_str(), windows);

    EXPECT_EQ(reportedWithIt.size(), before.size() + 1);
    EXPECT_EQ(withIt, reportedWithIt);
    EXPECT_EQ(keptChoice, chosen);
    EXPECT_TRUE(picked);
    EXPECT_EQ(pickedLetter, letter);

    box.Refresh();  // the chosen drive went: the choice falls back on the first drive
    EXPECT_TRUE(WaitForNames(box));
    EXPECT_EQ(box.Items(), before);
    EXPECT_EQ(box.Drive(), ReportedDrives().front().letter);
}

// A label call that waits (a network drive that is gone, a disk spinning up) holds
// neither the box's making nor the other drives' labels; its label shows once known.
TEST_F(DriveComboBoxTest, ListsTheDrivesAtOnceWhileALabelCallWaits) {
    const std::vector<Drive> reported = ReportedDrives();
    ASSERT_FALSE(reported.empty());
    struct Gate {
        os::UniqueKernel release{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        std::atomic<bool> returned{false};
    };
    auto gate = std::make_shared<Gate>();
    ASSERT_TRUE(gate->release);
    // Let go whatever happens, before the form goes.
    struct Release {
        HANDLE event;
        ~Release() { SetEvent(event); }
    } releaseAtEnd{gate->release.Get()};
    const wchar_t blocked = static_cast<wchar_t>(reported.front().letter);
    // The first drive's call waits until the test lets it go (a minute at most, so
    // that a box that waited for it would still end); the others are the platform's.
    ui::NameReader reader = [gate, blocked](wchar_t letter, UINT type) {
        if (letter != blocked) return ui::PlatformDriveName(letter, type);
        WaitForSingleObject(gate->release.Get(), 60000);
        gate->returned = true;
        return std::string("Known later");
    };
    form = std::make_unique<DriveForm>(reader);
    ui::DriveComboBox& box = form->DriveComboBox1;
    const bool madeWhileWaiting = !gate->returned;
    const std::vector<std::string> atOnce = box.Items();
    const char chosen = box.Drive();

    // Every drive listed at once, by its letter alone until its call has answered.
    ASSERT_EQ(atOnce.size(), reported.size());
    for (size_t i = 0; i < reported.size(); ++i) EXPECT_EQ(atOnce[i].substr(0, 2), reported[i].text.substr(0, 2));
    EXPECT_EQ(atOnce.front(), reported.front().text.substr(0, 2));
    EXPECT_NE(chosen, '\0');

    // The other drives' labels come while the first one's call still waits.
    std::vector<std::string> others;
    for (size_t i = 1; i < reported.size(); ++i) others.push_back(reported[i].text);
    auto shownOthers = [&] {
        std::vector<std::string> items = box.Items();
        if (!items.empty()) items.erase(items.begin());
        return items;
    };
    const ULONGLONG end = GetTickCount64() + 10000;
    while (shownOthers() != others && GetTickCount64() < end) Pump(20);
    EXPECT_EQ(shownOthers(), others);
    EXPECT_FALSE(gate->returned);
    EXPECT_TRUE(box.NamesPending());
    EXPECT_EQ(box.Items().front(), reported.front().text.substr(0, 2));

    SetEvent(gate->release.Get());
    EXPECT_TRUE(WaitForNames(box));
    EXPECT_TRUE(madeWhileWaiting);
    EXPECT_EQ(box.Items().front(), reported.front().text.substr(0, 2) + " Known later");
    EXPECT_EQ(box.Drive(), chosen);
}

// Readers of window texts (screen readers, automation) ask the combo box inside as
// often as the box itself: both tell the drive shown, in either character set.
TEST_F(DriveComboBoxTest, TheBoxAndTheComboBoxInsideAnswerWithTheDriveShown) {
    const std::vector<Drive> reported = ReportedDrives();
    ui::DriveComboBox& box = Make(true);
    HWND inner = reinterpret_cast<HWND>(SendMessageW(box.Handle(), CBEM_GETCOMBOCONTROL, 0, 0));
    ASSERT_NE(inner, nullptr);
    for (const Drive& d : {reported.front(), reported.back()}) {
        ASSERT_TRUE(box.SetDrive(d.letter));
        for (HWND w : {box.Handle(), inner}) {
            EXPECT_EQ(e2e::TextOf(w), d.text);
            EXPECT_EQ(SendMessageA(w, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(d.text.size()));
            wchar_t wide[64] = {};
            const auto length = SendMessageW(w, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(wide));
            EXPECT_EQ(std::wstring(wide), std::wstring(d.text.begin(), d.text.end()));  // drive texts here are ASCII
            EXPECT_EQ(length, static_cast<LRESULT>(d.text.size()));
            // A short buffer takes the start and its zero.
            char start[3] = {'x', 'x', 'x'};
            EXPECT_EQ(SendMessageA(w, WM_GETTEXT, sizeof start, reinterpret_cast<LPARAM>(start)), 2);
            EXPECT_EQ(std::string(start), d.text.substr(0, 2));
        }
    }
}

TEST_F(DriveComboBoxTest, FollowsVolumesThatComeAndGoKeepingTheChoice) {
    const char letter = UnusedLetter();
    ASSERT_NE(letter, 0);
    ui::DriveComboBox& box = Make(true);
    const char chosen = box.Drive();
    ASSERT_NE(chosen, '\0');
    SessionDrive drive(letter);
    ASSERT_TRUE(drive.Defined());
    ASSERT_FALSE(Lists(box, letter));

    // Other device news, and volume news that is not an arrival or a removal, change nothing.
    const struct {
        WPARAM event;
        DWORD deviceType;
    } others[] = {{DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT},
                  {DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_DEVICEINTERFACE},
                  {DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_VOLUME},
                  {DBT_DEVICEREMOVEPENDING, DBT_DEVTYP_VOLUME}};
    for (const auto& other : others) {
        SendDeviceChange(form->Handle(), other.event, other.deviceType, letter);
        EXPECT_FALSE(Lists(box, letter)) << other.event << " " << other.deviceType;
    }
    SendMessageW(form->Handle(), WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
    EXPECT_FALSE(Lists(box, letter));

    // A volume came: listed, the choice kept.
    SendDeviceChange(form->Handle(), DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME, letter);
    EXPECT_TRUE(Lists(box, letter));
    EXPECT_EQ(box.Drive(), chosen);
    const std::vector<std::string> withIt = box.Items();

    // It went: gone from the list, the choice kept.
    drive.Remove();
    SendDeviceChange(form->Handle(), DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME, letter);
    EXPECT_FALSE(Lists(box, letter));
    EXPECT_EQ(box.Items().size() + 1, withIt.size());
    EXPECT_EQ(box.Drive(), chosen);

    // The chosen one came and went: chosen while it is there, then the first drive.
    SessionDrive again(letter);
    ASSERT_TRUE(again.Defined());
    SendDeviceChange(form->Handle(), DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME, letter);
    ASSERT_TRUE(box.SetDrive(letter));
    again.Remove();
    SendDeviceChange(form->Handle(), DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME, letter);
    EXPECT_FALSE(Lists(box, letter));
    EXPECT_EQ(box.Drive(), ReportedDrives().front().letter);
}

}  // namespace
