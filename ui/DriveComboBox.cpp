#include "ui/DriveComboBox.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <string>

namespace ui {

namespace {

// Drives shown at once in the dropped-down list; more scroll.
constexpr int kDroppedRows = 8;

// The network name of a mapped drive ("\\server\share"). The function lives in
// mpr.dll, which only this needs: it is loaded from the system folder when asked.
std::string NetworkName(const std::string& device) {
    using GetConnection = DWORD(WINAPI*)(LPCSTR, LPSTR, LPDWORD);
    char system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    const std::string path = std::string(system) + "\\mpr.dll";
    HMODULE mpr = LoadLibraryA(path.c_str());
    if (!mpr) return {};
    std::string name;
    if (auto get = reinterpret_cast<GetConnection>(
            reinterpret_cast<void*>(GetProcAddress(mpr, "WNetGetConnectionA")))) {
        char buffer[MAX_PATH] = {};
        DWORD size = sizeof buffer;
        if (get(device.c_str(), buffer, &size) == NO_ERROR) name = buffer;
    }
    FreeLibrary(mpr);
    return name;
}

std::string VolumeLabel(const std::string& root) {
    char label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0))
        return {};
    return label;
}

}  // namespace

DriveComboBox::DriveComboBox(Form& owner, const Bounds& place) : Control(owner, place) {
    CreateChild(WC_COMBOBOXEXA, "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
    // The shell's own list of small pictures, shared by every program: never destroyed here.
    SHFILEINFOA info{};
    const auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images) SendMessageA(window_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    Subclass();
    Refresh();
    char current[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, current);
    if (length < 2 || length >= MAX_PATH || current[1] != ':' || !SetDrive(current[0])) {
        if (!letters_.empty()) SendMessageA(window_, CB_SETCURSEL, 0, 0);
    }
}

char DriveComboBox::Drive() const {
    const auto index = SendMessageA(window_, CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<size_t>(index) >= letters_.size()) return '\0';
    return letters_[static_cast<size_t>(index)];
}

bool DriveComboBox::SetDrive(char letter) {
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    const auto found = std::find(letters_.begin(), letters_.end(), upper);
    if (found == letters_.end()) return false;
    SendMessageA(window_, CB_SETCURSEL, static_cast<WPARAM>(found - letters_.begin()), 0);
    return true;
}

void DriveComboBox::FitDroppedList() {
    // A combo box's window height holds its field and its dropped-down list; the combo
    // box inside the extended one keeps the height it was made with, so both are set.
    HWND combo = reinterpret_cast<HWND>(SendMessageA(window_, CBEM_GETCOMBOCONTROL, 0, 0));
    const auto itemHeight = SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    int field = Place().height;
    if (GetComboBoxInfo(combo, &info)) field = std::max<int>(field, info.rcButton.bottom + info.rcButton.top);
    const int rows = std::clamp(static_cast<int>(letters_.size()), 1, kDroppedRows);
    // Beside the rows, the list's frame and the field's.
    const int height = field + rows * static_cast<int>(std::max<LRESULT>(itemHeight, 1)) + 6;
    for (HWND w : {window_, combo})
        if (w) SetWindowPos(w, nullptr, 0, 0, Place().width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string DriveComboBox::ItemText(LRESULT index) const {
    char text[MAX_PATH + 8] = {};
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(window_, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::vector<std::string> DriveComboBox::Items() const {
    std::vector<std::string> items;
    const auto count = SendMessageA(window_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) items.push_back(ItemText(i));
    return items;
}

LRESULT DriveComboBox::SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The window's text is the drive shown, as with any drop-down list, for whoever
    // reads it (screen readers, test drivers); the extended combo box alone gives none.
    if (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH) {
        const auto index = SendMessageA(window_, CB_GETCURSEL, 0, 0);
        const std::string text = index >= 0 ? ItemText(index) : std::string();
        if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
        if (wp == 0 || !lp) return 0;
        lstrcpynA(reinterpret_cast<char*>(lp), text.c_str(), static_cast<int>(wp));
        return static_cast<LRESULT>(std::min(text.size(), static_cast<size_t>(wp) - 1));
    }
    return CallOriginal(msg, wp, lp);
}

void DriveComboBox::Refresh() {
    const char chosen = Drive();
    SendMessageA(window_, CB_RESETCONTENT, 0, 0);
    letters_.clear();
    // An empty card reader or CD drive answers with an error, not with a box asking for a disk.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        const char letter = static_cast<char>('A' + i);
        const std::string device = std::string(1, letter) + ":";
        const std::string root = device + "\\";
        std::string text = device;
        std::string name;
        switch (GetDriveTypeA(root.c_str())) {
        case DRIVE_REMOTE:
            name = NetworkName(device);
            break;
        case DRIVE_FIXED:
        case DRIVE_CDROM:
        case DRIVE_RAMDISK:
            name = VolumeLabel(root);
            break;
        default:
            // Removable drives keep to the letter: no reading of a floppy or card to list it.
            break;
        }
        if (!name.empty()) text += " " + name;
        SHFILEINFOA info{};
        SHGetFileInfoA(root.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        COMBOBOXEXITEMA item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = -1;
        item.pszText = text.data();
        item.iImage = item.iSelectedImage = info.iIcon;
        SendMessageA(window_, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        letters_.push_back(letter);
    }
    SetThreadErrorMode(previousMode, nullptr);
    FitDroppedList();
    // A drive that went away leaves the choice on the first one.
    if (chosen && !SetDrive(chosen) && !letters_.empty()) SendMessageA(window_, CB_SETCURSEL, 0, 0);
}

}  // namespace ui
