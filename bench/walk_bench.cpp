// Times a walk over a tree: walk_bench ROOT [MASK [ROUNDS [WALK]]], WALK "two-pass"
// (WalkDirectory with MASK, the default) or "one-pass" (WalkFiles, every file
// counted, MASK unused). Prints the file count and the time of each round in
// milliseconds.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "walk/Walk.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: walk_bench ROOT [MASK [ROUNDS [two-pass|one-pass]]]\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string mask = argc > 2 ? argv[2] : "*.*";
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 1;
    const bool onePass = argc > 4 && std::string(argv[4]) == "one-pass";
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int round = 0; round < rounds; ++round) {
        long long matches = 0;
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (onePass)
            WalkFiles(root, {.entered = nullptr, .file = [&](const WalkFile&) { ++matches; }, .stop = nullptr});
        else
            WalkDirectory(root, mask, [&](const std::string&) { ++matches; });
        QueryPerformanceCounter(&end);
        std::printf("walk %lld files %.1f ms\n", matches,
                    1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
    }
    return 0;
}
