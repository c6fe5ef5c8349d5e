// The autorun viewer: the programs registered to start at logon.
#pragma once
#include "ui/Form.h"

class TRegForm : public ui::Form {
public:
    TRegForm();

    void FormCreate();
};

extern TRegForm* RegForm;
