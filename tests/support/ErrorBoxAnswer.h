// A user at the program's error box, on a thread of its own: waits up to ten seconds
// for the first box with the caption, reads its message and presses OK. The box is
// modal on the thread under test, so someone else has to answer it.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace test_support {

class ErrorBoxAnswer {
public:
    explicit ErrorBoxAnswer(std::wstring caption = L"Tockmere")
        : caption_(std::move(caption)), thread_([this] { Answer(); }) {}
    ErrorBoxAnswer(const ErrorBoxAnswer&) = delete;
    ErrorBoxAnswer& operator=(const ErrorBoxAnswer&) = delete;
    ~ErrorBoxAnswer() { Join(); }

    // The box's message, "" when none came; waits for the user to be done first, so
    // the text is never read while the thread may still write it.
    std::wstring Text() {
        Join();
        return text_;
    }

    // True once the box is answered or the wait is over: for a loop that must go on
    // serving messages meanwhile.
    bool Done() const { return done_; }

private:
    void Answer() {
        for (int i = 0; i < 400; ++i, Sleep(25)) {
            HWND box = FindWindowW(L"#32770", caption_.c_str());
            if (!box) continue;
            wchar_t buffer[512] = {};
            GetDlgItemTextW(box, 0xFFFF, buffer, 512);  // the message's static control
            text_ = buffer;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            break;
        }
        done_ = true;
    }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    std::wstring caption_;
    std::wstring text_;
    std::atomic<bool> done_{false};
    std::thread thread_;  // last: starts once the rest exists
};

}  // namespace test_support
