/*
 * Builds a scratch folder, maps a drive onto it and proves with a marker file that both paths lead
 * to the same place. The constructor writes the marker through the folder's own path and drops the
 * drive unless the marker also reads back through the drive, so a failed check leaves an empty
 * root. Test entries are added by folder path, not by drive letter, and the listing walks that
 * same path.
 */
#include "tests/cleaner/fixture_drive.h"

#include <stdexcept>

#include "system/Handle.h"
#include "system/Text.h"

namespace {

// CREATE_NEW refuses a name that already exists, so a test can't silently overwrite an entry it
// made earlier. Empty content skips WriteFile and leaves a zero-byte file.
void Write(const std::string& path, const std::string& bytes) {
    os::UniqueFile file(
        CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw std::runtime_error("cannot create " + path);
    DWORD written = 0;
    if (!bytes.empty() && !WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        throw std::runtime_error("cannot write " + path);
}

// Failure gives an empty string, which never equals the expected marker text, so an unreadable
// marker counts as not being the fixture.
std::string Read(const std::string& path) {
    os::UniqueFile file(
        CreateFileW(LongPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    char buffer[256];
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr)) return {};
    return std::string(buffer, read);
}

// Long forms and wide names, so every name and depth is listed as it is; a
// directory link is listed as an entry (-2) and not followed.
void List(const std::string& base, const std::string& relative, std::map<std::string, long long>& out) {
    WIN32_FIND_DATAW entry;
    os::UniqueFind find(FindFirstFileW((LongPath(base + "\\" + relative) + L"\\*").c_str(), &entry));
    if (!find) return;
    do {
        const std::string name = Narrow(entry.cFileName);
        if (name == "." || name == "..") continue;
        // Tested before the directory flag because a directory link carries both: in the other
        // order the walk would follow it out of the folder or round in a loop.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            out[relative + name + "\\"] = -2;
        } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[relative + name + "\\"] = -1;
            List(base, relative + name + "\\", out);
        } else {
            // Joins two 32-bit halves: high 1 and low 0 give 4294967296.
            out[relative + name] = (static_cast<long long>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
        }
    } while (FindNextFileW(find.Get(), &entry));
}

}  // namespace

FixtureDrive::FixtureDrive() {
    drive_ = std::make_unique<MappedDrive>(tree_.Path());
    marker_ = "fixture-marker-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
    Write(tree_.Path() + "\\" + marker_, marker_ + " " + tree_.Path());
    // Without a drive Root() is empty, so a test that ignores the check has no letter to work on.
    if (!RootIsTheFixture()) drive_.reset();
}

bool FixtureDrive::RootIsTheFixture() const {
    if (!drive_ || drive_->Root().empty()) return false;
    const std::string expected = marker_ + " " + tree_.Path();
    return Read(Root() + marker_) == expected && Read(tree_.Path() + "\\" + marker_) == expected;
}

std::string FixtureDrive::File(const std::string& relative, std::size_t bytes, DWORD attributes) {
    const std::string path = tree_.Path() + "\\" + relative;
    Write(path, std::string(bytes, 'j'));
    if (attributes && !SetFileAttributesW(LongPath(path).c_str(), attributes))
        throw std::runtime_error("attributes of " + path);
    return path;
}

bool FixtureDrive::Unix(const std::string& command) {
    tree_.NoteUnixEntries();
    const std::string folder = UnixPathOf(tree_.Path());
    // The folder goes between single quotes in the shell line, and a quote inside it would end
    // them early.
    if (folder.empty() || folder.find('\'') != std::string::npos) return false;
    // The command ends by writing a file of its own, which the wait looks for.
    const std::string done = "unix-done-" + std::to_string(GetTickCount64());
    // Through the && chain, touch runs only if what stands before it succeeded; a failed command
    // therefore shows up as a wait that runs out.
    std::wstring line = L"/bin/sh -c \"cd '" + Widen(folder) + L"' && " + Widen(command) + L" && touch " + Widen(done) +
                        L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(L"\\\\?\\unix\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return false;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    const std::wstring doneFile = LongPath(tree_.Path() + "\\" + done);
    // Wine's process object for a Unix program can end before the program has run.
    for (int tries = 0; tries < 400; ++tries) {
        // Checks up to 400 times, 25 ms apart, so about ten seconds. Deleting the file keeps it
        // out of later listings.
        if (GetFileAttributesW(doneFile.c_str()) != INVALID_FILE_ATTRIBUTES) return DeleteFileW(doneFile.c_str()) != FALSE;
        Sleep(25);
    }
    return false;
}

std::map<std::string, long long> FixtureDrive::Listing() const {
    std::map<std::string, long long> out;
    List(tree_.Path(), "", out);
    out.erase(marker_);
    return out;
}
