// A user at the message boxes of one thread, on a thread of its own: reads each box
// as it comes, keeps it open for a while, then presses OK; all the while it counts
// the boxes open at once. The boxes are modal on the thread under test, so someone
// else has to answer them. What it saw is read only once its thread has ended.
#pragma once
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

class BoxUser {
public:
    struct Habits {
        const char* caption = nullptr;  // only boxes with this caption; any when null
        int holdMs = 0;                 // how long each box stays open before OK
        // Leaves by itself once no box has come for this long; with 0 stays until Stop.
        int leaveWhenQuietMs = 0;
        std::function<void(int shown)> beforeOk;  // with the box still open
        std::function<void()> onNested;           // the first time two boxes are open at once
    };
    struct Seen {
        std::vector<std::string> texts;  // each box's message, in order
        std::size_t mostOpen = 0;        // the most boxes open at once
    };

    BoxUser(DWORD thread, Habits habits)
        : thread_(thread), habits_(std::move(habits)), user_([this] { Run(); }) {}
    BoxUser(const BoxUser&) = delete;
    BoxUser& operator=(const BoxUser&) = delete;
    ~BoxUser() { Stop(); }

    // True once the user has left: for a loop that must go on serving messages meanwhile.
    bool Done() const { return done_; }
    // Waits until the user has left by itself (no box for the quiet time), then tells what it saw.
    Seen WhenDone() {
        Join();
        return seen_;
    }
    // Asks the user to leave once no box is open, waits until it has, and tells what it saw.
    Seen Stop() {
        stop_ = true;
        Join();
        return seen_;
    }

private:
    // Asks the window nothing: the window thread may be waiting in Stop, not dispatching.
    static BOOL CALLBACK CollectBox(HWND window, LPARAM lp) {
        auto* search = reinterpret_cast<std::pair<const char*, std::vector<HWND>*>*>(lp);
        char className[16] = {}, caption[256] = {};
        GetClassNameA(window, className, sizeof className);
        if (!IsWindowVisible(window) || std::strcmp(className, "#32770") != 0) return TRUE;
        if (search->first) {
            GetWindowTextA(window, caption, sizeof caption);
            if (std::strcmp(caption, search->first) != 0) return TRUE;
        }
        search->second->push_back(window);
        return TRUE;
    }
    std::vector<HWND> OpenBoxes() const {
        std::vector<HWND> boxes;
        std::pair<const char*, std::vector<HWND>*> search{habits_.caption, &boxes};
        EnumThreadWindows(thread_, CollectBox, reinterpret_cast<LPARAM>(&search));
        return boxes;
    }
    void Saw(std::size_t open) {
        if (open > 1 && seen_.mostOpen <= 1 && habits_.onNested) habits_.onNested();
        seen_.mostOpen = std::max(seen_.mostOpen, open);
    }
    void Look() { Saw(OpenBoxes().size()); }
    // The next box, or null once the user leaves.
    HWND NextBox() {
        for (int waited = 0;; waited += 10) {
            const std::vector<HWND> boxes = OpenBoxes();
            Saw(boxes.size());
            if (!boxes.empty()) return boxes.front();
            if (stop_ || (habits_.leaveWhenQuietMs > 0 && waited >= habits_.leaveWhenQuietMs)) return nullptr;
            Sleep(10);
        }
    }

    void Run() {
        std::vector<std::string>& texts = seen_.texts;
        while (texts.size() < 20) {  // a bound, should boxes never stop coming
            HWND box = NextBox();
            if (!box) break;
            char text[256] = {};
            for (int i = 0; i < 100 && !GetDlgItemTextA(box, 0xFFFF, text, sizeof text); ++i) Sleep(10);
            texts.push_back(text);
            for (int held = 0; held < habits_.holdMs; held += 10) {
                Look();
                Sleep(10);
            }
            if (habits_.beforeOk) habits_.beforeOk(static_cast<int>(texts.size()));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            for (int i = 0; i < 200 && IsWindow(box); ++i) {
                Look();
                Sleep(10);
            }
            if (IsWindow(box)) {
                texts.push_back("a box did not close");
                break;
            }
        }
        done_ = true;
    }
    void Join() {
        if (user_.joinable()) user_.join();
    }

    DWORD thread_;
    Habits habits_;
    Seen seen_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread user_;  // last: starts once the rest exists
};

}  // namespace test_support
