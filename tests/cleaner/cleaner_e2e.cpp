// The cleaner of the real tockmere.exe, opened from the palette and used as a user
// does, on a fixture drive of its own: first start without a mask file, a mask added
// by editing in place, the fixture drive chosen, found, deleted, closed, and the
// saved masks seen again at the next start.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cleaner/RowCheck.h"
#include "system/Handle.h"
#include "tests/cleaner/fixture_drive.h"
#include "tests/app/PaletteDriver.h"
#include "tests/e2e/Driver.h"

namespace {

const std::string kExe = e2e::WindowsPath(TOCKMERE_EXE);

std::string ReadBytes(const std::string& path) {
    os::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return "(missing)";
    char buffer[4096];
    DWORD read = 0;
    ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr);
    return std::string(buffer, read);
}

std::string BoxText(HWND box) {
    for (HWND label : e2e::Children(box, "Static"))
        if (!e2e::TextOf(label).empty()) return e2e::TextOf(label);
    return {};
}

// The program shows one message box, with this text, and the user's click on its OK closes it.
void AnswerTheOneBox(const e2e::Program& program, const std::string& text) {
    std::vector<HWND> boxes;
    ASSERT_TRUE(e2e::WaitUntil([&] { return !(boxes = e2e::MessageBoxes(program.Id())).empty(); }, 15000));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(BoxText(boxes[0]), text);
    ASSERT_TRUE(e2e::Click(e2e::ChildWithText(boxes[0], "Button", "OK")));
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::MessageBoxes(program.Id()).empty(); }, 5000));
}

std::vector<std::string> Captions(HWND list) {
    std::vector<std::string> captions;
    for (const std::vector<std::string>& row : e2e::ReadListView(list)) captions.push_back(row.at(0));
    return captions;
}

struct Cleaner {
    HWND window = nullptr;
    HWND masks = nullptr;
    HWND found = nullptr;
    HWND drives = nullptr;
    HWND Button(const char* caption) const { return e2e::ChildWithText(window, "Button", caption); }
};

Cleaner OpenCleaner(const e2e::Program& program) {
    Cleaner c;
    c.window = program.WaitForWindow("TFinder");
    HWND palette = palette::Open(program);
    if (!c.window || !palette || !palette::Press(palette, palette::Cleaner)) return {};
    if (!e2e::WaitUntil([&] { return palette::Visible(c.window); }, 3000)) return {};
    const std::vector<HWND> lists = e2e::Children(c.window, "SysListView32");
    const std::vector<HWND> combos = e2e::Children(c.window, "ComboBoxEx32");
    if (lists.size() != 2 || combos.size() != 1) return {};
    c.masks = lists[0];
    c.found = lists[1];
    c.drives = combos[0];
    return c;
}

// Clicks the first row's text (right of its check box) and starts editing it with F2.
bool EditFirstRow(HWND list) {
    const std::vector<HWND> headers = e2e::Children(list, "SysHeader32");
    if (headers.size() != 1) return false;
    const RECT header = palette::RectOf(headers[0]);
    const RECT r = palette::RectOf(list);
    if (!e2e::ClickAt(r.left + 50, header.bottom + 8)) return false;
    // F2 edits the focused row of the list that has the focus: the click gives both.
    if (!e2e::WaitUntil([&] { return e2e::HasFocus(list) && SendMessageA(list, LVM_GETITEMSTATE, 0, LVIS_FOCUSED); },
                        3000))
        return false;
    e2e::PressKey(VK_F2);
    return e2e::WaitUntil([&] { return !e2e::Children(list, "Edit").empty(); }, 3000);
}

void CloseProgram(e2e::Program& program) {
    HWND clock = program.WaitForWindow("TForm1");
    PostMessageA(clock, WM_CLOSE, 0, 0);
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(10000, code));
    EXPECT_EQ(code, 0u);
}

