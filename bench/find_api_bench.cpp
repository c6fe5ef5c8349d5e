// Compares the two ways of starting a platform search, in the walk's own shape
// (a file pass and a directory pass per directory, hidden and system directories
// not entered): find_api_bench ROOT [ROUNDS]. Rounds alternate between the two.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "system/Handle.h"

namespace {

using StartSearch = HANDLE (*)(const std::string& pattern, WIN32_FIND_DATAA* entry);

HANDLE Plain(const std::string& pattern, WIN32_FIND_DATAA* entry) {
    return FindFirstFileA(pattern.c_str(), entry);
}

// The basic level leaves out the short 8.3 name and the large fetch asks for bigger directory
// reads. Walk uses only the attributes and cFileName, so both ways can share it.
HANDLE BasicLargeFetch(const std::string& pattern, WIN32_FIND_DATAA* entry) {
    return FindFirstFileExA(pattern.c_str(), FindExInfoBasic, entry, FindExSearchNameMatch, nullptr,
                            FIND_FIRST_EX_LARGE_FETCH);
}

// Counts the files below directory, which must end in a backslash because patterns and names are
// appended to it directly. A search that cannot start adds nothing. Each recursion has its own
// entry, and its parent's directory search stays open meanwhile, so open handles grow with depth.
long long Walk(StartSearch start, const std::string& directory) {
    long long files = 0;
    WIN32_FIND_DATAA entry;
    os::UniqueFind filePass(start(directory + "*.*", &entry));
    if (filePass) {
        // The start call has already filled entry with the first match, so the body runs before
        // FindNextFileA.
        do {
            if (!(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | 0x08))) ++files;
        } while (FindNextFileA(filePass.Get(), &entry));
    }
    os::UniqueFind directoryPass(start(directory + "*.*", &entry));
    if (directoryPass) {
        do {
            const std::string name = entry.cFileName;
            // Entering "." would walk the same directory again without end, and ".." would climb
            // out of the tree.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | 0x08)) && name != "." &&
                name != "..")
                files += Walk(start, directory + name + "\\");
        } while (FindNextFileA(directoryPass.Get(), &entry));
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: find_api_bench ROOT [ROUNDS]\n");
        return 2;
    }
    std::string root = argv[1];
    // C:\data becomes C:\data\, so the first pattern is C:\data\*.*.
    if (root.back() != '\\') root += '\\';
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const struct {
        const char* name;
        StartSearch start;
    } ways[] = {{"FindFirstFileA", Plain}, {"FindFirstFileExA(Basic, LargeFetch)", BasicLargeFetch}};
    for (int round = 0; round < rounds; ++round) {
        for (const auto& way : ways) {
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            const long long files = Walk(way.start, root);
            QueryPerformanceCounter(&end);
            // Ticks over ticks per second, times 1000: 25,000 ticks at 10,000,000 a second print
            // as 2.5 ms.
            std::printf("%s %lld files %.1f ms\n", way.name, files,
                        1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
        }
    }
    return 0;
}
