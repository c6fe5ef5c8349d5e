#include "ui/Worker.h"

#include <algorithm>
#include <utility>

#include "ui/Form.h"

namespace ui {

namespace {

// What the window would serve before a posted message if none were waiting.
bool OtherWorkWaits() { return HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT | QS_TIMER | QS_HOTKEY)) != 0; }

}  // namespace

Worker::Worker(Form& owner, DWORD intervalMs, Clock clock)
    : owner_(owner), window_(owner.Handle()), message_(owner.AddWorker(this)), interval_(intervalMs), clock_(clock) {}

Worker::~Worker() {
    Stop();
    owner_.RemoveWorker(message_);
}

void Worker::Start(Job job) {
    Stop();
    ++run_;
    running_ = true;
    error_ = nullptr;
    stop_ = false;
    waiting_ = false;
    pause_ = interval_;
    yields_ = 0;
    takenAt_ = clock_() - interval_;  // the first results go out at once
    const WPARAM run = run_;
    thread_ = std::thread([this, run, job = std::move(job)] {
        try {
            job([this] { return stop_.load(std::memory_order_relaxed); }, [this] { Notify(); });
        } catch (...) {
            error_ = std::current_exception();
        }
        // The end must arrive, or the run would seem to go on for ever: a full queue
        // refuses posts for a while, so the thread tries again until one is taken or
        // a stop (which ends the run itself) comes.
        while (!PostMessageW(window_, message_, run, 1) && !stop_) Sleep(10);
    });
}

std::exception_ptr Worker::Stop() {
    if (!thread_.joinable()) return nullptr;
    stop_ = true;
    thread_.join();
    running_ = false;
    ++run_;  // whatever that run posted is stale now
    return std::exchange(error_, nullptr);
}

void Worker::Notify() {
    if (waiting_.load(std::memory_order_relaxed) || clock_() - takenAt_ < pause_) return;
    if (waiting_.exchange(true)) return;
    if (!PostMessageW(window_, message_, run_, 0)) waiting_ = false;
}

void Worker::Deliver(WPARAM wp, LPARAM lp) {
    if (!running_ || wp != run_) return;  // stale: its run was stopped
    if (lp == 0) {
        const ULONGLONG start = clock_();
        bool more = false;
        try {
            more = Take();
        } catch (...) {
            // The handler stopped or restarted the run itself: its error is its own.
            if (!running_ || wp != run_) throw;
            // No later take would come (this one's message was the last until it
            // returned), and the job may be waiting for one: the run ends here.
            const std::exception_ptr jobError = Stop();
            Ended(jobError ? jobError : std::current_exception());
            return;
        }
        const ULONGLONG end = clock_();
        const bool yields = OtherWorkWaits();
        if (yields) ++yields_;
        const ULONGLONG yield = yields ? std::max<ULONGLONG>(end - start, 1) : 0;
        pause_ = more ? yield : std::max<ULONGLONG>(interval_, yield);
        takenAt_ = end;
        waiting_ = false;
        return;
    }
    thread_.join();
    running_ = false;
    std::exception_ptr error = std::exchange(error_, nullptr);
    try {
        Take();
    } catch (...) {
        if (!error) error = std::current_exception();
    }
    Ended(error);
}

void Worker::Ended(std::exception_ptr error) {
    if (OnEnded)
        OnEnded(error);
    else if (error)
        std::rethrow_exception(error);
}

}  // namespace ui
