// The junk-file search: one walk of a drive for all searched masks, run on a worker
// thread; the window takes what it found in batches.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct SearchProgress {
    unsigned long long folders = 0;  // directories searched
    unsigned long long files = 0;    // files found
    unsigned long long bytes = 0;    // their total size
};

// "Searching: 12 folders, 3 files, 4.5 KB"
std::string ProgressText(const SearchProgress& progress);

class JunkSearch {
public:
    // root: "X:\"; masks: those to search, matched against long names.
    JunkSearch(std::string root, std::vector<std::string> masks);

    // Worker thread: walks the tree once; asks stopped() at every entry and stops
    // there once it holds; calls notify() whenever there is something new to take.
    void Run(const std::function<bool()>& stopped, const std::function<void()>& notify);

    struct Batch {
        std::vector<std::string> paths;  // lower-cased in A-Z, each file once
        SearchProgress progress;         // counts up to this batch
    };
    // Any thread: what was found since the last Take.
    Batch Take();

private:
    std::string root_;
    std::vector<std::string> masks_;
    std::mutex mutex_;
    Batch pending_;
};
