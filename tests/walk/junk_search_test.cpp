// The cleaner's search on the walk's threads: every match once, whichever thread
// found it, and the hand-over's back-pressure holding all of them.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>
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
    std::atomic<bool> stop{false};
    std::future<void> run = std::async(std::launch::async, [&] { search.Run([&] { return stop.load(); }, [] {}); });

    // Nothing taken: the walk's threads fill the hand-over up to its bound and wait there.
    std::size_t most = 0;
    for (int i = 0; i < 100; ++i) {
        most = std::max(most, search.Waiting());
        Sleep(10);
    }
    EXPECT_GE(most, 2000u);
    EXPECT_LE(most, 2000u + WalkThreads()) << "a thread went on past the bound";
    EXPECT_LT(search.Progress().files, matches.size());
    EXPECT_EQ(run.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    std::vector<std::string> found;
    while (run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        JunkSearch::Batch batch = search.Take();
        found.insert(found.end(), batch.paths.begin(), batch.paths.end());
    }
    run.get();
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
    std::atomic<bool> stop{false};
    std::future<void> run = std::async(std::launch::async, [&] { search.Run([&] { return stop.load(); }, [] {}); });
    for (int i = 0; i < 200 && search.Waiting() < 2000; ++i) Sleep(10);
    ASSERT_GE(search.Waiting(), 2000u);
    stop = true;
    // Not a speed target: only that no thread waits on for ever.
    ASSERT_EQ(run.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    run.get();
    const std::vector<std::string> found = Lowered(search.Take().paths);
    EXPECT_LT(found.size(), matches.size());
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), found.size()) << "a match came twice";
    EXPECT_TRUE(std::includes(matches.begin(), matches.end(), found.begin(), found.end()));
}

}  // namespace
