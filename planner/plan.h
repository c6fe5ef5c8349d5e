// The shutdown planner: switch-off at a time or after minutes, or a signal sound.
#pragma once
#include "ui/Form.h"

class TOffer1 : public ui::Form {
public:
    TOffer1();

    void FormCreate();
};

extern TOffer1* Offer1;
