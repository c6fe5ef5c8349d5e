#include "ui/PictureScale.h"

#include <iterator>
#include <stdexcept>

#include "ui/Dpi.h"

namespace ui {

PictureChoice PicturesFor(int dpi) {
    if (dpi < 1) throw std::invalid_argument("No picture set for " + std::to_string(dpi) + " dpi");
    for (int set : kPictureSets) {
        if (PictureSetDpi(set) == dpi) return {set, false};
        if (PictureSetDpi(set) > dpi) return {set, true};
    }
    return {kPictureSets[std::size(kPictureSets) - 1], true};
}

int PictureSide(int setSide, int set, int dpi) {
    // setSide * 100 / set lies less than a half from the design's side (the set's side
    // was rounded by at most a half, then divided by at least 1), so rounding recovers it.
    const int designSide = static_cast<int>((static_cast<long long>(setSide) * 100 + set / 2) / set);
    return ScaledLength(designSide, dpi);
}

std::string PictureName(std::string_view name, int set) {
    std::string result(name);
    if (set != 100) result += "_" + std::to_string(set);
    return result;
}

}  // namespace ui
