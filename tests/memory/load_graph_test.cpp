// One graph tick drawn into an off-screen bitmap through the window's own drawing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "memory/LoadGraph.h"
#include "system/Handle.h"
#include "tests/support/Pixels.h"

namespace {

constexpr COLORREF kMarker = RGB(1, 2, 3);  // the bitmap's colour where nothing drew
constexpr COLORREF kBlack = RGB(0, 0, 0), kGreen = RGB(0, 128, 0), kLime = RGB(0, 255, 0);

// A 32-bit bitmap 10 pixels larger than the graph each way, so drawing outside it shows.
class Canvas {
public:
    static constexpr int kWidth = kGraphWidth + 10, kHeight = kGraphHeight + 10;

    Canvas() : surface_(kWidth, kHeight) {
        for (int i = 0; i < kWidth * kHeight; ++i) surface_.Bits()[i] = 0x010203;  // kMarker as BGRA
    }

    HDC Dc() const { return surface_.Dc(); }
    COLORREF At(int x, int y) const { return surface_.At(x, y); }

private:
    test_support::Surface surface_;
};

void ExpectNothingOutsideTheArea(const Canvas& canvas) {
    for (int y = 0; y < Canvas::kHeight; ++y)
        for (int x = kGraphWidth; x < Canvas::kWidth; ++x) ASSERT_EQ(canvas.At(x, y), kMarker) << x << "," << y;
    for (int y = kGraphHeight; y < Canvas::kHeight; ++y)
        for (int x = 0; x < kGraphWidth; ++x) ASSERT_EQ(canvas.At(x, y), kMarker) << x << "," << y;
}

bool OnGrid(int x, int y) { return (x > 0 && x % 10 == 0) || (y > 0 && y % 10 == 0); }

TEST(LoadGraph, GridCurveAndBackgroundPixelByPixel) {
    // A triangle wave between y = 40 and y = 100 that steps by one pixel per sample,
    // so each segment lights exactly its starting pixel.
    auto sampleAt = [](int k) { return 40 + std::abs(k % 120 - 60); };
    LoadHistory history;
    for (int k = 1; k <= 250; ++k) history.Add(100 - sampleAt(k));

    Canvas canvas;
    DrawLoadGraph(canvas.Dc(), history);

    int lime = 0, green = 0;
    for (int y = 0; y < kGraphHeight; ++y) {
        for (int x = 0; x < kGraphWidth; ++x) {
            const bool curve = x >= 1 && x <= 249 && sampleAt(x) == y;
            const COLORREF want = curve ? kLime : OnGrid(x, y) ? kGreen : kBlack;
            ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
            lime += want == kLime;
            green += want == kGreen;
        }
    }
    // Samples of load 0 % (k = 120, 240) lie on y = 100, outside the area.
    EXPECT_EQ(lime, 247);
    EXPECT_GT(green, 9 * 250 + 24 * 100 - 9 * 24 - 60);
    ExpectNothingOutsideTheArea(canvas);
}

TEST(LoadGraph, UnfilledSlotsRunAlongTheTopEdgeAndTheNewestSampleComesInAtTheRight) {
    LoadHistory history;
    history.Add(40);  // one tick: slot 250 holds 60, the rest 0

    Canvas canvas;
    DrawLoadGraph(canvas.Dc(), history);

    EXPECT_EQ(canvas.At(0, 0), kBlack);
    for (int x = 1; x <= 249; ++x) ASSERT_EQ(canvas.At(x, 0), kLime) << x;
    // The last segment falls steeply from (249, 0) towards (250, 60): its upper part at x = 249.
    EXPECT_EQ(canvas.At(249, 5), kLime);
    for (int y = 1; y < kGraphHeight; ++y)
        for (int x = 0; x < 249; ++x) ASSERT_EQ(canvas.At(x, y), OnGrid(x, y) ? kGreen : kBlack) << x << "," << y;
    ExpectNothingOutsideTheArea(canvas);
}

TEST(LoadGraph, ADrawReplacesTheWholeAreaAndLeavesTheDcAsItWas) {
    Canvas canvas;
    LoadHistory history;
    history.Add(70);
    history.Add(70);
    DrawLoadGraph(canvas.Dc(), history);
    ASSERT_EQ(canvas.At(249, 30), kLime);  // (249, 30) to (250, 30)
    ASSERT_EQ(canvas.At(248, 5), kLime);   // the climb from (248, 0), upper half at x = 248
    history.Add(10);
    const HGDIOBJ pen = GetCurrentObject(canvas.Dc(), OBJ_PEN);
    DrawLoadGraph(canvas.Dc(), history);
    EXPECT_EQ(canvas.At(248, 30), kLime);  // the curve moved one to the left
    EXPECT_EQ(canvas.At(247, 5), kLime);
    EXPECT_EQ(canvas.At(248, 5), kBlack);  // where it was is black again
    EXPECT_EQ(canvas.At(100, 50), kGreen);
    EXPECT_EQ(canvas.At(105, 55), kBlack);
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), pen);
    // The clip was undone: the DC still draws outside the graph's area.
    SetPixel(canvas.Dc(), 255, 105, RGB(9, 9, 9));
    EXPECT_EQ(canvas.At(255, 105), RGB(9, 9, 9));
}

}  // namespace
