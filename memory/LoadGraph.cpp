/*
 * Repaints the whole graph on each call, black first, then the grid, then the curve, so each layer
 * covers the one before.
 */
#include "memory/LoadGraph.h"

#include "system/Handle.h"

void DrawLoadGraph(HDC dc, const LoadHistory& history) {
    // The saved state also holds the clip region, so the caller's own clipping comes back with its
    // pen.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, kGraphWidth, kGraphHeight);

    const RECT area{0, 0, kGraphWidth, kGraphHeight};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    os::UniquePen green(CreatePen(PS_SOLID, 1, RGB(0, 128, 0)));
    os::UniquePen lime(CreatePen(PS_SOLID, 1, RGB(0, 255, 0)));
    SelectObject(dc, green.Get());
    // The lines at y = 100 and x = 250 fall outside: 9 and 24 show.
    for (int i = 1; i <= 10; ++i) {
        MoveToEx(dc, 0, 10 * i, nullptr);
        LineTo(dc, kGraphWidth, 10 * i);
    }
    for (int i = 1; i <= 25; ++i) {
        MoveToEx(dc, 10 * i, 0, nullptr);
        LineTo(dc, 10 * i, kGraphHeight);
    }

    SelectObject(dc, lime.Get());
    const auto points = history.Points();
    POINT line[LoadHistory::kSlots];
    for (int k = 0; k < LoadHistory::kSlots; ++k) line[k] = {points[k].x, points[k].y};
    // The newest point, at x = 250, is clipped; its sample shows only through the segment leading
    // to it.
    Polyline(dc, line, LoadHistory::kSlots);

    RestoreDC(dc, saved);  // deselects the pens before they go
}
