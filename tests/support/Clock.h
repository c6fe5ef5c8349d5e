// Milliseconds from the performance counter, for timing to a fraction of a millisecond
// (GetTickCount64 steps by 10 to 16 ms).
#pragma once
#include <windows.h>

namespace test_support {

inline double NowMs() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace test_support
