// The worker: a job's results handed to the window thread in bounded takes, paced
// so that input, painting and timers still get the thread; stops, ends and errors.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ErrorBoxAnswer.h"
#include "tests/support/WorkerHost.h"
#include "ui/Worker.h"

namespace {

using test_support::WorkerHost;

// The pacing's clock, set by the tests: a job steps it one millisecond at a time,
// and waits at each step until the window thread has served what the step posted,
// so what the worker decides follows from the steps alone, not from the machine's speed.
std::atomic<ULONGLONG> fakeNow{0};
ULONGLONG WINAPI FakeClock() { return fakeNow; }

// Serves the test thread's messages, counting the rounds that emptied the queue.
class SteppedPump {
public:
    bool Until(const std::function<bool()>& done, DWORD timeoutMs) {
        const ULONGLONG end = GetTickCount64() + timeoutMs;
        while (!done()) {
            if (GetTickCount64() > end) return false;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            ++rounds_;
        }
        return true;
    }
    // Job thread: returns once a whole round has run after the call, so that a
    // message posted before it has been dispatched (or the run is stopped).
    void Settle(const std::function<bool()>& stopped) const {
        const unsigned long long from = rounds_;
        while (rounds_ < from + 2 && !stopped()) SwitchToThread();
    }

private:
    std::atomic<unsigned long long> rounds_{0};
};

// A worker of a hidden form, paced by the stepped clock, with an interval of 100 ms.
struct SteppedWorker {
    SteppedWorker() { fakeNow = 1000000; }
    WorkerHost host;
    ui::Worker worker{host.Form(), 100, FakeClock};
    SteppedPump pump;
};

TEST(Worker, HandsResultsOverInFewMessagesWhileTheJobNotifiesOften) {
    SteppedWorker stepped;
    ui::Worker& worker = stepped.worker;
    SteppedPump& pump = stepped.pump;
    int takes = 0;
    bool ended = false;
    std::exception_ptr error;
    worker.OnResults = [&] { ++takes; return false; };
    worker.OnEnded = [&](std::exception_ptr e) { ended = true, error = e; };
    long long notices = 0;
    worker.Start([&](const std::function<bool()>& stopped, const std::function<void()>& notify) {
        for (int ms = 0; ms < 600 && !stopped(); ++ms, ++fakeNow) {
            for (int i = 0; i < 10; ++i) notify(), ++notices;
            pump.Settle(stopped);
        }
    });
    ASSERT_TRUE(pump.Until([&] { return ended; }, 30000));
    EXPECT_FALSE(worker.Running());
    EXPECT_FALSE(error);
    EXPECT_EQ(notices, 6000);
    // One take at the first notice and one an interval after each take, in 600 ms;
    // and the last one at the end. One message per notice would crowd out input.
    EXPECT_EQ(takes, 600 / 100 + 1);
}

// A take that leaves results waiting gets the next message at the job's next notice
// rather than after the interval, yet timers due meanwhile still come in between:
// after a take that found a timer due, the next message waits as long as the take lasted.
// A timer procedure is __stdcall, which a lambda does not convert to on every target.
int pacedTicks = 0;
void CALLBACK CountPacedTick(HWND, UINT, UINT_PTR, DWORD) { ++pacedTicks; }

TEST(Worker, ATakeThatLeavesResultsIsFollowedSoonButTimersStillComeBetween) {
    constexpr ULONGLONG kTakeMs = 5;
    const struct Case {
        const char* what;
        bool timer;  // one is set, and due by the first take's end
    } cases[] = {{"nothing else waits", false}, {"a timer is due", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SteppedWorker stepped;
        ui::Worker& worker = stepped.worker;
        SteppedPump& pump = stepped.pump;
        const HWND form = stepped.host.Form().Handle();
        int takes = 0;
        bool ended = false;
        // From a take's end to the next take's start, by whether that take yielded.
        std::vector<ULONGLONG> afterYield, afterNone;
        ULONGLONG lastEnd = 0;
        unsigned lastYields = 0;
        // An id of the form's own timers would be dispatched to a timer object; this is none.
        constexpr UINT_PTR kTimer = 0x7000;
        worker.OnResults = [&] {
            if (takes > 0 && worker.Running())  // the end's take comes when the job ends
                (worker.Yields() != lastYields ? afterYield : afterNone).push_back(fakeNow - lastEnd);
            lastYields = worker.Yields();
            ++takes;
            fakeNow += kTakeMs;
            lastEnd = fakeNow;
            // The first take ends with the timer due: that one yields.
            const ULONGLONG until = GetTickCount64() + 5000;
            while (c.timer && takes == 1 && !(HIWORD(GetQueueStatus(QS_TIMER)) & QS_TIMER) && GetTickCount64() < until)
                Sleep(1);
            return true;  // always more than one take can hold
        };
        worker.OnEnded = [&](std::exception_ptr) { ended = true; };
        pacedTicks = 0;
        if (c.timer) {
            ASSERT_NE(SetTimer(form, kTimer, USER_TIMER_MINIMUM, CountPacedTick), 0u);
        }
        worker.Start([&](const std::function<bool()>& stopped, const std::function<void()>& notify) {
            for (const ULONGLONG end = fakeNow + 300; fakeNow < end && !stopped(); ++fakeNow) {
                notify();
                pump.Settle(stopped);
            }
        });
        ASSERT_TRUE(pump.Until([&] { return ended; }, 30000));
        if (c.timer) KillTimer(form, kTimer);
        EXPECT_GT(takes, 300 / 100 + 1) << "no sooner than the interval, 4 at most would come";
        // Without a yield the next take comes at the next notice, a millisecond on;
        // after one, no sooner than the take lasted.
        for (ULONGLONG gap : afterNone) EXPECT_EQ(gap, 1u);
        for (ULONGLONG gap : afterYield) EXPECT_EQ(gap, kTakeMs);
        if (!c.timer) {
            EXPECT_EQ(worker.Yields(), 0u);
            EXPECT_TRUE(afterYield.empty());
        } else {
            EXPECT_FALSE(afterYield.empty()) << "no take yielded to the timer";
            EXPECT_GE(pacedTicks, 1) << "the timer never came between the takes";
        }
    }
}

TEST(Worker, StopEndsTheJobAndWhatItsRunPostedReachesNoHandler) {
    WorkerHost host;
    ui::Worker worker(host.Form(), 0);
    int takes = 0;
    bool ended = false;
    worker.OnResults = [&] { ++takes; return false; };
    worker.OnEnded = [&](std::exception_ptr) { ended = true; };
    bool sawStop = false;
    worker.Start([&](const std::function<bool()>& stopped, const std::function<void()>& notify) {
        while (!stopped()) notify(), Sleep(1);
        sawStop = true;
    });
    ASSERT_TRUE(WorkerHost::PumpUntil([&] { return takes > 0; }, 5000));
    const ULONGLONG before = GetTickCount64();
    worker.Stop();
    EXPECT_LT(GetTickCount64() - before, 1000u);
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(worker.Running());
    const int takesBefore = takes;
    WorkerHost::Drain();
    EXPECT_EQ(takes, takesBefore) << "a stale message took results";
    EXPECT_FALSE(ended) << "a stopped run has no end to report";
}

TEST(Worker, WhatTheJobThrowsComesWithTheEnd) {
    WorkerHost host;
    ui::Worker worker(host.Form());
    bool ended = false;
    std::exception_ptr error;
    worker.OnEnded = [&](std::exception_ptr e) { ended = true, error = e; };
    worker.Start([](const std::function<bool()>&, const std::function<void()>&) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(WorkerHost::PumpUntil([&] { return ended; }, 5000));
    ASSERT_TRUE(error);
    try {
        std::rethrow_exception(error);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "boom");
    }
}

TEST(Worker, WithoutAnEndHandlerWhatTheJobThrowsReachesTheErrorBox) {
    WorkerHost host;
    ui::Worker worker(host.Form());
    test_support::ErrorBoxAnswer user;
    worker.Start([](const std::function<bool()>&, const std::function<void()>&) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(WorkerHost::PumpUntil([&] { return user.Done(); }, 15000));
    EXPECT_EQ(user.Text(), L"boom.");  // the box ends a message with a full stop
}

// Two workers of one form each get their own messages.
TEST(Worker, TwoWorkersOfOneFormReachTheirOwnHandlers) {
    WorkerHost host;
    ui::Worker first(host.Form(), 0), second(host.Form(), 0);
    int firstTakes = 0, secondTakes = 0;
    bool firstEnded = false, secondEnded = false;
    first.OnResults = [&] { ++firstTakes; return false; };
    second.OnResults = [&] { ++secondTakes; return false; };
    first.OnEnded = [&](std::exception_ptr) { firstEnded = true; };
    second.OnEnded = [&](std::exception_ptr) { secondEnded = true; };
    first.Start([](const std::function<bool()>&, const std::function<void()>&) {});
    ASSERT_TRUE(WorkerHost::PumpUntil([&] { return firstEnded; }, 5000));
    EXPECT_EQ(firstTakes, 1);
    EXPECT_EQ(secondTakes, 0);
    EXPECT_FALSE(secondEnded);
    second.Start([](const std::function<bool()>&, const std::function<void()>& notify) { notify(); });
    ASSERT_TRUE(WorkerHost::PumpUntil([&] { return secondEnded; }, 5000));
    EXPECT_EQ(firstTakes, 1);
    EXPECT_GE(secondTakes, 1);
}

std::string TextOf(const std::exception_ptr& error) {
    if (!error) return "(none)";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A take that throws ends the run like an error of the job: the job is stopped (it
// would otherwise wait for takes for ever, as a search waits for its rows to be
// taken), no later take comes, and the end brings the error.
TEST(Worker, ATakeThatThrowsEndsTheRunAndTheEndBringsTheError) {
    const struct Case {
        const char* what;
        bool jobNotifies;   // results come before the end, or only the end's take
        bool jobThrows;     // the job's own error comes first
        const char* error;  // what the end brings
    } cases[] = {
        {"a take of results", true, false, "no room"},
        {"the last take", false, false, "no room"},
        {"the last take, after the job threw", false, true, "boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkerHost host;
        ui::Worker worker(host.Form(), 0);
        int takes = 0, ends = 0;
        std::exception_ptr error;
        worker.OnResults = [&]() -> bool {
            ++takes;
            throw std::runtime_error("no room");
        };
        worker.OnEnded = [&](std::exception_ptr e) { ++ends, error = e; };
        std::atomic<bool> sawStop{false};
        worker.Start([&](const std::function<bool()>& stopped, const std::function<void()>& notify) {
            if (c.jobThrows) throw std::runtime_error("boom");
            if (!c.jobNotifies) return;
            // Waits until every result is taken, as a search does: only a stop ends it.
            while (!stopped()) notify(), Sleep(1);
            sawStop = true;
        });
        ASSERT_TRUE(WorkerHost::PumpUntil([&] { return ends > 0; }, 5000)) << "the run never ended";
        EXPECT_FALSE(worker.Running());
        EXPECT_EQ(sawStop.load(), c.jobNotifies);
        EXPECT_EQ(TextOf(error), c.error);
        WorkerHost::Drain();
        EXPECT_EQ(takes, 1) << "no take after the one that threw";
        EXPECT_EQ(ends, 1);
    }
}

TEST(Worker, WithoutAnEndHandlerWhatATakeThrowsReachesTheErrorBox) {
    WorkerHost host;
    ui::Worker worker(host.Form(), 0);
    worker.OnResults = []() -> bool { throw std::runtime_error("no room"); };
    test_support::ErrorBoxAnswer user;
    worker.Start([](const std::function<bool()>& stopped, const std::function<void()>& notify) {
        while (!stopped()) notify(), Sleep(1);
    });
    ASSERT_TRUE(WorkerHost::PumpUntil([&] { return user.Done(); }, 15000));
    EXPECT_EQ(user.Text(), L"no room.");
    EXPECT_FALSE(worker.Running());
}

// A stop hands over what the job threw, also when the job had ended by itself and
// its end was still waiting in the queue; the end then reaches no handler.
TEST(Worker, AStopReturnsWhatTheJobThrewEvenAfterItEnded) {
    const struct Case {
        const char* what;
        bool endsByItself;  // before the stop, or only at it
        bool throws;
    } cases[] = {
        {"ended by itself with an error", true, true},
        {"ended by itself without one", true, false},
        {"ended at the stop with an error", false, true},
        {"ended at the stop without one", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkerHost host;
        ui::Worker worker(host.Form(), 0);
        bool ended = false;
        worker.OnEnded = [&](std::exception_ptr) { ended = true; };
        std::atomic<bool> finishing{false};
        worker.Start([&](const std::function<bool()>& stopped, const std::function<void()>&) {
            if (!c.endsByItself)
                while (!stopped()) Sleep(1);
            finishing = true;
            if (c.throws) throw std::runtime_error("boom");
        });
        if (c.endsByItself) {
            // Its end is posted, not served: nothing here takes messages meanwhile.
            while (!finishing) Sleep(1);
            MSG end;
            const ULONGLONG until = GetTickCount64() + 5000;
            while (!PeekMessageW(&end, host.Form().Handle(), WM_APP, 0xBFFF, PM_NOREMOVE) &&
                   GetTickCount64() < until)
                Sleep(1);
        }
        EXPECT_EQ(TextOf(worker.Stop()), c.throws ? "boom" : "(none)");
        EXPECT_FALSE(worker.Running());
        EXPECT_EQ(TextOf(worker.Stop()), "(none)") << "handed over once";
        WorkerHost::Drain();
        EXPECT_FALSE(ended) << "a stopped run has no end to report";
    }
}

}  // namespace
