// The cleaner's search on the walk's threads: every match once, whichever thread
// found it, and the hand-over's back-pressure holding all of them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cleaner/RowCheck.h"
#include "cleaner/Search.h"
#include "tests/walk/temp_tree.h"
#include "walk/Walk.h"

namespace {

constexpr int kFolders = 8;
constexpr int kFilesEach = 700;  // 5,600 matches: more than the least that may wait (2,000)

// Removes a big fixture from the Unix side where it can: one platform call per file is slow under Wine.
struct QuickRemoval {
    TempTree& tree;
    ~QuickRemoval() {
        if (UnderWine()) tree.RemoveThroughUnix();
    }
};

// kFolders folders, each with kFilesEach matching files and a few that match nothing.
// Returns the matches, lowered as the search may lower them.
std::vector<std::string> BuildManyMatches(TempTree& tree) {
    std::vector<std::string> matches;
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string name = "folder" + std::to_string(folder);
        tree.Dir(name);
        tree.NumberedFiles(name, "junk", kFilesEach, ".tmp");
        tree.NumberedFiles(name, "keep", 3, ".doc");
        for (int i = 0; i < kFilesEach; ++i) {
            char number[16];
            std::snprintf(number, sizeof number, "%05d", i);
            matches.push_back(LowerAsciiLetters(tree.Path() + "\\" + name + "\\junk" + number + ".tmp"));
        }
    }
    std::sort(matches.begin(), matches.end());
    return matches;
}

// The search's Run on a thread of its own, stopped and joined when this goes.
class RunningSearch {
public:
    explicit RunningSearch(JunkSearch& search)
        : thread_([this, &search] {
              try {
                  search.Run([this] { return stop_.load(); }, [] {});
              } catch (...) {
                  error_ = std::current_exception();
              }
              ended_ = true;
          }) {}
    RunningSearch(const RunningSearch&) = delete;
    RunningSearch& operator=(const RunningSearch&) = delete;
    ~RunningSearch() {
        stop_ = true;
        thread_.join();
    }

    void Stop() { stop_ = true; }
    bool Ended() const { return ended_; }
    // Waits until Run has returned, at most `ms`; false when it has not.
    bool AwaitEnd(int ms) {
        for (int waited = 0; !ended_ && waited < ms; waited += 5) Sleep(5);
        return ended_;
    }
    std::exception_ptr Error() const { return ended_ ? error_ : nullptr; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::exception_ptr error_;
    std::thread thread_;  // last: starts once the rest exists
};

std::vector<std::string> Lowered(std::vector<std::string> paths) {
    for (std::string& path : paths) path = LowerAsciiLetters(path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(JunkSearchOnThreads, EveryThreadWaitsWhileTheWindowHasNotTakenEnoughAndEveryMatchComesOnce) {
    TempTree tree;
    const QuickRemoval removal{tree};
    const std::vector<std::string> matches = BuildManyMatches(tree);
    JunkSearch search(tree.Path() + "\\", {"*.tmp"});
    search.SetTakenPerSecond(0);  // the least that may wait
    RunningSearch run(search);

    // Nothing taken: the walk's threads fill the hand-over up to its bound and wait there.
    std::size_t most = 0;
    for (int i = 0; i < 100; ++i) {
        most = std::max(most, search.Waiting());
        Sleep(10);
    }
    EXPECT_GE(most, 2000u);
    EXPECT_LE(most, 2000u + WalkThreads()) << "a thread went on past the bound";
    EXPECT_LT(search.Progress().files, matches.size());
    EXPECT_FALSE(run.Ended());

    std::vector<std::string> found;
    while (!run.AwaitEnd(5)) {
        JunkSearch::Batch batch = search.Take();
        found.insert(found.end(), batch.paths.begin(), batch.paths.end());
    }
    EXPECT_FALSE(run.Error());
    JunkSearch::Batch rest = search.Take();
    found.insert(found.end(), rest.paths.begin(), rest.paths.end());
    EXPECT_EQ(rest.progress.files, matches.size());
    EXPECT_EQ(rest.progress.folders, kFolders + 1u);
    EXPECT_EQ(Lowered(found), matches);
}

TEST(JunkSearchOnThreads, AStopEndsEveryWaitingThread) {
    TempTree tree;
    const QuickRemoval removal{tree};
    const std::vector<std::string> matches = BuildManyMatches(tree);
    JunkSearch search(tree.Path() + "\\", {"*.tmp"});
    search.SetTakenPerSecond(0);
    RunningSearch run(search);
    for (int i = 0; i < 200 && search.Waiting() < 2000; ++i) Sleep(10);
    ASSERT_GE(search.Waiting(), 2000u);
    run.Stop();
    // Not a speed target: only that no thread waits on for ever.
    ASSERT_TRUE(run.AwaitEnd(60000));
    EXPECT_FALSE(run.Error());
    const std::vector<std::string> found = Lowered(search.Take().paths);
    EXPECT_LT(found.size(), matches.size());
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), found.size()) << "a match came twice";
    EXPECT_TRUE(std::includes(matches.begin(), matches.end(), found.begin(), found.end()));
}

}  // namespace
