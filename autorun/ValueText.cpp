#include "autorun/ValueText.h"

#include <cstdint>

#include "system/Text.h"

namespace autorun {

namespace {

// The registry keeps text as UTF-16, little-endian; an odd last byte is no character.
std::u16string Utf16Units(const std::vector<unsigned char>& data) {
    std::u16string units(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return units;
}

std::string ToUtf8(std::u16string_view units) {
    std::wstring wide(units.begin(), units.end());
    return Narrow(wide);
}

// The text up to the first zero, or all of it when there is none.
std::string UpToZero(std::u16string_view units) { return ToUtf8(units.substr(0, units.find(u'\0'))); }

std::string MultiText(std::u16string_view units) {
    std::string joined;
    bool first = true;
    while (!units.empty()) {
        const std::u16string_view piece = units.substr(0, units.find(u'\0'));
        // An empty string is the list's end (the closing double zero).
        if (piece.empty()) break;
        if (!first) joined += ' ';
        joined += ToUtf8(piece);
        first = false;
        units.remove_prefix(piece.size() < units.size() ? piece.size() + 1 : piece.size());  // and its zero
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
            return UpToZero(Utf16Units(data));
        case kMultiText:
            return MultiText(Utf16Units(data));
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
