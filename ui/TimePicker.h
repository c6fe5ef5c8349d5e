// The system's date-time picker, time kind, in the user's time format; as wide as
// that format needs, where the design is narrower.
#pragma once
#include "ui/Control.h"

namespace ui {

struct TimeOfDay {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

class TimePicker : public Control {
public:
    TimePicker(Form& owner, const Bounds& place, TimeOfDay time = {});

    TimeOfDay Time() const;
    void SetTime(TimeOfDay time);

    // The picker and the arrows inside it.
    void SetAccessibleName(const std::string& name) override;
    int FittingWidth() const override;
};

}  // namespace ui
