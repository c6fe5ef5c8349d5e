// The report-style list view: its sorted rows, in-place editing, check boxes,
// keyboard and mouse, and what other programs read from it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "system/ProgramDir.h"
#include "tests/e2e/Driver.h"
#include "tests/e2e/InProcess.h"
#include "tests/support/ErrorBoxAnswer.h"
#include "tests/ui/WideText.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ListView.h"

namespace {

using e2e::Pump;

template <typename Condition>
bool PumpUntil(Condition condition) { return e2e::PumpUntil(condition, 3000); }

void PressKeyAndPump(WORD key) {
    e2e::PressKey(key);
    Pump(60);
}

struct ListDesign {
    ui::Bounds place;
    std::vector<ui::ListColumn> columns;
    ui::ListOptions options;
};

class ListForm : public ui::Form {
public:
    explicit ListForm(const std::vector<ListDesign>& designs, const char* className = "TListTestForm")
        : ui::Form(ui::ToolWindowDesign(className, " Lists", 560, 200)) {
        for (const ListDesign& s : designs)
            lists.push_back(std::make_unique<ui::ListView>(*this, s.place, s.columns, s.options));
    }
    std::vector<std::unique_ptr<ui::ListView>> lists;
};

// The mask list of the disk cleaner: check boxes, editable, sorted.
ListDesign MaskList() {
    ui::ListOptions o;
    o.checkBoxes = true;
    o.editable = true;
    return {{0, 0, 137, 161}, {{"Masks", 113}}, o};
}

// The autorun viewer's list: two columns, read-only.
ListDesign NameKeyList() { return {{140, 0, 400, 161}, {{"Name", 150}, {"Key", 300}}, {}}; }

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Application::Get().Initialize("Tockmere"); }
    void TearDown() override {
        form.reset();
        ui::Application::Get().Reset();
    }
    ui::ListView& Make(std::vector<ListDesign> designs = {MaskList()}, bool show = false) {
        form = std::make_unique<ListForm>(designs);
        if (show) {
            form->Show();
            SetForegroundWindow(form->Handle());
            Pump(100);
        }
        return *form->lists[0];
    }
    std::unique_ptr<ListForm> form;
};

std::vector<std::string> Captions(const ui::ListView& list) {
    std::vector<std::string> captions;
    for (int i = 0; i < list.Count(); ++i) captions.push_back(list.CaptionAt(i));
    return captions;
}

// What the control itself answers: the captions through LVM_GETITEMTEXT. (In this
// process; the driver's reader, made for other processes, copies much more per row.)
std::vector<std::string> Shown(const ui::ListView& list) {
    std::vector<std::string> captions;
    const auto count = SendMessageA(list.Handle(), LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[1024] = {};
        LVITEMA item{};
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list.Handle(), LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
        captions.emplace_back(text);
    }
    return captions;
}

