/*
 * Checks how a registry value's type number and raw bytes become the text of a row, working on
 * byte vectors alone without touching the registry. A table covers the types and their edge cases,
 * with Of building the UTF-16 data for the text types, and two further tests cover empty data and
 * the cutting of long binary data.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "autorun/ValueText.h"

namespace {

using autorun::ValueText;
using Bytes = std::vector<unsigned char>;
using namespace std::string_view_literals;

// Text as the wide registry calls give it: UTF-16, little-endian.
Bytes Of(std::u16string_view s) {
    Bytes bytes;
    // A character beyond 16 bits is already two units here: the emoji U+1F600 is D83D DE00 and
    // becomes the bytes 3d d8 00 de.
    for (char16_t unit : s) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xff));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

// The type is given as its plain registry number, which also allows types that have no name, such
// as 0x12345.
struct Case {
    const char* what;
    unsigned long type;
    Bytes data;
    std::string text;
};

TEST(ValueText, ByTypeAndEdgeCase) {
    // The sv suffix keeps inner zeros and leaves out the literal's own, so data ends in a zero
    // only where one is written. Numbers are read lowest byte first: 01 02 03 04 is 0x04030201, or
    // 67305985. A number of the wrong size falls back to hex bytes, and a multi-string is joined
    // with spaces up to its first empty string.
    const Case cases[] = {
        {"text", 1, Of(u"C:\\x.exe /a\0"sv), "C:\\x.exe /a"},
        {"text without its zero", 1, Of(u"abc"), "abc"},
        {"text up to an inner zero", 1, Of(u"before\0after\0"sv), "before"},
        {"text starting with zero", 1, Of(u"\0x\0"sv), ""},
        {"expandable text not expanded", 2, Of(u"%SystemRoot%\\a.exe\0"sv), "%SystemRoot%\\a.exe"},
        {"expandable up to an inner zero", 2, Of(u"%A%\0%B%\0"sv), "%A%"},
        {"number", 4, {0x2a, 0, 0, 0}, "42"},
        {"number, all bits", 4, {0xff, 0xff, 0xff, 0xff}, "4294967295"},
        {"number, byte order", 4, {0x01, 0x02, 0x03, 0x04}, "67305985"},
        {"64-bit number", 11, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "18446744073709551615"},
        {"64-bit number, high part", 11, {0, 0, 0, 0, 1, 0, 0, 0}, "4294967296"},
        {"number of the wrong size", 4, {0x01, 0x02}, "01 02"},
        {"64-bit number of the wrong size", 11, {0, 0, 0, 0}, "00 00 00 00"},
        {"big-endian number in hex", 5, {0, 0, 0, 0x2a}, "00 00 00 2a"},
        {"multi-string", 7, Of(u"a.exe\0b c\0\0"sv), "a.exe b c"},
        {"multi-string without closing zeros", 7, Of(u"one\0two"sv), "one two"},
        {"multi-string ends at an empty string", 7, Of(u"one\0\0two\0\0"sv), "one"},
        {"multi-string of one empty string", 7, Of(u"\0\0"sv), ""},
        {"text outside any one code page", 1, Of(u"C:\\Программы\\日本語\\😀.exe\0"sv),
         "C:\\Программы\\日本語\\😀.exe"},
        {"expandable text outside the code page", 2, Of(u"%APPDATA%\\Прüf\\ж.exe\0"sv), "%APPDATA%\\Прüf\\ж.exe"},
        {"multi-string outside the code page", 7, Of(u"дом.exe\0家 x\0\0"sv), "дом.exe 家 x"},
        {"an odd last byte is no character", 1, Bytes{'a', 0, 'b', 0, 'c'}, "ab"},
        {"one byte of text", 1, Bytes{'a'}, ""},
        {"a lone half of a surrogate pair", 1, Of(u"a\xD83D b\0"sv), "a\uFFFD b"},
        {"high bytes are part of the character", 1, Bytes{0x01, 0x04, 0, 0}, "Ё"},
        {"binary", 3, {0x00, 0x7f, 0x80, 0xff, 0x0a}, "00 7f 80 ff 0a"},
        {"none type with bytes", 0, {0xab}, "ab"},
        {"link", 6, {0x41, 0x00}, "41 00"},
        {"unknown type", 0x12345, {0x10, 0x20}, "10 20"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueText(c.type, c.data), c.text) << c.what;
}

// Number types are included: without bytes there is no number, so the text is empty and not "0".
TEST(ValueText, EmptyDataIsEmptyWhateverTheType) {
    for (unsigned long type : {0ul, 1ul, 2ul, 3ul, 4ul, 5ul, 6ul, 7ul, 8ul, 9ul, 10ul, 11ul, 0x12345ul})
        EXPECT_EQ(ValueText(type, {}), "") << type;
}

TEST(ValueText, LongBinaryIsCutWithPlainDots) {
    Bytes data(65536);
    // The bytes count up and start again at 0 after 255, so a wrong or skipped byte shows in the
    // text.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i);
    std::string expected;
    for (std::size_t i = 0; i < autorun::kHexBytesShown; ++i) {
        static const char digits[] = "0123456789abcdef";
        if (i) expected += ' ';
        // High digit first, so byte 10 gives "0a".
        expected += digits[(i >> 4) & 15];
        expected += digits[i & 15];
    }
    EXPECT_EQ(ValueText(3, data), expected + " ...");

    // Exactly the shown length: nothing was left out, so no dots.
    data.resize(autorun::kHexBytesShown);
    EXPECT_EQ(ValueText(3, data), expected);
    // One byte past the limit is enough to bring the dots back, while the shown bytes stay the
    // same.
    data.push_back(0x40);
    EXPECT_EQ(ValueText(3, data), expected + " ...");
}

}  // namespace
