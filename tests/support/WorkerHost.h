// A hidden form of the test thread, which hands a ui::Worker its messages.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>

#include "ui/Application.h"
#include "ui/Form.h"

namespace test_support {

class WorkerHost {
public:
    WorkerHost() {
        ui::Application::Get().Initialize("Tockmere");
        form_ = std::make_unique<ui::Form>(ui::ToolWindowDesign("TWorkerTest", "Worker", 100, 100));
    }
    WorkerHost(const WorkerHost&) = delete;
    WorkerHost& operator=(const WorkerHost&) = delete;
    ~WorkerHost() {
        form_.reset();
        ui::Application::Get().Reset();
    }
    ui::Form& Form() { return *form_; }

    // Serves messages until the condition holds or the time is up.
    static bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
        const ULONGLONG end = GetTickCount64() + timeoutMs;
        while (!done()) {
            if (GetTickCount64() > end) return false;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        return true;
    }

    // Serves every message already waiting: after a stop, all that its run posted.
    static void Drain() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }

private:
    std::unique_ptr<ui::Form> form_;
};

}  // namespace test_support
