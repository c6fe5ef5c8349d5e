// The graph's memory-load history: 250 samples, oldest first, each the y of its
// point in the 250 x 100 graph area (100 minus the load in percent).
#pragma once
#include <array>

class LoadHistory {
public:
    static constexpr int kSlots = 250;

    struct Point {
        int x, y;
        bool operator==(const Point&) const = default;
    };

    // Drops the oldest sample and adds the newest at the end.
    void Add(int memoryLoadPercent);
    // Slot k, 1 the oldest and 250 the newest; slots never filled hold 0.
    int Sample(int k) const { return samples_[k - 1]; }
    // Sample k plotted at x = k: the ends of the curve's 249 segments.
    std::array<Point, kSlots> Points() const;

private:
    std::array<int, kSlots> samples_{};
};
