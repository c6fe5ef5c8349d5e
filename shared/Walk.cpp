#include "shared/Walk.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "system/Handle.h"

namespace {

constexpr DWORD kHidden = 0x02;
constexpr DWORD kSystem = 0x04;
constexpr DWORD kVolumeLabel = 0x08;
constexpr DWORD kDirectory = 0x10;
// The bits a pass can ask for; those it does not ask for exclude an entry.
constexpr DWORD kFilterBits = kHidden | kSystem | kVolumeLabel | kDirectory;

// Files of every kind, hidden and system included (0x40 plays no part in the filter).
constexpr DWORD kFilePassSet = kHidden | kSystem | 0x40;
// Directories only: hidden and system entries are passed over; files still come
// through and are left aside by the walk.
constexpr DWORD kDirectoryPassSet = kDirectory;

// One platform search over a pattern that passes over every entry whose attributes
// share a bit with the pass's exclusion set. A search whose entries are all passed
// over is closed at once; otherwise the handle is kept until the pass is destroyed.
class Pass {
public:
    Pass(std::string pattern, DWORD requested, const SearchWatch* watch)
        : pattern_(std::move(pattern)), excluded_(kFilterBits & ~requested), watch_(watch) {
        // FindFirstFileExA with FindExInfoBasic and a large fetch was no faster here
        // (see bench/), so the walk keeps the plain call.
        find_.Reset(FindFirstFileA(pattern_.c_str(), &entry_));
        if (!find_) return;
        if (watch_ && watch_->opened) watch_->opened(pattern_);
        onEntry_ = true;
        SkipExcluded();
        if (!onEntry_) Close();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    ~Pass() { Close(); }

    bool OnEntry() const { return onEntry_; }
    const char* Name() const { return entry_.cFileName; }
    DWORD Attributes() const { return entry_.dwFileAttributes; }

    void Next() {
        onEntry_ = FindNextFileA(find_.Get(), &entry_) != FALSE;
        SkipExcluded();
    }

private:
    void SkipExcluded() {
        while (onEntry_ && (entry_.dwFileAttributes & excluded_) != 0)
            onEntry_ = FindNextFileA(find_.Get(), &entry_) != FALSE;
    }

    void Close() noexcept {
        onEntry_ = false;
        if (!find_) return;
        find_.Reset();
        if (watch_ && watch_->closed) watch_->closed(pattern_);
    }

    std::string pattern_;
    DWORD excluded_;
    const SearchWatch* watch_;
    os::UniqueFind find_;
    WIN32_FIND_DATAA entry_{};
    bool onEntry_ = false;
};

void WalkLevel(const std::string& directory, const std::string& mask, const MatchAction& onMatch,
               const SearchWatch* watch) {
    // Both passes live to the end of the level, so both close on every way out.
    Pass files(directory + mask, kFilePassSet, watch);
    for (; files.OnEntry(); files.Next())
        if (onMatch) onMatch(directory + files.Name());

    Pass subdirectories(directory + "*.*", kDirectoryPassSet, watch);
    for (; subdirectories.OnEntry(); subdirectories.Next())
        if ((subdirectories.Attributes() & kDirectory) != 0 && !IsDotEntry(subdirectories.Name()))
            WalkLevel(directory + subdirectories.Name() + '\\', mask, onMatch, watch);
}

// One level of WalkFiles: files in listing order, then the subdirectories in
// listing order, so the reports keep WalkDirectory's depth-first pre-order.
void ListLevel(const std::string& directory, const WalkVisitor& visitor) {
    if (visitor.stop && visitor.stop()) return;
    std::vector<std::string> subdirectories;
    {
        WIN32_FIND_DATAA entry;
        os::UniqueFind find(FindFirstFileExA((directory + '*').c_str(), FindExInfoBasic, &entry,
                                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) return;
        if (visitor.entered) visitor.entered(directory);
        do {
            const DWORD attributes = entry.dwFileAttributes;
            if ((attributes & kDirectory) != 0) {
                // The directory pass's filter: hidden and system directories are not entered.
                if ((attributes & (kHidden | kSystem | kVolumeLabel)) == 0 && !IsDotEntry(entry.cFileName))
                    subdirectories.emplace_back(entry.cFileName);
            } else if ((attributes & kVolumeLabel) == 0 && visitor.file) {
                visitor.file(WalkFile{directory, entry.cFileName,
                                      (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) |
                                          entry.nFileSizeLow});
            }
        } while (FindNextFileA(find.Get(), &entry));
    }
    for (const std::string& name : subdirectories) ListLevel(directory + name + '\\', visitor);
}

}  // namespace

void WalkFiles(const std::string& root, const WalkVisitor& visitor) {
    ListLevel(AddSeparator(root), visitor);
}

void WalkDirectory(const std::string& root, const std::string& mask, const MatchAction& onMatch,
                   const SearchWatch* watch) {
    WalkLevel(AddSeparator(root), mask, onMatch, watch);
}

std::string AddSeparator(const std::string& path) {
    if (!path.empty() && path.back() == '\\') return path;
    return path + '\\';
}

bool IsDotEntry(std::string_view name) {
    return name == "." || name == "..";
}
