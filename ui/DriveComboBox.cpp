#include "ui/DriveComboBox.h"

#include <commctrl.h>
#include <dbt.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "system/Text.h"
#include "ui/DriveNames.h"

namespace ui {

namespace {

// Drives shown at once in the dropped-down list; more scroll.
constexpr int kDroppedRows = 8;
// Posted to the box by the reading of names and pictures when it knows more.
constexpr UINT kNamesRead = WM_APP + 1;
// Posted by the box to itself: the drives listed are to be read.
constexpr UINT kReadNames = WM_APP + 2;

// The drive letter of the current directory, or none.
wchar_t CurrentDrive() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size < 3) return 0;
    std::wstring current(size, L'\0');
    current.resize(GetCurrentDirectoryW(size, current.data()));
    return current.size() >= 2 && current[1] == L':' ? current[0] : 0;
}

}  // namespace

DriveComboBox::DriveComboBox(Form& owner, const Bounds& place, NameReader reader)
    : Control(owner, place), reader_(std::move(reader)) {
    CreateChild(WC_COMBOBOXEXW, "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
    Subclass();
    // The combo box inside holds no texts of its own (the extended one draws them):
    // asked for its text, it would answer with whatever its item data spells.
    if (HWND inner = Inner()) SetWindowSubclass(inner, InnerProc, 0, reinterpret_cast<DWORD_PTR>(this));
    Refresh();
    const wchar_t current = CurrentDrive();
    if (current < L'A' || current > L'z' || !SetDrive(static_cast<char>(current))) {
        if (!letters_.empty()) SendMessageW(window_, CB_SETCURSEL, 0, 0);
    }
}

DriveComboBox::~DriveComboBox() {
    if (reading_) reading_->Abandon();
}

char DriveComboBox::Drive() const {
    const auto index = SendMessageW(window_, CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<size_t>(index) >= letters_.size()) return '\0';
    return letters_[static_cast<size_t>(index)];
}

bool DriveComboBox::SetDrive(char letter) {
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    const auto found = std::find(letters_.begin(), letters_.end(), upper);
    if (found == letters_.end()) return false;
    SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(found - letters_.begin()), 0);
    return true;
}

