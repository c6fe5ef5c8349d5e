// The memory monitor: memory figures, the load graph, and the start of Memsweep.
#pragma once
#include "ui/Form.h"

class TRam1 : public ui::Form {
public:
    TRam1();

    void FormCreate();
};

extern TRam1* Ram1;
