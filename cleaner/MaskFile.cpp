/*
 * Reads a list of masks from a text file and writes it back so that the old file is replaced only
 * by a complete new one. Reading returns its error code beside whatever lines it got, while saving
 * throws. A save writes and flushes a temporary file in the target's directory, closes it and then
 * moves it over the target; a failure on the way deletes the temporary file and leaves the
 * target's content alone.
 */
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
    content.lines = DecodeMaskLines(bytes);
    // A read that failed part-way keeps only the lines that were complete.
    if (content.error != 0 && !content.lines.empty() && !bytes.empty() && bytes.back() != '\r' &&
        bytes.back() != '\n')
        content.lines.pop_back();
    return content;
}

void SaveMaskFile(const std::string& path, const std::vector<std::string>& lines) {
    const std::wstring target = LongPath(path);
    // A missing target reads as INVALID_FILE_ATTRIBUTES, which has every bit set, so both tests
    // must exclude it before they look at a bit.
    const DWORD old = GetFileAttributesW(target.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) throw TextFileError(5);
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY)) throw TextFileError(5);

    std::wstring fresh;
    os::UniqueFile file = NewFileBeside(path, fresh);
    try {
        const std::string text = EncodeMaskLines(lines);
        std::size_t done = 0;
        while (done < text.size()) {
            // A write may take less than asked, so the loop goes on from done. Pieces of at most 1
            // MiB keep the cast to DWORD exact.
            const DWORD part = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
            DWORD written = 0;
            if (!WriteFile(file.Get(), text.data() + done, part, &written, nullptr)) ThrowLastError();
            // Success with nothing written would repeat forever, so it counts as a full disk.
            if (written == 0) throw TextFileError(101);
            done += written;
        }
        if (!FlushFileBuffers(file.Get())) ThrowLastError();
        // The handle shares nothing, so the move would fail while it is open.
        file.Reset();
        if (!MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            ThrowLastError();
    } catch (...) {
        file.Reset();
        DeleteFileW(fresh.c_str());
        throw;
    }
}
