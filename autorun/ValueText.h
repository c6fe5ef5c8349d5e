// The "Key" text the autorun list shows for a registry value of any type.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace autorun {

// Registry value types, by their stored codes, so this file needs no platform header.
enum ValueType : unsigned long {
    kNone = 0,
    kText = 1,          // REG_SZ
    kExpandText = 2,    // REG_EXPAND_SZ
    kBinary = 3,        // REG_BINARY
    kNumber = 4,        // REG_DWORD, little-endian
    kNumberBigEndian = 5,
    kLink = 6,
    kMultiText = 7,     // REG_MULTI_SZ
    kNumber64 = 11,     // REG_QWORD
};

// Bytes shown in hex before the text is cut with "...".
inline constexpr std::size_t kHexBytesShown = 64;

// The data as the wide registry calls give it: text types in UTF-16, little-endian.
// Empty data gives "" whatever the type. Text and expandable text up to the first
// zero, not expanded; a 32- or 64-bit number in decimal; a multi-string with its
// strings joined by a space; anything else (a number of the wrong size too) as its
// bytes in hex, cut after kHexBytesShown bytes. The text is UTF-8; a lone half of a
// surrogate pair shows as U+FFFD.
std::string ValueText(unsigned long type, const std::vector<unsigned char>& data);

}  // namespace autorun