int ControlSelection(const ui::ListView& list) {
    return static_cast<int>(SendMessageA(list.Handle(), LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

// lstrcmpA's word sort: case second to letters, hyphen and apostrophe weigh less
// than letters, digits by character, symbols first.
const std::vector<std::string> kInsertionOrder = {
    "zeta", "Zeta", "b", "B", "A", "a", "ab-", "a-b", "a'b", "-ab", "'ab", "ab", "co-op", "coop",
    "co op", "10", "2", "1", "", "_x", "~x", "aBc", "abc", "ab c", "new.mask", "*.tmp", "~*.*"};
const std::vector<std::string> kSortedOrder = {
    "", "*.tmp", "_x", "~*.*", "~x", "1", "10", "2", "a", "A", "ab", "ab-", "a'b", "a-b", "'ab",
    "-ab", "ab c", "abc", "aBc", "b", "B", "co op", "coop", "co-op", "new.mask", "zeta", "Zeta"};

std::vector<std::string> SortedBy(std::vector<std::string> v, int (*compare)(const char*, const char*)) {
    std::stable_sort(v.begin(), v.end(), [&](const std::string& a, const std::string& b) {
        return compare(a.c_str(), b.c_str()) < 0;
    });
    return v;
}

int LstrcmpA(const char* a, const char* b) { return lstrcmpA(a, b); }
int LstrcmpiA(const char* a, const char* b) { return lstrcmpiA(a, b); }
int PlainCompare(const char* a, const char* b) { return std::strcmp(a, b); }

TEST_F(ListViewTest, CaptionsEndInLstrcmpAOrderWhicheverWayTheyAreAdded) {
    // The table is lstrcmpA's own order, and one that a plain or a case-blind compare would not give.
    for (size_t i = 1; i < kSortedOrder.size(); ++i)
        EXPECT_LT(lstrcmpA(kSortedOrder[i - 1].c_str(), kSortedOrder[i].c_str()), 0)
            << "'" << kSortedOrder[i - 1] << "' before '" << kSortedOrder[i] << "'";
    ASSERT_NE(SortedBy(kInsertionOrder, PlainCompare), kSortedOrder);
    ASSERT_NE(SortedBy(kInsertionOrder, LstrcmpiA), kSortedOrder);
    ASSERT_EQ(SortedBy(kInsertionOrder, LstrcmpA), kSortedOrder);

    ui::ListView& one = Make({MaskList(), NameKeyList()}, true);
    ui::ListView& batch = *form->lists[1];
    for (const std::string& caption : kInsertionOrder) {
        const int at = one.Add(caption);
        EXPECT_EQ(one.CaptionAt(at), caption);  // the position returned is the row's place
    }
    std::vector<ui::ListRow> rows;
    for (const std::string& caption : kInsertionOrder) rows.push_back({caption, {"key of " + caption}});
    batch.AddRows(rows);

    EXPECT_EQ(Captions(one), kSortedOrder);
    EXPECT_EQ(Captions(batch), kSortedOrder);
    EXPECT_EQ(Shown(one), kSortedOrder);
    const auto shown = e2e::ReadListView(batch.Handle(), 2);
    ASSERT_EQ(shown.size(), kSortedOrder.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i][0], kSortedOrder[i]);
        EXPECT_EQ(shown[i][1], "key of " + kSortedOrder[i]);  // the second column goes with its row
        EXPECT_EQ(batch.ColumnAt(static_cast<int>(i), 1), "key of " + kSortedOrder[i]);
    }
}

TEST_F(ListViewTest, EqualCaptionsKeepTheOrderTheyCameIn) {
    ui::ListView& list = Make({NameKeyList()});
    list.Add("dup", {"first"});
    list.Add("b");
    list.AddRows({{"dup", {"second"}}, {"a", {}}, {"dup", {"third"}}});
    list.Add("dup", {"fourth"});
    ASSERT_EQ(Captions(list), (std::vector<std::string>{"a", "b", "dup", "dup", "dup", "dup"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.ColumnAt(2 + i, 1), (std::vector<std::string>{"first", "second", "third", "fourth"}[i]));
    // A row renamed to an equal caption stays where it was among its equals...
    EXPECT_EQ(list.SetCaptionAt(3, "dup"), 3);
    EXPECT_EQ(list.ColumnAt(3, 1), "second");
    // ...and one that joins them from elsewhere lands where a whole stable sort puts it.
    EXPECT_EQ(list.SetCaptionAt(0, "dup"), 1);  // "a" stood first: it is first among the dups, after "b"
    EXPECT_EQ(list.SetCaptionAt(1, "zzz"), 5);
    EXPECT_EQ(list.CaptionAt(4), "dup");
    EXPECT_EQ(list.ColumnAt(4, 1), "fourth");
}

// The literal rule, as slow as it sounds: set the caption, then sort the whole list
// again, stably. The list must agree with it after every step.
TEST_F(ListViewTest, AgreesWithAWholeStableSortAfterEveryChange) {
    ui::ListView& list = Make({NameKeyList()});
    struct Model {
        std::string caption;
        std::string tag;
    };
    std::vector<Model> model;
    auto sortModel = [&] {
        std::stable_sort(model.begin(), model.end(),
                         [](const Model& a, const Model& b) { return lstrcmpA(a.caption.c_str(), b.caption.c_str()) < 0; });
    };
    std::mt19937 random(12345);
    // A small alphabet with case, hyphens and apostrophes: many equal and near-equal captions.
    const char letters[] = {'a', 'B', 'b', '-', '\'', 'c', '1'};
    auto caption = [&] {
        std::string c;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n) c += letters[random() % sizeof letters];
        return c;
    };
    int tags = 0;
    auto compare = [&](const char* step) {
        ASSERT_EQ(list.Count(), static_cast<int>(model.size())) << step;
        for (int i = 0; i < list.Count(); ++i) {
            ASSERT_EQ(list.CaptionAt(i), model[i].caption) << step << " at " << i;
            ASSERT_EQ(list.ColumnAt(i, 1), model[i].tag) << step << " at " << i;
        }
    };
    // Enough rows for the kit to work with more than one block of rows.
    for (int i = 0; i < 1500; ++i) {
        const std::string c = caption(), tag = std::to_string(tags++);
        const int at = list.Add(c, {tag});
        // Appended, then sorted stably: it goes behind every row it does not sort before.
        int expected = 0;
        for (const Model& m : model)
            if (lstrcmpA(m.caption.c_str(), c.c_str()) <= 0) ++expected;
        model.insert(model.begin() + expected, {c, tag});
        ASSERT_EQ(at, expected);
    }
    compare("after adding");
    // The selected row is followed through every change, by its tag.
    std::string selectedTag;
    auto checkSelection = [&](int step) {
        const int selected = list.Selected();
        if (selectedTag.empty()) {
            ASSERT_EQ(selected, -1) << "step " << step;
            return;
        }
        ASSERT_GE(selected, 0) << "step " << step;
        ASSERT_EQ(list.ColumnAt(selected, 1), selectedTag) << "step " << step;
    };
    for (int step = 0; step < 240; ++step) {
        if (step % 10 == 0 && !model.empty()) {
            const int pick = static_cast<int>(random() % model.size());
            list.Select(pick);
            selectedTag = model[pick].tag;
        }
        const int choice = static_cast<int>(random() % 5);
        const int at = static_cast<int>(random() % model.size());
        if (choice == 0) {
            const std::string c = caption();
            list.SetCaptionAt(at, c);
            model[at].caption = c;
            sortModel();
        } else if (choice == 1) {
            if (model[at].tag == selectedTag) selectedTag.clear();
            list.Delete(at);
            model.erase(model.begin() + at);
        } else if (choice == 2) {
            // Now and then a batch larger than a block, split while it goes in.
            std::vector<ui::ListRow> rows;
            for (int n = step % 3 == 0 ? 700 : 20; n > 0; --n) {
                rows.push_back({caption(), {std::to_string(tags)}});
                model.push_back({rows.back().caption, std::to_string(tags++)});
            }
            list.AddRows(rows);
            sortModel();
        } else if (choice == 3) {
            const std::string c = caption(), tag = std::to_string(tags++);
            list.Add(c, {tag});
            model.push_back({c, tag});
            sortModel();
        } else {
            // About one row in thirty-two, in one pass.
            std::vector<bool> doomed(model.size());
            for (size_t i = 0; i < doomed.size(); ++i) doomed[i] = random() % 32 == 0;
            list.DeleteIf([&](int position) { return doomed[static_cast<size_t>(position)]; });
            std::vector<Model> kept;
            for (size_t i = 0; i < model.size(); ++i)
                if (!doomed[i]) kept.push_back(model[i]);
                else if (model[i].tag == selectedTag) selectedTag.clear();
            model = std::move(kept);
        }
        checkSelection(step);
        if (step % 20 == 0) compare(("step " + std::to_string(step)).c_str());
    }
    compare("at the end");
    std::vector<std::string> captions;
    for (const Model& m : model) captions.push_back(m.caption);
    EXPECT_EQ(Shown(list), captions);
}

TEST_F(ListViewTest, ChecksAndTheSelectionFollowTheirRowThroughResorts) {
    ui::ListView& list = Make({MaskList()}, true);
    for (const char* c : {"m.mask", "k.mask", "x.mask"}) list.Add(c);
    list.SetCheckedAt(0, true);  // k.mask
    list.Select(1);              // m.mask
    Pump(0);
    ASSERT_EQ(ControlSelection(list), 1);

    list.AddRows({{"a.mask", {}}, {"b.mask", {}}, {"z.mask", {}}});
    Pump(0);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"a.mask", "b.mask", "k.mask", "m.mask", "x.mask", "z.mask"}));
    EXPECT_EQ(list.Selected(), 3);
    EXPECT_EQ(ControlSelection(list), 3);
    EXPECT_EQ(e2e::ReadListViewChecks(list.Handle()), (std::vector<bool>{false, false, true, false, false, false}));

    // The selected row renamed to the end, the checked one to the front.
    EXPECT_EQ(list.SetCaptionAt(3, "zz.mask"), 5);
    EXPECT_EQ(list.SetCaptionAt(2, "0.mask"), 0);
    Pump(0);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"0.mask", "a.mask", "b.mask", "x.mask", "z.mask", "zz.mask"}));
    EXPECT_EQ(list.Selected(), 5);
    EXPECT_EQ(ControlSelection(list), 5);
    EXPECT_TRUE(list.CheckedAt(0));
    EXPECT_EQ(e2e::ReadListViewChecks(list.Handle()), (std::vector<bool>{true, false, false, false, false, false}));

    // Deleting before it moves it up; deleting it leaves no selection.
    list.Delete(1);
    EXPECT_EQ(list.Selected(), 4);
    Pump(0);
    EXPECT_EQ(ControlSelection(list), 4);
    list.Delete(4);
    Pump(0);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(ControlSelection(list), -1);
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"0.mask", "b.mask", "x.mask", "z.mask"}));

    list.Select(2);
    list.Clear();
    Pump(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(SendMessageA(list.Handle(), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, PositionsOutsideTheListAreErrors) {
    ui::ListView& list = Make({NameKeyList()});
    list.Add("one");
    EXPECT_THROW(list.CaptionAt(1), std::out_of_range);
    EXPECT_THROW(list.CaptionAt(-1), std::out_of_range);
    EXPECT_THROW(list.Delete(1), std::out_of_range);
    EXPECT_THROW(list.SetCaptionAt(5, "x"), std::out_of_range);
    EXPECT_THROW(list.Select(1), std::out_of_range);
    EXPECT_THROW(list.SetColumnHeader(2, "x"), std::out_of_range);
    EXPECT_EQ(list.ColumnAt(0, 1), "");  // a row without further columns reads empty
    EXPECT_EQ(Captions(list), std::vector<std::string>{"one"});
}

// Starts an in-place edit as F2 or a slow second click does, and types into it.
HWND StartEdit(ui::ListView& list, int position, const char* text) {
    list.Focus();
    HWND edit = reinterpret_cast<HWND>(SendMessageA(list.Handle(), LVM_EDITLABELA, position, 0));
    if (edit && text) SetWindowTextA(edit, text);
    return edit;
}

TEST_F(ListViewTest, AnEditIsTakenWhenTheUserLeavesItAndResortsTheList) {
    ui::ListView& list = Make({MaskList(), NameKeyList()}, true);
    for (const char* c : {"*.bak", "*.tmp", "new.mask"}) list.Add(c);
    list.SetCheckedAt(2, true);
    Pump(0);
    HWND edit = StartEdit(list, 2, "*.old");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(e2e::TextOf(edit), "*.old");
    form->lists[1]->Focus();  // the user moves on
    Pump(50);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"*.bak", "*.old", "*.tmp"}));
    EXPECT_EQ(Shown(list), Captions(list));
    EXPECT_EQ(list.Selected(), 1);  // the edited row keeps the selection
    EXPECT_EQ(ControlSelection(list), 1);
    EXPECT_EQ(e2e::ReadListViewChecks(list.Handle()), (std::vector<bool>{false, true, false}));

    // Enter takes it too.
    edit = StartEdit(list, 0, "~*.*");
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    PressKeyAndPump(VK_RETURN);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"*.old", "*.tmp", "~*.*"}));
    EXPECT_EQ(list.Selected(), 2);
}

