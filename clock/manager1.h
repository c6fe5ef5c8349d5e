// The tool palette: a banner over five glyph buttons; four open a tool each and
// hide the palette, the fifth only hides it.
#pragma once
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/TransparentButton.h"

class TManager : public ui::Form {
public:
    TManager();

    ui::TransparentButton Button1;  // memory monitor
    ui::TransparentButton Button2;  // disk cleaner
    ui::TransparentButton Button3;  // autorun viewer
    ui::TransparentButton Button4;  // close
    ui::Image Image1;               // banner
    ui::TransparentButton TransparentButton1;  // shutdown planner

    void TransparentButton1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
};

extern TManager* Manager;
