// The autorun viewer: the programs registered to start at logon, by location.
#pragma once
#include "ui/Bevel.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/ListView.h"

class TRegForm : public ui::Form {
public:
    TRegForm();

    // Declared in tab order; the bevel puts itself beneath the others.
    ui::ListView ListView1;
    ui::RadioButton RadioButton1;
    ui::RadioButton RadioButton2;
    ui::RadioButton RadioButton3;
    ui::RadioButton RadioButton4;
    ui::Button Button1;
    ui::Bevel Bevel1;

    void Button1Click();
    void FormCreate();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
};

extern TRegForm* RegForm;
