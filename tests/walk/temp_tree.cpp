/*
 * Builds and removes the throwaway directory trees the walk tests run on, and maps directories to
 * drive letters. Outside Wine the work goes through platform calls on long-form paths. Under Wine,
 * links, odd names and large batches of files go to Unix programs through RunUnix, which judges
 * success by an effect visible from this side, often a marker file beside the tree. A TempTree
 * makes its directory on construction and removes it on destruction unless an explicit removal
 * came first. Links made from the Unix side are deleted before the recursive removal starts.
 */
#include "tests/walk/temp_tree.h"

#include <winioctl.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "system/Handle.h"
#include "system/Text.h"

namespace {

// Tells apart trees that one process makes within the same clock tick, when the process id and the
// tick count in their names are equal.
std::atomic<int> treeCount{0};

// Throws when a setup step fails, so that a test does not go on with a half-built tree. The text
// carries the calling thread's last error.
void Check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error(what + " failed, error " + std::to_string(GetLastError()));
}

// Under Wine: runs /bin/<program> with the arguments and waits until done() holds:
// Wine's process object for a Unix program can end before the program has run.
bool RunUnix(const std::wstring& program, const std::wstring& arguments, const std::function<bool()>& done) {
    // CreateProcessW may write into the command line, so it needs a buffer of its own that can be
    // changed. The program name is repeated because it becomes the program's first argument.
    std::wstring command = program + L" " + arguments;
    // The Unix program gets no handle of ours: given this process's output, it leaves
    // that output unusable to the test for the rest of its run under Wine.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    os::UniqueKernel nothing(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inherited, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nothing.Get();
    PROCESS_INFORMATION info{};
    if (!CreateProcessW((L"\\\\?\\unix\\bin\\" + program).c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &info))
        return false;
    os::UniqueKernel process(info.hProcess);
    os::UniqueKernel thread(info.hThread);
    // 200 tries of 25 ms wait about five seconds, plus the time done() itself takes. The condition
    // is asked once more after the last sleep. The program's exit code is not looked at.
    for (int tries = 0; tries < 200; ++tries) {
        if (done()) return true;
        Sleep(25);
    }
    return done();
}

// Whether a directory's listing holds the name, exactly.
bool Lists(const std::wstring& directory, const std::wstring& name) {
    // Walks the whole listing instead of asking for the one name, because a name holding a slash
    // or backslash would be taken as a path. The comparison is case-sensitive.
    WIN32_FIND_DATAW entry;
    os::UniqueFind find(FindFirstFileW((directory + L"\\*").c_str(), &entry));
    if (!find) return false;
    do {
        if (name == entry.cFileName) return true;
    } while (FindNextFileW(find.Get(), &entry));
    return false;
}

// A name the platform's calls would read as a path: only the Unix side removes it.
bool NeedsUnixRemoval(const std::wstring& name) { return name.find_first_of(L"\\/") != std::wstring::npos; }

// Both parts go between single quotes in the shell command, so a single quote in either would end
// the quoting early, and such names are refused. Outside Wine the Unix path is empty and the
// result is false.
bool RemoveFromUnix(const std::wstring& directory, const std::wstring& name) {
    const std::string unixDirectory = UnixPathOf(Narrow(directory));
    if (unixDirectory.empty() || unixDirectory.find('\'') != std::string::npos ||
        name.find(L'\'') != std::wstring::npos)
        return false;
    return RunUnix(L"sh", L"-c \"rm -rf -- '" + Widen(unixDirectory) + L"/" + name + L"'\"",
                   [&] { return !Lists(directory, name); });
}

// A directory link goes, its target stays. Under Wine the platform's calls on a
// symbolic link reach its target, so rm removes the link from the Unix side.
bool RemoveLink(const std::wstring& path) {
    const auto gone = [&] { return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; };
    if (!UnderWine()) return RemoveDirectoryW(path.c_str()) != FALSE;
    const std::string unixPath = UnixPathOf(Narrow(path));
    return !unixPath.empty() && RunUnix(L"rm", L"-- \"" + Widen(unixPath) + L"\"", gone);
}

