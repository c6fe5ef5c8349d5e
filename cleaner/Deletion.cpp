#include "cleaner/Deletion.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "system/Handle.h"
#include "system/Text.h"

namespace {

// FILE_DISPOSITION_INFO_EX and its flags, which the headers declare only for
// Windows 10: the name goes at once (POSIX semantics), and read-only is no bar.
struct DispositionEx {
    DWORD flags;
};
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD kDispositionDelete = 0x1;
constexpr DWORD kDispositionPosix = 0x2;
constexpr DWORD kDispositionIgnoreReadOnly = 0x10;

// The errors of a system or file system that does not know a disposition's form.
bool Unknown(DWORD error) {
    return error == ERROR_INVALID_PARAMETER || error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

// Marks the file of the handle for deletion when it is closed: the newest form the
// system and its file system take. 0 or the platform's error.
DWORD MarkForDeletion(HANDLE file) {
    for (const DWORD flags : {kDispositionDelete | kDispositionPosix | kDispositionIgnoreReadOnly,
                              kDispositionDelete | kDispositionPosix}) {
        DispositionEx ex{flags};
        if (SetFileInformationByHandle(file, kFileDispositionInfoEx, &ex, sizeof ex)) return 0;
        if (const DWORD error = GetLastError(); !Unknown(error)) return error;
    }
    FILE_DISPOSITION_INFO plain{TRUE};
    if (SetFileInformationByHandle(file, FileDispositionInfo, &plain, sizeof plain)) return 0;
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

// Where only the plain disposition exists, a read-only file is deleted as the
// shell's delete does it: its read-only attribute cleared first (through a second
// handle to the same file, never by its path), and put back when it still stays.
DWORD MarkReadOnlyForDeletion(HANDLE file) {
    const os::UniqueFile writer(ReOpenFile(file, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           FILE_FLAG_OPEN_REPARSE_POINT));
    FILE_BASIC_INFO basic{};
    if (!writer || !GetFileInformationByHandleEx(writer.Get(), FileBasicInfo, &basic, sizeof basic))
        return ERROR_ACCESS_DENIED;
    const DWORD attributes = basic.FileAttributes;
    FILE_BASIC_INFO cleared{};  // times of 0 stay as they are
    cleared.FileAttributes = (attributes & ~FILE_ATTRIBUTE_READONLY) ? attributes & ~FILE_ATTRIBUTE_READONLY
                                                                     : FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(writer.Get(), FileBasicInfo, &cleared, sizeof cleared)) return ERROR_ACCESS_DENIED;
    const DWORD error = MarkForDeletion(writer.Get());
    if (error != 0) {
        FILE_BASIC_INFO restored{};
        restored.FileAttributes = attributes;
        SetFileInformationByHandle(writer.Get(), FileBasicInfo, &restored, sizeof restored);
    }
    return error;
}

// The handle's final path ("\\?\C:\dir\name", "\\?\UNC\server\share\..."), long names
// throughout; 0 or the platform's error.
DWORD FinalPath(HANDLE handle, std::wstring& path) {
    // Most paths fit the first try; a longer one is told the size it needs.
    path.resize(MAX_PATH * 2);
    for (int tries = 0; tries < 3; ++tries) {
        const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            const DWORD error = GetLastError();
            path.clear();
            return error != 0 ? error : ERROR_GEN_FAILURE;
        }
        if (length < path.size()) {
            path.resize(length);
            return 0;
        }
        path.resize(length);  // the size needed, its terminating zero included
    }
    path.clear();
    return ERROR_FILENAME_EXCED_RANGE;
}

// A final path as the message shows it: without the long-path prefix.
std::string Shown(const std::wstring& finalPath) {
    const std::wstring_view unc = L"\\\\?\\UNC\\";
    if (finalPath.starts_with(unc)) return "\\\\" + Narrow(std::wstring_view(finalPath).substr(unc.size()));
    if (finalPath.starts_with(kLongPathPrefix)) return Narrow(std::wstring_view(finalPath).substr(kLongPathPrefix.size()));
    return Narrow(finalPath);
}

bool SameName(const std::wstring& a, const std::wstring& b, PathMatch match) {
    if (match == PathMatch::Exact) return a == b;
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool Gone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The handle's name within its volume ("\dir\name"); 0 or the platform's error.
DWORD NameInVolume(HANDLE handle, std::wstring& name) {
    std::vector<char> buffer(sizeof(FILE_NAME_INFO) + kLongestPath * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
    if (!GetFileInformationByHandleEx(handle, FileNameInfo, info, static_cast<DWORD>(buffer.size())))
        return GetLastError();
    name.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
    return 0;
}

struct Identity {
    DWORD volume = 0;
    DWORD high = 0, low = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
    return Identity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// The path with every part's trailing dots and spaces dropped: the form in which
// some platforms (Wine) give a final path.
std::wstring WithoutTrailingDots(const std::wstring& path) {
    std::wstring out;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(L'\\', start), path.size());
        std::wstring_view part = std::wstring_view(path).substr(start, end - start);
        if (start >= kLongPathPrefix.size())
            while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.remove_suffix(1);
        out += part;
        if (end < path.size()) out += L'\\';
        start = end + 1;
    }
    return out;
}

// True when the path (a long form) opens the very file of the handle.
bool SameFile(HANDLE file, const std::wstring& path) {
    const os::UniqueFile other(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!other) return false;
    const std::optional<Identity> a = IdentityOf(file), b = IdentityOf(other.Get());
    return !a || !b || *a == *b;  // without identities, assume the worst
}

}  // namespace

unsigned long FileDeleter::RootOf(wchar_t drive, const DriveRoot*& root) {
    if (const auto known = roots_.find(drive); known != roots_.end()) {
        root = &known->second;
        return 0;
    }
    const std::wstring path = std::wstring(kLongPathPrefix) + drive + L":\\";
    const os::UniqueFile handle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) return GetLastError();
    DriveRoot found{};
    if (const DWORD error = FinalPath(handle.Get(), found.finalPath)) return error;
    // Needed only where a file's final path is not told; without them such a file is refused.
    const std::optional<Identity> id = IdentityOf(handle.Get());
    found.volumeKnown = id && NameInVolume(handle.Get(), found.inVolume) == 0;
    if (id) found.volume = id->volume;
    for (std::wstring* name : {&found.finalPath, &found.inVolume})
        if (!name->empty() && name->back() == L'\\') name->pop_back();
    root = &roots_.emplace(drive, std::move(found)).first->second;
    return 0;
}

