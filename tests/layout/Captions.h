// Whether a control shows its whole text, judged from the pixels the control itself
// draws (WM_PRINTCLIENT), not from any measure the kit uses to size it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace layout_test {

// A control's client area as it paints it.
struct Pixels {
    int width = 0, height = 0;
    std::vector<COLORREF> at;  // row by row
    COLORREF operator()(int x, int y) const { return at[static_cast<size_t>(y) * width + x]; }
};

// What the control draws into its client area when it is `width` wide (its own width
// when 0); its width is put back afterwards.
Pixels PrintClient(HWND control, int width = 0);

enum class TextKind {
    Left,      // drawn from the left: labels, radio buttons, check boxes, group box captions
    Centered,  // push buttons
    Picker,    // the time picker: its own fields, its arrows (a child window) on the right
};

struct Verdict {
    bool whole = false;
    std::string why;  // what was cut, when not whole
};

// The control's text shows whole at `width`, within `rightRoom` pixels of its right
// edge kept free (a frame's line): nothing of the text falls outside, nothing of it
// differs from the text drawn with room to spare, and its last letter is complete.
Verdict ShowsWholeText(HWND control, TextKind kind, int width = 0, int rightRoom = 0);

// The narrowest width at which ShowsWholeText holds, searched down from `from`.
int NarrowestWhole(HWND control, TextKind kind, int from, int rightRoom = 0);

}  // namespace layout_test
