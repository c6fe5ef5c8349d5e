#include "ui/ListView.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "system/Text.h"
#include "ui/WindowText.h"

namespace ui {

namespace {

// Asks the control to deliver the flush the list posted to itself; one per list window class.
UINT FlushMessage() {
    static const UINT message = RegisterWindowMessageW(L"Tockmere.ListView.Flush");
    return message;
}

bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& start) {
    return text.size() >= start.size() &&
           CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(), static_cast<int>(start.size()),
                          start.c_str(), static_cast<int>(start.size())) == CSTR_EQUAL;
}

}  // namespace

ListView::ListView(Form& owner, const Bounds& place, std::vector<ListColumn> columns, ListOptions options)
    : Control(owner, place), columns_(std::move(columns)), options_(options) {
    // Virtual mode: the control keeps only the count, the selection and the focus;
    // it asks for texts and check marks as it draws, or as anyone sends it
    // LVM_GETITEMTEXT or LVM_GETITEMSTATE. The selection shows also while the focus
    // is on a button that acts on it.
    DWORD style = WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    if (options_.editable) style |= LVS_EDITLABELS;
    CreateChild(WC_LISTVIEWW, "", style);
    DWORD extended = 0;
    if (options_.gridLines) extended |= LVS_EX_GRIDLINES;
    if (options_.checkBoxes) extended |= LVS_EX_CHECKBOXES;
    if (options_.flatScrollBars) extended |= LVS_EX_FLATSB;
    SendMessageW(window_, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    if (options_.checkBoxes) SendMessageW(window_, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);
    for (size_t i = 0; i < columns_.size(); ++i) {
        std::wstring header = Widen(columns_[i].header);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = header.data();
        column.cx = Scale(columns_[i].width);
        column.iSubItem = static_cast<int>(i);
        SendMessageW(window_, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    // A list is called what its first column's header says; a form names one without.
    if (!columns_.empty() && !columns_[0].header.empty()) SetAccessibleName(columns_[0].header);
    Subclass();
}

void ListView::ApplyDpi() {
    Control::ApplyDpi();
    for (size_t i = 0; i < columns_.size(); ++i)
        SendMessageW(window_, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(Scale(columns_[i].width), 0));
}

int ListView::Count() const { return rows_.Count(); }

void ListView::CheckPosition(int position) const {
    if (position < 0 || position >= rows_.Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
}

void ListView::Moved(int from, int to) {
    for (int* tracked : {&selected_, &focused_, &editing_}) {
        if (from >= 0 && *tracked == from) {
            *tracked = to;
            continue;
        }
        if (from >= 0 && *tracked > from) --*tracked;
        if (to >= 0 && *tracked >= to && *tracked >= 0) ++*tracked;
    }
}

int ListView::PutInOrder(ListRow row, int previous) {
    SortedRows::Entry entry{.key = Widen(row.caption), .row = std::move(row)};
    if (options_.sorted) return rows_.Place(std::move(entry), previous);
    const int position = previous >= 0 ? previous : rows_.Count();
    rows_.Insert(position, std::move(entry));
    return position;
}

void ListView::BeginChange() {
    if (stale_) return;
    shownSelected_ = selected_ = static_cast<int>(SendMessageW(window_, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
    shownFocused_ = focused_ = static_cast<int>(SendMessageW(window_, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
}

void ListView::EndChange() {
    if (stale_) return;
    stale_ = true;
    if (!updating_) PostMessageW(window_, FlushMessage(), 0, 0);
}

void ListView::Flush() {
    if (!stale_ || !window_) return;
    stale_ = false;
    inView_.clear();
    const int count = rows_.Count();
    // The control keeps the selection and focus by position; put them back on their rows.
    auto setState = [this](int position, UINT state, UINT mask) {
        LVITEMW item{};
        item.state = state;
        item.stateMask = mask;
        SendMessageW(window_, LVM_SETITEMSTATE, position, reinterpret_cast<LPARAM>(&item));
    };
    if (shownSelected_ >= 0 && shownSelected_ != selected_) setState(shownSelected_, 0, LVIS_SELECTED);
    if (shownFocused_ >= 0 && shownFocused_ != focused_) setState(shownFocused_, 0, LVIS_FOCUSED);
    // Under Wine a visible list takes tens of milliseconds to take a new count (its
    // scroll bars), so a change that keeps the count (a caption set) does without.
    if (SendMessageW(window_, LVM_GETITEMCOUNT, 0, 0) != count)
        SendMessageW(window_, LVM_SETITEMCOUNT, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    if (focused_ >= 0 && focused_ < count) setState(focused_, LVIS_FOCUSED, LVIS_FOCUSED);
    if (selected_ >= 0 && selected_ < count) setState(selected_, LVIS_SELECTED, LVIS_SELECTED);
    if (ensureVisible_ >= 0 && ensureVisible_ < count) SendMessageW(window_, LVM_ENSUREVISIBLE, ensureVisible_, FALSE);
    ensureVisible_ = -1;
    InvalidateRect(window_, nullptr, TRUE);
}

int ListView::Add(const std::string& caption, std::vector<std::string> columns, bool checked) {
    BeginChange();
    const int position = PutInOrder(ListRow{caption, std::move(columns), checked});
    Moved(-1, position);
    EndChange();
    return position;
}

void ListView::AddRows(std::vector<ListRow> rows) {
    if (rows.empty()) return;
    BeginChange();
    if (!options_.sorted) {
        for (ListRow& row : rows) Moved(-1, PutInOrder(std::move(row)));
    } else {
        std::vector<SortedRows::Entry> entries;
        entries.reserve(rows.size());
        for (ListRow& row : rows)
            entries.push_back(SortedRows::Entry{.key = Widen(row.caption), .row = std::move(row)});
        rows_.InsertSorted(std::move(entries), {&selected_, &focused_, &editing_});
    }
    EndChange();
}

void ListView::DeleteIf(const std::function<bool(int position)>& doomed) {
    BeginChange();
    rows_.EraseIf(doomed, {&selected_, &focused_, &editing_});
    EndChange();
}

void ListView::EndUpdate() {
    if (updating_ > 0 && --updating_ == 0 && stale_) PostMessageW(window_, FlushMessage(), 0, 0);
}

void ListView::RedrawInView() {
    // The control shows the rows now at the positions in view, up to the count it knows.
    const int known = static_cast<int>(SendMessageW(window_, LVM_GETITEMCOUNT, 0, 0));
    const int top = std::max(static_cast<int>(SendMessageW(window_, LVM_GETTOPINDEX, 0, 0)), 0);
    const int page = static_cast<int>(SendMessageW(window_, LVM_GETCOUNTPERPAGE, 0, 0));
    std::vector<std::pair<std::wstring, bool>> inView;
    for (int i = top; i < std::min({top + page + 1, known, rows_.Count()}); ++i)
        inView.emplace_back(rows_.KeyAt(i), rows_.At(i).checked);
    if (inView == inView_) return;
    inView_ = std::move(inView);
    InvalidateRect(window_, nullptr, TRUE);
}

bool ListView::NeedsNoNewCount(UINT msg) {
    switch (msg) {
    case WM_NULL:
    case WM_NOTIFY:  // from the header, also while the list is drawn
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETOBJECT:
    case WM_GETFONT:
    case WM_GETDLGCODE:
    case LVM_GETITEMCOUNT:
    case LVM_GETITEMTEXTA:
    case LVM_GETITEMTEXTW:
    case LVM_GETITEMA:
    case LVM_GETITEMW:
    case LVM_GETITEMSTATE:
    case LVM_GETNEXTITEM:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETTOPINDEX:
    case LVM_GETCOUNTPERPAGE:
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT:
    case LVM_GETHEADER:
    case LVM_GETCOLUMNA:
    case LVM_GETCOLUMNW:
    case LVM_GETCOLUMNWIDTH:
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return true;
    default:
        return false;
    }
}

void ListView::Delete(int position) {
    CheckPosition(position);
    BeginChange();
    rows_.Take(position);
    Moved(position, -1);
    EndChange();
}

void ListView::Clear() {
    BeginChange();
    rows_.Clear();
    selected_ = focused_ = editing_ = ensureVisible_ = -1;
    EndChange();
}

std::string ListView::CaptionAt(int position) const {
    CheckPosition(position);
    return rows_.At(position).caption;
}

int ListView::SetCaptionAt(int position, const std::string& caption) {
    CheckPosition(position);
    BeginChange();
    ListRow row = std::move(rows_.Take(position).row);
    if (row.caption != caption) row.source.clear();
    row.caption = caption;
    const int placed = PutInOrder(std::move(row), position);
    Moved(position, placed);
    EndChange();
    return placed;
}

std::string ListView::ColumnAt(int position, int column) const {
    CheckPosition(position);
    if (column < 0) throw std::out_of_range("List column out of bounds (" + std::to_string(column) + ")");
    const ListRow& row = rows_.At(position);
    if (column == 0) return row.caption;
    return static_cast<size_t>(column) <= row.columns.size() ? row.columns[column - 1] : std::string();
}

void ListView::SetColumnAt(int position, int column, const std::string& text) {
    CheckPosition(position);
    if (column < 0) throw std::out_of_range("List column out of bounds (" + std::to_string(column) + ")");
    if (column == 0) {
        SetCaptionAt(position, text);
        return;
    }
    std::vector<std::string>& columns = rows_.At(position).columns;
    if (columns.size() < static_cast<size_t>(column)) columns.resize(column);
    columns[column - 1] = text;
    RedrawRow(position);
}

bool ListView::CheckedAt(int position) const {
    CheckPosition(position);
    return rows_.At(position).checked;
}

void ListView::SetCheckedAt(int position, bool checked) {
    CheckPosition(position);
    rows_.At(position).checked = checked;
    RedrawRow(position);
}

const ListRow& ListView::RowAt(int position) const {
    CheckPosition(position);
    return rows_.At(position);
}

int ListView::Selected() const {
    if (stale_) return selected_;
    return static_cast<int>(SendMessageW(window_, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
}

void ListView::Select(int position) {
    if (position != -1) CheckPosition(position);
    BeginChange();
    selected_ = position;
    if (position >= 0) focused_ = position;
    EndChange();
}

void ListView::SetColumnHeader(int column, const std::string& header) {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size())
        throw std::out_of_range("List column out of bounds (" + std::to_string(column) + ")");
    columns_[column].header = header;
    std::wstring text = Widen(header);
    LVCOLUMNW item{};
    item.mask = LVCF_TEXT;
    item.pszText = text.data();
    SendMessageW(window_, LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&item));
}

std::string ListView::ColumnHeader(int column) const {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size())
        throw std::out_of_range("List column out of bounds (" + std::to_string(column) + ")");
    return columns_[column].header;
}

void ListView::RedrawRow(int position) {
    // A pending flush redraws everything anyway.
    if (!stale_) SendMessageW(window_, LVM_REDRAWITEMS, position, position);
}

void ListView::ToggleCheck(int position) {
    if (position < 0 || position >= rows_.Count()) return;
    ListRow& row = rows_.At(position);
    row.checked = !row.checked;
    RedrawRow(position);
    if (OnCheck) OnCheck(position);
}

LRESULT ListView::SetItemState(WPARAM wp, LPARAM lp) {
    const auto* asked = reinterpret_cast<const LVITEMW*>(lp);
    if (!asked) return FALSE;
    const int position = static_cast<int>(static_cast<INT_PTR>(wp));
    if (position < -1 || position >= rows_.Count()) return FALSE;
    // Selection and focus are the control's own: what else was asked goes on to it.
    LVITEMW rest = *asked;
    rest.stateMask &= ~LVIS_STATEIMAGEMASK;
    const LRESULT done = rest.stateMask ? CallOriginal(LVM_SETITEMSTATE, wp, reinterpret_cast<LPARAM>(&rest)) : TRUE;
    // State image 2 is the tick and 1 the empty box; the list has no other images.
    const UINT image = (asked->state & LVIS_STATEIMAGEMASK) >> 12;
    if (image != 1 && image != 2) return done;
    const bool checked = image == 2;
    std::vector<int> changed;
    for (int i = position < 0 ? 0 : position; i < (position < 0 ? rows_.Count() : position + 1); ++i) {
        if (rows_.At(i).checked == checked) continue;
        rows_.At(i).checked = checked;
        RedrawRow(i);
        changed.push_back(i);
    }
    // The owner hears of each change as of a tick made by the user, once all are made.
    if (OnCheck)
        for (int i : changed) OnCheck(i);
    return done;
}

LRESULT ListView::GetDispInfo(NMHDR* header) {
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
    if (item.iItem < 0 || item.iItem >= rows_.Count()) return 0;
    const ListRow& row = rows_.At(item.iItem);
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        if (item.iSubItem == 0)
            CopyFitting(rows_.KeyAt(item.iItem), item.pszText, static_cast<size_t>(item.cchTextMax));
        else if (static_cast<size_t>(item.iSubItem) <= row.columns.size())
            CopyFitting(Widen(row.columns[item.iSubItem - 1]), item.pszText, static_cast<size_t>(item.cchTextMax));
        else
            item.pszText[0] = L'\0';
    }
    if ((item.mask & LVIF_STATE) && options_.checkBoxes) {
        item.state = (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(row.checked ? 2 : 1);
        item.stateMask |= LVIS_STATEIMAGEMASK;
    }
    if (item.mask & LVIF_INDENT) item.iIndent = 0;
    return 0;
}

LRESULT ListView::FindItem(NMHDR* header) {
    // Typing the start of a caption moves to it, as in any list.
    const auto* find = reinterpret_cast<NMLVFINDITEMW*>(header);
    const UINT flags = find->lvfi.flags;
    const std::wstring wanted = find->lvfi.psz ? find->lvfi.psz : L"";
    // Space ticks the selected row; it is no search.
    if (!(flags & (LVFI_STRING | LVFI_PARTIAL)) || wanted.empty() || (options_.checkBoxes && wanted == L" "))
        return -1;
    const int count = rows_.Count();
    const int start = std::clamp(find->iStart, 0, count);
    auto matches = [&](int i) {
        const std::wstring& caption = rows_.KeyAt(i);
        return (flags & LVFI_PARTIAL) ? StartsWithIgnoringCase(caption, wanted)
                                      : lstrcmpiW(caption.c_str(), wanted.c_str()) == 0;
    };
    for (int i = start; i < count; ++i)
        if (matches(i)) return i;
    if (flags & LVFI_WRAP)
        for (int i = 0; i < start; ++i)
            if (matches(i)) return i;
    return -1;
}

LRESULT ListView::EndLabelEdit(const wchar_t* text) {
    // The row edited is followed through changes made while the edit was open.
    const int position = editing_;
    editing_ = -1;
    if (!text || position < 0 || position >= rows_.Count()) return FALSE;  // Escape, or the row is gone
    const std::string caption = Narrow(text);
    const bool changed = caption != rows_.At(position).caption;
    const int placed = SetCaptionAt(position, caption);
    selected_ = focused_ = placed;
    ensureVisible_ = placed;
    if (changed && OnEdited) OnEdited(placed);
    // False: the control stores nothing of its own in virtual mode.
    return FALSE;
}

LRESULT ListView::Notify(NMHDR* header) {
    // The form asks for wide notifications (WM_NOTIFYFORMAT), so only those come.
    switch (header->code) {
    case LVN_GETDISPINFOW:
        return GetDispInfo(header);
    case LVN_ODFINDITEMW:
        return FindItem(header);
    case LVN_BEGINLABELEDITW: {
        if (!options_.editable) return TRUE;
        editing_ = reinterpret_cast<NMLVDISPINFOW*>(header)->item.iItem;
        return FALSE;
    }
    case LVN_ENDLABELEDITW:
        return EndLabelEdit(reinterpret_cast<NMLVDISPINFOW*>(header)->item.pszText);
    case LVN_KEYDOWN: {
        const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
        // In virtual mode the control leaves check marks to its owner.
        if (key == VK_SPACE && options_.checkBoxes) ToggleCheck(Selected());
        if (key == VK_F2 && options_.editable && Selected() >= 0)
            SendMessageW(window_, LVM_EDITLABELW, Selected(), 0);
        return 0;
    }
    case NM_CLICK: {
        if (!options_.checkBoxes) return 0;
        LVHITTESTINFO hit{};
        hit.pt = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
        SendMessageW(window_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) ToggleCheck(hit.iItem);
        return 0;
    }
    }
    return 0;
}

LRESULT ListView::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == FlushMessage()) {
        Flush();
        return 0;
    }
    // Whatever the control is asked next, it answers from the rows as they are now;
    // while updating, only what acts on it, not what reads it.
    if (stale_ && !(updating_ && NeedsNoNewCount(msg))) Flush();
    // In virtual mode the control keeps no check marks: a program that sets one from
    // outside, as accessibility and automation tools do, sets it on the row.
    if (msg == LVM_SETITEMSTATE && options_.checkBoxes && lp &&
        (reinterpret_cast<const LVITEMW*>(lp)->stateMask & LVIS_STATEIMAGEMASK))
        return SetItemState(wp, lp);
    if (msg == WM_WINDOWPOSCHANGING && options_.fixedWidth) {
        auto* position = reinterpret_cast<WINDOWPOS*>(lp);
        if (!(position->flags & SWP_NOSIZE)) position->cx = Layout().width;
    }
    return CallOriginal(msg, wp, lp);
}

}  // namespace ui
