// How long the window thread is held while the cleaner works: a second thread sends
// the cleaner's window WM_NULL every 100 ms (the clock, the monitor and every timer
// live on that thread) and records every wait for the answer. Builds against any
// version of the cleaner: it only clicks the buttons and reads the window's texts.
//   answer_bench find DRIVE MASK [QUERY_MS]
//                      "Find NOW" with one mask on DRIVE:, from the click to the last
//                      row shown; with QUERY_MS, another process asks the "Find NOW"
//                      button for its caption and the found list for its count every
//                      QUERY_MS ms meanwhile, as automation tools do
//   answer_bench stop DRIVE MASK DELAYS
//                      "Find NOW", then "Stop" after each delay (ms, comma-separated)
//                      in turn: the wait from the click on "Stop" to the button
//                      reading "Find NOW"
//   answer_bench delete DRIVE MASK MARKER [QUERY_MS]
//                      "Find NOW", then "Delete ALL" of every row, from the click to the
//                      list emptied; deletes only when the file MARKER is in DRIVE:'s root
//   answer_bench busy WALK_ROOT WRITE_DIR
//                      the load beside it: walks WALK_ROOT over and over and writes a
//                      file into WRITE_DIR at every directory, until WRITE_DIR\stop exists
// Each measuring run prints one line of figures.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cleaner/CleanerWindow.h"
#include "ui/Application.h"

// This tree's own, whichever sources are benchmarked: the tests measure the same way.
#include "Clock.h"
#include "Pinger.h"

namespace {

using test_support::NowMs;

// The wait for an answer is the figure: one is given up only after ten minutes.
constexpr UINT kAnswerTimeoutMs = 600000;

// "pings 120 worst_ms 35 p99_ms 30 median_ms 2.1 late 0" of a stopped pinger: late
// ones over 100 ms.
std::string Figures(const test_support::Pinger& pinger) {
    std::vector<double> waits = pinger.Waits();
    std::sort(waits.begin(), waits.end());
    auto at = [&](double share) {
        if (waits.empty()) return 0.0;
        const size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(waits.size())));
        return waits[std::clamp<size_t>(rank, 1, waits.size()) - 1];
    };
    const long late = std::count_if(waits.begin(), waits.end(), [](double w) { return w > 100; });
    char text[160];
    std::snprintf(text, sizeof text, "pings %zu worst_ms %.0f p99_ms %.0f median_ms %.1f late %ld", waits.size(),
                  waits.empty() ? 0.0 : waits.back(), at(0.99), at(0.5), late);
    return text;
}

// Another process of this program that queries the button and the list every
// `everyMs` ms until it is told to end; its exit code is the number of queries answered.
class Querier {
public:
    Querier(HWND button, HWND list, int everyMs) {
        if (everyMs <= 0) return;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        stop_ = CreateEventW(&inherit, TRUE, FALSE, nullptr);
        ready_ = CreateEventW(&inherit, TRUE, FALSE, nullptr);
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring line = L"answer_bench query " + std::to_wstring(reinterpret_cast<UINT_PTR>(button)) + L' ' +
                            std::to_wstring(reinterpret_cast<UINT_PTR>(list)) + L' ' + std::to_wstring(everyMs) +
                            L' ' + std::to_wstring(reinterpret_cast<UINT_PTR>(stop_)) + L' ' +
                            std::to_wstring(reinterpret_cast<UINT_PTR>(ready_));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process_)) {
            std::fprintf(stderr, "the querying process did not start\n");
            std::exit(1);
        }
        CloseHandle(process_.hThread);
        // Its first query only once it runs; meanwhile this thread answers nothing.
        HANDLE waitFor[] = {ready_, process_.hProcess};
        WaitForMultipleObjects(2, waitFor, FALSE, 60000);
    }
    Querier(const Querier&) = delete;
    Querier& operator=(const Querier&) = delete;
    ~Querier() { Stop(); }

    // Ends the process, answering its last query meanwhile; returns the queries it had answered.
    DWORD Stop() {
        if (!process_.hProcess) return queries_;
        SetEvent(stop_);
        while (MsgWaitForMultipleObjects(1, &process_.hProcess, FALSE, 100, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        GetExitCodeProcess(process_.hProcess, &queries_);
        CloseHandle(process_.hProcess);
        process_.hProcess = nullptr;
        CloseHandle(stop_);
        CloseHandle(ready_);
        return queries_;
    }

private:
    HANDLE stop_ = nullptr;
    HANDLE ready_ = nullptr;
    PROCESS_INFORMATION process_{};
    DWORD queries_ = 0;
};

// The querying process: WM_GETTEXT to the button and LVM_GETITEMCOUNT to the list.
int Query(HWND button, HWND list, int everyMs, HANDLE stop, HANDLE ready) {
    SetEvent(ready);
    DWORD queries = 0;
    while (WaitForSingleObject(stop, 0) != WAIT_OBJECT_0 && IsWindow(button)) {
        const double start = NowMs();
        wchar_t text[64] = {};
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(button, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                                kAnswerTimeoutMs, &result))
            ++queries;
        if (SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, kAnswerTimeoutMs, &result)) ++queries;
        const double took = NowMs() - start;
        if (took < everyMs) Sleep(static_cast<DWORD>(everyMs - took));
    }
    return static_cast<int>(queries);
}

