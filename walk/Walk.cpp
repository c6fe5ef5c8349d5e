#include "walk/Walk.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "system/Handle.h"
#include "system/Text.h"

namespace {

constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN;        // 0x02
constexpr DWORD kSystem = FILE_ATTRIBUTE_SYSTEM;        // 0x04
constexpr DWORD kVolumeLabel = 0x08;                    // no FILE_ATTRIBUTE_ name: the old volume-label bit
constexpr DWORD kDirectory = FILE_ATTRIBUTE_DIRECTORY;  // 0x10
// The bits a pass can ask for; those it does not ask for exclude an entry.
constexpr DWORD kFilterBits = kHidden | kSystem | kVolumeLabel | kDirectory;

// Files of every kind, hidden and system included (the device bit, 0x40, plays no
// part in the filter).
constexpr DWORD kFilePassSet = kHidden | kSystem | FILE_ATTRIBUTE_DEVICE;
// Directories only: hidden and system entries are passed over; files still come
// through and are left aside by the walk.
constexpr DWORD kDirectoryPassSet = kDirectory;

// The one attribute filter of both walks: an entry passes a pass unless it has a
// filter bit the pass did not ask for.
constexpr bool Admitted(DWORD attributes, DWORD requested) { return (attributes & kFilterBits & ~requested) == 0; }

bool IsDotName(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// A directory the walk goes down into: one the directory pass lets through, "." and
// ".." aside.
bool Enters(DWORD attributes, const wchar_t* name) {
    return (attributes & kDirectory) != 0 && Admitted(attributes, kDirectoryPassSet) && !IsDotName(name);
}

constexpr DWORD kReparsePoint = FILE_ATTRIBUTE_REPARSE_POINT;

// Where a directory lies: its volume and its file identity there. Every name of
// one directory (its own, a link's, a junction's) gives the same identity.
struct Identity {
    unsigned long long volume;
    unsigned char file[16];
    bool operator==(const Identity&) const = default;
};

// FILE_ID_INFO, which the headers declare only for Windows 8 and later.
struct FileIdInformation {
    unsigned long long volumeSerialNumber;
    unsigned char fileId[16];
};
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

// Nothing when the directory cannot be opened or its file system numbers no files.
std::optional<Identity> IdentityOf(const std::wstring& directory) {
    os::UniqueFile handle(CreateFileW(directory.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return std::nullopt;
    Identity id{};
    FileIdInformation full{};
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandleEx(handle.Get(), kFileIdInfo, &full, sizeof full)) {
        // The whole 128-bit identity: the 64-bit index need not be unique on every file system.
        id.volume = full.volumeSerialNumber;
        std::memcpy(id.file, full.fileId, sizeof id.file);
    } else if (GetFileInformationByHandle(handle.Get(), &info)) {
        // Windows 7 knows only the 64-bit index.
        id.volume = info.dwVolumeSerialNumber;
        std::memcpy(id.file, &info.nFileIndexLow, sizeof info.nFileIndexLow);
        std::memcpy(id.file + 4, &info.nFileIndexHigh, sizeof info.nFileIndexHigh);
    } else {
        return std::nullopt;
    }
    if (std::all_of(std::begin(id.file), std::end(id.file), [](unsigned char b) { return b == 0; })) return std::nullopt;
    return id;
}

// The directories from the walk's root down to the one it is in. A directory
// that is already among them is not entered again, so a link back up ends there.
//
// Only a link (a reparse point: symbolic link, junction, mounted volume) can lead
// back up: without one, directories form a tree, and each one on the way down is a
// new one. So identities, which cost a handle and a query each, are only taken from
// the first link on the way down, and the levels above it only when one is needed.
class CurrentPath {
public:
    // True when the directory (its long form, which must outlive the level) is
    // entered; Leave must then follow. attributes: those of its entry, 0 for the root.
    bool Enter(const std::wstring& directory, DWORD attributes) {
        Level level{&directory, (attributes & kReparsePoint) != 0 || (!levels_.empty() && levels_.back().belowLink),
                    false, std::nullopt};
        if (level.belowLink) {
            const std::optional<Identity>& id = IdOf(level);
            if (id)
                for (Level& above : levels_)
                    if (IdOf(above) == id) return false;
        }
        levels_.push_back(level);
        return true;
    }
    void Leave() { levels_.pop_back(); }

private:
    struct Level {
        const std::wstring* directory;
        bool belowLink;  // this directory or one above it on the way down is a link
        bool identified = false;
        std::optional<Identity> id;
    };

    static const std::optional<Identity>& IdOf(Level& level) {
        if (!level.identified) {
            level.id = IdentityOf(*level.directory);
            level.identified = true;
        }
        return level.id;
    }

    std::vector<Level> levels_;
};

// Enter and Leave for one level, on every way out of it.
class Entered {
public:
    Entered(CurrentPath& path, const std::wstring& directory, DWORD attributes)
        : path_(path), entered_(path.Enter(directory, attributes)) {}
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;
    ~Entered() {
        if (entered_) path_.Leave();
    }
    explicit operator bool() const { return entered_; }

private:
    CurrentPath& path_;
    bool entered_;
};

// One platform search over a pattern that passes over every entry whose attributes
// share a bit with the pass's exclusion set. A search whose entries are all passed
// over is closed at once; otherwise the handle is kept until the pass is destroyed.
// The pattern is searched in its long form; a watch sees it as the caller wrote it.
class Pass {
public:
    Pass(const std::wstring& pattern, std::string shownPattern, DWORD requested, const SearchWatch* watch)
        : shownPattern_(std::move(shownPattern)), requested_(requested), watch_(watch) {
        // The standard search, as the mask's matching is the platform's own (short aliases included).
        find_.Reset(FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &entry_, FindExSearchNameMatch, nullptr, 0));
        if (!find_) return;
        if (watch_ && watch_->opened) watch_->opened(shownPattern_);
        onEntry_ = true;
        SkipExcluded();
        if (!onEntry_) Close();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    ~Pass() { Close(); }

    bool OnEntry() const { return onEntry_; }
    const wchar_t* Name() const { return entry_.cFileName; }
    DWORD Attributes() const { return entry_.dwFileAttributes; }

    void Next() {
        onEntry_ = FindNextFileW(find_.Get(), &entry_) != FALSE;
        SkipExcluded();
    }

private:
    // A name whose UTF-8 form would be another name is passed over like an excluded entry.
    void SkipExcluded() {
        while (onEntry_ && (!Admitted(entry_.dwFileAttributes, requested_) || !IsWholeUtf16(entry_.cFileName)))
            onEntry_ = FindNextFileW(find_.Get(), &entry_) != FALSE;
    }

    void Close() noexcept {
        onEntry_ = false;
        if (!find_) return;
        find_.Reset();
        if (watch_ && watch_->closed) watch_->closed(shownPattern_);
    }

    std::string shownPattern_;
    DWORD requested_;
    const SearchWatch* watch_;
    os::UniqueFind find_;
    WIN32_FIND_DATAW entry_{};
    bool onEntry_ = false;
};

// WalkDirectory's shared state. Each directory is known by two paths: its long form
// ("\\?\C:\dir\"), which every platform call gets, and the form the caller wrote
// (UTF-8, "C:\dir\"), which the reports and the watch get. Without either of
// those the text form is never built.
struct TwoPassWalk {
    std::wstring mask;
    std::string shownMask;
    const MatchAction& onMatch;
    const SearchWatch* watch;
    CurrentPath path;

    bool Shows() const { return onMatch || watch; }

    void Level(const std::wstring& directory, const std::string& shown, DWORD attributes) {
        const Entered entered(path, directory, attributes);
        if (!entered) return;
        // Both passes live to the end of the level, so both close on every way out.
        Pass files(directory + mask, watch ? shown + shownMask : std::string(), kFilePassSet, watch);
        for (; files.OnEntry(); files.Next()) {
            if (!onMatch) continue;
            std::string file = shown;
            AppendNarrow(file, files.Name());
            onMatch(file);
        }

        Pass subdirectories(directory + L"*.*", watch ? shown + "*.*" : std::string(), kDirectoryPassSet, watch);
        for (; subdirectories.OnEntry(); subdirectories.Next()) {
            if (!Enters(subdirectories.Attributes(), subdirectories.Name())) continue;
            std::string below;
            if (Shows()) {
                below = shown;
                AppendNarrow(below, subdirectories.Name());
                below += '\\';
            }
            Level(directory + subdirectories.Name() + L'\\', below, subdirectories.Attributes());
        }
    }
};

// One level of WalkFiles: files in listing order, then the subdirectories in
// listing order, so the reports keep WalkDirectory's depth-first pre-order.
void ListLevel(const std::wstring& directory, const std::string& shown, DWORD ownAttributes,
               const WalkVisitor& visitor, CurrentPath& path) {
    if (visitor.stop && visitor.stop()) return;
    const Entered entered(path, directory, ownAttributes);
    if (!entered) return;
    struct Subdirectory {
        std::wstring name;
        DWORD attributes;
    };
    std::vector<Subdirectory> subdirectories;
    {
        WIN32_FIND_DATAW entry;
        os::UniqueFind find(FindFirstFileExW((directory + L'*').c_str(), FindExInfoBasic, &entry,
                                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) return;
        if (visitor.entered) visitor.entered(shown);
        std::string name;
        do {
            if (visitor.stop && visitor.stop()) return;
            const DWORD attributes = entry.dwFileAttributes;
            // A name whose UTF-8 form would be another name is never passed on.
            if (!IsWholeUtf16(entry.cFileName)) continue;
            // One listing, the two passes' filters: hidden and system directories are not entered.
            if ((attributes & kDirectory) != 0) {
                if (Enters(attributes, entry.cFileName)) subdirectories.push_back({entry.cFileName, attributes});
            } else if (Admitted(attributes, kFilePassSet) && visitor.file) {
                name.clear();
                AppendNarrow(name, entry.cFileName);
                visitor.file(WalkFile{shown, name,
                                      (static_cast<unsigned long long>(entry.nFileSizeHigh) << 32) |
                                          entry.nFileSizeLow});
            }
        } while (FindNextFileW(find.Get(), &entry));
    }
    for (const Subdirectory& sub : subdirectories) {
        std::string below = shown;
        AppendNarrow(below, sub.name);
        below += '\\';
        ListLevel(directory + sub.name + L'\\', below, sub.attributes, visitor, path);
    }
}

// The long form of a directory, ending in a backslash.
std::wstring LongDirectory(const std::string& directory) {
    std::wstring longForm = LongPath(directory);
    if (longForm.empty() || longForm.back() != L'\\') longForm += L'\\';
    return longForm;
}

}  // namespace

void WalkFiles(const std::string& root, const WalkVisitor& visitor) {
    const std::string shown = AddSeparator(root);
    CurrentPath path;
    ListLevel(LongDirectory(shown), shown, 0, visitor, path);
}

void WalkDirectory(const std::string& root, const std::string& mask, const MatchAction& onMatch,
                   const SearchWatch* watch) {
    const std::string shown = AddSeparator(root);
    TwoPassWalk walk{Widen(mask), mask, onMatch, watch, {}};
    walk.Level(LongDirectory(shown), walk.Shows() ? shown : std::string(), 0);
}

std::string AddSeparator(const std::string& path) {
    if (!path.empty() && path.back() == '\\') return path;
    return path + '\\';
}

bool IsDotEntry(std::string_view name) {
    return name == "." || name == "..";
}