void DriveComboBox::FitDroppedList() {
    // A combo box's window height holds its field and its dropped-down list; the combo
    // box inside the extended one keeps the height it was made with, so both are set.
    HWND combo = Inner();
    const auto itemHeight = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    int field = Layout().height;
    if (GetComboBoxInfo(combo, &info)) field = std::max<int>(field, info.rcButton.bottom + info.rcButton.top);
    const int rows = std::clamp(static_cast<int>(letters_.size()), 1, kDroppedRows);
    // Beside the rows, the list's frame and the field's.
    const int height = field + rows * static_cast<int>(std::max<LRESULT>(itemHeight, 1)) + 6;
    for (HWND w : {window_, combo})
        if (w) SetWindowPos(w, nullptr, 0, 0, Layout().width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DriveComboBox::ApplyDpi() {
    Control::ApplyDpi();
    FitDroppedList();
}

std::wstring DriveComboBox::ItemText(LRESULT index) const {
    // A letter, a space and a volume label or network name.
    wchar_t text[1024] = {};
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    SendMessageW(window_, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

int DriveComboBox::ItemImage(LRESULT index) const {
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_IMAGE;
    item.iItem = index;
    SendMessageW(window_, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

std::vector<std::string> DriveComboBox::Items() const {
    std::vector<std::string> items;
    const auto count = SendMessageW(window_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) items.push_back(Narrow(ItemText(i)));
    return items;
}

HWND DriveComboBox::Inner() const {
    return reinterpret_cast<HWND>(SendMessageW(window_, CBEM_GETCOMBOCONTROL, 0, 0));
}

void DriveComboBox::SetAccessibleName(const std::string& name) {
    Control::SetAccessibleName(name);
    if (HWND inner = Inner()) Annotations().SetName(inner, name);
}

LRESULT DriveComboBox::AnswerText(UINT msg, WPARAM wp, LPARAM lp) const {
    // A Unicode window gets the wide form of both; the platform converts for ANSI callers.
    const auto index = SendMessageW(window_, CB_GETCURSEL, 0, 0);
    const std::wstring text = index >= 0 ? ItemText(index) : std::wstring();
    if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
    if (wp == 0 || !lp) return 0;
    lstrcpynW(reinterpret_cast<wchar_t*>(lp), text.c_str(), static_cast<int>(std::min<WPARAM>(wp, INT_MAX)));
    return static_cast<LRESULT>(std::min(text.size(), static_cast<size_t>(wp) - 1));
}

LRESULT DriveComboBox::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The window's text is the drive shown, as with any drop-down list, for whoever
    // reads it (screen readers, test drivers); the extended combo box alone gives none.
    if (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH) return AnswerText(msg, wp, lp);
    if (msg == kNamesRead) {
        TakeNames();
        return 0;
    }
    if (msg == kReadNames) {
        if (readingDue_) StartReading();
        return 0;
    }
    return CallOriginal(msg, wp, lp);
}

LRESULT CALLBACK DriveComboBox::InnerProc(HWND inner, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data) {
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(inner, InnerProc, id);
    const auto* self = reinterpret_cast<const DriveComboBox*>(data);
    // Only while the control lives: a window that outlives it answers as it would.
    if ((msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH) && self && FromHandle(GetParent(inner)) == self)
        return self->AnswerText(msg, wp, lp);
    return DefSubclassProc(inner, msg, wp, lp);
}

bool DriveComboBox::DeviceChanged(WPARAM event, LPARAM data) {
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return false;
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME) return false;
    Refresh();
    return true;
}

void DriveComboBox::Refresh() {
    const char chosen = Drive();
    // What the last reading found stands in for each drive until this one knows better,
    // so a drive shown again keeps its label and picture meanwhile.
    std::map<char, std::pair<std::wstring, int>> before;
    const auto count = SendMessageW(window_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count && static_cast<size_t>(i) < letters_.size(); ++i)
        before[letters_[static_cast<size_t>(i)]] = {ItemText(i), ItemImage(i)};
    if (reading_) reading_->Abandon();
    reading_.reset();
    SendMessageW(window_, CB_RESETCONTENT, 0, 0);
    letters_.clear();
    // Only the letters and kinds now, which the platform knows without asking a disk;
    // labels and pictures follow from a thread of their own.
    std::vector<ListedDrive> listed;
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        const char letter = static_cast<char>('A' + i);
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
        const UINT type = GetDriveTypeW(root);
        std::wstring text(root, 2);
        int image = -1;
        if (const auto known = before.find(letter); known != before.end()) std::tie(text, image) = known->second;
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = -1;
        item.pszText = text.data();
        item.iImage = item.iSelectedImage = image;
        SendMessageW(window_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        letters_.push_back(letter);
        listed.push_back({root[0], type});
    }
    FitDroppedList();
    // A drive that went away leaves the choice on the first one.
    if (chosen && !SetDrive(chosen) && !letters_.empty()) SendMessageW(window_, CB_SETCURSEL, 0, 0);
    // The reading starts from the queue: at start-up that is once every window is made,
    // so its threads do not compete with the making of the rest for the platform.
    toRead_ = std::move(listed);
    if (!readingDue_) readingDue_ = PostMessageW(window_, kReadNames, 0, 0) != FALSE;
    if (!readingDue_) StartReading();
}

void DriveComboBox::StartReading() {
    readingDue_ = false;
    reading_ = DriveNameReading::Start(std::move(toRead_), reader_, window_, kNamesRead);
    toRead_.clear();
}

bool DriveComboBox::NamesPending() const { return readingDue_ || (reading_ && !reading_->Done()); }

void DriveComboBox::TakeNames() {
    if (!reading_) return;
    if (HIMAGELIST images = reading_->Images();
        images && SendMessageW(window_, CBEM_GETIMAGELIST, 0, 0) != reinterpret_cast<LRESULT>(images)) {
        SendMessageW(window_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
        FitDroppedList();  // the rows take the pictures' height
    }
    for (DriveName& read : reading_->Take()) {
        const auto found = std::find(letters_.begin(), letters_.end(), static_cast<char>(read.letter));
        if (found == letters_.end()) continue;
        std::wstring text = {read.letter, L':'};
        if (!read.name.empty()) text += L" " + Widen(read.name);
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = found - letters_.begin();
        item.pszText = text.data();
        item.iImage = item.iSelectedImage = read.image;
        SendMessageW(window_, CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    if (reading_->Done()) reading_.reset();
}

}  // namespace ui
