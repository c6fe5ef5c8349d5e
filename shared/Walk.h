// The recursive file search of both programs: the disk cleaner runs it once per
// mask, Memsweep runs it over C:\ only to make the system read directory data.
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

// The path with one trailing backslash: unchanged when it already ends in one.
std::string AddSeparator(const std::string& path);

// True for the entries "." and ".." only.
bool IsDotEntry(std::string_view name);
