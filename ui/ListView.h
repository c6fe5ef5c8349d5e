// Report-style list view over the kit's own rows (the system list view in virtual
// mode, told only the count, so large lists stay fast).
//
// A sorted list keeps its rows in lstrcmpW order of their wide captions (the order of
// lstrcmpA for every caption the ANSI code page holds) and sorts again
// whenever a caption is set: a row added with its text, a caption set from code,
// an in-place edit taken when the user leaves it. Positions always mean positions
// in that order. Check marks, further columns and the selection go with their row.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/Control.h"
#include "ui/SortedRows.h"

namespace ui {

struct ListColumn {
    std::string header;  // may be empty
    int width = 50;
};

struct ListOptions {
    bool checkBoxes = false;
    bool gridLines = true;
    bool flatScrollBars = true;
    bool editable = false;  // in-place editing of the caption; otherwise read-only
    bool sorted = true;
    // The list keeps its designed width whatever asks to change it.
    bool fixedWidth = false;
};

class ListView : public Control {
public:
    // No border, single selection.
    ListView(Form& owner, const Bounds& place, std::vector<ListColumn> columns, ListOptions options);

    int Count() const;
    // Adds a row and returns its position.
    int Add(const std::string& caption, std::vector<std::string> columns = {}, bool checked = false);
    // Many rows at once (a worker's batch): k rows into a list of n cost about
    // k log n compares, and the positions are counted once for the whole batch.
    void AddRows(std::vector<ListRow> rows);
    void Delete(int position);
    // Deletes every row for which `doomed` (given its position) is true, in one pass.
    void DeleteIf(const std::function<bool(int position)>& doomed);
    void Clear();

    std::string CaptionAt(int position) const;
    // Re-sorts; returns the row's new position. A new caption drops the row's source.
    int SetCaptionAt(int position, const std::string& caption);
    // Column 1 is the second column; column 0 is the caption.
    std::string ColumnAt(int position, int column) const;
    void SetColumnAt(int position, int column, const std::string& text);
    bool CheckedAt(int position) const;
    void SetCheckedAt(int position, bool checked);
    const ListRow& RowAt(int position) const;

    // -1 when none.
    int Selected() const;
    void Select(int position);

    void SetColumnHeader(int column, const std::string& header);
    std::string ColumnHeader(int column) const;

    // Brings the control up to date with the rows now, instead of at its next message.
    void Update() { Flush(); }
    // Between these the control is not brought up to date by itself after each change
    // (under Wine a visible list takes tens of milliseconds to take a new count, and
    // far longer while other threads keep the window system busy), only by Update, by
    // EndUpdate, or when the user acts on it (a click, a key, a scroll). What only
    // reads it (a paint, another program asking its count or a row's text) finds it
    // as last brought up to date: programs that query it often cannot hold the window.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    // Redraws the rows in view from the rows as they are now, without telling the
    // control a new count (the costly part under Wine: its scroll bars); nothing when
    // the rows in view are those it last drew so.
    void RedrawInView();

    // Whether the user may edit captions in place (the design's choice to begin with).
    void SetEditable(bool editable) { options_.editable = editable; }

    // The user ticked or cleared a row's check box, or another program did
    // (LVM_SETITEMSTATE with state image 2, ticked, or 1, clear).
    std::function<void(int position)> OnCheck;
    // The user changed a row's caption in place (the row's new position).
    std::function<void(int position)> OnEdited;

    LRESULT Notify(NMHDR* header) override;
    void ApplyDpi() override;

private:
    LRESULT SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void CheckPosition(int position) const;
    // Puts a row in its place and returns that place; with `previous` it is a row taken
    // out there, which in a sorted list stays behind rows of equal caption that stood
    // before it, and otherwise goes back there.
    int PutInOrder(ListRow row, int previous = -1);
    // A row left `from` and/or arrived at `to` (-1: none): the tracked rows follow.
    void Moved(int from, int to);
    // Before a change: the selection and focus as the control shows them now.
    void BeginChange();
    // After a change: the control learns the count and the selection once, when it
    // next handles a message or when the thread is idle, not once per row.
    void EndChange();
    void Flush();
    // While updating: a message the control handles as well with the count it was last
    // given: it draws, answers a question, follows the pointer or hears from its header.
    static bool NeedsNoNewCount(UINT msg);
    void RedrawRow(int position);
    void ToggleCheck(int position);
    // LVM_SETITEMSTATE with the check mark's state image: the rows take it.
    LRESULT SetItemState(WPARAM wp, LPARAM lp);
    LRESULT GetDispInfo(NMHDR* header);
    LRESULT FindItem(NMHDR* header);
    LRESULT EndLabelEdit(const wchar_t* text);

    std::vector<ListColumn> columns_;
    ListOptions options_;
    SortedRows rows_;
    bool stale_ = false;         // the control has not yet been told of a change
    int updating_ = 0;           // BeginUpdate calls not yet ended
    int selected_ = -1;          // while stale, the positions the selection and focus
    int focused_ = -1;           // belong on; otherwise the control's own
    int shownSelected_ = -1;     // what the control held before the change
    int shownFocused_ = -1;
    // What RedrawInView last drew, by caption and check mark; emptied by every flush.
    std::vector<std::pair<std::wstring, bool>> inView_;
    int editing_ = -1;        // the row whose caption is being edited in place
    int ensureVisible_ = -1;  // a row to scroll into view at the next flush
};

}  // namespace ui