// Depth first, entering hidden and system directories too, but never following a
// link: a linked directory is removed as a link, its target stays untouched. Long
// forms throughout, so deep entries and names ending in a dot or a space go too.
bool RemoveTree(const std::wstring& directory) {
    bool ok = true;
    {
        // The inner scope closes the search handle before the directory is removed below; while it
        // is open, the directory counts as in use.
        WIN32_FIND_DATAW entry;
        os::UniqueFind find(FindFirstFileW((directory + L"\\*").c_str(), &entry));
        if (find) {
            do {
                const std::wstring name = entry.cFileName;
                if (name == L"." || name == L"..") continue;
                if (NeedsUnixRemoval(name)) {
                    // The removal stands before "&& ok" here and in the branches below, so one
                    // failure does not keep the remaining entries from being tried.
                    ok = RemoveFromUnix(directory, name) && ok;
                    continue;
                }
                const std::wstring path = directory + L"\\" + name;
                const DWORD attributes = entry.dwFileAttributes;
                if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                    ok = RemoveLink(path) && ok;
                    continue;
                }
                // A read-only entry cannot be deleted, so its attributes are cleared first. Links
                // have already left the loop by now, so this does not reach through one to its
                // target.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (attributes & FILE_ATTRIBUTE_DIRECTORY) ok = RemoveTree(path) && ok;
                else ok = DeleteFileW(path.c_str()) && ok;
            } while (FindNextFileW(find.Get(), &entry));
        }
    }
    SetFileAttributesW(directory.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Tried even after an entry failed; the result is true only when the directory and everything
    // in it went.
    return RemoveDirectoryW(directory.c_str()) && ok;
}

// Wine's mount manager request that defines or removes a drive letter; its layout
// is Wine's own (struct mountmgr_unix_drive), followed by the Unix mount point.
struct WineUnixDrive {
    // Covers the whole request, header and path together. The offsets below count bytes from the
    // start of the request.
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};
// Four 4-byte fields, one of 8 bytes and four of 2 bytes make 16 + 8 + 8 = 32, so the layout holds
// no padding.
static_assert(sizeof(WineUnixDrive) == 32);
constexpr DWORD kWineDefineUnixDrive = CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

using WineUnixFileName = char*(CDECL*)(LPCWSTR);

// Null on Windows itself, where kernel32 has no such export; that is how the rest of the code
// tells Wine apart. The module is loaded in every Win32 process, so looking up its handle is
// enough.
WineUnixFileName WineUnixFileNameFunction() {
    return reinterpret_cast<WineUnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
}

