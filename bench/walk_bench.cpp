// Times walks over a tree: walk_bench ROOT [ROUNDS [WALK...]], rounds alternating
// between the walks named (all of them when none is named):
//   two-pass    WalkDirectory(ROOT, "*.*"), a file pass and a directory pass per directory
//   bare        the bare one-thread listing: FindFirstFileExW("*", basic, large fetch) per
//               directory in the long form, the whole path each time, nothing per entry
//   one-thread  WalkFiles with the cleaner's work per file ("Find NOW" with "*.*": the
//               mask test, the path lowered in A-Z, handed over under a lock)
//   parallel    the same on WalkFilesInParallel with WalkThreads() threads
//   parallel:N  the same on N threads
//   search      the cleaner's own search (JunkSearch, "*.*") with a second thread
//               taking what it finds every 10 ms, as the window does
//   deep        the one-thread walk's cost per level of a chain of folders: the time
//               between entering a level and the next, first and last 10 % of levels,
//               against the bare listing's
// Prints each walk's file count and the median time of its rounds in milliseconds.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cleaner/MaskMatch.h"
#include "cleaner/RowCheck.h"
#include "cleaner/Search.h"
#include "system/Handle.h"
#include "system/Text.h"
#include "walk/Walk.h"

namespace {

double NowMs() {
    static const double perMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMs;
}

// Iterative, so a chain of any depth can be listed; `entered` gets each directory's time.
long long Bare(const std::string& root, const std::function<void()>& entered = nullptr) {
    long long files = 0;
    std::vector<std::wstring> pending = {LongPath(AddSeparator(root))};
    if (pending.back().back() != L'\\') pending.back() += L'\\';
    while (!pending.empty()) {
        const std::wstring directory = std::move(pending.back());
        pending.pop_back();
        WIN32_FIND_DATAW entry;
        os::UniqueFind find(FindFirstFileExW((directory + L'*').c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                             nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) continue;
        if (entered) entered();
        std::vector<std::wstring> below;
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
            else if (!(entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) &&
                     std::wstring_view(entry.cFileName) != L"." && std::wstring_view(entry.cFileName) != L"..")
                below.push_back(directory + entry.cFileName + L'\\');
        } while (FindNextFileW(find.Get(), &entry));
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    return files;
}

// What the cleaner's search does with each file of a "*.*" search.
struct FindNowWork {
    std::vector<std::string> masks = {"*.*"};
    std::mutex mutex;
    std::vector<std::string> found;

    WalkVisitor Visitor() {
        return {.entered = nullptr,
                .file =
                    [this](const WalkFile& file) {
                        if (!MatchesAny(masks, file.name)) return;
                        std::string path = LowerAsciiLetters(file.directory);
                        path += LowerAsciiLetters(file.name);
                        std::lock_guard lock(mutex);
                        found.push_back(std::move(path));
                    },
                .stop = [] { return false; }};
    }
};

long long Search(const std::string& root) {
    JunkSearch search(root, {"*.*"});
    std::atomic<bool> ended{false};
    long long taken = 0;
    std::thread window([&] {
        for (bool last = false; !last; Sleep(10)) {
            last = ended.load();
            taken += static_cast<long long>(search.Take().paths.size());
        }
    });
    search.Run([] { return false; }, [] {});
    ended = true;
    window.join();
    return taken;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Mean of the steps between successive times, over [from, to) of them.
double MeanStep(const std::vector<double>& times, std::size_t from, std::size_t to) {
    if (to <= from + 1) return 0;
    return (times[to - 1] - times[from]) / static_cast<double>(to - 1 - from);
}

void Deep(const std::string& root, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> walk;
        std::vector<double> bare;
        const double t0 = NowMs();
        WalkFiles(root, {.entered = [&](const std::string&) { walk.push_back(NowMs()); }, .file = nullptr,
                         .stop = nullptr});
        const double t1 = NowMs();
        Bare(root, [&] { bare.push_back(NowMs()); });
        const double t2 = NowMs();
        const std::size_t levels = walk.size();
        const std::size_t tenth = std::max<std::size_t>(levels / 10, 2);
        std::printf("deep: %zu levels; one-thread walk %.0f ms, %.3f ms per level at the top, %.3f at the bottom; "
                    "bare listing %.0f ms, %.3f ms per level at the top, %.3f at the bottom\n",
                    levels, t1 - t0, MeanStep(walk, 0, tenth), MeanStep(walk, levels - tenth, levels), t2 - t1,
                    MeanStep(bare, 0, tenth), MeanStep(bare, bare.size() - tenth, bare.size()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: walk_bench ROOT [ROUNDS [two-pass|bare|one-thread|parallel|parallel:N|deep ...]]\n");
        return 2;
    }
    const std::string root = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    std::vector<std::string> walks;
    for (int i = 3; i < argc; ++i) walks.push_back(argv[i]);
    if (walks.empty()) walks = {"two-pass", "bare", "one-thread", "parallel"};
    if (walks == std::vector<std::string>{"deep"}) {
        Deep(root, rounds);
        return 0;
    }

    std::map<std::string, std::vector<double>> times;
    std::map<std::string, long long> counts;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string& walk : walks) {
            long long n = 0;
            const double start = NowMs();
            if (walk == "two-pass") {
                WalkDirectory(root, "*.*", [&](const std::string&) { ++n; });
            } else if (walk == "search") {
                n = Search(root);
            } else if (walk == "bare") {
                n = Bare(root);
            } else if (walk == "one-thread" || walk.rfind("parallel", 0) == 0) {
                FindNowWork work;
                if (walk == "one-thread") WalkFiles(root, work.Visitor());
                else if (walk == "parallel") WalkFilesInParallel(root, work.Visitor(), WalkThreads());
                else WalkFilesInParallel(root, work.Visitor(), static_cast<unsigned>(std::atoi(walk.c_str() + 9)));
                n = static_cast<long long>(work.found.size());
            } else {
                std::fprintf(stderr, "unknown walk %s\n", walk.c_str());
                return 2;
            }
            times[walk].push_back(NowMs() - start);
            counts[walk] = n;
        }
    }
    std::printf("medians of %d rounds, ms (files counted); parallel on %u threads:\n", rounds, WalkThreads());
    for (const std::string& walk : walks)
        std::printf("  %-11s %9.0f   (%lld)\n", walk.c_str(), Median(times[walk]), counts[walk]);
    return 0;
}
