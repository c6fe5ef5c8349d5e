#include "walk/Walk.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "system/Handle.h"
#include "system/Text.h"
#include "walk/Entries.h"

namespace {

using walk::Admitted;
using walk::Enters;
using walk::Identity;
using walk::IsPassableName;
using walk::kDirectoryPassSet;
using walk::kFilePassSet;
using walk::kReparsePoint;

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
            level.id = walk::IdentityOf(*level.directory);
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
    // A name that would name another file is passed over like an excluded entry.
    void SkipExcluded() {
        while (onEntry_ && (!Admitted(entry_.dwFileAttributes, requested_) || !IsPassableName(entry_.cFileName)))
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

// The levels a walk is in, deepest last, kept on the heap instead of the thread's
// stack, so that no depth can exhaust the stack. Levels go deepest first, on every
// way out, as nested calls would unwind.
template <typename Level>
class LevelStack {
public:
    LevelStack() = default;
    LevelStack(const LevelStack&) = delete;
    LevelStack& operator=(const LevelStack&) = delete;
    ~LevelStack() {
        while (!levels_.empty()) levels_.pop_back();
    }

    bool Empty() const { return levels_.empty(); }
    Level& Top() { return *levels_.back(); }
    void Push(std::unique_ptr<Level> level) { levels_.push_back(std::move(level)); }
    void Pop() { levels_.pop_back(); }

private:
    // Each level at a fixed address: the current path points at its directory.
    std::vector<std::unique_ptr<Level>> levels_;
};

// One directory of WalkDirectory, known by two paths: its long form ("\\?\C:\dir\"),
// which every platform call gets, and the form the caller wrote (UTF-8, "C:\dir\"),
// which the reports and the watch get. Both passes live until everything below
// the directory has been walked; declared after the place on the path, they close
// before it is left, the directory pass first.
struct TwoPassLevel {
    TwoPassLevel(std::wstring longForm, std::string shownForm, CurrentPath& path, DWORD attributes)
        : directory(std::move(longForm)), shown(std::move(shownForm)), entered(path, directory, attributes) {}

    std::wstring directory;
    std::string shown;
    Entered entered;
    std::optional<Pass> files;
    std::optional<Pass> subdirectories;
    // The directory pass stands on the entry whose subtree is being walked.
    bool below = false;
};

// WalkDirectory's state. Without a match action or a watch the text form is never built.
struct TwoPassWalk {
    std::wstring mask;
    std::string shownMask;
    const MatchAction& onMatch;
    const SearchWatch* watch;
    CurrentPath path;
    LevelStack<TwoPassLevel> levels;

    bool Shows() const { return onMatch || watch; }

    // Enters a directory: reports its files and starts its directory pass.
    void Open(std::wstring directory, std::string shown, DWORD attributes) {
        auto level = std::make_unique<TwoPassLevel>(std::move(directory), std::move(shown), path, attributes);
        if (!level->entered) return;
        Pass& files = level->files.emplace(level->directory + mask, watch ? level->shown + shownMask : std::string(),
                                           kFilePassSet, watch);
        for (; files.OnEntry(); files.Next()) {
            if (!onMatch) continue;
            std::string file = level->shown;
            AppendNarrow(file, files.Name());
            onMatch(file);
        }
        level->subdirectories.emplace(level->directory + L"*.*", watch ? level->shown + "*.*" : std::string(),
                                      kDirectoryPassSet, watch);
        levels.Push(std::move(level));
    }

    void Run(std::wstring root, std::string shown) {
        Open(std::move(root), std::move(shown), 0);
        while (!levels.Empty()) {
            TwoPassLevel& level = levels.Top();
            Pass& subdirectories = *level.subdirectories;
            if (level.below) {
                level.below = false;
                subdirectories.Next();
            }
            while (subdirectories.OnEntry() && !Enters(subdirectories.Attributes(), subdirectories.Name()))
                subdirectories.Next();
            if (!subdirectories.OnEntry()) {
                levels.Pop();
                continue;
            }
            level.below = true;
            std::string below;
            if (Shows()) {
                below = level.shown;
                AppendNarrow(below, subdirectories.Name());
                below += '\\';
            }
            Open(level.directory + subdirectories.Name() + L'\\', std::move(below), subdirectories.Attributes());
        }
    }
};

}  // namespace

void WalkDirectory(const std::string& root, const std::string& mask, const MatchAction& onMatch,
                   const SearchWatch* watch) {
    const std::string shown = AddSeparator(root);
    TwoPassWalk twoPass{Widen(mask), mask, onMatch, watch, {}, {}};
    twoPass.Run(walk::LongDirectory(shown), twoPass.Shows() ? shown : std::string());
}

std::string AddSeparator(const std::string& path) {
    if (!path.empty() && path.back() == '\\') return path;
    return path + '\\';
}

bool IsDotEntry(std::string_view name) {
    return name == "." || name == "..";
}