// A row's source goes with it through every re-sort, and only a new caption, set
// by code or by the user's edit, drops it.
TEST_F(ListViewTest, ARowKeepsItsSourceUntilItsCaptionIsSetAnew) {
    ui::ListView& list = Make({MaskList(), NameKeyList()}, true);
    list.AddRows({{"m", {}, false, "source m"}, {"c", {}, false, "source c"}, {"x", {}, false, "source x"}});
    list.Add("a");
    list.AddRows({{"b", {}, false, "source b"}});
    auto sources = [&] {
        std::vector<std::string> s;
        for (int i = 0; i < list.Count(); ++i) s.push_back(list.CaptionAt(i) + "=" + list.RowAt(i).source);
        return s;
    };
    EXPECT_EQ(sources(), (std::vector<std::string>{"a=", "b=source b", "c=source c", "m=source m", "x=source x"}));
    list.SetCaptionAt(3, "m");  // the same caption: still made from its source
    list.SetCaptionAt(2, "z");  // c becomes z
    list.Delete(0);
    EXPECT_EQ(sources(), (std::vector<std::string>{"b=source b", "m=source m", "x=source x", "z="}));
    Pump(0);
    HWND edit = StartEdit(list, 1, "n");
    ASSERT_NE(edit, nullptr);
    form->lists[1]->Focus();
    Pump(50);
    EXPECT_EQ(sources(), (std::vector<std::string>{"b=source b", "n=", "x=source x", "z="}));
}

