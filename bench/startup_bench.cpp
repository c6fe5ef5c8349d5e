// The program's start against a program that makes six plain windows, side by side
// in one run: each is started in turn, and the time from process creation to each
// of its six windows appearing, and to the last one answering a message (the loop
// running), is taken. Every tool window must also carry the caption its creation
// handler sets (one that begins with a space), so a start that skipped its work is
// not counted as quick.
//   startup_bench ROUNDS LABEL=EXE [LABEL=EXE ...]
// The label "plain" marks the six-plain-window program (bench/plain_windows.cpp);
// every other is a build of the program. The first round warms the file cache and
// is not counted.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Clock.h"

namespace {

using test_support::NowMs;

constexpr int kWindows = 6;
const wchar_t* const kPlainClasses[kWindows] = {L"Plain1", L"Plain2", L"Plain3", L"Plain4", L"Plain5", L"Plain6"};
const wchar_t* const kProgramClasses[kWindows] = {L"TForm1", L"TManager", L"TRegForm",
                                                  L"TFinder", L"TRam1", L"TOffer1"};
const char* const kProgramNames[kWindows] = {"clock", "palette", "autorun", "cleaner", "monitor", "planner"};
// Nothing here should take this long; a start that does is reported and counted as failed.
constexpr double kGiveUpMs = 60000;

struct Program {
    std::string label;
    std::wstring exe;
    bool plain = false;
};

struct Start {
    double appeared[kWindows] = {};  // ms from process creation
    double answered = 0;             // the last window answered: the loop runs
    bool ok = false;
};

HWND WindowOf(const wchar_t* className, DWORD process) {
    HWND w = nullptr;
    while ((w = FindWindowExW(nullptr, w, className, nullptr))) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process) return w;
    }
    return nullptr;
}

Start Run(const Program& program) {
    Start start;
    std::wstring folder = program.exe.substr(0, program.exe.find_last_of(L"\\/") + 1);
    std::wstring command = L"\"" + program.exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const double t0 = NowMs();
    if (!CreateProcessW(program.exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
        std::fprintf(stderr, "%s: cannot start (%lu)\n", program.label.c_str(), GetLastError());
        return start;
    }
    const wchar_t* const* classes = program.plain ? kPlainClasses : kProgramClasses;
    HWND windows[kWindows] = {};
    int seen = 0;
    while (seen < kWindows && NowMs() - t0 < kGiveUpMs) {
        for (int i = seen; i < kWindows; ++i) {
            if (windows[i]) continue;
            if ((windows[i] = WindowOf(classes[i], pi.dwProcessId))) start.appeared[i] = NowMs() - t0;
        }
        while (seen < kWindows && windows[seen]) ++seen;
        if (seen < kWindows) Sleep(1);
    }
    DWORD_PTR result = 0;
    if (seen == kWindows &&
        SendMessageTimeoutW(windows[kWindows - 1], WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(kGiveUpMs), &result)) {
        start.answered = NowMs() - t0;
        start.ok = true;
    }
    if (start.ok && !program.plain) {
        // The creation handlers ran: each tool window carries the caption it sets.
        for (int i = 2; i < kWindows && start.ok; ++i) {  // the palette sets none of its own
            wchar_t caption[128] = {};
            GetWindowTextW(windows[i], caption, 128);
            if (caption[0] != L' ') {
                std::fprintf(stderr, "%s: the %s window has no caption of its own\n", program.label.c_str(),
                             kProgramNames[i]);
                start.ok = false;
            }
        }
    }
    // Closing the first window ends either program.
    if (windows[0]) PostMessageW(windows[0], WM_CLOSE, 0, 0);
    if (WaitForSingleObject(pi.hProcess, 15000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "%s: did not end when closed; ended\n", program.label.c_str());
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (!start.ok) std::fprintf(stderr, "%s: %d of 6 windows seen, no answer\n", program.label.c_str(), seen);
    return start;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench ROUNDS LABEL=EXE [LABEL=EXE ...]\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[1]));
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "not LABEL=EXE: %s\n", arg.c_str());
            return 2;
        }
        Program p;
        p.label = arg.substr(0, eq);
        p.plain = p.label == "plain";
        const std::string exe = arg.substr(eq + 1);
        p.exe.assign(exe.begin(), exe.end());
        programs.push_back(p);
    }
    std::vector<std::vector<Start>> starts(programs.size());
    int failed = 0;
    for (int round = 0; round <= rounds; ++round) {
        // In turn, the order turned round every round, so that neither always goes first.
        for (size_t k = 0; k < programs.size(); ++k) {
            const size_t i = round % 2 ? programs.size() - 1 - k : k;
            const Start s = Run(programs[i]);
            if (!s.ok) ++failed;
            if (round == 0 || !s.ok) continue;
            starts[i].push_back(s);
            std::printf("round %d  %-8s loop running after %7.1f ms; windows at", round, programs[i].label.c_str(),
                        s.answered);
            for (double t : s.appeared) std::printf(" %6.1f", t);
            std::printf("\n");
            std::fflush(stdout);
        }
    }

    std::printf("\nmedians of %d rounds (ms from process creation):\n", rounds);
    double plainMedian = 0;
    for (size_t i = 0; i < programs.size(); ++i)
        if (programs[i].plain) {
            std::vector<double> t;
            for (const Start& s : starts[i]) t.push_back(s.answered);
            plainMedian = Median(t);
        }
    size_t plainIndex = programs.size();
    for (size_t i = 0; i < programs.size(); ++i)
        if (programs[i].plain) plainIndex = i;
    for (size_t i = 0; i < programs.size(); ++i) {
        std::vector<double> total;
        for (const Start& s : starts[i]) total.push_back(s.answered);
        const double median = Median(total);
        std::printf("%-8s loop running: %7.1f", programs[i].label.c_str(), median);
        if (!programs[i].plain && plainMedian > 0) std::printf("  (%.2f x plain)", median / plainMedian);
        // Round by round against the plain program's start in the same round, where
        // both rounds counted: the machine's load moves both alike.
        if (!programs[i].plain && plainIndex < programs.size() && starts[i].size() == starts[plainIndex].size()) {
            std::vector<double> ratios;
            for (size_t r = 0; r < starts[i].size(); ++r)
                ratios.push_back(starts[i][r].answered / starts[plainIndex][r].answered);
            std::printf("  (round by round: median %.2f x plain)", Median(ratios));
        }
        std::printf("\n");
        std::vector<double> first;
        for (const Start& s : starts[i]) first.push_back(s.appeared[0]);
        if (programs[i].plain) {
            std::printf("         first window:            %7.1f\n", Median(first));
            continue;
        }
        // What each window's making costs: from its appearance to the next one's
        // (for the last, to the loop's answer); before the clock, the process itself.
        std::printf("         before the clock window: %7.1f\n", Median(first));
        for (int w = 0; w < kWindows; ++w) {
            std::vector<double> cost;
            for (const Start& s : starts[i])
                cost.push_back((w + 1 < kWindows ? s.appeared[w + 1] : s.answered) - s.appeared[w]);
            std::printf("         %-8s window:        %7.1f\n", kProgramNames[w], Median(cost));
        }
    }
    if (failed) std::printf("%d start(s) failed (see above)\n", failed);
    return failed ? 1 : 0;
}
