#include "ui/JobPause.h"

namespace ui {

JobPause::Hold::Hold(JobPause& pause) : pause_(pause) {
    std::lock_guard lock(pause_.mutex_);
    ++pause_.holds_;
}

JobPause::Hold::~Hold() {
    {
        std::lock_guard lock(pause_.mutex_);
        --pause_.holds_;
    }
    pause_.released_.notify_all();
}

void JobPause::Wait() {
    if (holds_.load() == 0) return;
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return holds_.load() == 0; });
}

}  // namespace ui
