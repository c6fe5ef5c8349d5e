#include "ui/Worker.h"

#include <utility>

namespace ui {

Worker::Worker(HWND window, UINT message, DWORD intervalMs)
    : window_(window), message_(message), interval_(intervalMs) {}

Worker::~Worker() { Stop(); }

void Worker::Start(Job job) {
    Stop();
    ++run_;
    running_ = true;
    error_ = nullptr;
    stop_ = false;
    waiting_ = false;
    takenAt_ = GetTickCount64();
    const WPARAM run = run_;
    thread_ = std::thread([this, run, job = std::move(job)] {
        try {
            job([this] { return stop_.load(); }, [this] { Notify(); });
        } catch (...) {
            error_ = std::current_exception();
        }
        PostMessageA(window_, message_, run, 1);
    });
}

void Worker::Stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    running_ = false;
    ++run_;  // whatever that run posted is stale now
}

void Worker::Notify() {
    if (waiting_ || GetTickCount64() - takenAt_ < interval_) return;
    waiting_ = true;
    if (!PostMessageA(window_, message_, run_, 0)) waiting_ = false;
}

Worker::Delivery Worker::Receive(WPARAM wp, LPARAM lp) {
    if (!running_ || wp != run_) return Delivery::Stale;
    if (lp == 0) {
        takenAt_ = GetTickCount64();
        waiting_ = false;
        return Delivery::Results;
    }
    thread_.join();
    running_ = false;
    return Delivery::Ended;
}

}  // namespace ui
