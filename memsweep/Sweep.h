// Memsweep's program body: walks drive C: while the system reports free physical
// memory above the threshold, then a fixed number of times more.
#pragma once
#include <cstdint>
#include <functional>

namespace sweep {

// Bytes of available physical memory above which the first phase goes on walking.
inline constexpr std::int64_t kMemoryThreshold = 300000;
// A machine whose free memory never falls that low would otherwise walk for ever.
inline constexpr int kMaxPressureWalks = 100;
inline constexpr int kClosingWalks = 10;

// availablePhys gives a fresh figure at each call; walk walks the tree once.
void Run(const std::function<std::uint64_t()>& availablePhys, const std::function<void()>& walk);

}  // namespace sweep
