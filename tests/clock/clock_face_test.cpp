/*
 * Checks the clock's decisions as plain function calls, with no window created. For the redraw
 * plan, a list of times is run through PlanRedraw with one remembered second and minute, and the
 * slots to load are compared as text, order included. The remaining tests are tables of inputs and
 * expected results for the memory percentage and its disc, the corner that reveals the clock, and
 * the autostart command. Their values sit on both sides of each limit, so a limit moved by one
 * shows up.
 */
#include <gtest/gtest.h>

#include <string>

#include "clock/ClockFace.h"
#include "clock/ClockWindow.h"

namespace {

// The slots a redraw loads, as text: "H1=0 H2=9 ..." in load order.
std::string Loads(const Redraw& r) {
    // Indexed by slot number, so this order has to match the numbering of the slots. The order of
    // the text comes from the plan, which puts the seconds first.
    static const char* names[] = {"H1", "H2", "M1", "M2", "S1", "S2"};
    std::string text;
    for (int i = 0; i < r.count; ++i) {
        if (!text.empty()) text += ' ';
        text += names[r.loads[i].slot] + std::string("=") + std::to_string(r.loads[i].digit);
    }
    return text;
}

// An empty string in loads means that the call must plan nothing.
struct Step {
    TimeOfDay now;
    const char* loads;
};

// The remembered second and minute start afresh in each call and carry over from step to step.
// PlanRedraw itself updates them, so the steps of one list depend on their order.
void Expect(std::initializer_list<Step> steps) {
    int shownSec = kNothingShown, shownMin = kNothingShown;
    for (const Step& s : steps) {
        EXPECT_EQ(Loads(PlanRedraw(s.now, shownSec, shownMin)), s.loads)
            << s.now.hour << ":" << s.now.minute << ":" << s.now.second;
    }
}

TEST(PlanRedraw, FirstCallDrawsAllSixWithLeadingZeros) {
    Expect({{{9, 5, 3}, "S1=0 S2=3 M1=0 M2=5 H1=0 H2=9"}});
    Expect({{{0, 0, 0}, "S1=0 S2=0 M1=0 M2=0 H1=0 H2=0"}});
    Expect({{{23, 59, 59}, "S1=5 S2=9 M1=5 M2=9 H1=2 H2=3"}});
}

TEST(PlanRedraw, SameSecondDrawsNothing) {
    Expect({{{12, 34, 56}, "S1=5 S2=6 M1=3 M2=4 H1=1 H2=2"}, {{12, 34, 56}, ""}, {{12, 34, 56}, ""}});
}

TEST(PlanRedraw, NextSecondRedrawsOnlyTheSecondsPair) {
    Expect({{{12, 34, 56}, "S1=5 S2=6 M1=3 M2=4 H1=1 H2=2"}, {{12, 34, 57}, "S1=5 S2=7"}});
}

TEST(PlanRedraw, MidnightRedrawsEveryPair) {
    Expect({{{23, 59, 59}, "S1=5 S2=9 M1=5 M2=9 H1=2 H2=3"}, {{0, 0, 0}, "S1=0 S2=0 M1=0 M2=0 H1=0 H2=0"}});
}

TEST(PlanRedraw, HourChangesOnlyWithTheMinute) {
    Expect({{{9, 59, 58}, "S1=5 S2=8 M1=5 M2=9 H1=0 H2=9"},
         {{9, 59, 59}, "S1=5 S2=9"},
         {{10, 0, 0}, "S1=0 S2=0 M1=0 M2=0 H1=1 H2=0"}});
}

TEST(PlanRedraw, HiddenForWholeMinutesThenSameSecondDrawsNothing) {
    // An unchanged second ends the matter before the minute is looked at, so 8:13:20 draws nothing
    // and 10 stays the remembered minute. One second later the minute differs, and the hour pair
    // is loaded with it although the hour is still 8.
    Expect({{{8, 10, 20}, "S1=2 S2=0 M1=1 M2=0 H1=0 H2=8"},
         {{8, 13, 20}, ""},  // same second three minutes later: nothing
         {{8, 13, 21}, "S1=2 S2=1 M1=1 M2=3 H1=0 H2=8"}});
}

TEST(DigitResource, NamesTheTenBitmaps) {
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(DigitResource(d), "T" + std::to_string(d));
}

// An exact half goes to the even neighbour: 39.5 and 40.5 both give 40, and 62.5 gives 62. The
// disc is chosen from the rounded figure: up to 39 is green, 40 to 59 yellow, 60 and above red. So
// 39.5 % is already yellow.
TEST(FreePercentage, RoundsHalvesToEvenAndChoosesTheDisc) {
    constexpr std::uint64_t KiB = 1024, GiB = 1024 * 1024 * 1024;
    struct Case {
        std::uint64_t avail, total;
        int percent;
        const char* disc;
    } cases[] = {
        {157286400, 536870912, 29, "GREEN"},
        {268435456, 536870912, 50, "YELLOW"},
        {419430400, 536870912, 78, "RED"},
        {79 * KiB, 200 * KiB, 40, "YELLOW"},  // 39.5
        {119 * KiB, 200 * KiB, 60, "RED"},    // 59.5
        {81 * KiB, 200 * KiB, 40, "YELLOW"},  // 40.5
        {78 * KiB, 200 * KiB, 39, "GREEN"},
        {118 * KiB, 200 * KiB, 59, "YELLOW"},
        {200 * KiB, 200 * KiB, 100, "RED"},
        {0, 200 * KiB, 0, "GREEN"},
        {1023, 200 * KiB, 0, "GREEN"},  // below one KiB counts as nothing
        // Beyond 32 bits: 6 GiB free of 16 GiB.
        {6 * GiB, 16 * GiB, 38, "GREEN"},
        {10 * GiB, 16 * GiB, 62, "RED"},  // 62.5
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreePercentage(c.avail, c.total), c.percent) << c.avail << " of " << c.total;
        EXPECT_STREQ(DiscResource(FreePercentage(c.avail, c.total)), c.disc) << c.avail;
    }
}

