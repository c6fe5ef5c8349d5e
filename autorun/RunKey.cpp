#include "autorun/RunKey.h"

#include "autorun/ValueText.h"
#include "system/Registry.h"

namespace autorun {

namespace {

// Whether this 32-bit program runs under WOW64. On Windows on ARM the older call
// answers no for an emulated x86 program; the newer one, where it exists, tells.
bool UnderWow64() {
    using IsWow64Process2Call = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    const auto isWow64Process2 = reinterpret_cast<IsWow64Process2Call>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process2")));
    if (isWow64Process2) {
        USHORT program = IMAGE_FILE_MACHINE_UNKNOWN, native = IMAGE_FILE_MACHINE_UNKNOWN;
        if (isWow64Process2(GetCurrentProcess(), &program, &native)) return program != IMAGE_FILE_MACHINE_UNKNOWN;
    }
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace

std::vector<REGSAM> MachineViews(bool program64Bit, bool underWow64) {
    if (program64Bit || underWow64) return {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
    return {0};
}

std::vector<REGSAM> MachineViews() {
    constexpr bool kProgram64Bit = sizeof(void*) == 8;
    return MachineViews(kProgram64Bit, !kProgram64Bit && UnderWow64());
}

std::vector<Row> ReadRows(HKEY root, const std::string& path, const std::vector<REGSAM>& views) {
    std::vector<Row> rows;
    for (REGSAM view : views) {
        Registry registry;
        registry.SetRootKey(root);
        // Listing and reading values is all it does; a standard user may do that much
        // in the machine's keys.
        registry.SetAccess(KEY_QUERY_VALUE | view);
        if (!registry.OpenKey(path, false)) continue;
        for (const std::string& name : registry.GetValueNames()) {
            const auto value = registry.ReadValue(name);
            rows.push_back({name, value ? ValueText(value->type, value->data) : std::string()});
        }
    }
    return rows;
}

}  // namespace autorun
