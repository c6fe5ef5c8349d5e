#include "ui/TimePicker.h"

#include <commctrl.h>

#include <stdexcept>

namespace ui {

TimePicker::TimePicker(Form& owner, const Bounds& place, TimeOfDay time) : Control(owner, place) {
    // The time kind shows and edits the time in the user's time format, with its own arrows.
    CreateChild(DATETIMEPICK_CLASSW, "", WS_VISIBLE | WS_TABSTOP | DTS_TIMEFORMAT);
    Subclass();  // its annotation goes with the window
    SetTime(time);
}

void TimePicker::SetAccessibleName(const std::string& name) {
    Control::SetAccessibleName(name);
    if (HWND arrows = FindWindowExW(window_, nullptr, UPDOWN_CLASSW, nullptr)) Annotations().SetName(arrows, name);
}

int TimePicker::FittingWidth() const {
    // The platform knows the widest text of the user's time format (a 12-hour one with
    // its longest day-half mark) and the arrows beside it.
    SIZE ideal{};
    if (!SendMessageW(window_, DTM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) return 0;
    return static_cast<int>(ideal.cx);
}

TimeOfDay TimePicker::Time() const {
    SYSTEMTIME held{};
    SendMessageW(window_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&held));
    return {held.wHour, held.wMinute, held.wSecond};
}

void TimePicker::SetTime(TimeOfDay time) {
    if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
        time.second > 59)
        throw std::out_of_range("Invalid time of day");
    // Only the time of day is shown and used; the date the picker holds stays as it is.
    SYSTEMTIME held{};
    if (SendMessageW(window_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&held)) != GDT_VALID)
        GetLocalTime(&held);
    held.wHour = static_cast<WORD>(time.hour);
    held.wMinute = static_cast<WORD>(time.minute);
    held.wSecond = static_cast<WORD>(time.second);
    held.wMilliseconds = 0;
    SendMessageW(window_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&held));
}

}  // namespace ui