// The corner has no limit to the left or above: (-2000, 23) is in. Only x = 136 and y = 24 end it,
// and a point must be within both.
TEST(RevealCorner, EdgesAreInclusiveAndSigned) {
    struct Case {
        POINT p;
        bool in;
    } cases[] = {
        {{135, 23}, true},   {{136, 0}, false},   {{0, 24}, false},    {{130, 10}, true},
        {{0, 0}, true},      {{128, 5}, true},    {{135, 0}, true},    {{136, 23}, false},
        {{-5, -5}, true},    {{-2000, 23}, true}, {{135, -900}, true}, {{-1, 24}, false},
        {{500, 500}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(InRevealCorner(c.p), c.in) << c.p.x << "," << c.p.y;
}

// The corner's width and height scale with the clock's dpi as the design's lengths do:
// 136 x 24 at 96 dpi, 170 x 30 at 120, 204 x 36 at 144, 272 x 48 at 192.
TEST(RevealCorner, EdgesScaleWithTheDpi) {
    struct Case {
        int dpi;
        POINT p;
        bool in;
    } cases[] = {
        {96, {135, 23}, true},   {96, {136, 23}, false},  {96, {135, 24}, false},
        {120, {169, 29}, true},  {120, {170, 0}, false},  {120, {0, 30}, false},
        {144, {203, 35}, true},  {144, {204, 0}, false},  {144, {0, 36}, false},   {144, {-9, -9}, true},
        {192, {271, 47}, true},  {192, {272, 47}, false}, {192, {271, 48}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InRevealCorner(c.p, c.dpi), c.in) << c.p.x << "," << c.p.y << " at " << c.dpi << " dpi";
}

// The path has spaces, and without the quotes a command line would be split at the first one.
TEST(AutostartCommand, QuotesThePath) {
    EXPECT_EQ(AutostartCommand("C:\\Program Files\\Tock mere\\tockmere.exe"),
              "\"C:\\Program Files\\Tock mere\\tockmere.exe\"");
}

}  // namespace