TEST_F(ListViewTest, EscapeLeavesTheRowAsItWas) {
    ui::ListView& list = Make({MaskList()}, true);
    for (const char* c : {"*.bak", "*.tmp"}) list.Add(c);
    HWND edit = StartEdit(list, 0, "zzz");
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    PressKeyAndPump(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"*.bak", "*.tmp"}));
}

TEST_F(ListViewTest, AnOpenEditFollowsItsRowWhileRowsAreAdded) {
    // A worker's batch arrives while the user edits a found path.
    ui::ListView& list = Make({MaskList(), NameKeyList()}, true);
    for (const char* c : {"m", "x"}) list.Add(c);
    HWND edit = StartEdit(list, 0, "n");
    ASSERT_NE(edit, nullptr);
    list.AddRows({{"a", {}}, {"b", {}}, {"c", {}}});
    Pump(20);
    form->lists[1]->Focus();
    Pump(50);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"a", "b", "c", "n", "x"}));
    EXPECT_EQ(list.Selected(), 3);

    // A row deleted while it is edited takes the edit with it.
    edit = StartEdit(list, 4, "zzz");
    ASSERT_NE(edit, nullptr);
    list.Delete(4);
    form->lists[1]->Focus();
    Pump(50);
    EXPECT_EQ(Captions(list), (std::vector<std::string>{"a", "b", "c", "n"}));
}

TEST_F(ListViewTest, ReadOnlyListsRefuseEditing) {
    ui::ListView& list = Make({NameKeyList()}, true);
    list.Add("Tockmere", {"C:\\tockmere.exe"});
    Pump(0);
    EXPECT_EQ(StartEdit(list, 0, nullptr), nullptr);
    list.Select(0);
    Pump(0);
    PressKeyAndPump(VK_F2);
    EXPECT_EQ(SendMessageA(list.Handle(), LVM_GETEDITCONTROL, 0, 0), 0);
    EXPECT_EQ(list.CaptionAt(0), "Tockmere");
}

