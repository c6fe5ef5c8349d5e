// The pause the window thread puts on a worker's job: the job waits at its next
// Wait() while any hold lives, and goes on once the last one ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "ui/JobPause.h"

namespace {

using namespace std::chrono_literals;

// A job that passes Wait() over and over, counting its passes.
class PassingJob {
public:
    explicit PassingJob(ui::JobPause& pause)
        : thread_([this, &pause] {
              while (!done_) {
                  pause.Wait();
                  ++passes_;
              }
          }) {}
    ~PassingJob() {
        done_ = true;
        thread_.join();
    }
    long Passes() const { return passes_; }
    // Whether it passes at least once more within a second.
    bool PassesAgain() const {
        const long before = passes_;
        for (int i = 0; i < 100 && passes_ == before; ++i) std::this_thread::sleep_for(10ms);
        return passes_ != before;
    }

private:
    std::atomic<bool> done_{false};
    std::atomic<long> passes_{0};
    std::thread thread_;
};

TEST(JobPause, AHeldJobWaitsAtItsNextWaitAndGoesOnOnceReleased) {
    ui::JobPause pause;
    PassingJob job(pause);
    ASSERT_TRUE(job.PassesAgain());
    {
        const ui::JobPause::Hold hold(pause);
        std::this_thread::sleep_for(50ms);  // a pass under way when the hold came ends
        const long held = job.Passes();
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(job.Passes(), held) << "the job went on while held";
    }
    EXPECT_TRUE(job.PassesAgain()) << "the job stayed held after the release";
}

TEST(JobPause, TheJobGoesOnOnlyOnceTheLastOfSeveralHoldsEnds) {
    ui::JobPause pause;
    PassingJob job(pause);
    auto first = std::make_unique<ui::JobPause::Hold>(pause);
    auto second = std::make_unique<ui::JobPause::Hold>(pause);
    std::this_thread::sleep_for(50ms);
    const long held = job.Passes();
    first.reset();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(job.Passes(), held) << "one hold still lives";
    second.reset();
    EXPECT_TRUE(job.PassesAgain());
}

}  // namespace
