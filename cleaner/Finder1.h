// The disk cleaner: a list of file masks, the files they match, and their deletion.
#pragma once
#include "ui/Form.h"

class TFinder : public ui::Form {
public:
    TFinder();

    void FormCreate();
};

extern TFinder* Finder;