DeleteOutcome FileDeleter::operator()(const std::string& path, PathMatch match) {
    const std::wstring opened = LongPath(path);
    // "\\?\X:\rest": TextProblem let only such paths through.
    const std::size_t drivePart = kLongPathPrefix.size() + 2;
    if (opened.size() <= drivePart || opened[drivePart - 1] != L':') return {RowProblem::NotAbsolute};
    const os::UniqueFile file(CreateFileW(opened.c_str(), DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (Gone(error)) return {};  // it was there at the check: gone all the same
        // A directory is not opened without backup semantics: a folder now stands there.
        const DWORD attributes = GetFileAttributesW(opened.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {RowProblem::NotAFile};
        return {RowProblem::NotDeleted, ErrorReason(error)};
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(file.Get(), FileAttributeTagInfo, &tag, sizeof tag))
        return {RowProblem::NotDeleted, ErrorReason(GetLastError())};
    if (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) return {RowProblem::NotAFile};

    // The file the handle is must be the one the path names, on the drive's own root.
    wchar_t drive = opened[kLongPathPrefix.size()];
    if (drive >= L'a' && drive <= L'z') drive = static_cast<wchar_t>(drive - L'a' + L'A');
    const std::wstring rest = opened.substr(drivePart);
    std::wstring reached;
    DWORD finalError = FinalPath(file.Get(), reached);
    // Wine gives no final path beyond about MAX_PATH: the name within the volume, on
    // the drive's own volume, tells the same.
    const bool inVolume = finalError == ERROR_MORE_DATA;
    if (finalError != 0 && !inVolume) return {RowProblem::NotDeleted, ErrorReason(finalError)};
    if (inVolume) finalError = NameInVolume(file.Get(), reached);
    if (finalError != 0) return {RowProblem::NotDeleted, ErrorReason(finalError)};
    std::optional<Identity> id;
    if (inVolume && !(id = IdentityOf(file.Get()))) return {RowProblem::NotDeleted, ErrorReason(GetLastError())};
    const DriveRoot* root = nullptr;
    auto names = [&] {
        if (inVolume && (!root->volumeKnown || id->volume != root->volume)) return false;
        const std::wstring named = (inVolume ? root->inVolume : root->finalPath) + rest;
        if (SameName(reached, named, match)) return true;
        // A final path without a part's trailing dots or spaces (Wine's) names this
        // file still, unless the path without them opens this very file.
        const std::wstring undotted = WithoutTrailingDots(opened);
        return undotted != opened && SameName(reached, WithoutTrailingDots(named), match) &&
               !SameFile(file.Get(), undotted);
    };
    if (const DWORD error = RootOf(drive, root)) return {RowProblem::NotDeleted, ErrorReason(error)};
    if (!names()) {
        // The drive may lead elsewhere since its root was asked (or Wine's table of
        // drives was behind): ask again before the row is refused.
        roots_.erase(drive);
        if (const DWORD error = RootOf(drive, root)) return {RowProblem::NotDeleted, ErrorReason(error)};
        if (const DWORD error = inVolume ? NameInVolume(file.Get(), reached) : FinalPath(file.Get(), reached))
            return {RowProblem::NotDeleted, ErrorReason(error)};
        if (!names()) {
            const std::wstring& base = inVolume ? root->inVolume : root->finalPath;
            // Within the drive, the file reached is named on the drive.
            if (!inVolume && reached.size() > base.size() && reached.starts_with(base) && reached[base.size()] == L'\\')
                return {RowProblem::OtherFile, std::string(1, static_cast<char>(drive)) + ":" +
                                                   Narrow(std::wstring_view(reached).substr(base.size()))};
            return {RowProblem::OtherFile, Shown(reached)};
        }
    }

    DWORD error = MarkForDeletion(file.Get());
    if (error == ERROR_ACCESS_DENIED && (tag.FileAttributes & FILE_ATTRIBUTE_READONLY))
        error = MarkReadOnlyForDeletion(file.Get());
    if (error == 0) return {};
    if (error == ERROR_ACCESS_DENIED && (tag.FileAttributes & FILE_ATTRIBUTE_READONLY))
        return {RowProblem::NotDeleted, "read-only"};
    return {RowProblem::NotDeleted, ErrorReason(error)};
}

RowProblem RowProblemOnDisk(const std::string& row) {
    const RowProblem problem = TextProblem(row);
    if (problem != RowProblem::None) return problem;
    const DWORD attributes = GetFileAttributesW(LongPath(row).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return RowProblem::NotAFile;
    return RowProblem::None;
}

std::string ErrorReason(unsigned long error) {
    switch (error) {
    case 0: return {};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "in use by another program";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_WRITE_PROTECT: return "the medium is write-protected";
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length != 0 && text ? Narrow(std::wstring_view(text, length)) : std::string();
    if (text) LocalFree(text);
    // One line, without its line end and full stop: it stands inside brackets.
    if (const std::size_t end = reason.find_first_of("\r\n"); end != std::string::npos) reason.erase(end);
    while (!reason.empty() && (reason.back() == ' ' || reason.back() == '.')) reason.pop_back();
    return reason.empty() ? "error " + std::to_string(error) : reason;
}

std::optional<RefusedRow> DeleteRow(const DeletionRow& row, const DeleteFunction& deletePath) {
    const RowProblem problem = TextProblem(row.text);
    if (problem != RowProblem::None) return RefusedRow{row.text, problem};
    const bool asFound = !row.found.empty();
    const std::string& path = asFound ? row.found : row.text;
    if (const RowProblem onDisk = RowProblemOnDisk(path); onDisk != RowProblem::None) return RefusedRow{row.text, onDisk};
    DeleteOutcome outcome = deletePath(path, asFound ? PathMatch::Exact : PathMatch::IgnoringCase);
    if (outcome.problem == RowProblem::None) return std::nullopt;
    return RefusedRow{row.text, outcome.problem, std::move(outcome.reason)};
}

std::vector<RefusedRow> DeleteRows(const std::vector<DeletionRow>& rows, const DeleteFunction& deletePath) {
    std::vector<RefusedRow> refused;
    for (const DeletionRow& row : rows)
        if (std::optional<RefusedRow> r = DeleteRow(row, deletePath)) refused.push_back(std::move(*r));
    return refused;
}

namespace {

// The text cut after that many characters (whole UTF-8 sequences), with an ellipsis.
std::string Shortened(const std::string& text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a sequence
        if (seen == characters) return text.substr(0, i) + "\xE2\x80\xA6";  // U+2026
        ++seen;
    }
    return text;
}

}  // namespace

std::string RefusalMessage(const std::vector<RefusedRow>& refused) {
    std::string text = refused.size() == 1 ? "This row was not deleted:" : "These rows were not deleted:";
    for (const RefusedRow& r : refused) {
        text += '\n';
        text += Shortened(r.row, kShownRowLength);
        text += " (";
        text += ProblemText(r.problem);
        if (!r.reason.empty()) {
            text += ": ";
            text += r.reason;
        }
        text += ')';
    }
    return text;
}

std::string DeletionProgressText(std::size_t done, std::size_t total) {
    return "deleted " + std::to_string(done) + " of " + std::to_string(total);
}

RowDeletion::RowDeletion(std::vector<DeletionRow> rows, DeleteFunction deletePath)
    : rows_(std::move(rows)), deletePath_(std::move(deletePath)) {
    if (!deletePath_) deletePath_ = FileDeleter();
}

void RowDeletion::Run(const std::function<bool()>& stopped, const std::function<void()>& notify) {
    deleted_.assign(rows_.size(), false);
    refused_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (stopped()) break;
        if (std::optional<RefusedRow> r = DeleteRow(rows_[i], deletePath_)) refused_.push_back(std::move(*r));
        else deleted_[i] = true;
        done_ = i + 1;
        notify();
    }
}
