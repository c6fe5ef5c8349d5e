// WalkFiles and WalkFilesInParallel: one engine, a queue of directories served by
// one thread or several.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "system/Text.h"
#include "walk/DirectoryReader.h"
#include "walk/Entries.h"
#include "walk/Walk.h"

namespace walk {

namespace {

// A directory that was opened: what its subdirectories are opened from, and what
// the loop test below it compares with. It lives, with its handle, as long as a
// directory below it waits or is being listed.
class Folder {
public:
    Folder(std::shared_ptr<Folder> parent, std::string shown, os::UniqueFile handle, bool belowLink)
        : parent_(std::move(parent)), shown_(std::move(shown)), handle_(std::move(handle)), belowLink_(belowLink) {}
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    // The folders above that only this one kept go one after another, not nested:
    // a deep chain would otherwise unwind on the thread's stack.
    ~Folder() {
        std::shared_ptr<Folder> up = std::move(parent_);
        while (up && up.use_count() == 1) {
            std::shared_ptr<Folder> next = std::move(up->parent_);
            up = std::move(next);
        }
    }

    const std::shared_ptr<Folder>& Parent() const { return parent_; }
    const std::string& Shown() const { return shown_; }
    HANDLE Handle() const { return handle_.Get(); }
    // This directory or one above it on the way down is a link.
    bool BelowLink() const { return belowLink_; }

    // Taken once, when first needed, by whichever thread needs it.
    std::optional<Identity> Id() {
        std::lock_guard lock(identityMutex_);
        if (!identified_) {
            id_ = IdentityOf(handle_.Get());
            identified_ = true;
        }
        return id_;
    }

private:
    std::shared_ptr<Folder> parent_;
    std::string shown_;
    os::UniqueFile handle_;
    bool belowLink_;
    std::mutex identityMutex_;
    bool identified_ = false;
    std::optional<Identity> id_;
};

// A directory waiting to be listed: an entry of its parent's listing.
struct Pending {
    std::shared_ptr<Folder> parent;  // none for the walk's root
    std::wstring name;
    DWORD attributes;
};

// Only a link (a reparse point: symbolic link, junction, mounted volume) can lead
// back up: without one, directories form a tree, and each one on the way down is a
// new one. So identities, which cost a query each, are only taken from the first
// link on the way down, and of the directories above it only when one is needed.
bool LeadsBackUp(Folder& folder) {
    if (!folder.BelowLink()) return false;
    const std::optional<Identity> id = folder.Id();
    if (!id) return false;
    for (Folder* above = folder.Parent().get(); above; above = above->Parent().get())
        if (above->Id() == id) return true;
    return false;
}

// The directories still to list, the walk's threads and how it ends. Directories
// are taken last in, first out, each directory's subdirectories queued in reverse
// listing order: one thread then walks depth first in listing order, and only the
// directories on the way down and beside it are open.
class DirectoryQueue {
public:
    explicit DirectoryQueue(Pending root) { pending_.push_back(std::move(root)); }

    // The next directory to list; nothing once the walk has ended: every directory
    // listed, or a stop or an error.
    std::optional<Pending> Take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return ended_ || !pending_.empty() || busy_ == 0; });
        if (ended_ || pending_.empty()) {
            ended_ = true;
            ready_.notify_all();
            return std::nullopt;
        }
        ++busy_;
        Pending next = std::move(pending_.back());
        pending_.pop_back();
        return next;
    }

    // A directory taken is done; its subdirectories, in listing order, wait now.
    void Done(std::vector<Pending>& subdirectories) {
        std::lock_guard lock(mutex_);
        --busy_;
        const std::size_t queued = ended_ ? 0 : subdirectories.size();
        if (!ended_)
            for (auto it = subdirectories.rbegin(); it != subdirectories.rend(); ++it)
                pending_.push_back(std::move(*it));
        subdirectories.clear();
        // The last one done wakes everyone to end; one new directory, one thread.
        if (busy_ == 0 || queued > 1) ready_.notify_all();
        else if (queued == 1) ready_.notify_one();
    }

    // Ends the walk for every thread, at its next entry; the first error is kept.
    void End(std::exception_ptr error = nullptr) {
        std::vector<Pending> dropped;
        {
            std::lock_guard lock(mutex_);
            if (error && !error_) error_ = error;
            ended_ = true;
            stopped_.store(true, std::memory_order_relaxed);
            dropped.swap(pending_);
        }
        ready_.notify_all();
    }

    bool Ended() const { return stopped_.load(std::memory_order_relaxed); }
    std::exception_ptr Error() {
        std::lock_guard lock(mutex_);
        return error_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Pending> pending_;
    unsigned busy_ = 0;  // directories taken and not yet done
    bool ended_ = false;
    std::atomic<bool> stopped_{false};
    std::exception_ptr error_;
};