TEST_F(ListViewTest, KeyboardTabArrowsSpaceAndF2) {
    ui::ListView& masks = Make({MaskList(), NameKeyList()}, true);
    ui::ListView& other = *form->lists[1];
    for (const char* c : {"*.bak", "*.tmp", "*.old"}) masks.Add(c);
    other.Add("row");
    std::vector<int> checked;
    masks.OnCheck = [&](int position) { checked.push_back(position); };

    masks.Focus();
    Pump(0);
    ASSERT_EQ(GetFocus(), masks.Handle());
    PressKeyAndPump(VK_TAB);
    EXPECT_EQ(GetFocus(), other.Handle());
    PressKeyAndPump(VK_TAB);
    EXPECT_EQ(GetFocus(), masks.Handle());

    masks.Select(0);
    Pump(0);
    PressKeyAndPump(VK_DOWN);
    EXPECT_EQ(masks.Selected(), 1);
    PressKeyAndPump(VK_SPACE);
    EXPECT_TRUE(masks.CheckedAt(1));
    EXPECT_EQ(checked, std::vector<int>{1});
    EXPECT_EQ(masks.Selected(), 1);
    EXPECT_EQ(e2e::ReadListViewChecks(masks.Handle()), (std::vector<bool>{false, true, false}));
    PressKeyAndPump(VK_SPACE);
    EXPECT_FALSE(masks.CheckedAt(1));
    EXPECT_EQ(checked, (std::vector<int>{1, 1}));

    PressKeyAndPump(VK_F2);
    HWND edit = reinterpret_cast<HWND>(SendMessageA(masks.Handle(), LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(e2e::TextOf(edit), "*.old");  // sorted: *.bak, *.old, *.tmp
    PressKeyAndPump(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(edit));
}

TEST_F(ListViewTest, TypingTheStartOfACaptionMovesToIt) {
    ui::ListView& list = Make({NameKeyList()}, true);
    for (const char* c : {"Gamma", "alpha", "beta", "gamma-ray"}) list.Add(c);
    list.Select(0);
    list.Focus();
    Pump(50);
    PressKeyAndPump('G');  // case does not matter
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_EQ(list.CaptionAt(2), "Gamma");
    Pump(1200);  // a new search, not "gg"
    PressKeyAndPump('B');
    EXPECT_EQ(list.Selected(), 1);
}

POINT ScreenPoint(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

TEST_F(ListViewTest, AClickOnTheBoxTicksItAClickOnTheTextSelects) {
    ui::ListView& list = Make({MaskList()}, true);
    for (const char* c : {"*.bak", "*.tmp", "*.old"}) list.Add(c);
    std::vector<int> checked;
    list.OnCheck = [&](int position) { checked.push_back(position); };
    Pump(50);

    RECT bounds{LVIR_BOUNDS, 0, 0, 0}, icon{LVIR_ICON, 0, 0, 0};
    SendMessageA(list.Handle(), LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&bounds));
    SendMessageA(list.Handle(), LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&icon));
    LVHITTESTINFO hit{};
    hit.pt = {(bounds.left + icon.left) / 2, (bounds.top + bounds.bottom) / 2};
    SendMessageA(list.Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    ASSERT_EQ(hit.iItem, 2);
    ASSERT_TRUE(hit.flags & LVHT_ONITEMSTATEICON);
    const POINT box = ScreenPoint(list.Handle(), hit.pt.x, hit.pt.y);
    ASSERT_TRUE(e2e::ClickAt(box.x, box.y));
    EXPECT_TRUE(PumpUntil([&] { return list.CheckedAt(2); }));
    EXPECT_EQ(checked, std::vector<int>{2});
    EXPECT_EQ(e2e::ReadListViewChecks(list.Handle()), (std::vector<bool>{false, false, true}));

    RECT label{LVIR_LABEL, 0, 0, 0};
    SendMessageA(list.Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label));
    const POINT text = ScreenPoint(list.Handle(), (label.left + label.right) / 2, (label.top + label.bottom) / 2);
    Pump(600);  // not a double click
    ASSERT_TRUE(e2e::ClickAt(text.x, text.y));
    EXPECT_TRUE(PumpUntil([&] { return list.Selected() == 0; }));
    EXPECT_EQ(e2e::ReadListViewChecks(list.Handle()), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(checked, std::vector<int>{2});
}

// LVM_SETITEMSTATE with the check mark's state image, as a program outside sends it.
LRESULT SetStateImage(HWND list, int row, UINT image, UINT moreState = 0, UINT moreMask = 0) {
    LVITEMW item{};
    item.state = INDEXTOSTATEIMAGEMASK(image) | moreState;
    item.stateMask = LVIS_STATEIMAGEMASK | moreMask;
    return SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

TEST_F(ListViewTest, CheckMarksSetFromOutsideWithLvmSetItemStateAreTheRowsOwn) {
    ui::ListView& list = Make({MaskList()}, true);
    for (const char* c : {"*.tmp", "*.bak", "*.old"}) list.Add(c);  // sorted: *.bak, *.old, *.tmp
    std::vector<int> heard;
    list.OnCheck = [&](int position) { heard.push_back(position); };
    Pump(50);
    const struct {
        int row;  // -1: every row
        UINT image;  // 2 ticked, 1 clear
        LRESULT result;
        std::vector<bool> checks;
        std::vector<int> heard;  // the owner hears of each row that changed
    } steps[] = {
        {1, 2, TRUE, {false, true, false}, {1}},
        {1, 2, TRUE, {false, true, false}, {}},
        {-1, 2, TRUE, {true, true, true}, {0, 2}},
        {2, 1, TRUE, {true, true, false}, {2}},
        {-1, 1, TRUE, {false, false, false}, {0, 1}},
        {3, 2, FALSE, {false, false, false}, {}},  // no such row
        {0, 0, TRUE, {false, false, false}, {}},   // no image: the row keeps its box
    };
    for (const auto& step : steps) {
        heard.clear();
        EXPECT_EQ(SetStateImage(list.Handle(), step.row, step.image), step.result) << step.row << "/" << step.image;
        std::vector<bool> rows;
        for (int i = 0; i < list.Count(); ++i) rows.push_back(list.CheckedAt(i));
        EXPECT_EQ(rows, step.checks) << step.row << "/" << step.image;
        EXPECT_EQ(e2e::ReadListViewChecks(list.Handle()), step.checks) << "read back with LVM_GETITEMSTATE";
        EXPECT_EQ(heard, step.heard) << step.row << "/" << step.image;
    }

    // Selection in the same message goes to the control as before.
    EXPECT_EQ(SetStateImage(list.Handle(), 2, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED), TRUE);
    Pump(0);
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_TRUE(list.CheckedAt(2));
    // The tick goes with its row when the order changes.
    list.Add("*.aaa");
    Pump(0);
    EXPECT_EQ(list.CaptionAt(3), "*.tmp");
    EXPECT_EQ(e2e::ReadListViewChecks(list.Handle()), (std::vector<bool>{false, false, false, true}));
    // Only the selection and focus, as the list itself sets them, leave the ticks alone.
    LVITEMW select{};
    select.state = select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    EXPECT_TRUE(SendMessageW(list.Handle(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select)));
    Pump(0);
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_EQ(e2e::ReadListViewChecks(list.Handle()), (std::vector<bool>{false, false, false, true}));
}

TEST_F(ListViewTest, AListWithoutCheckBoxesTakesNoTickFromOutside) {
    ui::ListView& list = Make({NameKeyList()}, true);
    list.Add("Tockmere", {"C:\\tockmere.exe"});
    Pump(0);
    SetStateImage(list.Handle(), 0, 2);
    EXPECT_FALSE(list.CheckedAt(0));
}

TEST_F(ListViewTest, AHandlerErrorReachesTheErrorBoxAndTheListGoesOn) {
    ui::ListView& list = Make({MaskList()}, true);
    list.Add("*.bak");
    list.Add("*.tmp");
    list.OnCheck = [](int) { throw std::runtime_error("Cannot tick that"); };
    list.Select(0);
    list.Focus();
    Pump(50);
    test_support::ErrorBoxAnswer answer;
    PressKeyAndPump(VK_SPACE);
    EXPECT_EQ(answer.Text(), L"Cannot tick that.");
    EXPECT_TRUE(list.CheckedAt(0));  // the tick was made before the handler ran
    list.OnCheck = nullptr;
    SetForegroundWindow(form->Handle());
    list.Focus();
    Pump(50);
    PressKeyAndPump(VK_DOWN);
    EXPECT_EQ(list.Selected(), 1);
}

TEST_F(ListViewTest, TheControlIsTheSystemListViewWithTheOptionsAsked) {
    struct Case {
        ListDesign design;
        DWORD style, notStyle, extended, notExtended;
    };
    ui::ListOptions plain;
    plain.gridLines = false;
    plain.flatScrollBars = false;
    const Case cases[] = {
        {MaskList(), LVS_EDITLABELS, 0, LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FLATSB, 0},
        {NameKeyList(), 0, LVS_EDITLABELS, LVS_EX_GRIDLINES | LVS_EX_FLATSB, LVS_EX_CHECKBOXES},
        {{{0, 0, 100, 100}, {{"", 60}}, plain}, 0, LVS_EDITLABELS, 0,
         LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FLATSB},
    };
    for (const Case& c : cases) {
        form = std::make_unique<ListForm>(std::vector<ListDesign>{c.design});
        HWND list = form->lists[0]->Handle();
        char name[32] = {};
        GetClassNameA(list, name, sizeof name);
        EXPECT_STREQ(name, WC_LISTVIEWA);
        const DWORD style = GetWindowLongA(list, GWL_STYLE), ex = GetWindowLongA(list, GWL_EXSTYLE);
        const DWORD extended = static_cast<DWORD>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        const DWORD always = WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL;
        EXPECT_EQ(style & (always | c.style), always | c.style);
        EXPECT_EQ(style & (c.notStyle | WS_BORDER), 0u);
        EXPECT_EQ(ex & WS_EX_CLIENTEDGE, 0u);  // no border
        EXPECT_EQ(extended & c.extended, c.extended);
        EXPECT_EQ(extended & c.notExtended, 0u);
        HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
        ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(c.design.columns.size()));
        for (size_t i = 0; i < c.design.columns.size(); ++i) {
            char text[64] = {"unread"};
            HDITEMA item{};
            item.mask = HDI_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(std::string(text), c.design.columns[i].header);
            EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0), c.design.columns[i].width);
        }
    }
}

