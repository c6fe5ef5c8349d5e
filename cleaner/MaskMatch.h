// File-name masks matched against long names only, with the rules the platform
// applies to long names: the platform's own search also tries each file's short
// alias, so "*.tmp" would find "x.tmpl" (alias X~1.TMP) and the cleaner would
// delete files nobody asked for.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Mask and name are UTF-8. '*' any run of characters, none included; '?' exactly
// one character, a letter outside ASCII (one code point, a surrogate pair in the
// file system) included; letters without regard to case, as the file system
// compares names. "*.*" takes every name. A mask ending in '.' takes only names
// without a dot ("*." names without an extension, "abc." the name "abc"). An empty
// mask takes nothing.
bool MatchesMask(std::string_view mask, std::string_view name);

struct MaskEntry {
    std::string mask;
    bool checked = false;
};

// The masks a search uses: the checked ones when any is checked, otherwise all of
// them. Equal masks are kept once.
std::vector<std::string> SearchedMasks(const std::vector<MaskEntry>& entries);

// True when at least one of the masks takes the name.
bool MatchesAny(const std::vector<std::string>& masks, std::string_view name);