// The load: a walk of the tree with a file written at every directory, round after
// round; false once WRITE_DIR\stop exists (looked for at every 100th directory).
bool WalkAndWrite(const std::wstring& directory, const std::wstring& writeDir, unsigned& written) {
    if (written % 100 == 0 && GetFileAttributesW((writeDir + L"\\stop").c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((directory + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return true;
    std::vector<std::wstring> below;
    do {
        const bool dots = entry.cFileName[0] == L'.' &&
                          (entry.cFileName[1] == 0 || (entry.cFileName[1] == L'.' && entry.cFileName[2] == 0));
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !dots) below.push_back(entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    static const std::string block(4096, 'x');
    const std::wstring name = writeDir + L"\\w" + std::to_wstring(written++ % 1000) + L".bin";
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD done = 0;
        WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &done, nullptr);
        CloseHandle(file);
    }
    for (const std::wstring& name : below)
        if (!WalkAndWrite(directory + name + L"\\", writeDir, written)) return false;
    return true;
}

int Busy(const std::wstring& walkRoot, const std::wstring& writeDir) {
    unsigned written = 0;
    while (WalkAndWrite(walkRoot, writeDir, written)) {
    }
    return 0;
}

// Answers any error box of the program, so that a run never hangs on one, and says so.
class BoxAnswerer {
public:
    BoxAnswerer() : thread_([this] { Run(); }) {}
    ~BoxAnswerer() {
        done_ = true;
        thread_.join();
    }

private:
    void Run() {
        while (!done_) {
            if (HWND box = FindWindowW(L"#32770", L"Tockmere")) {
                wchar_t text[512] = {};
                GetDlgItemTextW(box, 0xFFFF, text, 512);
                std::fprintf(stderr, "error box: %ls\n", text);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                Sleep(200);
            }
            Sleep(20);
        }
    }
    std::atomic<bool> done_{false};
    std::thread thread_;
};

std::string Text(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    std::string narrow;
    for (const wchar_t* c = text; *c; ++c) narrow += static_cast<char>(*c < 128 ? *c : '?');
    return narrow;
}

void PumpFor(double ms) {
    const double end = NowMs() + ms;
    while (NowMs() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        ui::Application::Get().ProcessMessages();
    }
}

// Pumps until the buttons read as when nothing runs.
void PumpUntilIdle(CleanerWindow& finder) {
    while (Text(finder.FindButton.Handle()) != "Find NOW" || Text(finder.DeleteAllButton.Handle()) != "Delete ALL" ||
           !IsWindowEnabled(finder.FindButton.Handle()) || !IsWindowEnabled(finder.DeleteAllButton.Handle())) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        ui::Application::Get().ProcessMessages();
    }
    ui::Application::Get().ProcessMessages();
}

void SetMask(CleanerWindow& finder, const std::string& mask, char drive) {
    while (finder.MaskList.Count() > 0) finder.MaskList.Delete(0);
    finder.MaskList.Add(mask);
    finder.DriveBox.SetDrive(drive);
    ui::Application::Get().ProcessMessages();
}

// "Find NOW" to its end; the time from the click to the last row drawn.
double FindNow(CleanerWindow& finder) {
    const double start = NowMs();
    SendMessageW(finder.FindButton.Handle(), BM_CLICK, 0, 0);
    PumpUntilIdle(finder);
    RedrawWindow(finder.FoundList.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return NowMs() - start;
}

// The found list in lstrcmpW order, as the kit keeps it.
bool InOrder(CleanerWindow& finder) {
    std::wstring previous;
    for (int i = 0; i < finder.FoundList.Count(); ++i) {
        const std::string caption = finder.FoundList.CaptionAt(i);
        const std::wstring wide(caption.begin(), caption.end());  // the benchmark's names are ASCII
        if (i > 0 && lstrcmpW(previous.c_str(), wide.c_str()) > 0) return false;
        previous = wide;
    }
    return true;
}

int Find(CleanerWindow& finder, int queryMs) {
    Querier querier(finder.FindButton.Handle(), finder.FoundList.Handle(), queryMs);
    test_support::Pinger probe(finder.Handle(), kAnswerTimeoutMs);
    const double took = FindNow(finder);
    probe.Stop();
    const DWORD queries = querier.Stop();
    std::printf("find rows %d total_ms %.0f %s queries %lu sorted %s\n", finder.FoundList.Count(), took,
                Figures(probe).c_str(), queries, InOrder(finder) ? "yes" : "NO");
    return 0;
}

int Stop(CleanerWindow& finder, const std::string& delays) {
    std::vector<double> waits;
    std::string listed, answers;
    for (size_t at = 0; at < delays.size();) {
        const size_t comma = std::min(delays.find(',', at), delays.size());
        const double delay = std::atof(delays.substr(at, comma - at).c_str());
        at = comma + 1;
        test_support::Pinger probe(finder.Handle(), kAnswerTimeoutMs);
        SendMessageW(finder.FindButton.Handle(), BM_CLICK, 0, 0);
        PumpFor(delay);
        if (Text(finder.FindButton.Handle()) != "Stop") {
            // Ended by itself before the stop: no wait to measure at this delay.
            probe.Stop();
            if (!listed.empty()) listed += ',';
            listed += "ended";
            continue;
        }
        const double start = NowMs();
        // The handler itself: a click this soon after "Find NOW" is the second of a
        // double click, which the button ignores.
        finder.FindOrStop();
        while (Text(finder.FindButton.Handle()) != "Find NOW") {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            ui::Application::Get().ProcessMessages();
        }
        waits.push_back(NowMs() - start);
        probe.Stop();
        if (!listed.empty()) listed += ',';
        listed += std::to_string(finder.FoundList.Count());
        answers += " [" + Figures(probe) + "]";
        PumpFor(100);
    }
    std::printf("stop worst_wait_ms %.0f waits_ms", waits.empty() ? 0.0 : *std::max_element(waits.begin(), waits.end()));
    for (double w : waits) std::printf(" %.0f", w);
    std::printf(" rows_listed %s answers%s\n", listed.c_str(), answers.c_str());
    return 0;
}

int Delete(CleanerWindow& finder, char drive, const std::string& marker, int queryMs) {
    const std::string markerPath = std::string(1, drive) + ":\\" + marker;
    if (GetFileAttributesA(markerPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "%s is missing: %c: is not the benchmark's folder\n", markerPath.c_str(), drive);
        return 1;
    }
    FindNow(finder);
    const int rows = finder.FoundList.Count();
    const std::string prefix = std::string(1, static_cast<char>(std::tolower(drive))) + ":\\";
    for (int i = 0; i < rows; ++i)
        if (finder.FoundList.CaptionAt(i).rfind(prefix, 0) != 0) return 1;
    Querier querier(finder.DeleteAllButton.Handle(), finder.FoundList.Handle(), queryMs);
    test_support::Pinger probe(finder.Handle(), kAnswerTimeoutMs);
    const double start = NowMs();
    SendMessageW(finder.DeleteAllButton.Handle(), BM_CLICK, 0, 0);
    PumpUntilIdle(finder);
    const double took = NowMs() - start;
    probe.Stop();
    const DWORD queries = querier.Stop();
    std::printf("delete rows %d total_ms %.0f %s queries %lu rows_left %d\n", rows, took, Figures(probe).c_str(),
                queries, finder.FoundList.Count());
    return 0;
}

HANDLE AsHandle(const char* number) { return reinterpret_cast<HANDLE>(std::strtoull(number, nullptr, 10)); }

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "query" && argc > 6)
        return Query(static_cast<HWND>(AsHandle(argv[2])), static_cast<HWND>(AsHandle(argv[3])), std::atoi(argv[4]),
                     AsHandle(argv[5]), AsHandle(argv[6]));
    if (mode == "busy" && argc > 3) {
        const std::string root = argv[2], write = argv[3];
        return Busy(std::wstring(root.begin(), root.end()), std::wstring(write.begin(), write.end()));
    }
    if (argc < 4 || !std::isalpha(static_cast<unsigned char>(argv[2][0]))) {
        std::fprintf(stderr,
                     "usage: answer_bench find DRIVE MASK [QUERY_MS] | stop DRIVE MASK DELAYS |\n"
                     "       delete DRIVE MASK MARKER [QUERY_MS] | busy WALK_ROOT WRITE_DIR\n");
        return 2;
    }
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(argv[2][0])));
    ui::Application::Get().Initialize("Tockmere");
    BoxAnswerer boxes;
    CleanerWindow finder;
    finder.Show();
    if (!finder.DriveBox.SetDrive(drive)) {
        std::fprintf(stderr, "drive %c: is not listed in the drive box\n", drive);
        return 1;
    }
    SetMask(finder, argv[3], drive);
    PumpFor(300);
    int result = 2;
    if (mode == "find") result = Find(finder, argc > 4 ? std::atoi(argv[4]) : 0);
    else if (mode == "stop" && argc > 4) result = Stop(finder, argv[4]);
    else if (mode == "delete" && argc > 4) result = Delete(finder, drive, argv[4], argc > 5 ? std::atoi(argv[5]) : 0);
    std::fflush(stdout);
    finder.Destroy();
    return result;
}
