/*
 * Builds scratch directories below the temp path and maps a directory to a free drive letter,
 * undoing both in destructors. A TempTree makes its root first; Dir and File then add entries one
 * level at a time, so parents must be created before children. Failures while building throw,
 * while removal goes on and reports through its result. A MappedDrive uses Wine's mount manager
 * when Wine's path function exists and DOS device names otherwise, and the destructor takes the
 * same way back. A drive that could not be mapped shows as an empty Root.
 */
#include "tests/shared/temp_tree.h"

#include <winioctl.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "system/Handle.h"

namespace {

// Keeps the names of two trees apart when one process makes them within the same clock tick.
std::atomic<int> treeCount{0};

void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

// Depth first, entering hidden and system directories too, but never following a
// link: a linked directory is removed as a link, its target stays untouched.
bool RemoveTree(const std::string& directory) {
    bool ok = true;
    {
        // This inner block closes the search handle before the directory is removed below; an open
        // one would keep the directory in use.
        WIN32_FIND_DATAA entry;
        os::UniqueFind find(FindFirstFileA((directory + "\\*").c_str(), &entry));
        if (find) {
            do {
                const std::string name = entry.cFileName;
                if (name == "." || name == "..") continue;
                const std::string path = directory + "\\" + name;
                // Read-only entries cannot be deleted, so the attributes are cleared first. The
                // tests below still use the attributes from the search, which keep the directory
                // and link bits.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                const DWORD attributes = entry.dwFileAttributes;
                if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                    // The call stands before "&& ok", so one failure does not stop the remaining
                    // entries from being removed.
                    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) ok = RemoveTree(path) && ok;
                    else ok = RemoveDirectoryA(path.c_str()) && ok;
                } else {
                    ok = DeleteFileA(path.c_str()) && ok;
                }
            } while (FindNextFileA(find.Get(), &entry));
        }
    }
    SetFileAttributesA(directory.c_str(), FILE_ATTRIBUTE_NORMAL);
    return RemoveDirectoryA(directory.c_str()) && ok;
}

// Wine's mount manager request that defines or removes a drive letter; its layout
// is Wine's own (struct mountmgr_unix_drive), followed by the Unix mount point.
struct WineUnixDrive {
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};
// Four 4-byte fields, one of 8 and four of 2 make 32 bytes without padding; a different size would
// shift what the driver reads.
static_assert(sizeof(WineUnixDrive) == 32);
constexpr DWORD kWineDefineUnixDrive = CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

using WineUnixFileName = char*(CDECL*)(LPCWSTR);

// Null outside Wine, which MappedDrive also uses to choose its way of mapping.
WineUnixFileName WineUnixFileNameFunction() {
    return reinterpret_cast<WineUnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
}

// unixPath empty: removes the drive.
bool WineDefineDrive(char letter, const std::string& unixPath) {
    os::UniqueFile manager(CreateFileA("\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!manager) return false;
    // Header, path and closing zero go in one block: a path of 6 characters needs 32 + 6 + 1 = 39
    // bytes. The path's offset is therefore the header's size.
    std::vector<char> request(sizeof(WineUnixDrive) + unixPath.size() + 1, '\0');
    WineUnixDrive drive{};
    drive.size = static_cast<ULONG>(request.size());
    drive.letter = static_cast<WCHAR>(letter - 'A' + 'a');
    drive.type = unixPath.empty() ? DRIVE_NO_ROOT_DIR : DRIVE_FIXED;
    drive.mountPointOffset = unixPath.empty() ? 0 : static_cast<USHORT>(sizeof drive);
    std::memcpy(request.data(), &drive, sizeof drive);
    std::memcpy(request.data() + sizeof drive, unixPath.c_str(), unixPath.size());
    DWORD returned = 0;
    return DeviceIoControl(manager.Get(), kWineDefineUnixDrive, request.data(), static_cast<DWORD>(request.size()),
                           nullptr, 0, &returned, nullptr) != FALSE;
}

std::string UnixPathOf(const std::string& windowsPath) {
    // Must be called under Wine only, as the function pointer is used unchecked.
    WineUnixFileName toUnix = WineUnixFileNameFunction();
    const std::wstring wide(windowsPath.begin(), windowsPath.end());  // temp paths here are ASCII
    char* unixPath = toUnix(wide.c_str());
    if (!unixPath) return {};
    std::string result = unixPath;
    // Wine allocates the returned string on the process heap and leaves it to the caller to free.
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

}  // namespace

TempTree::TempTree() {
    char temp[MAX_PATH + 1] = {};
    Check(GetTempPathA(sizeof temp, temp) != 0, "GetTempPathA");
    // GetTempPathA ends its result with a backslash, so none is added.
    path_ = std::string(temp) + "tockmere-walk-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount64()) + "-" + std::to_string(++treeCount);
    Check(CreateDirectoryA(path_.c_str(), nullptr) != FALSE, "CreateDirectoryA " + path_);
}

TempTree::~TempTree() {
    if (!removed_) RemoveTree(path_);
}

std::string TempTree::Dir(const std::string& relative, DWORD attributes) {
    const std::string path = path_ + "\\" + relative;
    Check(CreateDirectoryA(path.c_str(), nullptr) != FALSE, "CreateDirectoryA " + path);
    if (attributes) Check(SetFileAttributesA(path.c_str(), attributes) != FALSE, "SetFileAttributesA " + path);
    return path;
}

std::string TempTree::File(const std::string& relative, DWORD attributes) {
    const std::string path = path_ + "\\" + relative;
    // CREATE_NEW fails if the file exists, so a name used twice in a test throws.
    os::UniqueFile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(static_cast<bool>(file), "CreateFileA " + path);
    file.Reset();
    if (attributes) Check(SetFileAttributesA(path.c_str(), attributes) != FALSE, "SetFileAttributesA " + path);
    return path;
}

bool TempTree::Remove() {
    // Set before the attempt, so the destructor does not try again even if this removal fails.
    removed_ = true;
    return RemoveTree(path_);
}

MappedDrive::MappedDrive(const std::string& directory) : directory_(directory) {
    throughWine_ = WineUnixFileNameFunction() != nullptr;
    const DWORD used = GetLogicalDrives();
    for (char letter = 'Y'; letter >= 'M' && !letter_; --letter) {
        // Bit 0 stands for A, so Y is bit 24. Letters in use are passed over, and the search ends
        // at the first one that can be defined.
        if (used & (1u << (letter - 'A'))) continue;
        const std::string drive = std::string(1, letter) + ":";
        bool defined = throughWine_ ? WineDefineDrive(letter, UnixPathOf(directory_))
                                    : DefineDosDeviceA(0, drive.c_str(), directory_.c_str()) != FALSE;
        if (defined) letter_ = letter;
    }
}

MappedDrive::~MappedDrive() {
    if (!letter_) return;
    if (throughWine_) {
        WineDefineDrive(letter_, {});
    } else {
        const std::string drive = std::string(1, letter_) + ":";
        // The exact match on the directory removes this mapping and leaves any other definition of
        // the letter alone.
        DefineDosDeviceA(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, drive.c_str(), directory_.c_str());
    }
}

std::string MappedDrive::Root() const {
    // Without a trailing backslash, as in "Y:", so callers add their own separator.
    return letter_ ? std::string(1, letter_) + ":" : std::string();
}
