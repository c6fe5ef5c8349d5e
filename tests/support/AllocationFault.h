// Memory that runs out on demand, for one allocation of one size on one thread: a
// fault no test can otherwise bring about where it matters. The test program that
// uses it links allocation_fault.cpp, which replaces the global operator new.
#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <vector>

namespace test_support {

struct OutOfMemory : std::bad_alloc {
    const char* what() const noexcept override { return "Out of memory for the test"; }
};

// The sizes `work` allocates on the calling thread, in order (the first 64).
std::vector<std::size_t> AllocationSizes(const std::function<void()>& work);

// The next allocation of exactly `size` bytes on the calling thread throws
// OutOfMemory; once.
void FailNextAllocation(std::size_t size);
// True once the failure asked for has happened; clears the request.
bool AllocationFailed();

}  // namespace test_support
