#include "cleaner/MaskLines.h"

#include <optional>

#include "system/Text.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

std::vector<std::string> ParseMaskLines(std::string_view bytes) {
    if (const std::size_t end = bytes.find('\x1a'); end != std::string_view::npos) bytes = bytes.substr(0, end);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.emplace_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string FormatMaskLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> DecodeMaskLines(std::string_view bytes) {
    const bool utf8 = bytes.starts_with(kUtf8Mark);
    if (utf8) bytes.remove_prefix(kUtf8Mark.size());
    // Line ends and Ctrl-Z are single bytes in both: no byte of a longer character
    // in UTF-8 or in a double-byte code page can be one of them.
    std::vector<std::string> lines = ParseMaskLines(bytes);
    // Invalid UTF-8 becomes U+FFFD here, so the program only ever holds valid text.
    for (std::string& line : lines) line = utf8 ? Narrow(Widen(line)) : FromAnsi(line);
    return lines;
}

std::string EncodeMaskLines(const std::vector<std::string>& lines) {
    std::vector<std::string> ansi;
    ansi.reserve(lines.size());
    for (const std::string& line : lines) {
        std::optional<std::string> bytes = ToAnsi(line);
        if (!bytes) return std::string(kUtf8Mark) + FormatMaskLines(lines);
        ansi.push_back(std::move(*bytes));
    }
    return FormatMaskLines(ansi);
}
