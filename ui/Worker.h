// Long work off the window thread: a worker thread runs a job and its form takes
// the results in bounded portions, on a message posted to it that the form hands to
// the worker and the worker to its owner's handlers. At most one such message waits
// in the queue. Posted messages are served before input, painting and
// timers, so after a take the next message waits while any of those wait for the
// window: a busy worker never crowds them out. The window thread alone touches windows.
#pragma once
#include <windows.h>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace ui {

class Form;

class Worker {
public:
    // The milliseconds the pacing goes by; tests give one they set themselves.
    using Clock = ULONGLONG(WINAPI*)();
    // No results message comes sooner than `intervalMs` after a take that left
    // nothing waiting.
    explicit Worker(Form& owner, DWORD intervalMs = 100, Clock clock = GetTickCount64);
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker();  // stops a running job

    // Window thread. The job gets a stop test to ask now and then and a notice to
    // give whenever it has results to hand over (cheap: call it as often as wanted).
    using Job = std::function<void(const std::function<bool()>& stopped, const std::function<void()>& notify)>;
    // A run still going is stopped first, and what it threw dropped: Stop it first to have that.
    void Start(Job job);
    // Asks the job to stop and waits for its thread; what that run posted is then
    // stale and reaches no handler, OnEnded included. Returns what the job threw, if
    // anything, also when the job had ended by itself and its end was still on the
    // way: a stop loses no error. Results the job left are the caller's, as after any
    // stop. Never throws.
    std::exception_ptr Stop();
    bool Running() const { return running_; }
    // Takes of this run after which input, painting or timers waited, so that the
    // next message was held back for them: what the pacing decided, for its tests.
    unsigned Yields() const { return yields_; }

    // Window thread: takes results over. It should do a bounded amount of work, leave
    // the rest, and return true when it did. The next take then comes at the job's
    // next notice, unless input, painting or timers wait for the window: then no
    // sooner than the take lasted, so they get at least half of the thread.
    std::function<bool()> OnResults;
    // Window thread, once the run has ended, after a last take: the thread is gone;
    // `error` holds what the job threw, or else what OnResults threw, if anything
    // (without this handler it is thrown on, to the error box). A take that throws
    // ends the run at once: the job is stopped, and no later take comes.
    std::function<void(std::exception_ptr error)> OnEnded;

    // Kit-internal: the form hands over the worker's message; wParam is the run's
    // number, lParam 1 once the job has ended (a run's last message), 0 before.
    void Deliver(WPARAM wp, LPARAM lp);

private:
    void Notify();
    bool Take() { return OnResults ? OnResults() : false; }
    // Hands the end of the run to OnEnded, or the error to the error box.
    void Ended(std::exception_ptr error);

    Form& owner_;
    HWND window_;
    UINT message_;
    DWORD interval_;
    Clock clock_;
    std::thread thread_;
    bool running_ = false;
    WPARAM run_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waiting_{false};  // a results message is in the queue
    std::atomic<ULONGLONG> takenAt_{0};
    std::atomic<ULONGLONG> pause_{0};  // the wait after the last take
    unsigned yields_ = 0;
    std::exception_ptr error_;
};

}  // namespace ui
