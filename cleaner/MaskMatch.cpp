#include "cleaner/MaskMatch.h"

#include <algorithm>
#include <optional>

#include "system/Text.h"

namespace {

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char32_t Fold(char32_t c) { return c; }  // code points come folded already

// Wildcard match with backtracking to the last '*' only: linear in practice and
// never exponential, whatever the mask.
template <typename Char>
bool Wildcard(std::basic_string_view<Char> mask, std::basic_string_view<Char> name) {
    std::size_t m = 0, n = 0;
    std::size_t starMask = std::basic_string_view<Char>::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::basic_string_view<Char>::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

template <typename Char>
bool Matches(std::basic_string_view<Char> mask, std::basic_string_view<Char> name) {
    if (mask.empty() || name.empty()) return false;
    if (mask.size() == 3 && mask[0] == '*' && mask[1] == '.' && mask[2] == '*') return true;
    if (mask.back() == '.') {
        if (name.find('.') != std::basic_string_view<Char>::npos) return false;
        mask.remove_suffix(1);
        if (mask.empty()) return false;
    }
    return Wildcard(mask, name);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text's characters, upper-cased by the file system's rules (which map each
// UTF-16 unit on its own), as code points.
std::u32string Folded(std::string_view utf8) {
    const std::wstring upper = UpperCase(Widen(utf8));
    std::u32string points;
    points.reserve(upper.size());
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const char32_t c = upper[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < upper.size() && upper[i + 1] >= 0xDC00 && upper[i + 1] <= 0xDFFF) {
            points.push_back(0x10000 + ((c - 0xD800) << 10) + (upper[i + 1] - 0xDC00));
            ++i;
        } else {
            points.push_back(c);
        }
    }
    return points;
}

}  // namespace

bool MatchesMask(std::string_view mask, std::string_view name) {
    // ASCII against ASCII, the usual case: A-Z are the only letters there, and no
    // letter outside ASCII folds onto one of them in a comparison of two ASCII texts.
    if (IsAscii(mask) && IsAscii(name)) return Matches(mask, name);
    const std::u32string foldedMask = Folded(mask);
    const std::u32string foldedName = Folded(name);
    return Matches(std::u32string_view(foldedMask), std::u32string_view(foldedName));
}

std::vector<std::string> SearchedMasks(const std::vector<MaskEntry>& entries) {
    const bool anyChecked = std::any_of(entries.begin(), entries.end(), [](const MaskEntry& e) { return e.checked; });
    std::vector<std::string> masks;
    for (const MaskEntry& entry : entries)
        if ((!anyChecked || entry.checked) && std::find(masks.begin(), masks.end(), entry.mask) == masks.end())
            masks.push_back(entry.mask);
    return masks;
}

bool MatchesAny(const std::vector<std::string>& masks, std::string_view name) {
    const bool asciiName = IsAscii(name);
    std::optional<std::u32string> foldedName;  // once for all masks, when one needs it
    for (const std::string& mask : masks) {
        if (asciiName && IsAscii(mask)) {
            if (Matches(std::string_view(mask), name)) return true;
            continue;
        }
        if (!foldedName) foldedName = Folded(name);
        const std::u32string foldedMask = Folded(mask);
        if (Matches(std::u32string_view(foldedMask), std::u32string_view(*foldedName))) return true;
    }
    return false;
}
