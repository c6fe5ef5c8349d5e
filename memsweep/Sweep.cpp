#include "memsweep/Sweep.h"

namespace sweep {

void Run(const std::function<std::uint64_t()>& availablePhys, const std::function<void()>& walk) {
    // The figure is tested before every walk of the first phase, as a signed number.
    for (int walks = 0; walks < kMaxPressureWalks && static_cast<std::int64_t>(availablePhys()) > kMemoryThreshold;
         ++walks)
        walk();
    for (int walks = 0; walks < kClosingWalks; ++walks) walk();
}

}  // namespace sweep
