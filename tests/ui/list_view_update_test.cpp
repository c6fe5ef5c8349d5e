// A visible list filled between BeginUpdate and EndUpdate, as the cleaner fills its
// found list: what reads it leaves the control as last brought up to date (under
// Wine a new count costs tens to hundreds of milliseconds), what the user does
// brings it up to date, and RedrawInView redraws only rows in view that changed.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/InProcess.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ListView.h"

namespace {

using e2e::Pump;

class FoundListForm : public ui::Form {
public:
    FoundListForm()
        : ui::Form(ui::ToolWindowDesign("TListUpdateTestForm", " Found", 540, 200)),
          List(*this, {138, 0, 401, 161}, {{"Files To Deleting", 400}},
               {.gridLines = true, .flatScrollBars = true, .editable = true, .sorted = true}) {}
    ui::ListView List;
};

std::vector<ui::ListRow> Rows(const std::vector<std::string>& captions) {
    std::vector<ui::ListRow> rows;
    for (const std::string& caption : captions) rows.push_back(ui::ListRow{caption, {}, false});
    return rows;
}

// "c:\f000.tmp" ...: `count` captions from `first` on, in order.
std::vector<std::string> Paths(int first, int count) {
    std::vector<std::string> paths;
    for (int i = first; i < first + count; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "c:\\f%03d.tmp", i);
        paths.push_back(path);
    }
    return paths;
}

int ControlCount(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

std::wstring ControlText(HWND list, int position) {
    wchar_t text[64] = {};
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(list, LVM_GETITEMTEXTW, position, reinterpret_cast<LPARAM>(&item));
    return text;
}

bool Invalid(HWND window) {
    RECT r{};
    return GetUpdateRect(window, &r, FALSE) != 0;
}

class ListViewUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::Get().Initialize("Tockmere");
        form = std::make_unique<FoundListForm>();
        form->Show();
        SetForegroundWindow(form->Handle());
        Pump(100);
    }
    void TearDown() override {
        form.reset();
        ui::Application::Get().Reset();
    }
    ui::ListView& List() { return form->List; }
    HWND Handle() { return form->List.Handle(); }
    std::unique_ptr<FoundListForm> form;
};

TEST_F(ListViewUpdate, WhatOnlyReadsTheListFindsItAsLastShownWhileUpdating) {
    List().AddRows(Rows(Paths(100, 3)));
    Pump(50);
    ASSERT_EQ(ControlCount(Handle()), 3);
    List().BeginUpdate();
    List().AddRows(Rows(Paths(0, 50)));
    struct Read {
        const char* what;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    };
    wchar_t text[64] = {};
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = 64;
    const Read reads[] = {
        {"count", LVM_GETITEMCOUNT, 0, 0},
        {"a row's text", LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item)},
        {"the window text", WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text)},
        {"the selection", LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED},
        {"the top row", LVM_GETTOPINDEX, 0, 0},
        {"a hit test", WM_NCHITTEST, 0, MAKELPARAM(10, 10)},
        {"a pointer move", WM_MOUSEMOVE, 0, MAKELPARAM(10, 30)},
        {"an accessibility query", WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)},
    };
    for (const Read& read : reads) {
        SendMessageW(Handle(), read.msg, read.wp, read.lp);
        EXPECT_EQ(ControlCount(Handle()), 3) << "after " << read.what;
    }
    // A paint draws the rows now at the positions the control knows.
    InvalidateRect(Handle(), nullptr, TRUE);
    UpdateWindow(Handle());
    EXPECT_EQ(ControlCount(Handle()), 3) << "after a paint";
    EXPECT_EQ(ControlText(Handle(), 0), L"c:\\f000.tmp");
    // Nor do the posted notices of the change bring it up to date.
    Pump(100);
    EXPECT_EQ(ControlCount(Handle()), 3) << "after the queue was served";
    // The user scrolling does, at once.
    SendMessageW(Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(ControlCount(Handle()), 53) << "after a scroll";
    List().AddRows(Rows(Paths(200, 7)));
    SendMessageW(Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(ControlCount(Handle()), 60) << "after a key";
    List().AddRows(Rows(Paths(300, 5)));
    List().Update();
    EXPECT_EQ(ControlCount(Handle()), 65) << "after Update";
    List().AddRows(Rows(Paths(400, 5)));
    List().EndUpdate();
    Pump(100);
    EXPECT_EQ(ControlCount(Handle()), 70) << "after EndUpdate";
    // Not updating, a read finds the rows as they are.
    List().AddRows(Rows(Paths(500, 5)));
    EXPECT_EQ(ControlCount(Handle()), 75) << "a read, not updating";
}

TEST_F(ListViewUpdate, RedrawInViewRedrawsOnlyWhenTheRowsInViewChanged) {
    List().AddRows(Rows(Paths(100, 40)));
    Pump(100);
    List().BeginUpdate();
    List().RedrawInView();  // the first since the list was brought up to date
    ASSERT_TRUE(Invalid(Handle()));
    UpdateWindow(Handle());
    ASSERT_FALSE(Invalid(Handle()));

    List().RedrawInView();
    EXPECT_FALSE(Invalid(Handle())) << "nothing changed";
    List().AddRows(Rows(Paths(900, 30)));  // all behind the rows in view
    List().RedrawInView();
    EXPECT_FALSE(Invalid(Handle())) << "rows came only behind the rows in view";
    List().AddRows(Rows(Paths(0, 1)));  // before all
    List().RedrawInView();
    EXPECT_TRUE(Invalid(Handle())) << "a row came into view";
    UpdateWindow(Handle());
    EXPECT_EQ(ControlText(Handle(), 0), L"c:\\f000.tmp");
    EXPECT_EQ(ControlText(Handle(), 1), L"c:\\f100.tmp");
    EXPECT_EQ(ControlCount(Handle()), 40) << "redrawn without a new count";
    List().SetCheckedAt(0, true);
    UpdateWindow(Handle());
    List().RedrawInView();
    EXPECT_TRUE(Invalid(Handle())) << "a row in view changed its check mark";
    List().EndUpdate();
    Pump(100);
    EXPECT_EQ(ControlCount(Handle()), 71);
}

}  // namespace
