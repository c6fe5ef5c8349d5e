// Where a window goes to lie on its monitor's work area.
#include <gtest/gtest.h>

#include "ui/WorkArea.h"

namespace {

using ui::Bounds;

// A work area that does not start at 0, as a second monitor's or one below a top taskbar.
constexpr Bounds kWork{-1280, 40, 1280, 984};

struct Case {
    const char* what;
    Bounds window;
    int left, top;  // kept inside
};

TEST(KeptInside, MovesAWindowOntoTheWorkAreaAndAlignsOneTooLargeWithItsTopLeft) {
    const Case cases[] = {
        {"inside stays", {-1000, 100, 400, 300}, -1000, 100},
        {"touching every edge stays", {-1280, 40, 1280, 984}, -1280, 40},
        {"past the left edge", {-1300, 100, 400, 300}, -1280, 100},
        {"past the right edge", {-100, 100, 400, 300}, -400, 100},
        {"past the top", {-1000, 0, 400, 300}, -1000, 40},
        {"past the bottom", {-1000, 900, 400, 300}, -1000, 724},
        {"past two edges", {200, 2000, 400, 300}, -400, 724},
        {"wider, centred", {-1290, 100, 1300, 300}, -1280, 100},
        {"wider, far right", {0, 100, 1300, 300}, -1280, 100},
        {"taller", {-1000, -50, 400, 1000}, -1000, 40},
        {"larger both ways", {-700, 500, 2000, 2000}, -1280, 40},
    };
    for (const Case& c : cases) {
        const Bounds kept = ui::KeptInside(c.window, kWork);
        EXPECT_EQ(kept.left, c.left) << c.what;
        EXPECT_EQ(kept.top, c.top) << c.what;
        EXPECT_EQ(kept.width, c.window.width) << c.what;
        EXPECT_EQ(kept.height, c.window.height) << c.what;
    }
}

TEST(CentredIn, CentresOnTheWorkAreaUnlessTooLarge) {
    const Case cases[] = {
        {"fits", {0, 0, 400, 300}, -840, 382},
        {"odd room rounds toward the top-left", {0, 0, 401, 301}, -841, 381},
        // At 200 % the planner (1,032 px) and the cleaner on a 1,024 px screen.
        {"wider", {0, 0, 1300, 300}, -1280, 382},
        {"taller", {0, 0, 400, 1000}, -840, 40},
    };
    for (const Case& c : cases) {
        const Bounds placed = ui::CentredIn(c.window, kWork);
        EXPECT_EQ(placed.left, c.left) << c.what;
        EXPECT_EQ(placed.top, c.top) << c.what;
    }
}

}  // namespace
