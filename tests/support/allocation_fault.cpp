#include "tests/support/AllocationFault.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

namespace {

constexpr std::size_t kMostRecorded = 64;

// Plain values only: operator new cannot allocate to keep its own books.
std::atomic<DWORD> recordingThread{0};
std::size_t recorded[kMostRecorded];
std::atomic<std::size_t> recordedCount{0};

std::atomic<DWORD> failingThread{0};
std::atomic<std::size_t> failingSize{0};
std::atomic<bool> failed{false};

void Observe(std::size_t size) {
    const DWORD thread = GetCurrentThreadId();
    if (recordingThread == thread) {
        const std::size_t n = recordedCount;
        if (n < kMostRecorded) {
            recorded[n] = size;
            recordedCount = n + 1;
        }
    }
    if (failingThread == thread && failingSize == size) {
        failingThread = 0;
        failed = true;
        throw test_support::OutOfMemory();
    }
}

void* Allocate(std::size_t size) {
    Observe(size);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

}  // namespace

namespace test_support {

std::vector<std::size_t> AllocationSizes(const std::function<void()>& work) {
    recordedCount = 0;
    recordingThread = GetCurrentThreadId();
    work();
    recordingThread = 0;
    return std::vector<std::size_t>(recorded, recorded + recordedCount.load());
}

void FailNextAllocation(std::size_t size) {
    failed = false;
    failingSize = size;
    failingThread = GetCurrentThreadId();
}

bool AllocationFailed() {
    failingThread = 0;
    return failed.exchange(false);
}

}  // namespace test_support

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