TEST_F(ListViewTest, TheHeaderTextChangesToShowProgress) {
    ui::ListView& list = Make({{{138, 0, 401, 161}, {{"Files To Deleting", 400}}, {.editable = true}}}, true);
    list.SetColumnHeader(0, "Files To Deleting (1200)");
    EXPECT_EQ(list.ColumnHeader(0), "Files To Deleting (1200)");
    char text[64] = {};
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    SendMessageA(list.Handle(), LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    EXPECT_STREQ(text, "Files To Deleting (1200)");
}

TEST_F(ListViewTest, AFixedWidthListKeepsItsWidth) {
    ui::ListOptions fixed;
    fixed.fixedWidth = true;
    ui::ListView& planner = Make({{{256, 32, 250, 113}, {{"", 240}}, fixed}, NameKeyList()}, true);
    ui::ListView& free = *form->lists[1];
    auto width = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return r.right - r.left;
    };
    EXPECT_EQ(width(planner.Handle()), 250);
    for (int asked : {400, 100, 0}) {
        SetWindowPos(planner.Handle(), nullptr, 0, 0, asked, 90, SWP_NOMOVE | SWP_NOZORDER);
        MoveWindow(planner.Handle(), 256, 32, asked, 90, TRUE);
        EXPECT_EQ(width(planner.Handle()), 250) << asked;
    }
    SetWindowPos(free.Handle(), nullptr, 0, 0, 300, 90, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(width(free.Handle()), 300);
}

// ---- texts outside the ANSI code page ----

std::wstring Utf16(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    wide.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            static_cast<int>(wide.size()))));
    return wide;
}

// The caption of a row as a wide caller reads it, with room for `room` units and the zero.
std::wstring ShownWide(HWND list, int row, int column = 0, int room = 40000) {
    std::wstring text(static_cast<size_t>(room) + 1, L'\0');
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = room + 1;
    text.resize(static_cast<size_t>(SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item))));
    return text;
}

std::vector<std::wstring> ShownWide(const ui::ListView& list) {
    std::vector<std::wstring> captions;
    const auto count = SendMessageW(list.Handle(), LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) captions.push_back(ShownWide(list.Handle(), i));
    return captions;
}

TEST_F(ListViewTest, RowsOutsideTheCodePageShowAsTheyAreToWideAndAnsiReaders) {
    ui::ListView& list = Make({NameKeyList()}, true);
    // A found path deeper than MAX_PATH, with letters of three scripts and an emoji.
    std::string deep = "c:\\";
    for (int i = 0; i < 40; ++i) deep += "каталог " + std::to_string(i) + "\\";
    deep += "日本😀.tmp";
    ASSERT_GT(Utf16(deep).size(), 400u);
    std::vector<std::string> captions = {deep};
    for (const wide::Text& t : wide::kTexts) captions.push_back(t.utf8);
    for (const std::string& c : captions) list.Add(c, {"key: " + c});
    list.SetColumnHeader(0, "Файлы (6) 😀");
    Pump(50);

    ASSERT_EQ(list.Count(), static_cast<int>(captions.size()));
    for (int i = 0; i < list.Count(); ++i) {
        const std::string caption = list.CaptionAt(i);
        EXPECT_EQ(ShownWide(list.Handle(), i), Utf16(caption)) << caption;
        EXPECT_EQ(ShownWide(list.Handle(), i, 1), Utf16("key: " + caption)) << caption;
    }
    std::vector<std::string> sorted = captions;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> held = Captions(list);
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, sorted);  // every text kept, byte for byte
    // An ANSI reader gets the platform's own conversion: the text itself wherever
    // the code page holds it.
    const std::vector<std::string> ansi = Shown(list);
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(ansi[i], wide::AnsiOf(Utf16(list.CaptionAt(i))));
    EXPECT_NE(std::find(ansi.begin(), ansi.end(), "Caf\xE9 cr\xE8me"), ansi.end());

    wchar_t header[64] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = header;
    column.cchTextMax = 64;
    SendMessageW(list.Handle(), LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(std::wstring(header), L"Файлы (6) \xD83D\xDE00");
}

