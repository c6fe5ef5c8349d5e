#include "ui/DriveNames.h"

#include <objbase.h>
#include <shellapi.h>
#include <winioctl.h>

#include <thread>

#include "system/Text.h"
#include "system/Handle.h"
#include "ui/SystemLibrary.h"

namespace ui {

namespace {

// The network name of a mapped drive ("\\server\share"). The function lives in
// mpr.dll, which only this needs: it is loaded from the system folder when asked.
std::string NetworkName(const std::wstring& device) {
    using GetConnection = DWORD(WINAPI*)(LPCWSTR, LPWSTR, LPDWORD);
    const os::UniqueLibrary mpr = LoadSystemLibrary(L"mpr.dll");
    std::string name;
    if (auto get = SystemFunction<GetConnection>(mpr.Get(), "WNetGetConnectionW")) {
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
    const os::UniqueFile drive(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    if (!drive) return false;
    DWORD returned = 0;
    return DeviceIoControl(drive.Get(), IOCTL_STORAGE_CHECK_VERIFY2, nullptr, 0, nullptr, 0, &returned, nullptr) !=
           FALSE;
}

}  // namespace

std::string PlatformDriveName(wchar_t letter, UINT type) {
    const std::wstring device = {letter, L':'};
    // A label is asked only of drives that answer at once; a network drive gives the
    // name it was connected by, which needs no answer from the server.
    switch (type) {
    case DRIVE_REMOTE:
        return NetworkName(device);
    case DRIVE_FIXED:
    case DRIVE_RAMDISK:
        return VolumeLabel(device + L"\\");
    case DRIVE_REMOVABLE:
    case DRIVE_CDROM:
        return HasMedium(device) ? VolumeLabel(device + L"\\") : std::string();
    default:
        // No medium or no root directory: the letter alone.
        return {};
    }
}

std::shared_ptr<DriveNameReading> DriveNameReading::Start(std::vector<ListedDrive> drives, NameReader reader,
                                                          HWND window, UINT message) {
    std::shared_ptr<DriveNameReading> reading(new DriveNameReading());
    reading->pending_ = drives.size();
    // A thread for each drive, so that a slow one holds back no other drive's label.
    // Detached: a call that waits on a dead network drive must not hold the window
    // thread at a later refresh or at the program's end.
    for (const ListedDrive& drive : drives)
        std::thread([reading, drive, reader, window, message] { reading->Read(drive, reader, window, message); })
            .detach();
    return reading;
}

void DriveNameReading::Read(const ListedDrive& drive, const NameReader& reader, HWND window, UINT message) {
    // The shell's calls want COM on their thread; an empty card reader or CD drive
    // answers with an error, not with a box asking for a disk.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, nullptr);
    DriveName read{drive.letter, {}, -1};
    if (!abandoned_) {
        try {
            read.name = reader(drive.letter, drive.type);
        } catch (...) {
            // A name that cannot be read leaves the letter alone, as for a drive without one.
        }
    }
    // The picture comes with the shell's picture list, which the process's first call makes.
    HIMAGELIST images = nullptr;
    if (!abandoned_) {
        const std::wstring root = {drive.letter, L':', L'\\'};
        SHFILEINFOW picture{};
        images = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfoW(root.c_str(), 0, &picture, sizeof picture, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        if (images) read.image = picture.iIcon;
    }
    {
        std::lock_guard lock(mutex_);
        if (images && !images_) images_ = images;
        read_.push_back(std::move(read));
        --pending_;
    }
    if (!abandoned_) PostMessageW(window, message, 0, 0);
    if (SUCCEEDED(com)) CoUninitialize();
}

std::vector<DriveName> DriveNameReading::Take() {
    std::lock_guard lock(mutex_);
    std::vector<DriveName> taken;
    taken.swap(read_);
    return taken;
}

HIMAGELIST DriveNameReading::Images() {
    std::lock_guard lock(mutex_);
    return images_;
}

bool DriveNameReading::Done() {
    std::lock_guard lock(mutex_);
    return pending_ == 0 && read_.empty();
}

}  // namespace ui
