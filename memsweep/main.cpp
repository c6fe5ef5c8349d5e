// Memsweep: no window, no console, no arguments; it only makes the system read the
// directory data of drive C: over and over.
#include <windows.h>

#include "system/MemoryStatus.h"
#include "memsweep/Sweep.h"
#include "walk/Walk.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        sweep::Run([] { return TakeMemoryStatus().availPhys; }, [] { WalkDirectory("C:\\", "*.*", nullptr); });
    } catch (...) {
        // Only running out of memory while building a path gets here; there is no
        // window to tell anyone, so the exit code alone says the sweep stopped short.
        return 1;
    }
    return 0;
}