class FileWalk {
public:
    FileWalk(const std::string& root, const WalkVisitor& visitor)
        : rootShown_(AddSeparator(root)), rootLong_(LongDirectory(rootShown_)), visitor_(visitor),
          queue_(Pending{nullptr, {}, 0}) {}

    // One thread's share of the walk, until the walk ends.
    void Serve() {
        DirectoryReader reader;
        std::vector<Pending> subdirectories;
        while (std::optional<Pending> next = queue_.Take()) {
            try {
                List(*next, reader, subdirectories);
            } catch (...) {
                queue_.End(std::current_exception());
            }
            next.reset();
            queue_.Done(subdirectories);
        }
    }

    // The caller's thread serves too, beside threads - 1 helpers.
    void Run(unsigned threads) {
        {
            std::vector<std::thread> helpers;
            // Every helper is joined on every way out, a failed start included;
            // ending an ended walk again changes nothing.
            struct Joiner {
                std::vector<std::thread>& threads;
                DirectoryQueue& queue;
                ~Joiner() {
                    queue.End();
                    for (std::thread& t : threads)
                        if (t.joinable()) t.join();
                }
            } joiner{helpers, queue_};
            for (unsigned i = 1; i < threads; ++i) helpers.emplace_back([this] { Serve(); });
            Serve();
        }
        if (std::exception_ptr error = queue_.Error()) std::rethrow_exception(error);
    }

private:
    bool Stopped() const { return queue_.Ended() || (visitor_.stop && visitor_.stop()); }

    // Lists one directory: its files to the visitor, its subdirectories to be queued.
    void List(const Pending& pending, DirectoryReader& reader, std::vector<Pending>& subdirectories) {
        if (Stopped()) {
            queue_.End();
            return;
        }
        std::string shown;
        os::UniqueFile handle;
        if (pending.parent) {
            shown = pending.parent->Shown();
            AppendNarrow(shown, pending.name);
            shown += '\\';
            handle = OpenSubdirectory(pending.parent->Handle(), pending.name);
        } else {
            shown = rootShown_;
            handle = OpenDirectory(rootLong_);
        }
        if (!handle) return;
        const bool belowLink =
            (pending.attributes & kReparsePoint) != 0 || (pending.parent && pending.parent->BelowLink());
        auto folder = std::make_shared<Folder>(pending.parent, std::move(shown), std::move(handle), belowLink);
        if (LeadsBackUp(*folder)) return;

        std::string name;
        DirectoryReader::Entry entry;
        for (bool first = true; reader.Fetch(folder->Handle(), first); first = false) {
            if (first && visitor_.entered) visitor_.entered(folder->Shown());
            while (reader.Next(entry)) {
                if (Stopped()) {
                    subdirectories.clear();
                    queue_.End();
                    return;
                }
                if (!IsPassableName(entry.name)) continue;
                // One listing, the two passes' filters: hidden and system directories are not entered.
                if ((entry.attributes & kDirectory) != 0) {
                    if (Enters(entry.attributes, entry.name))
                        subdirectories.push_back({folder, std::wstring(entry.name), entry.attributes});
                } else if (Admitted(entry.attributes, kFilePassSet) && visitor_.file) {
                    name.clear();
                    AppendNarrow(name, entry.name);
                    visitor_.file(WalkFile{folder->Shown(), name, entry.size});
                }
            }
        }
    }

    std::string rootShown_;
    std::wstring rootLong_;
    const WalkVisitor& visitor_;
    DirectoryQueue queue_;
};

}  // namespace

}  // namespace walk

void WalkFiles(const std::string& root, const WalkVisitor& visitor) { walk::FileWalk(root, visitor).Run(1); }

void WalkFilesInParallel(const std::string& root, const WalkVisitor& visitor, unsigned threads) {
    walk::FileWalk(root, visitor).Run(std::max(threads, 1u));
}

unsigned WalkThreads() {
    // The cores this process may run on (a job or a container may hold it to some of
    // the machine's): one thread for each. Where that cannot be read, the machine's.
    DWORD_PTR process = 0, system = 0;
    unsigned cores = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        for (; process; process &= process - 1) ++cores;
    if (cores == 0) cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, 8u);
}
