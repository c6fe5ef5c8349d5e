#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "memsweep/Sweep.h"

namespace {

// Runs the phases with figures taken in turn from the list (the last one repeats)
// and writes down what happened: 'M' for each memory query, 'W' for each walk.
std::string Phases(const std::vector<std::uint64_t>& figures) {
    std::string trace;
    std::size_t next = 0;
    sweep::Run(
        [&] {
            trace += 'M';
            const std::uint64_t figure = figures[next];
            if (next + 1 < figures.size()) ++next;
            return figure;
        },
        [&] { trace += 'W'; });
    return trace;
}

std::string Repeat(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

TEST(MemsweepPhases, TestTheFigureBeforeEveryWalkThenWalkTenTimesMore) {
    const std::string closing = Repeat("W", 10);
    struct Case {
        std::vector<std::uint64_t> figures;
        std::string expected;
    } cases[] = {
        {{300000}, "M" + closing},
        {{0}, "M" + closing},
        {{299999, 999999999}, "M" + closing},
        {{300001, 300000}, "MWM" + closing},
        {{300001, 299999, 999999999}, "MWM" + closing},  // once ended, the first phase stays ended
        {{4000000000, 400000, 300001, 300000}, "MWMWMWM" + closing},
        {{0xFFFFFFFFFFFFFFFF}, "M" + closing},  // -1 as a signed figure
        {{0x8000000000000000}, "M" + closing},
        {{0x100000000}, Repeat("MW", 100) + closing},  // above 4 GB: not cut to 32 bits
        {{300001}, Repeat("MW", 100) + closing},
    };
    for (const Case& c : cases) {
        std::string figures;
        for (std::uint64_t f : c.figures) figures += std::to_string(f) + " ";
        EXPECT_EQ(Phases(c.figures), c.expected) << "figures " << figures;
    }
}

}  // namespace
