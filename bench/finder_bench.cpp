// Times the cleaner's "Find NOW" in the real window against the walks under it, in
// one run, rounds alternating: finder_bench DRIVE [ROUNDS], DRIVE a letter whose
// root holds the tree (the search always walks a whole drive).
//   two-pass walk     WalkDirectory(root, "*.*"), a file pass and a directory pass per directory
//   bare enumeration  FindFirstFileExA("*", basic, large fetch) per directory, nothing else per entry
//   one-pass walk     WalkFiles, no visitor work
//   Find NOW n masks  from the click on "Find NOW" to the last row shown, n = 1, 5, 10
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cleaner/CleanerWindow.h"
#include "walk/Walk.h"
#include "system/Handle.h"
#include "ui/Application.h"

// This tree's own, whichever sources are benchmarked.
#include "Clock.h"

namespace {

using test_support::NowMs;

long long Bare(const std::string& directory) {
    long long files = 0;
    WIN32_FIND_DATAA entry;
    os::UniqueFind find(FindFirstFileExA((directory + '*').c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return 0;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
        else if (entry.cFileName[0] != '.') files += Bare(directory + entry.cFileName + '\\');
    } while (FindNextFileA(find.Get(), &entry));
    return files;
}

// The first mask takes one file in twenty (file07.dat of each directory); the others take nothing.
const std::vector<std::string> kMasks = {"file07.*", "*.tmp", "*.bak", "~*",     "*.old",
                                         "*.chk",    "*.log", "*.$$$", "*.gid", "thumbs.db"};

double FindNow(CleanerWindow& finder, size_t masks, char drive, int& rows) {
    while (finder.MaskList.Count() > 0) finder.MaskList.Delete(0);
    for (size_t i = 0; i < masks; ++i) finder.MaskList.Add(kMasks[i]);
    finder.DriveBox.SetDrive(drive);
    ui::Application::Get().ProcessMessages();
    const double start = NowMs();
    SendMessageA(finder.FindButton.Handle(), BM_CLICK, 0, 0);
    while (finder.Searching()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        ui::Application::Get().ProcessMessages();
    }
    // The last rows drawn.
    RedrawWindow(finder.FoundList.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const double end = NowMs();
    rows = finder.FoundList.Count();
    return end - start;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::isalpha(static_cast<unsigned char>(argv[1][0]))) {
        std::fprintf(stderr, "usage: finder_bench DRIVE [ROUNDS]\n");
        return 2;
    }
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(argv[1][0])));
    const std::string root = std::string(1, drive) + ":\\";
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

    ui::Application::Get().Initialize("Tockmere");
    CleanerWindow finder;
    finder.Show();
    if (!finder.DriveBox.SetDrive(drive)) {
        std::fprintf(stderr, "drive %c: is not listed in the drive box\n", drive);
        return 1;
    }

    std::map<std::string, std::vector<double>> times;
    std::map<std::string, long long> counts;
    const std::vector<std::string> order = {"two-pass walk", "bare enumeration", "one-pass walk",
                                            "Find NOW, 1 mask", "Find NOW, 5 masks", "Find NOW, 10 masks"};
    for (int round = 0; round < rounds; ++round) {
        double t = NowMs();
        long long n = 0;
        WalkDirectory(root, "*.*", [&](const std::string&) { ++n; });
        times["two-pass walk"].push_back(NowMs() - t);
        counts["two-pass walk"] = n;

        t = NowMs();
        counts["bare enumeration"] = Bare(root);
        times["bare enumeration"].push_back(NowMs() - t);

        t = NowMs();
        n = 0;
        WalkFiles(root, {.entered = nullptr, .file = [&](const WalkFile&) { ++n; }, .stop = nullptr});
        times["one-pass walk"].push_back(NowMs() - t);
        counts["one-pass walk"] = n;

        for (size_t masks : {1u, 5u, 10u}) {
            int rows = 0;
            const std::string name = "Find NOW, " + std::to_string(masks) + (masks == 1 ? " mask" : " masks");
            times[name].push_back(FindNow(finder, masks, drive, rows));
            counts[name] = rows;
        }
    }
    std::printf("medians of %d rounds, ms (count: files walked, or rows listed):\n", rounds);
    for (const std::string& name : order)
        std::printf("  %-20s %8.0f   (%lld)\n", name.c_str(), Median(times[name]), counts[name]);
    const auto m = [&](const char* name) { return Median(times[name]); };
    std::printf("ratios: 10 masks / 1 mask %.2f; 1 mask / bare enumeration %.2f; bare / two-pass %.2f; "
                "one-pass / bare %.2f\n",
                m("Find NOW, 10 masks") / m("Find NOW, 1 mask"), m("Find NOW, 1 mask") / m("bare enumeration"),
                m("bare enumeration") / m("two-pass walk"), m("one-pass walk") / m("bare enumeration"));
    finder.Destroy();
    return 0;
}
