// Real directory trees for the walk tests, each in a folder of its own under the
// temp directory, removed with everything in it when the tree goes.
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

    // Removes the folder and everything in it, hidden, system and read-only entries
    // included. False when anything could not be removed.
    bool Remove();

private:
    std::string path_;
    bool removed_ = false;
};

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
