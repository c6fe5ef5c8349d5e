// The graph's history, fed tick by tick.
#include <gtest/gtest.h>

#include <vector>

#include "memory/LoadHistory.h"

namespace {

// The samples after the loads were fed: `zeros` never-filled slots first, then `tail`.
struct HistoryCase {
    const char* name;
    std::vector<int> loads;
    int zeros;
    std::vector<int> tail;
};

TEST(LoadHistory, NewSamplesEnterFromTheRightAndUnfilledSlotsStayAtTheTopEdge) {
    const HistoryCase cases[] = {
        {"fresh", {}, 250, {}},
        {"one tick", {30}, 249, {70}},
        {"load 0 % lies at y = 100, load 100 % at the top", {30, 0, 100}, 247, {70, 100, 0}},
        {"five ticks", {1, 2, 3, 4, 5}, 245, {99, 98, 97, 96, 95}},
    };
    for (const HistoryCase& c : cases) {
        LoadHistory history;
        for (int load : c.loads) history.Add(load);
        std::vector<int> expected(c.zeros, 0);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        std::vector<int> samples;
        for (int k = 1; k <= LoadHistory::kSlots; ++k) samples.push_back(history.Sample(k));
        EXPECT_EQ(samples, expected) << c.name;
    }
}

// Load 1 + i % 99 at tick i: never 0 % or 100 %, so no sample equals an unfilled slot.
int LoadAt(int tick) { return 1 + tick % 99; }

TEST(LoadHistory, AfterTwoHundredFiftyTicksEverySlotIsReal) {
    LoadHistory history;
    for (int tick = 1; tick <= 250; ++tick) history.Add(LoadAt(tick));
    for (int k = 1; k <= 250; ++k) ASSERT_EQ(history.Sample(k), 100 - LoadAt(k)) << k;
    history.Add(LoadAt(251));  // the oldest sample drops out
    for (int k = 1; k <= 250; ++k) ASSERT_EQ(history.Sample(k), 100 - LoadAt(k + 1)) << k;
}

TEST(LoadHistory, PointsPlotSampleKAtXEqualToK) {
    LoadHistory history;
    for (int load : {10, 55, 0}) history.Add(load);
    const auto points = history.Points();
    ASSERT_EQ(points.size(), 250u);
    for (int k = 1; k <= 247; ++k) EXPECT_EQ(points[k - 1], (LoadHistory::Point{k, 0})) << k;
    EXPECT_EQ(points[247], (LoadHistory::Point{248, 90}));
    EXPECT_EQ(points[248], (LoadHistory::Point{249, 45}));
    EXPECT_EQ(points[249], (LoadHistory::Point{250, 100}));
}

}  // namespace
