// Which of the linked picture sets a window shows at its dpi, and at what size.
//
// The pictures are linked in eight sets, one for each common display scale from 100 to
// 300 % (96 to 288 dpi): the 100 % set under the picture's own name ("T0"), the others
// under the name, an underscore and the percentage ("T0_175"). Each side of a larger
// picture is its 96-dpi side scaled as ScaledLength scales it, so a set shown at its
// own dpi is drawn pixel for pixel.
#pragma once
#include <string>
#include <string_view>

namespace ui {

inline constexpr int kPictureSets[] = {100, 125, 150, 175, 200, 225, 250, 300};

// The dpi a set is drawn for.
constexpr int PictureSetDpi(int set) { return set * 96 / 100; }

struct PictureChoice {
    int set = 100;           // percent: one of kPictureSets
    bool stretched = false;  // drawn at the window's size of the picture, not the set's own
};

// At a set's own dpi (96, 120, 144, 168, 192, 216, 240, 288) that set, unstretched. Between
// them the next bigger set, shrunk to the size the dpi asks for, since shrinking keeps edges
// sharper than enlarging; below 96 dpi the 100 % set shrunk, above 288 dpi the 300 % set
// enlarged.
// A dpi below 1 is no window's and throws std::invalid_argument.
PictureChoice PicturesFor(int dpi);

// A side of a picture at `dpi`, from its side in `set`: the 96-dpi side the set was drawn
// from (the set's side scaled back, which recovers it exactly), scaled to `dpi`.
int PictureSide(int setSide, int set, int dpi);

// The resource name of picture `name` in `set`: "T0" and 150 give "T0_150", 100 the name.
std::string PictureName(std::string_view name, int set);

}  // namespace ui