TEST(CleanerE2E, FirstStartAddEditFindDeleteCloseAndTheMasksComeBack) {
    FixtureDrive drive;
    ASSERT_TRUE(drive.RootIsTheFixture()) << "no drive letter maps to the fixture";
    drive.File("a.junk", 3);
    drive.File("x.junkyard", 3);  // short alias X~1.JUN: not a match
    drive.File("keep.txt", 3);
    drive.Tree().Dir("Sub");
    drive.File("Sub\\B.JUNK", 3);
    const std::string lowerRoot = LowerAsciiLetters(drive.Root());
    const std::map<std::string, long long> before = drive.Listing();

    // A copy of its own, so mask.txt is written beside it and nowhere else.
    e2e::TempFolder folder("cleaner e2e");
    const std::string exe = folder.Path() + "\\tockmere.exe";
    ASSERT_TRUE(CopyFileA(kExe.c_str(), exe.c_str(), FALSE));
    const std::string maskFile = folder.Path() + "\\mask.txt";
    ASSERT_EQ(ReadBytes(maskFile), "(missing)");
    ASSERT_TRUE(e2e::MovePointer(600, 700));

    {
        e2e::Program program(exe);
        // First start: "File not found." once, while the program starts.
        ASSERT_NO_FATAL_FAILURE(AnswerTheOneBox(program, "File not found."));
        const HWND last = program.WaitForWindow("TOffer1");  // the window set's last window
        ASSERT_NE(last, nullptr) << "start-up did not go on";
        // Its thread takes messages again once the start-up is over, or in a second box.
        EXPECT_TRUE(e2e::Answers(last));
        EXPECT_TRUE(e2e::MessageBoxes(program.Id()).empty()) << "a second message";

        Cleaner c = OpenCleaner(program);
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(e2e::TextOf(c.window), " VozaZuzoRavir");
        EXPECT_TRUE(Captions(c.masks).empty());

        // "Add", then the new entry edited in place to the mask wanted.
        ASSERT_TRUE(e2e::Click(c.Button("Add")));
        ASSERT_TRUE(e2e::WaitUntil([&] { return Captions(c.masks) == std::vector<std::string>{"new.mask"}; }, 3000));
        ASSERT_TRUE(EditFirstRow(c.masks));
        for (WORD key : {WORD(VK_MULTIPLY), WORD(VK_OEM_PERIOD), WORD('J'), WORD('U'), WORD('N'), WORD('K')})
            e2e::PressKey(key);
        e2e::PressKey(VK_RETURN);
        ASSERT_TRUE(e2e::WaitUntil([&] { return Captions(c.masks) == std::vector<std::string>{"*.junk"}; }, 3000))
            << (Captions(c.masks).empty() ? "(none)" : Captions(c.masks)[0]);

        // The fixture drive, chosen by its letter in the dropped-down drive box.
        // The drive box lists the logical drives in letter order, pictures and labels
        // beside them: the fixture's place is the count of drives before it.
        const DWORD drives = GetLogicalDrives();
        int place = 0;
        for (char letter = 'A'; letter < drive.Root()[0]; ++letter) place += (drives >> (letter - 'A')) & 1;
        const std::vector<HWND> inner = e2e::Children(c.drives, "ComboBox");
        ASSERT_EQ(inner.size(), 1u);
        const auto dropped = [&] { return SendMessageA(inner[0], CB_GETDROPPEDSTATE, 0, 0) != 0; };
        ASSERT_TRUE(e2e::Click(c.drives));
        ASSERT_TRUE(e2e::WaitUntil(dropped, 3000)) << "the drive box did not drop down";
        e2e::PressKey(VK_HOME);
        for (int i = 0; i < place; ++i) e2e::PressKey(VK_DOWN);
        e2e::PressKey(VK_RETURN);
        ASSERT_TRUE(e2e::WaitUntil([&] { return !dropped() && SendMessageA(inner[0], CB_GETCURSEL, 0, 0) == place; },
                                   3000))
            << "the fixture drive is not chosen";

        ASSERT_TRUE(e2e::Click(c.Button("Find NOW")));
        const std::vector<std::string> expected = {lowerRoot + "a.junk", lowerRoot + "sub\\b.junk"};
        ASSERT_TRUE(e2e::WaitUntil([&] { return c.Button("Find NOW") && Captions(c.found) == expected; }, 15000))
            << "found: " << (Captions(c.found).empty() ? "(none)" : Captions(c.found)[0]);

        // Nothing is deleted unless every row lies on the fixture drive, and that
        // drive still is the fixture.
        for (const std::string& row : Captions(c.found)) ASSERT_EQ(row.rfind(lowerRoot, 0), 0u) << row;
        ASSERT_TRUE(drive.RootIsTheFixture());
        ASSERT_TRUE(e2e::Click(c.Button("Delete ALL")));
        ASSERT_TRUE(e2e::WaitUntil([&] { return Captions(c.found).empty(); }, 10000));
        std::map<std::string, long long> left = before;
        left.erase("a.junk");
        left.erase("Sub\\B.JUNK");
        EXPECT_EQ(drive.Listing(), left);
        EXPECT_TRUE(e2e::MessageBoxes(program.Id()).empty());

        ASSERT_TRUE(e2e::Click(c.Button("Close")));
        ASSERT_TRUE(e2e::WaitUntil([&] { return !palette::Visible(c.window); }, 3000));
        EXPECT_EQ(ReadBytes(maskFile), "*.junk\r\n");
        CloseProgram(program);
    }
    {
        e2e::Program program(exe);
        const HWND last = program.WaitForWindow("TOffer1");
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(e2e::Answers(last));
        EXPECT_TRUE(e2e::MessageBoxes(program.Id()).empty()) << "the mask file is there now";
        Cleaner c = OpenCleaner(program);
        ASSERT_NE(c.window, nullptr);
        EXPECT_EQ(Captions(c.masks), std::vector<std::string>{"*.junk"});
        EXPECT_EQ(e2e::ReadListViewChecks(c.masks), std::vector<bool>{false});
        CloseProgram(program);
    }
}

