#include "ui/DriveComboBox.h"

#include <commctrl.h>
#include <dbt.h>
#include <shellapi.h>
#include <winioctl.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>

#include "system/Text.h"

namespace ui {

namespace {

// Drives shown at once in the dropped-down list; more scroll.
constexpr int kDroppedRows = 8;

// The network name of a mapped drive ("\\server\share"). The function lives in
// mpr.dll, which only this needs: it is loaded from the system folder when asked.
std::string NetworkName(const std::wstring& device) {
    using GetConnection = DWORD(WINAPI*)(LPCWSTR, LPWSTR, LPDWORD);
    const UINT length = GetSystemDirectoryW(nullptr, 0);
    if (length == 0) return {};
    std::wstring system(length, L'\0');
    system.resize(GetSystemDirectoryW(system.data(), length));
    const UniqueLibrary mpr(LoadLibraryW((system + L"\\mpr.dll").c_str()));
    if (!mpr) return {};
    std::string name;
    if (auto get = reinterpret_cast<GetConnection>(
            reinterpret_cast<void*>(GetProcAddress(mpr.Get(), "WNetGetConnectionW")))) {
        // The size counts characters; a name longer than the first guess gives the size it needs.
        DWORD size = MAX_PATH;
        std::wstring buffer(size, L'\0');
        DWORD result = get(device.c_str(), buffer.data(), &size);
        if (result == ERROR_MORE_DATA) {
            buffer.assign(size, L'\0');
            result = get(device.c_str(), buffer.data(), &size);
        }
        if (result == NO_ERROR) name = Narrow(buffer.c_str());
    }
    return name;
}

std::string VolumeLabel(const std::wstring& root) {
    wchar_t label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        return {};
    return Narrow(label);
}

// Whether a removable or CD drive holds a medium, asked of the device without reading
// the medium (the call needs no read access to it).
bool HasMedium(const std::wstring& device) {
    const std::wstring path = L"\\\\.\\" + device;
    const UniqueFile drive(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    if (!drive) return false;
    DWORD returned = 0;
    return DeviceIoControl(drive.Get(), IOCTL_STORAGE_CHECK_VERIFY2, nullptr, 0, nullptr, 0, &returned, nullptr) !=
           FALSE;
}

// The drive letter of the current directory, or none.
wchar_t CurrentDrive() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size < 3) return 0;
    std::wstring current(size, L'\0');
    current.resize(GetCurrentDirectoryW(size, current.data()));
    return current.size() >= 2 && current[1] == L':' ? current[0] : 0;
}

}  // namespace

DriveComboBox::DriveComboBox(Form& owner, const Bounds& place) : Control(owner, place) {
    CreateChild(WC_COMBOBOXEXW, "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
    // The shell's own list of small pictures, shared by every program: never destroyed here.
    SHFILEINFOW info{};
    const auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images) SendMessageW(window_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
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
    SendMessageW(window_, CB_RESETCONTENT, 0, 0);
    letters_.clear();
    // An empty card reader or CD drive answers with an error, not with a box asking for a disk.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        const char letter = static_cast<char>('A' + i);
        const std::wstring device = {static_cast<wchar_t>(L'A' + i), L':'};
        const std::wstring root = device + L"\\";
        std::string text = Narrow(device);
        std::string name;
        // A label is asked only of drives that answer at once; a network drive gives the
        // name it was connected by, which needs no answer from the server.
        switch (GetDriveTypeW(root.c_str())) {
        case DRIVE_REMOTE:
            name = NetworkName(device);
            break;
        case DRIVE_FIXED:
        case DRIVE_RAMDISK:
            name = VolumeLabel(root);
            break;
        case DRIVE_REMOVABLE:
        case DRIVE_CDROM:
            if (HasMedium(device)) name = VolumeLabel(root);
            break;
        default:
            // No medium or no root directory: the letter alone.
            break;
        }
        if (!name.empty()) text += " " + name;
        SHFILEINFOW info{};
        SHGetFileInfoW(root.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        std::wstring wide = Widen(text);
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = -1;
        item.pszText = wide.data();
        item.iImage = item.iSelectedImage = info.iIcon;
        SendMessageW(window_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        letters_.push_back(letter);
    }
    SetThreadErrorMode(previousMode, nullptr);
    FitDroppedList();
    // A drive that went away leaves the choice on the first one.
    if (chosen && !SetDrive(chosen) && !letters_.empty()) SendMessageW(window_, CB_SETCURSEL, 0, 0);
}

}  // namespace ui
