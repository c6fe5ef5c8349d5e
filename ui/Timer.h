// A window-system timer ticking on its form's thread. Ticks are not queued:
// those that fall due while the thread is busy arrive as one.
#pragma once
#include <windows.h>

#include <functional>

namespace ui {

class Form;

class Timer {
public:
    Timer(Form& owner, UINT interval, bool enabled);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    UINT Interval() const { return interval_; }
    void SetInterval(UINT interval);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;

    void Tick();  // called by the form on WM_TIMER

private:
    void Restart();

    Form& owner_;
    UINT_PTR id_;
    UINT interval_;
    bool enabled_;
};

}  // namespace ui
