// Small value types shared by forms and controls.
#pragma once
#include <windows.h>

#include <string>

namespace ui {

// A fixed RGB value or a system colour index, both kept in value_ and told apart by system_.
class Color {
public:
    static Color Rgb(BYTE r, BYTE g, BYTE b) { return Color(false, RGB(r, g, b)); }
    static Color System(int index) { return Color(true, static_cast<COLORREF>(index)); }
    static Color Black() { return Rgb(0, 0, 0); }
    static Color BtnFace() { return System(COLOR_BTNFACE); }

    bool IsSystem() const { return system_; }
    // A system colour is looked up on each call, so it follows a change of the user's colours.
    COLORREF Value() const { return system_ ? GetSysColor(static_cast<int>(value_)) : value_; }
    // Meaningful only when IsSystem() is true; otherwise it returns the RGB value.
    int SystemIndex() const { return static_cast<int>(value_); }

private:
    Color(bool system, COLORREF value) : system_(system), value_(value) {}
    bool system_;
    COLORREF value_;
};

struct FontSpec {
    std::string name = "MS Sans Serif";
    int height = -11;
    bool bold = false;
};

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

}  // namespace ui
