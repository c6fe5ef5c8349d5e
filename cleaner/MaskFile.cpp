#include "cleaner/MaskFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "cleaner/MaskLines.h"
#include "system/Handle.h"
#include "system/Text.h"
#include "system/TextFileError.h"

// Both disk-full errors, 39 and 112, become 101; others keep their number, so a missing file stays
// 2, which TFinder::LoadMasks tells apart.
int TextFileCode(unsigned long platformError) {
    switch (platformError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return 101;
    default: return static_cast<int>(platformError);
    }
}

namespace {

[[noreturn]] void ThrowLastError() {
    const DWORD error = GetLastError();
    throw TextFileError(TextFileCode(error != 0 ? error : ERROR_GEN_FAILURE));
}

// A new file of its own in the same directory, opened for writing: deletes nothing
// and lands on the same volume, so the final move is a rename. The directory's
// long form takes any depth (the platform's temporary names stop at MAX_PATH).
os::UniqueFile NewFileBeside(const std::string& path, std::wstring& name) {
    const std::string::size_type cut = path.find_last_of("\\/:");
    // The separator stays: "C:\a\mask.txt" gives "C:\a\", and "C:mask.txt" gives "C:".
    const std::string directory = cut == std::string::npos ? ".\\" : path.substr(0, cut + 1);
    const unsigned long long seed = GetTickCount64() * 2654435761u ^ GetCurrentProcessId();
    for (unsigned attempt = 0;; ++attempt) {
        char unique[32];
        std::snprintf(unique, sizeof unique, "msk%08llx.tmp", (seed + attempt) & 0xFFFFFFFFull);
        name = LongPath(directory + unique);
        os::UniqueFile file(
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) return file;
        const DWORD error = GetLastError();
        // Only a name already taken is worth another try, with the next number; other errors end
        // the loop at once, and so does the 1001st taken name.
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 1000) ThrowLastError();
    }
}

void WriteAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, part, &written, nullptr)) ThrowLastError();
        if (written == 0) throw TextFileError(101);
        done += written;
    }
}

// False only when the platform says there is no such file: otherwise one may be there.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES || GetLastError() != ERROR_FILE_NOT_FOUND;
}

DWORD LinkCount(const std::wstring& path) {
    os::UniqueFile file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.Get(), &info)) return 1;
    return info.nNumberOfLinks;
}

// Wine's replace makes a temporary file of its own beside the old one and leaves it
// there when the old file cannot be moved: a file held open that way is refused
// before anything is made.
void RefuseIfHeld(const std::wstring& path) {
    os::UniqueFile file(CreateFileW(path.c_str(), DELETE | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) ThrowLastError();
}

// A replacement would be a new file under this one name, the other names keeping
// the old list; so a file with several names is written through itself. It is
// made long enough first, so that a full disk fails before its text changes.
void RewriteInPlace(const std::wstring& target, const std::string& bytes) {
    os::UniqueFile file(
        CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                    nullptr));
    if (!file) ThrowLastError();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) ThrowLastError();
    LARGE_INTEGER length{};
    length.QuadPart = static_cast<LONGLONG>(bytes.size());
    if (length.QuadPart > size.QuadPart &&
        (!SetFilePointerEx(file.Get(), length, nullptr, FILE_BEGIN) || !SetEndOfFile(file.Get())))
        ThrowLastError();
    if (!SetFilePointerEx(file.Get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) ThrowLastError();
    WriteAll(file.Get(), bytes);
    if (!SetEndOfFile(file.Get()) || !FlushFileBuffers(file.Get())) ThrowLastError();
}

}  // namespace

MaskFileContent ReadMaskFile(const std::string& path) {
    MaskFileContent content;
    os::UniqueFile file(CreateFileW(LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        content.error = TextFileCode(GetLastError());
        return content;
    }
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), chunk, sizeof chunk, &read, nullptr)) {
            content.error = TextFileCode(GetLastError());
            break;
        }
        if (read == 0) break;
        bytes.append(chunk, read);
    }
    MaskText text = DecodeMaskText(bytes);
    content.lines = std::move(text.lines);
    content.encoding = text.encoding;
    // A read that failed part-way keeps only the lines that were complete.
    if (content.error != 0 && !content.lines.empty() && text.lastLineOpen) content.lines.pop_back();
    return content;
}

MaskEncoding SaveMaskFile(const std::string& path, const std::vector<std::string>& lines, MaskEncoding encoding) {
    const std::wstring target = LongPath(path);
    const DWORD old = GetFileAttributesW(target.c_str());
    const bool hadFile = old != INVALID_FILE_ATTRIBUTES;
    if (hadFile && (old & FILE_ATTRIBUTE_READONLY)) throw TextFileError(5);
    if (hadFile && (old & FILE_ATTRIBUTE_DIRECTORY)) throw TextFileError(5);

    const MaskBytes text = EncodeMaskText(lines, encoding);
    if (hadFile && LinkCount(target) > 1) {
        RewriteInPlace(target, text.bytes);
        return text.encoding;
    }
    if (hadFile) RefuseIfHeld(target);
    std::wstring fresh;
    os::UniqueFile file = NewFileBeside(path, fresh);
    try {
        WriteAll(file.Get(), text.bytes);
        if (!FlushFileBuffers(file.Get())) ThrowLastError();
        file.Reset();
        if (hadFile) {
            // Wine's replace carries no attribute over: the new file takes them first.
            constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
            if ((old & kKept) != 0 && !SetFileAttributesW(fresh.c_str(), (old & kKept) | FILE_ATTRIBUTE_ARCHIVE))
                ThrowLastError();
            // The replace keeps the old file's access rights, which a rename would drop.
            if (ReplaceFileW(target.c_str(), fresh.c_str(), nullptr, 0, nullptr, nullptr)) return text.encoding;
            const DWORD error = GetLastError();
            if (Exists(target)) throw TextFileError(TextFileCode(error != 0 ? error : ERROR_GEN_FAILURE));
            // The replace took the old file away and then failed: the rename below
            // puts the new one there.
        }
        if (!MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            ThrowLastError();
    } catch (...) {
        file.Reset();
        // Once the old file is gone, the new one holds the only copy of the list.
        if (!hadFile || Exists(target)) DeleteFileW(fresh.c_str());
        throw;
    }
    return text.encoding;
}
