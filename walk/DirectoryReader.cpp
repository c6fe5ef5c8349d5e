/*
 * Lists directories with native ntdll calls that fill a buffer with packed, variable-length
 * records. OpenDirectory gives the handle a listing can start from, and OpenSubdirectory goes one
 * level down from such a handle. Fetch loads the buffer and Next steps through it record by
 * record; once Next returns false the caller must fetch again. The ntdll calls are looked up at
 * run time, on first use.
 */
#include "walk/DirectoryReader.h"

#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <stdexcept>

namespace walk {

namespace {

// FILE_DIRECTORY_INFORMATION, the smallest listing record: name, attributes, size.
struct DirectoryInformation {
    // Bytes from the start of this record to the start of the next, 0 in the last one of a fetch.
    ULONG nextEntryOffset;
    ULONG fileIndex;
    LARGE_INTEGER creationTime;
    LARGE_INTEGER lastAccessTime;
    LARGE_INTEGER lastWriteTime;
    LARGE_INTEGER changeTime;
    LARGE_INTEGER endOfFile;
    LARGE_INTEGER allocationSize;
    ULONG fileAttributes;
    ULONG fileNameLength;  // bytes
    WCHAR fileName[1];
};
constexpr int kFileDirectoryInformation = 1;

constexpr ULONG kFileListDirectory = 0x0001;
constexpr ULONG kFileReadAttributes = 0x0080;
constexpr ULONG kFileDirectoryFile = 0x00000001;
constexpr ULONG kFileSynchronousIoNonalert = 0x00000020;
constexpr ULONG kFileOpenForBackupIntent = 0x00004000;

// The same size as FindFirstFileEx's large fetch.
constexpr std::size_t kFetchBytes = 64 * 1024;

using NtOpenFileCall = LONG(NTAPI*)(PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, ULONG, ULONG);
using NtQueryDirectoryFileCall = LONG(NTAPI*)(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG, int,
                                              BOOLEAN, PUNICODE_STRING, BOOLEAN);

// Both calls are in ntdll on every Windows since NT and under Wine, which every
// process has loaded: no import library is needed.
struct NtCalls {
    NtOpenFileCall openFile = nullptr;
    NtQueryDirectoryFileCall queryDirectory = nullptr;

    NtCalls() {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        if (!ntdll) return;
        // The step through void* keeps compilers from warning about a cast between unlike function
        // types.
        openFile = reinterpret_cast<NtOpenFileCall>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtOpenFile")));
        queryDirectory = reinterpret_cast<NtQueryDirectoryFileCall>(
            reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryDirectoryFile")));
    }
};

const NtCalls& Nt() {
    static const NtCalls calls;
    // The lookup runs once, even when several threads come first together, but this test runs on
    // every call, so no caller goes on with a null pointer.
    if (!calls.openFile || !calls.queryDirectory)
        throw std::runtime_error("This system lacks the directory calls NtOpenFile and NtQueryDirectoryFile");
    return calls;
}

}  // namespace

os::UniqueFile OpenDirectory(const std::wstring& longForm) {
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS. Without the overlapped
    // flag the handle is synchronous, which Fetch relies on.
    return os::UniqueFile(CreateFileW(longForm.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

os::UniqueFile OpenSubdirectory(HANDLE parent, std::wstring_view name) {
    const NtCalls& nt = Nt();
    UNICODE_STRING objectName;
    objectName.Buffer = const_cast<PWSTR>(name.data());
    // Length counts bytes, not characters: "src" gives 6. No terminator is needed, so a view will
    // do.
    objectName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    objectName.MaximumLength = objectName.Length;
    // Case-insensitive, as a path is looked up; the name is the listing's own, so
    // its exact spelling is found first where twins differ only in case.
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, parent, nullptr);
    IO_STATUS_BLOCK status{};
    HANDLE handle = INVALID_HANDLE_VALUE;
    // The synchronous option requires SYNCHRONIZE access. No option asks for the reparse point
    // itself, so a link opens its target.
    const LONG result = nt.openFile(&handle, kFileListDirectory | kFileReadAttributes | SYNCHRONIZE, &attributes,
                                    &status, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    kFileDirectoryFile | kFileSynchronousIoNonalert | kFileOpenForBackupIntent);
    if (result < 0) return os::UniqueFile();
    return os::UniqueFile(handle);
}

DirectoryReader::DirectoryReader() : buffer_(kFetchBytes) {}

bool DirectoryReader::Fetch(HANDLE directory, bool first) {
    const NtCalls& nt = Nt();
    IO_STATUS_BLOCK status{};
    // Reset before the query, so that after a failed fetch Next returns false instead of replaying
    // old entries.
    filled_ = at_ = 0;
    const LONG result = nt.queryDirectory(directory, nullptr, nullptr, nullptr, &status, buffer_.data(),
                                          static_cast<ULONG>(buffer_.size()), kFileDirectoryInformation, FALSE,
                                          nullptr, first ? TRUE : FALSE);
    // A warning (no more files) or an error (a failure part-way) ends the listing.
    if (result < 0) return false;
    filled_ = status.Information;
    return filled_ >= offsetof(DirectoryInformation, fileName);
}

bool DirectoryReader::Next(Entry& entry) {
    if (at_ >= filled_ || filled_ - at_ < offsetof(DirectoryInformation, fileName)) return false;
    DirectoryInformation record;
    // Only the 64 bytes before the name are copied: the whole struct is padded to 72, while a
    // record with a one-character name may end after 66, at the end of the filled part.
    std::memcpy(&record, buffer_.data() + at_, offsetof(DirectoryInformation, fileName));
    const std::size_t nameAt = at_ + offsetof(DirectoryInformation, fileName);
    // The first test keeps nameAt at or below filled_, so this subtraction cannot wrap.
    if (record.fileNameLength > filled_ - nameAt) return false;
    // The view points into buffer_ and the next Fetch overwrites it: a caller that keeps the name
    // must copy it.
    entry.name = std::wstring_view(reinterpret_cast<const wchar_t*>(buffer_.data() + nameAt),
                                   record.fileNameLength / sizeof(wchar_t));
    entry.attributes = record.fileAttributes;
    entry.size = static_cast<unsigned long long>(record.endOfFile.QuadPart);
    at_ = record.nextEntryOffset == 0 ? filled_ : at_ + record.nextEntryOffset;
    return true;
}

}  // namespace walk
