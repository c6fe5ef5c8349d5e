// Reading the monitor's labels back in tests.
#pragma once
#include <cstdlib>
#include <string>

// The number in a label's text: "Free : 117.737 Mb" gives 117.737.
inline double NumberIn(const std::string& text, char separator) {
    std::string digits;
    for (char c : text.substr(text.find(':') + 1)) {
        if (c == separator) c = '.';
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    }
    return std::atof(digits.c_str());
}
