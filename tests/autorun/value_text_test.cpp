#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autorun/ValueText.h"

namespace {

using autorun::ValueText;
using Bytes = std::vector<unsigned char>;

Bytes Of(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct Case {
    const char* what;
    unsigned long type;
    Bytes data;
    std::string text;
};

TEST(ValueText, ByTypeAndEdgeCase) {
    const Case cases[] = {
        {"text", 1, Of(std::string("C:\\x.exe /a\0", 12)), "C:\\x.exe /a"},
        {"text without its zero", 1, Of("abc"), "abc"},
        {"text up to an inner zero", 1, Of(std::string("before\0after\0", 13)), "before"},
        {"text starting with zero", 1, Of(std::string("\0x\0", 3)), ""},
        {"expandable text not expanded", 2, Of(std::string("%SystemRoot%\\a.exe\0", 19)), "%SystemRoot%\\a.exe"},
        {"expandable up to an inner zero", 2, Of(std::string("%A%\0%B%\0", 8)), "%A%"},
        {"number", 4, {0x2a, 0, 0, 0}, "42"},
        {"number, all bits", 4, {0xff, 0xff, 0xff, 0xff}, "4294967295"},
        {"number, byte order", 4, {0x01, 0x02, 0x03, 0x04}, "67305985"},
        {"64-bit number", 11, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "18446744073709551615"},
        {"64-bit number, high part", 11, {0, 0, 0, 0, 1, 0, 0, 0}, "4294967296"},
        {"number of the wrong size", 4, {0x01, 0x02}, "01 02"},
        {"64-bit number of the wrong size", 11, {0, 0, 0, 0}, "00 00 00 00"},
        {"big-endian number in hex", 5, {0, 0, 0, 0x2a}, "00 00 00 2a"},
        {"multi-string", 7, Of(std::string("a.exe\0b c\0\0", 11)), "a.exe b c"},
        {"multi-string without closing zeros", 7, Of(std::string("one\0two", 7)), "one two"},
        {"multi-string ends at an empty string", 7, Of(std::string("one\0\0two\0\0", 10)), "one"},
        {"multi-string of one empty string", 7, Of(std::string("\0\0", 2)), ""},
        {"binary", 3, {0x00, 0x7f, 0x80, 0xff, 0x0a}, "00 7f 80 ff 0a"},
        {"none type with bytes", 0, {0xab}, "ab"},
        {"link", 6, {0x41, 0x00}, "41 00"},
        {"unknown type", 0x12345, {0x10, 0x20}, "10 20"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueText(c.type, c.data), c.text) << c.what;
}

TEST(ValueText, EmptyDataIsEmptyWhateverTheType) {
    for (unsigned long type : {0ul, 1ul, 2ul, 3ul, 4ul, 5ul, 6ul, 7ul, 8ul, 9ul, 10ul, 11ul, 0x12345ul})
        EXPECT_EQ(ValueText(type, {}), "") << type;
}

TEST(ValueText, LongBinaryIsCutWithPlainDots) {
    Bytes data(65536);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i);
    std::string expected;
    for (std::size_t i = 0; i < autorun::kHexBytesShown; ++i) {
        static const char digits[] = "0123456789abcdef";
        if (i) expected += ' ';
        expected += digits[(i >> 4) & 15];
        expected += digits[i & 15];
    }
    EXPECT_EQ(ValueText(3, data), expected + " ...");

    // Exactly the shown length: nothing was left out, so no dots.
    data.resize(autorun::kHexBytesShown);
    EXPECT_EQ(ValueText(3, data), expected);
    data.push_back(0x40);
    EXPECT_EQ(ValueText(3, data), expected + " ...");
}

}  // namespace
