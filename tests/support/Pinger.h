// How long a window's thread is held: from a thread of its own, a message to the
// window every 100 ms (at once after a late answer), and the longest wait for its
// answer. Shared by the tests and the benchmarks, so both measure the same way.
#pragma once
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Clock.h"

namespace test_support {

class Pinger {
public:
    // A message not answered within `answerTimeoutMs` counts as no answer.
    explicit Pinger(HWND window, UINT answerTimeoutMs = 60000)
        : window_(window), answerTimeoutMs_(answerTimeoutMs), thread_([this] { Run(); }) {}
    Pinger(const Pinger&) = delete;
    Pinger& operator=(const Pinger&) = delete;
    ~Pinger() { Stop(); }

    // Serves the message it may be waiting to have answered (the window's thread
    // would otherwise wait for it forever), then joins it: the figures are final after.
    void Stop() {
        done_ = true;
        while (!finished_) {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            Sleep(1);
        }
        if (thread_.joinable()) thread_.join();
    }
    // The longest wait for an answer, in milliseconds.
    double Worst() const { return worst_; }
    int Answers() const { return answers_; }
    // Every wait, in milliseconds, in order; complete once Stop has returned.
    const std::vector<double>& Waits() const { return waits_; }

private:
    void Run() {
        while (!done_) {
            const double start = NowMs();
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, answerTimeoutMs_, &result)) ++answers_;
            const double took = NowMs() - start;
            waits_.push_back(took);
            if (took > worst_) worst_ = took;
            if (took < 100) Sleep(static_cast<DWORD>(100 - took));
        }
        finished_ = true;
    }

    HWND window_;
    UINT answerTimeoutMs_;
    std::atomic<bool> done_{false};
    std::atomic<bool> finished_{false};
    std::atomic<double> worst_{0};
    std::atomic<int> answers_{0};
    std::vector<double> waits_;  // the pinger's thread only, until Stop
    std::thread thread_;  // last: starts once the rest exists
};

}  // namespace test_support