// Another program, as an accessibility or automation tool does, ticks and clears the
// mask list's check marks with LVM_SETITEMSTATE; "Find NOW" then searches exactly the
// ticked masks (every mask when none is ticked).
TEST(CleanerE2E, ChecksSetFromAnotherProcessChooseTheMasksSearched) {
    FixtureDrive drive;
    ASSERT_TRUE(drive.RootIsTheFixture()) << "no drive letter maps to the fixture";
    drive.File("one.aa1", 1);
    drive.File("two.bb2", 1);
    drive.Tree().Dir("Sub");
    drive.File("Sub\\three.cc3", 1);
    drive.File("keep.txt", 1);
    const std::string root = LowerAsciiLetters(drive.Root());
    const std::string one = root + "one.aa1", two = root + "two.bb2", three = root + "sub\\three.cc3";

    e2e::TempFolder folder("cleaner checks");
    const std::string exe = folder.Path() + "\\tockmere.exe";
    ASSERT_TRUE(CopyFileA(kExe.c_str(), exe.c_str(), FALSE));
    const std::string masks = "*.aa1\r\n*.bb2\r\n*.cc3\r\n";
    {
        os::UniqueFile file(CreateFileA((folder.Path() + "\\mask.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(file && WriteFile(file.Get(), masks.data(), static_cast<DWORD>(masks.size()), &written, nullptr));
    }
    ASSERT_TRUE(e2e::MovePointer(600, 700));
    e2e::Program program(exe);
    Cleaner c = OpenCleaner(program);
    ASSERT_NE(c.window, nullptr);
    ASSERT_EQ(Captions(c.masks), (std::vector<std::string>{"*.aa1", "*.bb2", "*.cc3"}));
    ASSERT_EQ(e2e::ReadListViewChecks(c.masks), (std::vector<bool>{false, false, false}));
    // The fixture drive, chosen from outside too.
    const DWORD drives = GetLogicalDrives();
    int place = 0;
    for (char letter = 'A'; letter < drive.Root()[0]; ++letter) place += (drives >> (letter - 'A')) & 1;
    ASSERT_EQ(SendMessageA(c.drives, CB_SETCURSEL, place, 0), place);

    auto found = [&] {
        std::vector<std::string> rows = Captions(c.found);
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    auto sorted = [](std::vector<std::string> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    const struct {
        const char* what;
        std::vector<std::pair<int, bool>> set;  // row (-1: every row), ticked
        std::vector<bool> checks;
        std::vector<std::string> searched;
    } steps[] = {
        {"first and last ticked", {{0, true}, {2, true}}, {true, false, true}, {one, three}},
        {"last cleared, middle ticked", {{2, false}, {1, true}}, {true, true, false}, {one, two}},
        {"all cleared: every mask", {{-1, false}}, {false, false, false}, {one, two, three}},
        {"middle alone", {{1, true}}, {false, true, false}, {two}},
        {"all ticked", {{-1, true}}, {true, true, true}, {one, two, three}},
    };
    for (const auto& step : steps) {
        for (const auto& [row, ticked] : step.set) ASSERT_TRUE(e2e::SetListViewCheck(c.masks, row, ticked)) << step.what;
        EXPECT_EQ(e2e::ReadListViewChecks(c.masks), step.checks) << step.what;
        ASSERT_TRUE(drive.RootIsTheFixture());
        // A click of its own, not the second of a double click, which the button ignores.
        Sleep(GetDoubleClickTime());
        ASSERT_TRUE(e2e::Click(c.Button("Find NOW"))) << step.what;
        const std::vector<std::string> expected = sorted(step.searched);
        EXPECT_TRUE(e2e::WaitUntil([&] { return c.Button("Find NOW") && found() == expected; }, 15000))
            << step.what << ": " << found().size() << " found";
    }
    EXPECT_TRUE(e2e::MessageBoxes(program.Id()).empty());
    CloseProgram(program);
}

// A mask file that cannot be read at start (held open by another program without
// sharing) is not written over by "Close" while the list is as it was loaded; once a
// mask is added, "Close" saves the list as usual.
TEST(CleanerE2E, AMaskFileThatCouldNotBeReadIsLeftAsItIsUntilTheListChanges) {
    e2e::TempFolder folder("cleaner e2e locked");
    const std::string exe = folder.Path() + "\\tockmere.exe";
    ASSERT_TRUE(CopyFileA(kExe.c_str(), exe.c_str(), FALSE));
    const std::string maskFile = folder.Path() + "\\mask.txt";
    const std::string bytes = "*.bak\r\n*.tmp\r\n~*\r\n";
    {
        os::UniqueFile file(CreateFileA(maskFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(file);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }
    ASSERT_TRUE(e2e::MovePointer(600, 700));

    e2e::Program program(exe);
    {
        os::UniqueFile held(CreateFileA(maskFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        ASSERT_NO_FATAL_FAILURE(AnswerTheOneBox(program, "I/O error 32."));
    }
    ASSERT_NE(program.WaitForWindow("TOffer1"), nullptr) << "start-up did not go on";

    Cleaner c = OpenCleaner(program);
    ASSERT_NE(c.window, nullptr);
    EXPECT_TRUE(Captions(c.masks).empty());
    // A check mark is no change.
    ASSERT_TRUE(e2e::Click(c.Button("Select all")));
    ASSERT_TRUE(e2e::ClickHandled(c.Button("Close")));
    EXPECT_FALSE(palette::Visible(c.window));
    EXPECT_EQ(ReadBytes(maskFile), bytes) << "the unread masks were written over";
    EXPECT_TRUE(e2e::MessageBoxes(program.Id()).empty());

    c = OpenCleaner(program);
    ASSERT_NE(c.window, nullptr);
    ASSERT_TRUE(e2e::Click(c.Button("Add")));
    ASSERT_TRUE(e2e::WaitUntil([&] { return Captions(c.masks) == std::vector<std::string>{"new.mask"}; }, 3000));
    ASSERT_TRUE(e2e::Click(c.Button("Close")));
    ASSERT_TRUE(e2e::WaitUntil([&] { return !palette::Visible(c.window); }, 3000));
    EXPECT_EQ(ReadBytes(maskFile), "new.mask\r\n");
    CloseProgram(program);
}

}  // namespace
