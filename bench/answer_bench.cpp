// How long the window thread is held while the cleaner works: a second thread sends
// the cleaner's window a message every 100 ms (the clock, the monitor and every timer
// live on that thread) and keeps the longest wait for its answer. Builds against any
// version of the cleaner: it only clicks the buttons and reads the window's texts.
//   answer_bench find DRIVE MASK        "Find NOW" with one mask on DRIVE:, from the
//                                       click to the last row shown
//   answer_bench stop DRIVE MASK DELAYS "Find NOW", then "Stop" after each delay (ms,
//                                       comma-separated) in turn: the wait from the
//                                       click on "Stop" to the button reading "Find NOW"
//   answer_bench delete DRIVE MASK MARKER
//                                       "Find NOW", then "Delete ALL" of every row, from
//                                       the click to the list emptied; deletes only when
//                                       the file MARKER is in DRIVE:'s root
// Each prints one line of figures.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "cleaner/Finder1.h"
#include "ui/Application.h"

// This tree's own, whichever sources are benchmarked.
#include "Pinger.h"

namespace {

using test_support::NowMs;

// The wait for an answer is the figure: one is given up only after ten minutes.
constexpr UINT kAnswerTimeoutMs = 600000;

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
void PumpUntilIdle(TFinder& finder) {
    while (Text(finder.Button3.Handle()) != "Find NOW" || Text(finder.Button4.Handle()) != "Delete ALL" ||
           !IsWindowEnabled(finder.Button3.Handle()) || !IsWindowEnabled(finder.Button4.Handle())) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        ui::Application::Get().ProcessMessages();
    }
    ui::Application::Get().ProcessMessages();
}

void SetMask(TFinder& finder, const std::string& mask, char drive) {
    while (finder.ListView1.Count() > 0) finder.ListView1.Delete(0);
    finder.ListView1.Add(mask);
    finder.DriveComboBox1.SetDrive(drive);
    ui::Application::Get().ProcessMessages();
}

// "Find NOW" to its end; the time from the click to the last row drawn.
double FindNow(TFinder& finder) {
    const double start = NowMs();
    SendMessageW(finder.Button3.Handle(), BM_CLICK, 0, 0);
    PumpUntilIdle(finder);
    RedrawWindow(finder.ListView2.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return NowMs() - start;
}

int Find(TFinder& finder) {
    test_support::Pinger pinger(finder.Handle(), kAnswerTimeoutMs);
    const double took = FindNow(finder);
    pinger.Stop();
    std::printf("find rows %d total_ms %.0f worst_answer_ms %.0f answers %d\n", finder.ListView2.Count(), took,
                pinger.Worst(), pinger.Answers());
    return 0;
}

int Stop(TFinder& finder, const std::string& delays) {
    std::vector<double> waits;
    double worstAnswer = 0;
    std::string listed;
    for (size_t at = 0; at < delays.size();) {
        const size_t comma = std::min(delays.find(',', at), delays.size());
        const double delay = std::atof(delays.substr(at, comma - at).c_str());
        at = comma + 1;
        test_support::Pinger pinger(finder.Handle(), kAnswerTimeoutMs);
        SendMessageW(finder.Button3.Handle(), BM_CLICK, 0, 0);
        PumpFor(delay);
        if (Text(finder.Button3.Handle()) != "Stop") {
            // Ended by itself before the stop: no wait to measure at this delay.
            pinger.Stop();
            if (!listed.empty()) listed += ',';
            listed += "ended";
            continue;
        }
        const double start = NowMs();
        // The handler itself: a click this soon after "Find NOW" is the second of a
        // double click, which the button ignores.
        finder.Button3Click();
        while (Text(finder.Button3.Handle()) != "Find NOW") {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            ui::Application::Get().ProcessMessages();
        }
        waits.push_back(NowMs() - start);
        pinger.Stop();
        worstAnswer = std::max(worstAnswer, pinger.Worst());
        if (!listed.empty()) listed += ',';
        listed += std::to_string(finder.ListView2.Count());
        PumpFor(100);
    }
    std::printf("stop worst_wait_ms %.0f waits_ms", waits.empty() ? 0.0 : *std::max_element(waits.begin(), waits.end()));
    for (double w : waits) std::printf(" %.0f", w);
    std::printf(" rows_listed %s worst_answer_ms %.0f\n", listed.c_str(), worstAnswer);
    return 0;
}

int Delete(TFinder& finder, char drive, const std::string& marker) {
    const std::string markerPath = std::string(1, drive) + ":\\" + marker;
    if (GetFileAttributesA(markerPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "%s is missing: %c: is not the benchmark's folder\n", markerPath.c_str(), drive);
        return 1;
    }
    FindNow(finder);
    const int rows = finder.ListView2.Count();
    const std::string prefix = std::string(1, static_cast<char>(std::tolower(drive))) + ":\\";
    for (int i = 0; i < rows; ++i)
        if (finder.ListView2.CaptionAt(i).rfind(prefix, 0) != 0) return 1;
    test_support::Pinger pinger(finder.Handle(), kAnswerTimeoutMs);
    const double start = NowMs();
    SendMessageW(finder.Button4.Handle(), BM_CLICK, 0, 0);
    PumpUntilIdle(finder);
    const double took = NowMs() - start;
    pinger.Stop();
    std::printf("delete rows %d total_ms %.0f worst_answer_ms %.0f answers %d rows_left %d\n", rows, took,
                pinger.Worst(), pinger.Answers(), finder.ListView2.Count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || !std::isalpha(static_cast<unsigned char>(argv[2][0]))) {
        std::fprintf(stderr, "usage: answer_bench find|stop|delete DRIVE MASK [DELAYS|MARKER]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(argv[2][0])));
    ui::Application::Get().Initialize("Tockmere");
    BoxAnswerer boxes;
    TFinder finder;
    finder.Show();
    if (!finder.DriveComboBox1.SetDrive(drive)) {
        std::fprintf(stderr, "drive %c: is not listed in the drive box\n", drive);
        return 1;
    }
    SetMask(finder, argv[3], drive);
    PumpFor(300);
    int result = 2;
    if (mode == "find") result = Find(finder);
    else if (mode == "stop" && argc > 4) result = Stop(finder, argv[4]);
    else if (mode == "delete" && argc > 4) result = Delete(finder, drive, argv[4]);
    std::fflush(stdout);
    finder.Destroy();
    return result;
}