// unixPath empty: removes the drive.
bool WineDefineDrive(char letter, const std::string& unixPath) {
    os::UniqueFile manager(CreateFileA("\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!manager) return false;
    // Header, path and a terminating zero in one block: a path of 9 bytes gives 32 + 9 + 1 = 42.
    // The vector is zero-filled, so the terminator needs no write of its own.
    std::vector<char> request(sizeof(WineUnixDrive) + unixPath.size() + 1, '\0');
    WineUnixDrive drive{};
    drive.size = static_cast<ULONG>(request.size());
    // The letter comes in as a capital and the request takes it small: 'Y' becomes 'y'.
    drive.letter = static_cast<WCHAR>(letter - 'A' + 'a');
    drive.type = unixPath.empty() ? DRIVE_NO_ROOT_DIR : DRIVE_FIXED;
    // The path follows directly after the header, at byte 32. A removal carries no path and leaves
    // the offset 0.
    drive.mountPointOffset = unixPath.empty() ? 0 : static_cast<USHORT>(sizeof drive);
    std::memcpy(request.data(), &drive, sizeof drive);
    std::memcpy(request.data() + sizeof drive, unixPath.c_str(), unixPath.size());
    DWORD returned = 0;
    return DeviceIoControl(manager.Get(), kWineDefineUnixDrive, request.data(), static_cast<DWORD>(request.size()),
                           nullptr, 0, &returned, nullptr) != FALSE;
}

}  // namespace

// Empty when not under Wine or when the path has no Unix form. Callers take an empty result as a
// reason to give up or to use the platform's calls.
std::string UnixPathOf(const std::string& windowsPath) {
    WineUnixFileName toUnix = WineUnixFileNameFunction();
    if (!toUnix) return {};
    char* unixPath = toUnix(Widen(windowsPath).c_str());
    if (!unixPath) return {};
    std::string result = unixPath;
    // The string was allocated on the process heap and belongs to the caller, so it is freed once
    // copied.
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

bool UnderWine() { return WineUnixFileNameFunction() != nullptr; }

namespace {

// The reparse data of a junction (a mount point), as FSCTL_SET_REPARSE_POINT takes it.
struct MountPointReparse {
    // The tag, the length and the reserved word form an 8-byte header that dataLength leaves out.
    // Name offsets count bytes from the start of names, and name lengths leave out the
    // terminators.
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
    WCHAR names[1];
};

bool MakeJunction(const std::string& link, const std::string& target) {
    // A junction is an empty directory given reparse data, so the directory has to exist first.
    // When a later step fails it stays behind as a plain directory.
    if (!CreateDirectoryW(LongPath(link).c_str(), nullptr)) return false;
    // Backup semantics are what let CreateFileW open a directory at all; the other flag opens the
    // entry itself rather than following it.
    os::UniqueFile handle(CreateFileW(LongPath(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return false;
    // The substitute name in the NT form (\??\C:\dir), the print name as written.
    std::wstring substitute = LongPath(target);
    // The long form begins with two backslashes, and changing the second to a question mark gives
    // the NT prefix.
    substitute[1] = L'?';
    const std::wstring print = Widen(target);
    const WORD substituteBytes = static_cast<WORD>(substitute.size() * sizeof(WCHAR));
    const WORD printBytes = static_cast<WORD>(print.size() * sizeof(WCHAR));
    // Room for 16 bytes before the names, both names and a zero after each. For C:\dir the
    // substitute name takes 20 bytes and the print name 12, so the buffer has 16 + 20 + 12 + 4 =
    // 52 bytes, dataLength is 44 and the print name starts at offset 22.
    std::vector<char> buffer(offsetof(MountPointReparse, names) + substituteBytes + printBytes + 2 * sizeof(WCHAR));
    auto* data = reinterpret_cast<MountPointReparse*>(buffer.data());
    data->tag = IO_REPARSE_TAG_MOUNT_POINT;
    data->dataLength = static_cast<WORD>(buffer.size() - 8);
    data->substituteOffset = 0;
    data->substituteLength = substituteBytes;
    data->printOffset = static_cast<WORD>(substituteBytes + sizeof(WCHAR));
    data->printLength = printBytes;
    std::memcpy(data->names, substitute.data(), substituteBytes);
    std::memcpy(reinterpret_cast<char*>(data->names) + data->printOffset, print.data(), printBytes);
    DWORD returned = 0;
    return DeviceIoControl(handle.Get(), FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                           nullptr, 0, &returned, nullptr) != FALSE;
}

// Under Wine: a symbolic link made on the Unix side with ln, which Wine shows as a
// directory link. Wine's own CreateSymbolicLinkW reports success and makes nothing.
bool MakeUnixLink(const std::string& link, const std::string& target) {
    const std::string unixLink = UnixPathOf(link);
    const std::string unixTarget = UnixPathOf(target);
    if (unixLink.empty() || unixTarget.empty()) return false;
    return RunUnix(L"ln", L"-s -- \"" + Widen(unixTarget) + L"\" \"" + Widen(unixLink) + L"\"",
                   [&] { return GetFileAttributesW(LongPath(link).c_str()) != INVALID_FILE_ATTRIBUTES; });
}

}  // namespace

// The maker's own report is not enough: the entry must also show as a directory and as a reparse
// point, the two attributes RemoveTree uses to recognise a link.
bool MakeDirectoryLink(const std::string& link, const std::string& target) {
    const bool made = UnderWine() ? MakeUnixLink(link, target) : MakeJunction(link, target);
    const DWORD attributes = GetFileAttributesW(LongPath(link).c_str());
    return made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

TempTree::TempTree() {
    wchar_t temp[MAX_PATH + 1] = {};
    Check(GetTempPathW(MAX_PATH + 1, temp) != 0, "GetTempPathW");
    // The process id separates processes running at once, and the tick count helps against
    // leftovers of an earlier process with the same id.
    path_ = Narrow(temp) + "tockmere-walk-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount64()) + "-" + std::to_string(++treeCount);
    // Creation fails on an existing directory, so a tree does not start out with somebody else's
    // entries.
    Check(CreateDirectoryW(LongPath(path_).c_str(), nullptr) != FALSE, "CreateDirectoryW " + path_);
}

TempTree::~TempTree() {
    // Set by an explicit removal, so the path is not gone through again. The result of the removal
    // below is dropped, as a destructor has nobody to report it to.
    if (removed_) return;
    RemoveUnixLinks();
    RemoveTree(LongPath(path_));
}

void TempTree::RemoveUnixLinks() {
    if (unixEntries_ && UnderWine()) UnixScript("find . -type l -delete");
}

// Numbers run from 0 to count - 1 with at least five digits: "keep", 3 and ".doc" give
// keep00000.doc to keep00002.doc. The directory must exist already.
void TempTree::NumberedFiles(const std::string& directory, const std::string& prefix, int count,
                             const std::string& suffix) {
    if (count <= 0) return;
    auto name = [&](int i) {
        char number[16];
        std::snprintf(number, sizeof number, "%05d", i);
        return path_ + "\\" + directory + "\\" + prefix + number + suffix;
    };
    // The names are touched in ascending order, so the last one showing up means the others are
    // there as well.
    const std::string last = name(count - 1);
    const std::string unixDirectory = UnderWine() ? UnixPathOf(path_ + "\\" + directory) : std::string();
    // A single quote would break the shell's quoting, and a percent sign or backslash would change
    // the format given to seq. Such names are made one by one below.
    if (!unixDirectory.empty() && unixDirectory.find('\'') == std::string::npos &&
        (prefix + suffix).find_first_of("'%\\") == std::string::npos) {
        // For "junk", ".tmp" and 700 files, seq prints junk00000.tmp to junk00699.tmp and xargs
        // hands them to touch in batches, which saves a platform call per file.
        const std::wstring script = L"-c \"cd '" + Widen(unixDirectory) + L"' && seq -f '" + Widen(prefix) +
                                    L"%05g" + Widen(suffix) + L"' 0 " + std::to_wstring(count - 1) +
                                    L" | xargs touch\"";
        if (RunUnix(L"sh", script, [&] { return GetFileAttributesW(LongPath(last).c_str()) != INVALID_FILE_ATTRIBUTES; }))
            return;
    }
    for (int i = 0; i < count; ++i) {
        const std::string path = name(i);
        // A shell run that failed or outlasted the wait may have made some of the files already.
        // They are skipped because CREATE_NEW fails on an existing file.
        if (GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        os::UniqueFile file(CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        Check(static_cast<bool>(file), "CreateFileW " + path);
    }
}

// Makes one level only, so parents have to be made first, and an existing directory throws.
// Attributes of 0 leave the new directory as it is; the full path is returned.
std::string TempTree::Dir(const std::string& relative, DWORD attributes) {
    const std::string path = path_ + "\\" + relative;
    Check(CreateDirectoryW(LongPath(path).c_str(), nullptr) != FALSE, "CreateDirectoryW " + path);
    if (attributes) Check(SetFileAttributesW(LongPath(path).c_str(), attributes) != FALSE, "SetFileAttributesW " + path);
    return path;
}

// Makes an empty file. An existing file or a missing parent directory throws.
std::string TempTree::File(const std::string& relative, DWORD attributes) {
    const std::string path = path_ + "\\" + relative;
    os::UniqueFile file(
        CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(static_cast<bool>(file), "CreateFileW " + path);
    file.Reset();
    if (attributes) Check(SetFileAttributesW(LongPath(path).c_str(), attributes) != FALSE, "SetFileAttributesW " + path);
    return path;
}

namespace {

// Under Wine: makes the entry with the Unix program (touch or mkdir), then a
// marker beside the tree that shows the program has run.
bool MakeFromUnix(const std::string& tree, const std::string& unixRelative, const wchar_t* program) {
    if (!UnderWine()) return false;
    const std::string unixTree = UnixPathOf(tree);
    // The marker lies beside the tree, not in it, so a walk does not meet it. It stands in for the
    // entry itself, whose name may be one the platform's calls cannot look up.
    const std::string marker = tree + ".made";
    const std::string unixMarker = unixTree + ".made";
    if (unixTree.empty() || (unixTree + unixRelative).find_first_of("'\"") != std::string::npos) return false;
    // The marker is touched only after the program has succeeded, so a failed touch or mkdir ends
    // in the wait running out.
    const std::wstring script = L"-c \"" + std::wstring(program) + L" -- '" + Widen(unixTree + "/" + unixRelative) +
                                L"' && touch -- '" + Widen(unixMarker) + L"'\"";
    const bool made = RunUnix(L"sh", script, [&] {
        return GetFileAttributesW(LongPath(marker).c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    // Deleted whatever the outcome, since a marker left behind would make the next call report
    // success at once.
    DeleteFileW(LongPath(marker).c_str());
    return made;
}

}  // namespace

bool TempTree::UnixScript(const std::string& script) {
    // The whole script sits inside one double-quoted argument, which a double quote would end
    // early.
    if (!UnderWine() || script.find('"') != std::string::npos) return false;
    // Noted before the script runs, because even one that fails halfway may leave links for
    // RemoveUnixLinks.
    unixEntries_ = true;
    const std::string unixTree = UnixPathOf(path_);
    const std::string marker = path_ + ".done";
    if (unixTree.empty() || unixTree.find('\'') != std::string::npos) return false;
    const std::wstring command = L"-c \"cd '" + Widen(unixTree) + L"' && " + Widen(script) + L" && touch -- '" +
                                 Widen(unixTree) + L".done'\"";
    const auto done = [&] { return GetFileAttributesW(LongPath(marker).c_str()) != INVALID_FILE_ATTRIBUTES; };
    // A deep tree takes a while; the wait ends when the marker is there.
    bool ran = RunUnix(L"sh", command, done);
    // On top of the five seconds or so in RunUnix, 2400 tries of 25 ms add a minute.
    for (int tries = 0; !ran && tries < 2400; ++tries) {
        Sleep(25);
        ran = done();
    }
    DeleteFileW(LongPath(marker).c_str());
    return ran;
}

bool TempTree::RemoveThroughUnix() {
    const std::string unixTree = UnixPathOf(path_);
    if (!UnderWine() || unixTree.empty() || unixTree.find('\'') != std::string::npos) return false;
    // No marker is needed here: the tree's own disappearance shows that rm is through.
    const auto gone = [&] { return GetFileAttributesW(LongPath(path_).c_str()) == INVALID_FILE_ATTRIBUTES; };
    bool removed = RunUnix(L"sh", L"-c \"rm -rf -- '" + Widen(unixTree) + L"'\"", gone);
    for (int tries = 0; !removed && tries < 2400; ++tries) {
        Sleep(25);
        removed = gone();
    }
    // Set only on success, so after a failure the destructor still tries the ordinary way. An
    // earlier removal stays on record.
    removed_ = removed_ || removed;
    return removed;
}

bool TempTree::UnixFile(const std::string& unixRelative) {
    unixEntries_ = true;
    return MakeFromUnix(path_, unixRelative, L"touch");
}

bool TempTree::UnixDir(const std::string& unixRelative) {
    unixEntries_ = true;
    return MakeFromUnix(path_, unixRelative, L"mkdir");
}

bool TempTree::Remove() {
    // Set before the attempt, so the destructor does not try again even when this fails; the
    // caller learns of it from the result.
    removed_ = true;
    RemoveUnixLinks();
    return RemoveTree(LongPath(path_));
}

MappedDrive::MappedDrive(const std::string& directory) : directory_(directory) {
    throughWine_ = WineUnixFileNameFunction() != nullptr;
    const DWORD used = GetLogicalDrives();
    // Goes down from Y to M until a letter is taken. A letter that cannot be defined is passed
    // over for the next one, and when none works letter_ stays 0.
    for (char letter = 'Y'; letter >= 'M' && !letter_; --letter) {
        // Bit 0 of the mask stands for A, so Y is bit 24.
        if (used & (1u << (letter - 'A'))) continue;
        const std::string drive = std::string(1, letter) + ":";
        bool defined = throughWine_ ? WineDefineDrive(letter, UnixPathOf(directory_))
                                    : DefineDosDeviceA(0, drive.c_str(), directory_.c_str()) != FALSE;
        if (defined) letter_ = letter;
    }
}

MappedDrive::~MappedDrive() {
    if (!letter_) return;
    if (throughWine_) {
        WineDefineDrive(letter_, {});
    } else {
        const std::string drive = std::string(1, letter_) + ":";
        // The exact match removes only the definition that leads to this directory, leaving any
        // other on the same letter alone. It needs the same path as the definition, which is why
        // directory_ is kept.
        DefineDosDeviceA(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, drive.c_str(), directory_.c_str());
    }
}

// Gives the form "Y:" without a backslash, or an empty string when no drive could be mapped, so a
// test can tell.
std::string MappedDrive::Root() const {
    return letter_ ? std::string(1, letter_) + ":" : std::string();
}
