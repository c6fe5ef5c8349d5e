#include "ui/DriveComboBox.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <string>

namespace ui {

namespace {

// Room for the dropped-down list below the selection field: the window's height
// holds both.
constexpr int kDroppedHeight = 200;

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
    SetWindowPos(window_, nullptr, 0, 0, place.width, place.height + kDroppedHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The shell's own list of small pictures, shared by every program: never destroyed here.
    SHFILEINFOA info{};
    const auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images) SendMessageA(window_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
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

std::vector<std::string> DriveComboBox::Items() const {
    std::vector<std::string> items;
    const auto count = SendMessageA(window_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[MAX_PATH + 8] = {};
        COMBOBOXEXITEMA item{};
        item.mask = CBEIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(window_, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        items.emplace_back(text);
    }
    return items;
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
    // A drive that went away leaves the choice on the first one.
    if (chosen && !SetDrive(chosen) && !letters_.empty()) SendMessageA(window_, CB_SETCURSEL, 0, 0);
}

}  // namespace ui