TEST_F(ListViewTest, ATextCutToTheRoomAskedNeverEndsInHalfACharacter) {
    ui::ListView& list = Make({NameKeyList()});
    list.Add("ab😀", {"x😀"});
    Pump(0);
    // Room for three units: "ab" and the first half of the pair would fit.
    EXPECT_EQ(ShownWide(list.Handle(), 0, 0, 3), L"ab");
    EXPECT_EQ(ShownWide(list.Handle(), 0, 0, 4), L"ab\xD83D\xDE00");
    EXPECT_EQ(ShownWide(list.Handle(), 0, 1, 2), L"x");
    EXPECT_EQ(ShownWide(list.Handle(), 0, 0, 1), L"a");
}

// Names whose order a byte compare or an ANSI compare of the UTF-8 text gets wrong.
const std::vector<std::string> kWorldNames = {
    "zebra", "Zebra", "éclair", "Éclair", "eclair", "fig", "ő.tmp", "o.tmp", "Öl", "ol", "жук", "Жук",
    "ёж", "еж", "日本", "中文", "😀.tmp", "a😀b", "ab", "a-b", "straße", "strasse", "Ärger", "arg", "ž", "z"};

std::vector<std::string> SortedByWideCompare(std::vector<std::string> v) {
    std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpW(Utf16(a).c_str(), Utf16(b).c_str()) < 0;
    });
    return v;
}

// The name in the ANSI code page, or nothing when the code page does not hold it exactly.
bool InCodePage(const std::string& name, std::string& bytes) {
    const std::wstring wide = Utf16(name);
    BOOL lossy = FALSE;
    bytes.assign(wide.size() * 2 + 1, '\0');
    bytes.resize(static_cast<size_t>(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(),
                                                         static_cast<int>(wide.size()), bytes.data(),
                                                         static_cast<int>(bytes.size()), nullptr, &lossy)));
    return !lossy;
}

TEST_F(ListViewTest, CaptionsOutsideTheCodePageSortByTheWideCompareAndAgreeWithTheAnsiOneInside) {
    const std::vector<std::string> expected = SortedByWideCompare(kWorldNames);
    // The table tells the wide compare from the compares a kit could fall back on.
    ASSERT_NE(SortedBy(kWorldNames, PlainCompare), expected);
    ASSERT_NE(SortedBy(kWorldNames, LstrcmpA), expected);  // lstrcmpA on the UTF-8 bytes
    auto at = [&](const char* name) { return std::find(expected.begin(), expected.end(), name) - expected.begin(); };
    EXPECT_LT(at("éclair"), at("fig"));  // a letter with its accent sorts with the letter
    EXPECT_LT(at("ab"), at("a-b"));
    // Where the code page holds every name, the order is lstrcmpA's on the ANSI bytes.
    std::vector<std::string> inCodePage, asBytes;
    for (const std::string& name : expected) {
        std::string bytes;
        if (InCodePage(name, bytes)) {
            inCodePage.push_back(name);
            asBytes.push_back(bytes);
        }
    }
    ASSERT_GE(inCodePage.size(), 15u);
    std::vector<std::string> ansiOrder = asBytes;
    std::stable_sort(ansiOrder.begin(), ansiOrder.end(),
                     [](const std::string& a, const std::string& b) { return lstrcmpA(a.c_str(), b.c_str()) < 0; });
    EXPECT_EQ(ansiOrder, asBytes);

    ui::ListView& one = Make({MaskList(), NameKeyList()}, true);
    ui::ListView& batch = *form->lists[1];
    std::vector<std::string> shuffled = kWorldNames;
    std::mt19937 random(7);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (const std::string& name : shuffled) one.Add(name);
    std::vector<ui::ListRow> rows;
    for (const std::string& name : kWorldNames) rows.push_back({name, {}});
    batch.AddRows(rows);
    EXPECT_EQ(Captions(one), SortedByWideCompare(shuffled));  // equal names keep their coming order
    EXPECT_EQ(Captions(batch), expected);
    std::vector<std::wstring> expectedWide;
    for (const std::string& name : expected) expectedWide.push_back(Utf16(name));
    EXPECT_EQ(ShownWide(batch), expectedWide);

    // A caption set later goes to its place by the same compare.
    const int placed = batch.SetCaptionAt(0, "ёлка");
    EXPECT_EQ(batch.CaptionAt(placed), "ёлка");
    EXPECT_EQ(Captions(batch), SortedByWideCompare(Captions(batch)));
}

TEST_F(ListViewTest, TypingALetterOutsideTheCodePageMovesToItsRow) {
    ui::ListView& list = Make({NameKeyList()}, true);
    for (const char* c : {"apple", "Жук", "zebra", "日本", "ёж"}) list.Add(c);
    list.Select(0);
    list.Focus();
    Pump(50);
    e2e::TypeText(L"ж");  // case does not matter here either
    Pump(60);
    ASSERT_GE(list.Selected(), 0);
    EXPECT_EQ(list.CaptionAt(list.Selected()), "Жук");
    Pump(1200);  // a new search
    e2e::TypeText(L"日");
    Pump(60);
    ASSERT_GE(list.Selected(), 0);
    EXPECT_EQ(list.CaptionAt(list.Selected()), "日本");
}

