#include "cleaner/MaskFile.h"

#include <windows.h>

#include <algorithm>

#include "cleaner/MaskLines.h"
#include "system/Handle.h"
#include "system/TextFileError.h"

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

// A name of its own in the same directory: deletes nothing and lands on the same
// volume, so the final move is a rename.
std::string NewFileBeside(const std::string& path) {
    const std::string::size_type cut = path.find_last_of("\\/:");
    const std::string directory = cut == std::string::npos ? "." : path.substr(0, cut + 1);
    char name[MAX_PATH + 1] = {};
    if (GetTempFileNameA(directory.c_str(), "msk", 0, name) == 0) {
        // A missing folder is reported as a directory name error here; creating the
        // file itself there would have said "path not found".
        if (GetLastError() == ERROR_DIRECTORY) throw TextFileError(TextFileCode(ERROR_PATH_NOT_FOUND));
        ThrowLastError();
    }
    return name;
}

}  // namespace

MaskFileContent ReadMaskFile(const std::string& path) {
    MaskFileContent content;
    os::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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
    content.lines = ParseMaskLines(bytes);
    // A read that failed part-way keeps only the lines that were complete.
    if (content.error != 0 && !content.lines.empty() && !bytes.empty() && bytes.back() != '\r' &&
        bytes.back() != '\n')
        content.lines.pop_back();
    return content;
}

void SaveMaskFile(const std::string& path, const std::vector<std::string>& lines) {
    const DWORD old = GetFileAttributesA(path.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) throw TextFileError(5);
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY)) throw TextFileError(5);

    const std::string fresh = NewFileBeside(path);
    try {
        {
            os::UniqueFile file(CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file) ThrowLastError();
            const std::string text = FormatMaskLines(lines);
            std::size_t done = 0;
            while (done < text.size()) {
                const DWORD part = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1 << 20));
                DWORD written = 0;
                if (!WriteFile(file.Get(), text.data() + done, part, &written, nullptr)) ThrowLastError();
                if (written == 0) throw TextFileError(101);
                done += written;
            }
            if (!FlushFileBuffers(file.Get())) ThrowLastError();
        }
        if (!MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            ThrowLastError();
    } catch (...) {
        DeleteFileA(fresh.c_str());
        throw;
    }
}
