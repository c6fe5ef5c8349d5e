/*
 * Checks how a running program finds its own path and folder. DirectoryOf is tried on plain
 * strings, ProgramDirectory and ProgramFile on the test program itself, and ProgramFile once more
 * in a probe copied into a folder named in Cyrillic, Japanese and emoji. ProbeFile locates the
 * probe, ProbeAt starts it and collects its output through a pipe, and the UTF-8 that comes back
 * is compared with the path the copy was given.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "system/Handle.h"
#include "system/ProgramDir.h"
#include "system/Text.h"
#include "tests/walk/temp_tree.h"

namespace {

TEST(DirectoryOf, CutsAfterTheLastSeparatorOrColon) {
    struct Case {
        const char* path;
        const char* directory;
    } cases[] = {
        {"C:\\Tools\\tockmere.exe", "C:\\Tools\\"},
        {"C:\\Program Files\\Tock.mere\\tockmere.exe", "C:\\Program Files\\Tock.mere\\"},
        {"C:tockmere.exe", "C:"},
        {"\\\\server\\share\\tockmere.exe", "\\\\server\\share\\"},
        {"tockmere.exe", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
}

TEST(ProgramDirectory, IsTheRunningProgramsFolder) {
    const std::string file = ProgramFile();
    const std::string directory = ProgramDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '\\');
    EXPECT_EQ(file.substr(0, directory.size()), directory);
    EXPECT_EQ(file.substr(directory.size()), "os_services_test.exe");
}

// Runs the probe from `exe` and gives what it wrote: its path as ProgramFile found it.
std::string ProbeAt(const std::wstring& exe) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return "(no pipe)";
    os::UniqueKernel reader(readEnd), writer(writeEnd);
    // Both ends were created inheritable; only the write end is meant for the child, so the read
    // end is taken out of inheritance before the process starts.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into its command line, so this is a string of its own and not a
    // literal. The quotes keep a path with spaces together as one argument.
    std::wstring command = L"\"" + exe + L"\"";
    if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &startup, &info))
        return "(not started: " + std::to_string(GetLastError()) + ")";
    os::UniqueKernel process(info.hProcess), thread(info.hThread);
    writer.Reset();  // the child's copy is the only one left: reading ends when it ends
    std::string output;
    char buffer[4096];
    // ReadFile fails once the last write end is closed and the pipe is drained, which is the
    // normal way out of the loop.
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read) output.append(buffer, read);
    WaitForSingleObject(process.Get(), 10000);
    return output;
}

std::wstring ProbeFile() {
    std::string path = PROGRAM_FILE_PROBE;
    if (!path.empty() && path[0] == '/') path = "Z:" + path;  // a build path under Wine
    for (char& c : path)
        if (c == '/') c = '\\';
    return Widen(path);
}

TEST(ProgramFile, IsTheTruePathInAFolderOutsideTheCodePage) {
    TempTree tree;
    const std::string exe = tree.Dir("tockmere Программа 日本 😀") + "\\пробник 日本.exe";
    ASSERT_TRUE(CopyFileW(ProbeFile().c_str(), LongPath(exe).c_str(), FALSE)) << GetLastError();
    EXPECT_EQ(ProbeAt(LongPath(exe)), exe);
}

// A program cannot be started from beyond MAX_PATH under Wine, so the growing buffer
// is shown by a first room far too small for this program's own path.
TEST(ProgramFile, GrowsItsBufferUntilTheWholePathFits) {
    const std::string whole = ProgramFile();
    // 20 is the length of "os_services_test.exe"; a longer path keeps the substr start below from
    // wrapping and shows that a folder comes before the name.
    ASSERT_GT(whole.size(), 20u);
    ASSERT_EQ(whole.substr(whole.size() - 20), "os_services_test.exe");
    // The last two rooms are the path's length without and with a terminating zero, where a growth
    // check that is off by one would show.
    for (unsigned long room : {0ul, 1ul, 2ul, 7ul, 16ul, static_cast<unsigned long>(whole.size()),
                               static_cast<unsigned long>(whole.size() + 1)})
        EXPECT_EQ(ProgramFile(room), whole) << room;
}

}  // namespace
