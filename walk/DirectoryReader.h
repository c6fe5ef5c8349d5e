// A directory listed through its handle, each subdirectory opened from its parent's
// handle (ntdll's NtOpenFile with the parent as the root directory, and
// NtQueryDirectoryFile): the platform resolves one name per directory, not the
// whole path again, so a level costs the same at any depth.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "system/Handle.h"

namespace walk {

// A directory opened for listing; empty when it cannot be opened. longForm: the
// "\\?\" form of a path.
os::UniqueFile OpenDirectory(const std::wstring& longForm);
// The entry `name` of the parent directory, opened for listing as a directory
// (a link to one is followed, as a path would be).
os::UniqueFile OpenSubdirectory(HANDLE parent, std::wstring_view name);

// Reads one directory's entries a buffer at a time.
class DirectoryReader {
public:
    DirectoryReader();

    struct Entry {
        std::wstring_view name;
        DWORD attributes;
        unsigned long long size;
    };

    // Fetches the next part of the listing of the directory (from its start when
    // `first`); false when no entry is left or the listing failed.
    bool Fetch(HANDLE directory, bool first);
    // Entries of the last fetch, one after another; false after the last.
    bool Next(Entry& entry);

private:
    std::vector<unsigned char> buffer_;
    std::size_t filled_ = 0;
    std::size_t at_ = 0;  // offset of the next entry, filled_ after the last
};

}  // namespace walk
