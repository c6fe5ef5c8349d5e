// A fixture folder reached through a drive letter of its own, for the tests that
// search and delete: nothing they do can reach another drive (under Wine, Z: is the
// whole machine).
#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "tests/walk/temp_tree.h"

class FixtureDrive {
public:
    FixtureDrive();

    // "X:\" ; empty when no letter could be mapped.
    std::string Root() const { return drive_ ? drive_->Root() + "\\" : std::string(); }
    // The same folder by its own path, without a trailing backslash.
    const std::string& Folder() const { return tree_.Path(); }
    TempTree& Tree() { return tree_; }

    // True only when the drive's root is this fixture folder: a marker written into
    // the folder under a fresh name, with fresh contents, reads back the same through
    // the drive letter. Every deleting test asserts it before it deletes.
    bool RootIsTheFixture() const;

    // A file with that many bytes, at a path relative to the folder; then attributes.
    std::string File(const std::string& relative, std::size_t bytes, DWORD attributes = 0);

    // Under Wine: runs a shell command in the folder on the Unix side (for names and
    // links the platform cannot make) and waits until it is done. False elsewhere, or
    // when it did not finish.
    bool Unix(const std::string& command);

    // Every entry below the folder (relative path -> size, directories as -1,
    // directory links as -2 and not followed), hidden and system ones included;
    // the marker is left out. Paths are UTF-8, as are those given to File.
    std::map<std::string, long long> Listing() const;

private:
    TempTree tree_;
    std::unique_ptr<MappedDrive> drive_;
    std::string marker_;
};
