#include "cleaner/Search.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <utility>

#include "cleaner/MaskMatch.h"
#include "walk/Walk.h"

namespace {

// Paths that may always wait, however slowly the window takes them.
constexpr std::size_t kLeastCapacity = 2000;
// How often a waiting walk looks again whether it was stopped, and notifies.
constexpr std::chrono::milliseconds kWaitSlice(10);

}  // namespace

std::string ProgressText(const SearchProgress& p) {
    char size[32];
    const double bytes = static_cast<double>(p.bytes);
    // Units change at powers of 1024: 1023 stays "1023 bytes", 1536 becomes "1.5 KB".
    if (p.bytes < 1024) std::snprintf(size, sizeof size, "%llu bytes", p.bytes);
    else if (p.bytes < 1024ull * 1024) std::snprintf(size, sizeof size, "%.1f KB", bytes / 1024);
    else if (p.bytes < 1024ull * 1024 * 1024) std::snprintf(size, sizeof size, "%.1f MB", bytes / (1024 * 1024));
    else std::snprintf(size, sizeof size, "%.1f GB", bytes / (1024.0 * 1024 * 1024));
    return "Searching: " + std::to_string(p.folders) + (p.folders == 1 ? " folder, " : " folders, ") +
           std::to_string(p.files) + (p.files == 1 ? " file, " : " files, ") + size;
}

// The capacity starts at 20,000 paths and holds until SetTakenPerSecond replaces it.
JunkSearch::JunkSearch(std::string root, std::vector<std::string> masks)
    : root_(std::move(root)), masks_(std::move(masks)), capacity_(kLeastCapacity * 10) {}

void JunkSearch::WaitWhile(std::unique_lock<std::mutex>& lock, const std::function<bool()>& full,
                           const std::function<bool()>& stopped, const std::function<void()>& notify) {
    // Entered and left with the lock held. Both conditions run under it, so stopped must not call
    // back into this object: the mutex is not recursive.
    while (full() && !stopped()) {
        lock.unlock();
        notify();
        lock.lock();
        // A Take that falls between notify and this wait wakes nobody; the time limit makes the
        // loop look again anyway.
        taken_.wait_for(lock, kWaitSlice);
    }
}

void JunkSearch::Run(const std::function<bool()>& askStopped, const std::function<void()>& giveNotice) {
    // The walk's threads ask and notify one at a time, as a single thread would.
    std::mutex callers;
    const std::function<bool()> stopped = [&] {
        std::lock_guard lock(callers);
        return askStopped();
    };
    const std::function<void()> notify = [&] {
        std::lock_guard lock(callers);
        giveNotice();
    };
    WalkVisitor visitor;
    visitor.stop = stopped;
    visitor.entered = [&](const std::string&) {
        {
            std::lock_guard lock(mutex_);
            ++found_.folders;
        }
        notify();
    };
    visitor.file = [&](const WalkFile& file) {
        if (!MatchesAny(masks_, file.name)) return;
        std::string path = file.directory;
        path += file.name;
        {
            std::unique_lock lock(mutex_);
            pending_.push_back(std::move(path));
            ++found_.files;
            found_.bytes += file.size;
            // Back-pressure: the walk goes on once the window has caught up.
            if (pending_.size() > capacity_)
                WaitWhile(lock, [this] { return pending_.size() > capacity_; }, stopped, notify);
        }
        notify();
    };
    WalkFilesInParallel(root_, visitor, WalkThreads());
}

void JunkSearch::AwaitTaken(const std::function<bool()>& stopped, const std::function<void()>& notify) {
    std::unique_lock lock(mutex_);
    WaitWhile(lock, [this] { return !pending_.empty(); }, stopped, notify);
}

JunkSearch::Batch JunkSearch::Take(std::size_t most) {
    Batch batch;
    {
        std::lock_guard lock(mutex_);
        const std::size_t n = std::min(most, pending_.size());
        batch.paths.assign(std::make_move_iterator(pending_.begin()),
                           std::make_move_iterator(pending_.begin() + static_cast<std::ptrdiff_t>(n)));
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        // The counts cover the whole walk so far, including paths still waiting after a partial
        // take.
        batch.progress = found_;
    }
    taken_.notify_all();
    return batch;
}

SearchProgress JunkSearch::Progress() {
    std::lock_guard lock(mutex_);
    return found_;
}

std::size_t JunkSearch::Waiting() {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void JunkSearch::SetTakenPerSecond(std::size_t rows) {
    std::lock_guard lock(mutex_);
    capacity_ = std::max(rows, kLeastCapacity);
}
