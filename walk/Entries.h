// What both walks share about directory entries: the attribute filter, the names
// that can be passed on, and a directory's identity for cutting loops.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace walk {

constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN;        // 0x02
constexpr DWORD kSystem = FILE_ATTRIBUTE_SYSTEM;        // 0x04
constexpr DWORD kVolumeLabel = 0x08;                    // no FILE_ATTRIBUTE_ name: the old volume-label bit
constexpr DWORD kDirectory = FILE_ATTRIBUTE_DIRECTORY;  // 0x10
constexpr DWORD kReparsePoint = FILE_ATTRIBUTE_REPARSE_POINT;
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

// A name the walk can pass on: its UTF-8 form names the same file (no unpaired
// surrogate), and it holds no path separator, which a folder of another system
// seen through Wine can hold and which would make the path name another file.
bool IsPassableName(std::wstring_view name);

// A directory the walk goes down into: one the directory pass lets through, "." and
// ".." aside.
bool Enters(DWORD attributes, std::wstring_view name);

// Where a directory lies: its volume and its file identity there. Every name of
// one directory (its own, a link's, a junction's) gives the same identity.
struct Identity {
    unsigned long long volume;
    unsigned char file[16];
    bool operator==(const Identity&) const = default;
};

// Nothing when the directory cannot be opened or its file system numbers no files.
std::optional<Identity> IdentityOf(HANDLE directory);
std::optional<Identity> IdentityOf(const std::wstring& directory);

// The long form of a directory, ending in a backslash.
std::wstring LongDirectory(const std::string& directory);

}  // namespace walk