TEST_F(ListViewTest, AnEditTypedOutsideTheCodePageIsTakenAsTyped) {
    ui::ListView& list = Make({MaskList()}, true);
    for (const char* c : {"*.bak", "*.tmp"}) list.Add(c);
    list.SetCheckedAt(1, true);
    list.Select(1);
    list.Focus();
    Pump(50);
    // F2, as the user starts it. (An edit started with LVM_EDITLABELA is an ANSI
    // window of the control's own, which turns such letters into "?".)
    PressKeyAndPump(VK_F2);
    HWND edit = reinterpret_cast<HWND>(SendMessageW(list.Handle(), LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    e2e::TypeText(L"日本\xD83D\xDE00ж.tmp");
    Pump(50);
    EXPECT_EQ(wide::WindowText(edit), L"日本\xD83D\xDE00ж.tmp");
    PressKeyAndPump(VK_RETURN);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(Captions(list), SortedByWideCompare({"*.bak", "日本😀ж.tmp"}));
    const int at = list.CaptionAt(0) == "*.bak" ? 1 : 0;
    EXPECT_TRUE(list.CheckedAt(at));  // the check mark went with its row
    EXPECT_EQ(list.Selected(), at);
    EXPECT_EQ(ShownWide(list.Handle(), at), L"日本\xD83D\xDE00ж.tmp");
}

// ---- another process reads the list ----

class PeerForm : public ui::Form {
public:
    PeerForm()
        : ui::Form(ui::ToolWindowDesign("TListPeerForm", " Peer", 300, 180)),
          ListView1(*this, {0, 0, 300, 180}, {{"Name", 100}, {"Key", 180}},
                    [] {
                        ui::ListOptions o;
                        o.checkBoxes = true;
                        return o;
                    }()) {
        ListView1.Add("zeta", {"Z"}, true);
        ListView1.Add("Alpha", {"A"});
        ListView1.AddRows({{"co-op", {"hyphen"}, true}, {"coop", {"plain"}}, {"", {"empty"}}});
    }
    ui::ListView ListView1;
};

// Started by the test below in a process of its own; not a test by itself.
TEST(ListViewPeer, DISABLED_HoldsAListForAnotherProcess) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere peer");
    PeerForm* peer = nullptr;
    app.CreateForm(peer);
    app.Run();
    app.Reset();
}

// This test program once more, running only the named disabled test.
std::string PeerArguments(const std::string& test) {
    return "--gtest_filter=ListViewPeer." + test + " --gtest_also_run_disabled_tests";
}

// The one list of the peer's form, once the form is up and shown; null when none came.
HWND PeerList(e2e::Program& peer, const char* formClass) {
    HWND window = peer.WaitForWindow(formClass);
    if (!window) return nullptr;
    // The form's window exists before its controls do.
    std::vector<HWND> lists;
    e2e::WaitUntil([&] { return (lists = e2e::Children(window, WC_LISTVIEWA)).size() == 1 && IsWindowVisible(window); },
                   10000);
    return lists.size() == 1 ? lists[0] : nullptr;
}

TEST(ListViewPeer, AnotherProcessReadsTheTextsAndChecks) {
    e2e::Program peer(ProgramFile(), PeerArguments("DISABLED_HoldsAListForAnotherProcess"));
    HWND list = PeerList(peer, "TListPeerForm");
    ASSERT_NE(list, nullptr);
    const auto rows = e2e::ReadListView(list, 2);
    const std::vector<std::vector<std::string>> expected = {
        {"", "empty"}, {"Alpha", "A"}, {"coop", "plain"}, {"co-op", "hyphen"}, {"zeta", "Z"}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(e2e::ReadListViewChecks(list), (std::vector<bool>{false, false, false, true, true}));
}


class WidePeerForm : public ui::Form {
public:
    WidePeerForm()
        : ui::Form(ui::ToolWindowDesign("TListWidePeerForm", " Wide peer", 300, 180)),
          ListView1(*this, {0, 0, 300, 180}, {{"Name", 100}, {"Key", 180}}, {}) {
        for (const wide::Text& t : wide::kTexts) ListView1.Add(t.utf8, {"key " + t.utf8});
    }
    ui::ListView ListView1;
};

// Started by the test below in a process of its own; not a test by itself.
TEST(ListViewPeer, DISABLED_HoldsAWideListForAnotherProcess) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere peer");
    WidePeerForm* peer = nullptr;
    app.CreateForm(peer);
    app.Run();
    app.Reset();
}

TEST(ListViewPeer, AnotherProcessReadsTheTrueTextsWideAndTheConvertedOnesAnsi) {
    e2e::Program peer(ProgramFile(), PeerArguments("DISABLED_HoldsAWideListForAnotherProcess"));
    HWND list = PeerList(peer, "TListWidePeerForm");
    ASSERT_NE(list, nullptr);
    std::vector<std::string> expected;
    for (const wide::Text& t : wide::kTexts) expected.push_back(t.utf8);
    expected = SortedByWideCompare(expected);
    const auto ansiRows = e2e::ReadListView(list, 2);
    const auto wideRows = e2e::ReadListViewWide(list, 2);
    ASSERT_EQ(ansiRows.size(), expected.size());
    ASSERT_EQ(wideRows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(wideRows[i][0], Utf16(expected[i]));
        EXPECT_EQ(wideRows[i][1], Utf16("key " + expected[i]));
        EXPECT_EQ(ansiRows[i][0], wide::AnsiOf(Utf16(expected[i])));
        EXPECT_EQ(ansiRows[i][1], wide::AnsiOf(Utf16("key " + expected[i])));
    }
}

}  // namespace
