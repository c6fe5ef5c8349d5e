#include "autorun/ValueText.h"

#include <cstdint>

namespace autorun {

namespace {

// The bytes up to the first zero, or all of them when there is none.
std::string UpToZero(const unsigned char* begin, const unsigned char* end) {
    const unsigned char* stop = begin;
    while (stop != end && *stop != 0) ++stop;
    return std::string(begin, stop);
}

std::string MultiText(const std::vector<unsigned char>& data) {
    std::string joined;
    const unsigned char* at = data.data();
    const unsigned char* const end = at + data.size();
    bool first = true;
    while (at != end) {
        std::string piece = UpToZero(at, end);
        // An empty string is the list's end (the closing double zero).
        if (piece.empty()) break;
        if (!first) joined += ' ';
        joined += piece;
        first = false;
        at += piece.size();
        if (at != end) ++at;  // past its zero
    }
    return joined;
}

std::uint64_t LittleEndian(const std::vector<unsigned char>& data) {
    std::uint64_t value = 0;
    for (std::size_t i = data.size(); i-- > 0;) value = (value << 8) | data[i];
    return value;
}

std::string Hex(const std::vector<unsigned char>& data) {
    static const char digits[] = "0123456789abcdef";
    const std::size_t shown = data.size() < kHexBytesShown ? data.size() : kHexBytesShown;
    std::string text;
    text.reserve(shown * 3 + 3);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i != 0) text += ' ';
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0x0f];
    }
    // Plain dots: an ellipsis character is not in every ANSI code page.
    if (shown < data.size()) text += " ...";
    return text;
}

}  // namespace

std::string ValueText(unsigned long type, const std::vector<unsigned char>& data) {
    if (data.empty()) return {};
    switch (type) {
        case kText:
        case kExpandText:
            return UpToZero(data.data(), data.data() + data.size());
        case kMultiText:
            return MultiText(data);
        case kNumber:
            if (data.size() == 4) return std::to_string(LittleEndian(data));
            break;
        case kNumber64:
            if (data.size() == 8) return std::to_string(LittleEndian(data));
            break;
        default:
            break;
    }
    return Hex(data);
}

}  // namespace autorun
