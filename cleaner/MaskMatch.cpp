#include "cleaner/MaskMatch.h"

#include <algorithm>

namespace {

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Wildcard match with backtracking to the last '*' only: linear in practice and
// never exponential, whatever the mask.
bool Wildcard(std::string_view mask, std::string_view name) {
    std::size_t m = 0, n = 0;
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || Fold(mask[m]) == Fold(name[n]))) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

}  // namespace

bool MatchesMask(std::string_view mask, std::string_view name) {
    if (mask.empty() || name.empty()) return false;
    if (mask == "*.*") return true;
    if (mask.back() == '.') {
        if (name.find('.') != std::string_view::npos) return false;
        mask.remove_suffix(1);
        if (mask.empty()) return false;
    }
    return Wildcard(mask, name);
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
    return std::any_of(masks.begin(), masks.end(), [&](const std::string& mask) { return MatchesMask(mask, name); });
}
