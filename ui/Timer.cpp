/*
 * Keeps one window timer in step with its settings: each real change kills the running timer and
 * sets it again, which starts the interval afresh.
 */
#include "ui/Timer.h"

#include "ui/Form.h"

namespace ui {

Timer::Timer(Form& owner, UINT interval, bool enabled)
    : owner_(owner), id_(owner.AddTimer(this)), interval_(interval), enabled_(enabled) {
    Restart();
}

Timer::~Timer() {
    if (owner_.Handle()) KillTimer(owner_.Handle(), id_);
    owner_.RemoveTimer(id_);
}

void Timer::SetInterval(UINT interval) {
    if (interval == interval_) return;
    interval_ = interval;
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Restart();
}

// KillTimer leaves a WM_TIMER that is already queued, so a tick can still arrive after disabling;
// enabled_ stops it here.
void Timer::Tick() {
    if (enabled_ && OnTimer) OnTimer();
}

void Timer::Restart() {
    HWND window = owner_.Handle();
    if (!window) return;
    KillTimer(window, id_);
    if (enabled_ && interval_ > 0) SetTimer(window, id_, interval_, nullptr);
}

}  // namespace ui
