// The file search of both programs: Memsweep runs WalkDirectory over
// drive C: only to make the system read directory data; the disk cleaner runs
// WalkFilesInParallel once for all its masks.
//
// Paths are UTF-8 text. The platform is asked in the long form ("\\?\C:\dir\"), so
// no depth is out of reach and a name ending in a dot or a space is searched as it
// is; reports keep the form the caller wrote the root in. A directory that is
// already on the way from the root to the current one (the same volume and file
// index: a link or junction pointing back up) is not entered again, so a loop ends
// there and each file is reported once. A name holding an unpaired surrogate,
// which UTF-8 cannot carry, or a backslash or slash (a name a Linux folder seen
// through Wine can hold) is passed over: its text would name another file. The
// walks keep their levels on the heap, so no depth exhausts the thread's stack.
#pragma once
#include <functional>
#include <string>
#include <string_view>

// Receives the full path of each file a walk reports.
using MatchAction = std::function<void(const std::string& path)>;

// Lets a caller watch the platform searches of a walk. Each search that gets a
// handle is announced once when it starts and once when its handle is closed,
// with its pattern. The callbacks must not throw.
struct SearchWatch {
    std::function<void(const std::string& pattern)> opened;
    std::function<void(const std::string& pattern)> closed;
};

// Reports to onMatch (which may be empty) every file matching mask in root and in
// each subdirectory that is neither hidden nor system, depth first: the files of a
// directory before any of its subdirectories. Hidden and system files are reported.
// A directory that cannot be searched yields nothing and raises nothing. An
// exception from onMatch reaches the caller after every search has been closed.
void WalkDirectory(const std::string& root, const std::string& mask, const MatchAction& onMatch,
                   const SearchWatch* watch = nullptr);

// One file a single-enumeration walk comes across: its directory (ending in a
// backslash), its long name as the file system stores it (UTF-8, never the short
// alias), and its size in bytes.
struct WalkFile {
    const std::string& directory;
    std::string_view name;
    unsigned long long size;
};

// What a single-enumeration walk reports. Every member may be empty.
struct WalkVisitor {
    // Each directory whose listing could be read, the root included, before its files.
    std::function<void(const std::string& directory)> entered;
    std::function<void(const WalkFile& file)> file;
    // Asked before each directory is read and at every entry; true ends the walk
    // there, so a stop waits at most for one call of the platform's search.
    std::function<bool()> stop;
};

// The same tree, filters and order as WalkDirectory, but each directory is listed
// once (all entries, a large buffer at a time) and every file is handed to the
// visitor, which picks by name itself: the whole cost of a walk for any number of
// masks. Each directory below the root is opened from its parent's handle, so a
// level costs the same at any depth. Exceptions from the visitor reach the caller
// after every search is closed.
void WalkFiles(const std::string& root, const WalkVisitor& visitor);

// WalkFiles on `threads` threads (the caller's among them; 0 counts as 1) that take
// directories from one shared queue: the same files, each once, and the same
// directories entered, but in no fixed order across directories (a directory's
// files still follow its `entered`, in listing order). The visitor's members are
// called from all threads at once and must allow that. A stop, or an exception
// from the visitor, ends every thread at its next entry; the first exception then
// reaches the caller, after every thread has ended and every search is closed.
void WalkFilesInParallel(const std::string& root, const WalkVisitor& visitor, unsigned threads);

// The threads a parallel walk is given here: one per core the process may use, at most 8.
unsigned WalkThreads();

// The path with one trailing backslash: unchanged when it already ends in one.
std::string AddSeparator(const std::string& path);

// True for the entries "." and ".." only.
bool IsDotEntry(std::string_view name);
