// Long work off the window thread: a worker thread runs a job and the window takes
// its results in bounded portions, on a message posted to it. At most one such
// message waits in the queue. Posted messages are served before input, painting and
// timers, so after a take the next message waits while any of those wait for the
// window: a busy worker never crowds them out. The window thread alone touches windows.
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
    // has ended (the last message of a run), 0 while results are coming. No results
    // message comes sooner than `intervalMs` after a take that left nothing waiting.
    Worker(HWND window, UINT message, DWORD intervalMs = 100);
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker();  // stops a running job

    // Window thread. The job gets a stop test to ask now and then and a notice to
    // give whenever it has results to hand over (cheap: call it as often as wanted).
    using Job = std::function<void(const std::function<bool()>& stopped, const std::function<void()>& notify)>;
    void Start(Job job);
    // Asks the job to stop and waits for its thread; messages of that run are then
    // stale and Receive ignores them.
    void Stop();
    bool Running() const { return running_; }

    enum class Delivery { Stale, Results, Ended };
    // Window thread, on the message: what it brings. Unless stale, `take` runs to
    // take results over; it should do a bounded amount of work, leave the rest, and
    // return true when it did. The next message then comes at the job's next notice,
    // unless input, painting or timers wait for the window: then no sooner than the
    // take lasted, so they get at least half of the thread. After Ended the thread
    // is gone and Error holds what the job threw, if anything.
    Delivery Receive(WPARAM wp, LPARAM lp, const std::function<bool()>& take);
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
