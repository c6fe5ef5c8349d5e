// Drives' labels, network names and the shell's pictures of them, read off the window
// thread: each call can wait for a disk to spin up or for the network, for seconds.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ui {

// A drive as listed at once: its letter and kind (GetDriveTypeW).
struct ListedDrive {
    wchar_t letter;
    UINT type;
};

// What was read of one drive.
struct DriveName {
    wchar_t letter;
    std::string name;  // volume label or network name; empty when it has none
    int image;         // in the shell's small picture list
};

// Reads the label or network name of one drive; it may wait.
using NameReader = std::function<std::string(wchar_t letter, UINT type)>;

// The platform's: the label of a local fixed drive, or of a removable one holding a
// medium; the name a network drive was connected by; nothing for the rest.
std::string PlatformDriveName(wchar_t letter, UINT type);

// One reading of the drives, each on a thread of its own, which posts `message` to
// `window` once its drive is read. The threads are never waited for: they hold the
// reading while they run, and once it is abandoned they post nothing more.
class DriveNameReading {
public:
    static std::shared_ptr<DriveNameReading> Start(std::vector<ListedDrive> drives, NameReader reader,
                                                   HWND window, UINT message);

    // Window thread: the drives read since the last take.
    std::vector<DriveName> Take();
    // The shell's small picture list (shared by the whole process: never destroyed),
    // or none while it is not known yet.
    HIMAGELIST Images();
    // True once every drive was read and taken.
    bool Done();
    void Abandon() { abandoned_ = true; }

private:
    DriveNameReading() = default;
    void Read(const ListedDrive& drive, const NameReader& reader, HWND window, UINT message);

    std::atomic<bool> abandoned_{false};
    std::mutex mutex_;
    std::vector<DriveName> read_;  // not taken yet
    HIMAGELIST images_ = nullptr;
    std::size_t pending_ = 0;  // drives still being read
};

}  // namespace ui
