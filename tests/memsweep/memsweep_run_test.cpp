// Starts the real Memsweep.exe and watches it from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/Driver.h"

namespace {

// Runs the real program once to its end, and separately reads its file as a Windows executable
// image without starting it. The run polls for windows and for the exit code until a time limit.
// The reading goes from the DOS header to the NT headers and on to the import table, and the
// section table turns the addresses found there into file offsets. Headers and descriptors are
// read through At, which gives null where the file is too short.
std::string MemsweepPath() { return e2e::WindowsPath(MEMSWEEP_EXE); }

TEST(MemsweepProgram, RunsWithoutAnyWindowAndEndsByItselfWithExitCodeZero) {
    const std::string exe = MemsweepPath();
    ASSERT_NE(GetFileAttributesA(exe.c_str()), INVALID_FILE_ATTRIBUTES) << exe;
    // Watch for windows for as long as it runs; a copy that never ends is stopped
    // with the test (the driver's job) so that it cannot outlive it.
    e2e::Program memsweep(exe);
    constexpr DWORD kLongestRun = 240000;
    const ULONGLONG start = GetTickCount64();
    int windows = 0;
    bool ended = false;
    // A start value other than zero, so that a code never filled in cannot pass for success.
    DWORD code = 1234;
    while (!ended && GetTickCount64() - start < kLongestRun) {
        // Keeps the highest count seen, so a window that closes again before the end still fails
        // the test.
        windows = std::max(windows, static_cast<int>(e2e::ProcessWindows(memsweep.Id()).size()));
        // The wait of up to 50 ms also sets the pace of the loop.
        ended = memsweep.WaitForExit(50, code);
    }
    ASSERT_TRUE(ended) << "Memsweep still ran after " << kLongestRun / 1000 << " s";
    std::printf("Memsweep ran %.1f s\n", (GetTickCount64() - start) / 1000.0);
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(code, 0u);
}

// Binary mode keeps every byte at its offset; text mode would change line ends. A file that cannot
// be opened gives an empty vector, which the first header check then rejects.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Views the bytes at an offset as a T, or gives null if it would reach past the end: a 64-byte DOS
// header does not fit in a file of 10 bytes. The pointer is good only while the vector lives
// unchanged.
template <typename T>
const T* At(const std::vector<unsigned char>& image, std::size_t offset) {
    if (offset + sizeof(T) > image.size()) return nullptr;
    return reinterpret_cast<const T*>(image.data() + offset);
}

// The file offset of a relative virtual address, through the section table.
std::size_t FileOffset(const std::vector<unsigned char>& image, const IMAGE_NT_HEADERS& nt, DWORD rva) {
    // Found by the distance between pointers, so nt must lie inside image and not be a copy.
    const std::size_t table = reinterpret_cast<const unsigned char*>(IMAGE_FIRST_SECTION(&nt)) - image.data();
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
        const auto* section = At<IMAGE_SECTION_HEADER>(image, table + i * sizeof(IMAGE_SECTION_HEADER));
        if (!section) break;
        // Either size can be the larger: the raw one is padded in the file, the virtual one may
        // include zeroed data.
        const DWORD size = std::max(section->Misc.VirtualSize, section->SizeOfRawData);
        // With a section at address 0x2000 stored at 0x800, address 0x2010 gives offset 0x810.
        if (rva >= section->VirtualAddress && rva < section->VirtualAddress + size)
            return rva - section->VirtualAddress + section->PointerToRawData;
    }
    // The file's size means not found: At gives null for it, and the test's range check on names
    // fails.
    return image.size();
}

TEST(MemsweepProgram, IsAWindowsSubsystemProgramThatImportsOnlyTheRuntimeAndKernel32) {
    const std::vector<unsigned char> image = ReadFile(MemsweepPath());
    const auto* dos = At<IMAGE_DOS_HEADER>(image, 0);
    ASSERT_TRUE(dos && dos->e_magic == IMAGE_DOS_SIGNATURE);
    const auto* nt = At<IMAGE_NT_HEADERS>(image, dos->e_lfanew);  // of the width built for
    ASSERT_TRUE(nt && nt->Signature == IMAGE_NT_SIGNATURE);
    ASSERT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR_MAGIC);
    EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);  // no console

    std::set<std::string> dlls;
    const DWORD importsRva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    ASSERT_NE(importsRva, 0u);
    // The loop has no condition of its own; it ends at the descriptor whose Name is 0, or fails at
    // the end of the file.
    for (std::size_t at = FileOffset(image, *nt, importsRva);; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* import = At<IMAGE_IMPORT_DESCRIPTOR>(image, at);
        ASSERT_NE(import, nullptr);
        if (import->Name == 0) break;
        const std::size_t name = FileOffset(image, *nt, import->Name);
        ASSERT_LT(name, image.size());
        std::string dll(reinterpret_cast<const char*>(image.data() + name),
                        strnlen(reinterpret_cast<const char*>(image.data() + name), image.size() - name));
        // The case of a DLL name carries no meaning in Windows, so names are compared in lower
        // case. tolower needs an unsigned value, as a negative char is undefined for it.
        std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::tolower(c); });
        dlls.insert(dll);
    }
    EXPECT_TRUE(dlls.count("kernel32.dll"));
    dlls.erase("kernel32.dll");
    // Erasing a name that is absent does nothing, so this import is allowed but not required.
    dlls.erase("msvcrt.dll");  // the C runtime of MinGW builds; static MSVC builds import none
    std::string more;
    for (const std::string& dll : dlls) more += dll + " ";
    EXPECT_EQ(more, "") << "imports more than the runtime and kernel32";
}

}  // namespace
