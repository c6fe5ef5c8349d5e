/*
 * Decides which directory entries a walk may use or go down into, and tells whether two handles or
 * paths lead to the same directory. The path form of IdentityOf opens a handle and leaves the rest
 * to the handle form.
 */
#include "walk/Entries.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "system/Handle.h"
#include "system/Text.h"

namespace walk {

namespace {

bool IsDotName(std::wstring_view name) { return name == L"." || name == L".."; }

// FILE_ID_INFO, which the headers declare only for Windows 8 and later.
struct FileIdInformation {
    unsigned long long volumeSerialNumber;
    unsigned char fileId[16];
};
constexpr auto kFileIdInfo = static_cast<FILE_INFO_BY_HANDLE_CLASS>(18);

}  // namespace

bool IsPassableName(std::wstring_view name) {
    return IsWholeUtf16(name) && name.find_first_of(L"\\/") == std::wstring_view::npos;
}

bool Enters(DWORD attributes, std::wstring_view name) {
    // A hidden directory, 0x12, leaves 0x02 after the filter and is refused; a link's reparse bit
    // is no filter bit, so links are entered.
    return (attributes & kDirectory) != 0 && Admitted(attributes, kDirectoryPassSet) && !IsDotName(name);
}

std::optional<Identity> IdentityOf(HANDLE directory) {
    // Zeroed first, as the 64-bit fallback fills only 8 of the 16 bytes and identities are
    // compared whole.
    Identity id{};
    FileIdInformation full{};
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandleEx(directory, kFileIdInfo, &full, sizeof full)) {
        // The whole 128-bit identity: the 64-bit index need not be unique on every file system.
        id.volume = full.volumeSerialNumber;
        std::memcpy(id.file, full.fileId, sizeof id.file);
    } else if (GetFileInformationByHandle(directory, &info)) {
        // Windows 7 knows only the 64-bit index.
        id.volume = info.dwVolumeSerialNumber;
        std::memcpy(id.file, &info.nFileIndexLow, sizeof info.nFileIndexLow);
        std::memcpy(id.file + 4, &info.nFileIndexHigh, sizeof info.nFileIndexHigh);
    } else {
        return std::nullopt;
    }
    // An all-zero number identifies nothing: taken as an identity, it would make unrelated
    // directories equal and cut the walk short.
    if (std::all_of(std::begin(id.file), std::end(id.file), [](unsigned char b) { return b == 0; })) return std::nullopt;
    return id;
}

std::optional<Identity> IdentityOf(const std::wstring& directory) {
    // Access 0 is enough to query the identity. A link is followed, so the target's identity comes
    // back.
    os::UniqueFile handle(CreateFileW(directory.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return std::nullopt;
    return IdentityOf(handle.Get());
}

std::wstring LongDirectory(const std::string& directory) {
    std::wstring longForm = LongPath(directory);
    if (longForm.empty() || longForm.back() != L'\\') longForm += L'\\';
    return longForm;
}

}  // namespace walk
