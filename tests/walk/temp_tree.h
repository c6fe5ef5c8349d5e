// Real directory trees for the walk tests, each in a folder of its own under the
// temp directory, removed with everything in it when the tree goes. Paths are UTF-8
// and made in the long form, so any name and any depth can be made and removed.
#pragma once
#include <windows.h>

#include <string>

class TempTree {
public:
    TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    ~TempTree();

    // The folder, without a trailing backslash.
    const std::string& Path() const { return path_; }

    // Creates a directory or an empty file at a path relative to the folder, then
    // gives it the attributes (0: none beyond the default). Returns the full path.
    std::string Dir(const std::string& relative, DWORD attributes = 0);
    std::string File(const std::string& relative, DWORD attributes = 0);
    // Empty files "<directory>\<prefix>00000<suffix>" to count - 1 (five digits) in an
    // existing directory relative to the folder. Under Wine from the Unix side: the
    // platform's create looks through the whole directory for every new name, which
    // makes a directory of many thousands of files take minutes.
    void NumberedFiles(const std::string& directory, const std::string& prefix, int count, const std::string& suffix);

    // Under Wine: an empty file or a directory made from the Unix side, at a Unix
    // path relative to the folder ("sub/q\\w.tmp": slashes part it, a backslash is
    // part of a name), so names the platform's calls cannot make can be made.
    // Returns false elsewhere, or when it could not be made.
    bool UnixFile(const std::string& unixRelative);
    bool UnixDir(const std::string& unixRelative);
    // Under Wine: runs a shell script (no double quotes in it) in the folder, from
    // the Unix side, where making a deep tree costs no path lookups; false
    // elsewhere, or when it failed.
    bool UnixScript(const std::string& script);
    // Under Wine: removes the folder from the Unix side (rm -r, which removes links
    // as links), where a deep tree goes without a path lookup per entry.
    bool RemoveThroughUnix();

    // Removes the folder and everything in it, hidden, system and read-only entries
    // included. False when anything could not be removed.
    bool Remove();

    // Entries were made in the folder from the Unix side (the helpers above say so
    // themselves): removal then first takes every symbolic link away from there, as
    // the platform's calls under Wine would delete a file link's target instead.
    void NoteUnixEntries() { unixEntries_ = true; }

private:
    void RemoveUnixLinks();

    std::string path_;
    bool removed_ = false;
    bool unixEntries_ = false;
};

// Makes a directory link at link (which must not exist) that leads to target, both
// full paths: under Wine a symbolic link made on the Unix side, on Windows a
// junction. True when the link is there and shows as a directory link.
bool MakeDirectoryLink(const std::string& link, const std::string& target);

// True when running under Wine.
bool UnderWine();

// The Unix path of a Windows path under Wine; empty elsewhere.
std::string UnixPathOf(const std::string& windowsPath);

// Maps a free drive letter to a directory for the life of the object, the way
// subst does, and takes the mapping away again. Under Wine, whose file system does
// not follow DefineDosDevice links, the drive is defined through Wine's mount manager.
class MappedDrive {
public:
    explicit MappedDrive(const std::string& directory);
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;
    ~MappedDrive();

    // "X:", or empty when no drive could be mapped.
    std::string Root() const;

private:
    std::string directory_;
    char letter_ = 0;
    bool throughWine_ = false;
};
