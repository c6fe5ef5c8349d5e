#include "cleaner/MaskLines.h"

#include <optional>

#include "system/Text.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The line rules, for bytes and for UTF-16 code units alike.
template <class Char>
std::vector<std::basic_string<Char>> SplitLines(std::basic_string_view<Char> text, bool& lastLineOpen) {
    constexpr Char cr = 13, lf = 10, ctrlZ = 26;
    const std::size_t end = text.find(ctrlZ);
    if (end != text.npos) text = text.substr(0, end);
    lastLineOpen = end == text.npos && !text.empty() && text.back() != cr && text.back() != lf;
    std::vector<std::basic_string<Char>> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != cr && text[i] != lf) continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == cr && i + 1 < text.size() && text[i + 1] == lf) ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// True when the bytes are well-formed UTF-8 (no overlong form, no surrogate,
// nothing past U+10FFFF) and hold at least one character beyond ASCII: text like
// that is almost never meant as the code page's.
bool IsUtf8BeyondAscii(std::string_view bytes) {
    bool beyond = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        beyond = true;
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return beyond;
}

// UTF-16 code units from bytes of that byte order; an odd byte at the end, half a
// unit, becomes U+FFFD.
std::wstring Utf16Units(std::string_view bytes, bool bigEndian) {
    std::wstring units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<wchar_t>(bigEndian ? (first << 8 | second) : (second << 8 | first)));
    }
    if (bytes.size() % 2 != 0) units.push_back(L'\xFFFD');
    return units;
}

void AppendUtf16(std::string& bytes, std::wstring_view units, bool bigEndian) {
    for (const wchar_t unit : units) {
        const auto high = static_cast<char>((unit >> 8) & 0xFF);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
}

}  // namespace

std::vector<std::string> ParseMaskLines(std::string_view bytes) {
    bool lastLineOpen = false;
    return SplitLines(bytes, lastLineOpen);
}

std::string FormatMaskLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

MaskText DecodeMaskText(std::string_view bytes) {
    MaskText text;
    if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
        const bool bigEndian = bytes.starts_with(kUtf16BeMark);
        text.encoding = bigEndian ? MaskEncoding::Utf16Be : MaskEncoding::Utf16Le;
        const std::wstring units = Utf16Units(bytes.substr(2), bigEndian);
        // An unpaired surrogate becomes U+FFFD here.
        for (const std::wstring& line : SplitLines(std::wstring_view(units), text.lastLineOpen))
            text.lines.push_back(Narrow(line));
        return text;
    }
    if (bytes.starts_with(kUtf8Mark)) {
        text.encoding = MaskEncoding::Utf8Marked;
        bytes.remove_prefix(kUtf8Mark.size());
    } else if (IsUtf8BeyondAscii(bytes.substr(0, bytes.find('\x1a')))) {
        text.encoding = MaskEncoding::Utf8;
    }
    // Line ends and Ctrl-Z are single bytes in both: no byte of a longer character
    // in UTF-8 or in a double-byte code page can be one of them.
    text.lines = SplitLines(bytes, text.lastLineOpen);
    // Invalid UTF-8 becomes U+FFFD here, so the program only ever holds valid text.
    const bool utf8 = text.encoding != MaskEncoding::Ansi;
    for (std::string& line : text.lines) line = utf8 ? Narrow(Widen(line)) : FromAnsi(line);
    return text;
}

MaskBytes EncodeMaskText(const std::vector<std::string>& lines, MaskEncoding encoding) {
    switch (encoding) {
    case MaskEncoding::Ansi: {
        std::vector<std::string> ansi;
        ansi.reserve(lines.size());
        for (const std::string& line : lines) {
            std::optional<std::string> bytes = ToAnsi(line);
            if (!bytes) return EncodeMaskText(lines, MaskEncoding::Utf8Marked);
            ansi.push_back(std::move(*bytes));
        }
        return {FormatMaskLines(ansi), encoding};
    }
    case MaskEncoding::Utf8: return {FormatMaskLines(lines), encoding};
    case MaskEncoding::Utf8Marked: return {std::string(kUtf8Mark) + FormatMaskLines(lines), encoding};
    case MaskEncoding::Utf16Le:
    case MaskEncoding::Utf16Be: break;
    }
    const bool bigEndian = encoding == MaskEncoding::Utf16Be;
    std::string bytes(bigEndian ? kUtf16BeMark : kUtf16LeMark);
    for (const std::string& line : lines) {
        AppendUtf16(bytes, Widen(line), bigEndian);
        AppendUtf16(bytes, L"\r\n", bigEndian);
    }
    return {std::move(bytes), encoding};
}

std::vector<std::string> DecodeMaskLines(std::string_view bytes) { return DecodeMaskText(bytes).lines; }

std::string EncodeMaskLines(const std::vector<std::string>& lines) {
    return EncodeMaskText(lines, MaskEncoding::Ansi).bytes;
}
