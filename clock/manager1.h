// The tool palette: opens one of the four tools and hides itself.
#pragma once
#include "ui/Form.h"

class TManager : public ui::Form {
public:
    TManager();
};

extern TManager* Manager;
