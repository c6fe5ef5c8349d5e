// A pause the window thread puts on a worker's job for a moment of window work that
// the job would slow down: under Wine every window call is a round trip to the one
// server process, which a walking thread keeps busy, so a visible list's new count
// takes several times as long while the walk goes on. The job asks Wait() where it
// asks its stop test; while a Hold lives, it waits there.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace ui {

class JobPause {
public:
    JobPause() = default;
    JobPause(const JobPause&) = delete;
    JobPause& operator=(const JobPause&) = delete;

    class Hold {
    public:
        explicit Hold(JobPause& pause);
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold();

    private:
        JobPause& pause_;
    };

    // Job's thread: returns at once unless a Hold lives, then when it ends.
    void Wait();

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::atomic<int> holds_{0};  // changed under the mutex, first read without it
};

}  // namespace ui
