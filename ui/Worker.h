// Long work off the window thread: a worker thread runs a job and the window takes
// its results in batches, on a message posted to it. At most one such message waits
// in the queue, and none comes sooner than an interval after the window took the
// last, so a busy worker never crowds out the user's input (posted messages are
// served before it). The window thread alone touches windows.
#pragma once
#include <windows.h>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace ui {

class Worker {
public:
    // Posts `message` to `window`: wParam is the run's number, lParam 1 once the job
    // has ended (the last message of a run), 0 while results are coming.
    Worker(HWND window, UINT message, DWORD intervalMs = 100);
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker();  // stops a running job

    // Window thread. The job gets a stop test to ask now and then and a notice to
    // give when it has results to hand over.
    using Job = std::function<void(const std::function<bool()>& stopped, const std::function<void()>& notify)>;
    void Start(Job job);
    // Asks the job to stop and waits for its thread; messages of that run are then
    // stale and Receive ignores them.
    void Stop();
    bool Running() const { return running_; }

    enum class Delivery { Stale, Results, Ended };
    // Window thread, on the message: what it brings. Unless stale, `take` runs to
    // take the results over. The next message comes no sooner than the interval, and
    // than twice the time `take` lasted, after its end: a window slow to take results
    // still spends two thirds of its time on input, painting and timers. After Ended
    // the thread is gone and Error holds what the job threw, if anything.
    Delivery Receive(WPARAM wp, LPARAM lp, const std::function<void()>& take);
    std::exception_ptr Error() const { return error_; }

private:
    void Notify();

    HWND window_;
    UINT message_;
    DWORD interval_;
    std::thread thread_;
    bool running_ = false;
    WPARAM run_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waiting_{false};  // a results message is in the queue
    std::atomic<ULONGLONG> takenAt_{0};
    std::atomic<ULONGLONG> pause_{0};  // the wait after the last take
    std::exception_ptr error_;
};

}  // namespace ui
