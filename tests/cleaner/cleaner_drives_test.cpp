// The cleaner's drive box as the program runs for days: drives that come and go
// after the window was made are listed when the system says so and whenever the
// window is shown.
#include <windows.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cleaner/CleanerWindow.h"
#include "tests/walk/temp_tree.h"
#include "ui/Application.h"

namespace {

bool Lists(const ui::DriveComboBox& box, char letter) {
    for (const std::string& item : box.Items())
        if (!item.empty() && item[0] == letter) return true;
    return false;
}

void SendVolumeNews(HWND window, WPARAM event, char letter) {
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
    volume.dbcv_unitmask = 1u << (letter - 'A');
    SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
}

class CleanerDrives : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        cleaner = std::make_unique<CleanerWindow>();
    }
    void TearDown() override {
        if (cleaner) cleaner->Destroy();
        cleaner.reset();
        ui::Application::Get().Reset();
    }
    std::unique_ptr<CleanerWindow> cleaner;
};

// A fixture folder mapped to a free letter after the window was made, as a stick
// plugged in later: listed when the window is shown again, and after the system's
// word while it is shown; gone the same ways; the chosen drive stays chosen.
TEST_F(CleanerDrives, DrivesMappedOrRemovedLaterReachTheDriveBox) {
    ui::DriveComboBox& box = cleaner->DriveBox;
    const char chosen = box.Drive();
    ASSERT_NE(chosen, '\0');
    TempTree folder;

    auto later = std::make_unique<MappedDrive>(folder.Path());
    ASSERT_FALSE(later->Root().empty());
    const char letter = later->Root()[0];
    EXPECT_FALSE(Lists(box, letter));
    cleaner->Show();
    EXPECT_TRUE(Lists(box, letter));
    EXPECT_EQ(box.Drive(), chosen);
    cleaner->Hide();

    later.reset();
    cleaner->Show();
    EXPECT_FALSE(Lists(box, letter));
    EXPECT_EQ(box.Drive(), chosen);

    later = std::make_unique<MappedDrive>(folder.Path());
    ASSERT_EQ(later->Root(), std::string(1, letter) + ":");
    SendVolumeNews(cleaner->Handle(), DBT_DEVICEARRIVAL, letter);
    EXPECT_TRUE(Lists(box, letter));
    EXPECT_EQ(box.Drive(), chosen);

    later.reset();
    SendVolumeNews(cleaner->Handle(), DBT_DEVICEREMOVECOMPLETE, letter);
    EXPECT_FALSE(Lists(box, letter));
    EXPECT_EQ(box.Drive(), chosen);
}

}  // namespace
