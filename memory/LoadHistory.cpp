/*
 * Keeps the samples in a fixed window that shifts by one place per addition.
 */
#include "memory/LoadHistory.h"

#include <algorithm>

void LoadHistory::Add(int memoryLoadPercent) {
    std::copy(samples_.begin() + 1, samples_.end(), samples_.begin());
    // A load of 30 percent becomes y = 70, since y grows downwards.
    samples_.back() = 100 - memoryLoadPercent;
}

std::array<LoadHistory::Point, LoadHistory::kSlots> LoadHistory::Points() const {
    std::array<Point, kSlots> points;
    for (int k = 1; k <= kSlots; ++k) points[k - 1] = {k, Sample(k)};
    return points;
}
