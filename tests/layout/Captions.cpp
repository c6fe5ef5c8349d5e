/*
 * Judges whether a control shows its whole text by having it paint into a memory bitmap and
 * comparing pixels. ShowsWholeText first prints the control with room to spare, with and without
 * its text, to learn which pixels the text inks, then looks for the same ink at the width in
 * question. Pickers take a separate path that compares the ink with the arrows' position.
 * NarrowestWhole repeats the judgement at shrinking widths. The live control is resized and
 * retitled on the way, and scope guards put both back on every return.
 */
#include "tests/layout/Captions.h"

#include <algorithm>
#include <string>

#include "system/Handle.h"
#include "tests/support/Pixels.h"

namespace layout_test {

namespace {

// The control at another width for one scope; its own size comes back after.
class Widened {
public:
    // A width of 0 or less, or the present one, leaves the control alone, and the destructor then
    // has nothing to undo.
    Widened(HWND control, int width) : control_(control) {
        GetWindowRect(control, &before_);
        if (width > 0 && width != before_.right - before_.left) {
            Resize(width);
            changed_ = true;
        }
    }
    ~Widened() {
        if (changed_) Resize(before_.right - before_.left);
    }
    Widened(const Widened&) = delete;
    Widened& operator=(const Widened&) = delete;

private:
    void Resize(int width) {
        // The width is that of the window, frame included, while Print measures the client area.
        // The position is kept, and nothing is redrawn on screen for these passing sizes.
        SetWindowPos(control_, nullptr, 0, 0, width, before_.bottom - before_.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    HWND control_;
    RECT before_{};
    bool changed_ = false;
};

// The window text for one scope; the old one comes back after.
class Retitled {
public:
    // One character more than the length is reserved for the terminator that GetWindowTextW
    // writes, and cut off again afterwards.
    Retitled(HWND control, const wchar_t* text) : control_(control) {
        const int length = GetWindowTextLengthW(control);
        old_.assign(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(control, old_.data(), length + 1);
        old_.resize(static_cast<size_t>(length));
        SetWindowTextW(control, text);
    }
    ~Retitled() { SetWindowTextW(control_, old_.c_str()); }
    Retitled(const Retitled&) = delete;
    Retitled& operator=(const Retitled&) = delete;

private:
    HWND control_;
    std::wstring old_;
};

Pixels Print(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    Pixels p;
    p.width = client.right;
    p.height = client.bottom;
    // Nothing to paint: the pixel list stays empty, and callers find no ink and report that no
    // text was drawn.
    if (p.width <= 0 || p.height <= 0) return p;
    os::ScreenDC screen;
    const test_support::Surface surface(p.width, p.height, screen.Get());
    // A colour no control paints, so a part it leaves unpainted shows as such.
    const os::UniqueBrush unpainted(CreateSolidBrush(RGB(1, 2, 3)));
    RECT all{0, 0, p.width, p.height};
    FillRect(surface.Dc(), &all, unpainted.Get());
    // The control paints straight into the bitmap, so other windows covering it do not matter.
    // Child windows are not requested, which is why PickerShowsWhole looks for them itself.
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    p.at = surface.Pixels();
    return p;
}

std::wstring WindowTextOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The pixels a letter inks firmly (more than half dark, black on white), drawn alone in
// the control's font from its top-left corner, in the colour depth the controls draw in.
std::vector<POINT> LetterInk(HWND control, wchar_t letter) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    os::ScreenDC screen;
    // The letter is measured on a separate DC first, because the bitmap must have its size before
    // anything is drawn.
    os::MemoryDC measure(screen.Get());
    os::Selected measured(measure.Get(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(measure.Get(), &letter, 1, &size);
    // The spare room keeps strokes that reach beyond the measured width inside the bitmap.
    const int w = size.cx * 2 + 8, h = size.cy + 4;
    const test_support::Surface surface(w, h, screen.Get());
    const HDC dc = surface.Dc();
    os::Selected selectedFont(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    PatBlt(dc, 0, 0, w, h, WHITENESS);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT r{0, 0, w, h};
    DrawTextW(dc, &letter, 1, &r, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    std::vector<POINT> ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF v = surface.At(x, y);
            // The channels are summed, so coloured smoothing at the edges is judged by overall
            // darkness: (100, 120, 140) makes 360 and counts, (200, 100, 100) makes 400 and does
            // not.
            if (GetRValue(v) + GetGValue(v) + GetBValue(v) < 3 * 128) ink.push_back({x, y});
        }
    return ink;
}

// The last letter of the text lies complete in the ink, its right end near `right`.
bool LastLetterComplete(HWND control, const std::vector<bool>& ink, int width, int height, int right) {
    // Trailing blanks leave no ink, so the last visible character is taken. A text without one has
    // nothing to cut off and passes.
    const std::wstring text = WindowTextOf(control);
    const auto last = text.find_last_not_of(L" \t");
    if (last == std::wstring::npos) return true;
    const std::vector<POINT> letter = LetterInk(control, text[last]);
    if (letter.empty()) return true;
    int letterRight = 0, letterBottom = 0;
    for (const POINT& p : letter) {
        letterRight = std::max<int>(letterRight, p.x);
        letterBottom = std::max<int>(letterBottom, p.y);
    }
    // The letter may end a few pixels before the text's ink does (a frame's gap after it).
    for (int end = right; end >= right - 4; --end) {
        // Moves the letter so that its rightmost pixel lands on `end`: with letterRight 7 and
        // right 50, dx runs from 43 down to 39.
        const int dx = end - letterRight;
        // The baseline is not known here, so every height is tried.
        for (int dy = -letterBottom; dy < height; ++dy) {
            bool all = true;
            for (const POINT& p : letter) {
                const int x = p.x + dx, y = p.y + dy;
                // A letter pixel outside the picture counts as missing, and the bounds are tested
                // before the index is formed. Extra ink around the letter does no harm.
                if (x < 0 || y < 0 || x >= width || y >= height || !ink[static_cast<size_t>(y) * width + x]) {
                    all = false;
                    break;
                }
            }
            if (all) return true;
        }
    }
    return false;
}

// Sorting puts equal colours side by side, so the longest run is the commonest: 5, 9, 5 becomes 5,
// 5, 9 and gives 5. A tie goes to the lower value, an empty picture gives 0.
COLORREF MostCommon(const Pixels& p) {
    std::vector<COLORREF> sorted = p.at;
    std::sort(sorted.begin(), sorted.end());
    COLORREF best = 0;
    size_t bestRun = 0;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        if (j - i > bestRun) {
            bestRun = j - i;
            best = sorted[i];
        }
        i = j;
    }
    return best;
}

Verdict PickerShowsWhole(HWND picker, int width) {
    const Widened widened(picker, width);
    const Pixels p = Print(picker);
    // The commonest colour is taken as the background, and every other pixel counts as ink.
    const COLORREF ground = MostCommon(p);
    // The arrows are a child window over the right end: text beneath them is hidden.
    int visibleRight = p.width;
    for (HWND child = GetWindow(picker, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, picker, reinterpret_cast<POINT*>(&r), 2);
        // With several visible children, the leftmost edge is the limit.
        visibleRight = std::min<int>(visibleRight, r.left);
    }
    std::vector<bool> ink(p.at.size());
    int right = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p(x, y) != ground) {
                ink[static_cast<size_t>(y) * p.width + x] = true;
                right = std::max(right, x);
            }
    if (right < 0) return {false, "no text drawn"};
    // `right` is the last inked column and `visibleRight` the first covered one, so equality
    // already means hidden text.
    if (right >= visibleRight)
        return {false, "text reaches x " + std::to_string(right) + ", the arrows begin at " +
                           std::to_string(visibleRight)};
    if (!LastLetterComplete(picker, ink, p.width, p.height, right)) return {false, "last letter incomplete"};
    return {true, ""};
}

}  // namespace

Pixels PrintClient(HWND control, int width) {
    const Widened widened(control, width);
    return Print(control);
}

Verdict ShowsWholeText(HWND control, TextKind kind, int width, int rightRoom) {
    RECT window;
    GetWindowRect(control, &window);
    if (width <= 0) width = window.right - window.left;
    if (kind == TextKind::Picker) return PickerShowsWhole(control, width);

    // With room to spare the text shows whole; what it inks is what an empty text leaves unchanged.
    const int wide = std::max(width * 2, width + 200);
    Pixels withText, withoutText;
    {
        // A control 60 wide is printed at 260, one 300 wide at 600. Both prints share that width,
        // so the text is all that differs between them. The guards unwind in reverse: the text
        // returns first, then the width.
        const Widened widened(control, wide);
        withText = Print(control);
        const Retitled empty(control, L"");
        withoutText = Print(control);
    }
    const int w = withText.width, h = withText.height;
    std::vector<bool> ink(withText.at.size());
    // These starting values let the first inked pixel set both ends; a `right` still at -1 means
    // there was none.
    int left = w, right = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (withText(x, y) != withoutText(x, y)) {
                ink[static_cast<size_t>(y) * w + x] = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right < 0) return {false, "no text drawn even with room to spare"};
    // Checks the reference itself, since a text already cut here would make the comparison below
    // meaningless.
    if (!LastLetterComplete(control, ink, w, h, right)) return {false, "last letter incomplete with room to spare"};

    const Pixels shown = PrintClient(control, width);
    if (kind == TextKind::Left) {
        // With 80 columns and 2 kept for the frame, the last ink may be at x 77. Passing this also
        // keeps the loop below inside the narrower picture.
        if (right >= shown.width - rightRoom)
            return {false, "text reaches x " + std::to_string(right) + " of " + std::to_string(shown.width) +
                               (rightRoom ? " (" + std::to_string(rightRoom) + " kept for the frame)" : "")};
        // Left-aligned text starts at the same x at either width, so pixels are compared in place,
        // and only where the text has ink.
        for (int y = 0; y < h; ++y)
            for (int x = left; x <= right; ++x)
                if (ink[static_cast<size_t>(y) * w + x] && shown(x, y) != withText(x, y))
                    return {false, "text differs at x " + std::to_string(x) + ", y " + std::to_string(y)};
        return {true, ""};
    }

    // Centred: the text as shown, found the same way, is the whole text moved sideways.
    Pixels shownEmpty;
    {
        const Widened widened(control, width);
        const Retitled empty(control, L"");
        shownEmpty = Print(control);
    }
    int shownLeft = shown.width, shownRight = -1;
    size_t shownInk = 0, wideInk = static_cast<size_t>(std::count(ink.begin(), ink.end(), true));
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown(x, y) != shownEmpty(x, y)) {
                ++shownInk;
                shownLeft = std::min(shownLeft, x);
                shownRight = std::max(shownRight, x);
            }
    if (shownRight < 0) return {false, "no text drawn"};
    // Span and pixel count must both agree: ink from 100 to 149 may reappear from 5 to 54, but a
    // letter cut at either end changes at least one of them.
    if (shownRight - shownLeft != right - left || shownInk != wideInk)
        return {false, "text " + std::to_string(shownRight - shownLeft + 1) + " wide shown, " +
                           std::to_string(right - left + 1) + " with room to spare"};
    // Centred text needs the room on both sides, not just the right.
    if (shownLeft < rightRoom || shownRight >= shown.width - rightRoom)
        return {false, "text on the border: x " + std::to_string(shownLeft) + " to " + std::to_string(shownRight)};
    return {true, ""};
}

// Goes down a pixel at a time and stops at the first width that fails: from 80, with 78 whole and
// 77 not, it returns 78. `from` itself is not tested, so it comes back even if the text is cut
// there. The loop ends at 1 because ShowsWholeText would take 0 as the control's present width.
int NarrowestWhole(HWND control, TextKind kind, int from, int rightRoom) {
    int width = from;
    while (width > 1 && ShowsWholeText(control, kind, width - 1, rightRoom).whole) --width;
    return width;
}

}  // namespace layout_test
