// The junk-file search: one walk of a drive for all searched masks, run on a worker
// thread; the window takes what it found in portions.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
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

    // Worker thread: walks the tree once, on as many threads as the machine has
    // cores (at most 8), which call stopped() and notify() one at a time. Asks
    // stopped() at every entry and ends every thread soon after it holds; calls
    // notify() whenever there is something new to take. While
    // more paths wait than the window takes in about a second (SetTakenPerSecond),
    // every thread of the walk waits for the window: what waits in memory stays bounded.
    void Run(const std::function<bool()>& stopped, const std::function<void()>& notify);
    // Worker thread, after Run: waits until every path found has been taken (or
    // stopped() holds), notifying meanwhile, so that a run's last take is a small one.
    void AwaitTaken(const std::function<bool()>& stopped, const std::function<void()>& notify);

    struct Batch {
        std::vector<std::string> paths;  // as the walk found them (their true case), each file once
        SearchProgress progress;         // the walk's counts when it was taken
    };
    // Any thread: at most `most` of the paths found since the last Take, the first first.
    Batch Take(std::size_t most = static_cast<std::size_t>(-1));
    // Paths found and not yet taken.
    std::size_t Waiting();
    // Any thread: the walk's counts so far.
    SearchProgress Progress();
    // Window thread: how many paths the window takes in about a second; the walk
    // waits while more than that are waiting (never fewer than a floor).
    void SetTakenPerSecond(std::size_t rows);

private:
    // Waits while `full` holds and the run is not stopped, notifying meanwhile
    // (the window may have missed the last notice while it was busy).
    void WaitWhile(std::unique_lock<std::mutex>& lock, const std::function<bool()>& full,
                   const std::function<bool()>& stopped, const std::function<void()>& notify);

    std::string root_;
    std::vector<std::string> masks_;
    std::mutex mutex_;
    std::condition_variable taken_;
    std::deque<std::string> pending_;
    SearchProgress found_;
    std::size_t capacity_;
};
