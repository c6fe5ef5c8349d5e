#include "ui/Error.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "system/Text.h"
#include "ui/Application.h"

namespace ui {

namespace {

// The box is modal, and its message loop goes on delivering ticks and posted messages
// to the handlers. What they raise meanwhile waits here, each text once, and is shown
// after the open box, one box at a time. Only the window thread shows boxes.
bool boxOpen = false;
std::vector<std::string> waiting;

struct OpenBox {
    OpenBox() { boxOpen = true; }
    ~OpenBox() { boxOpen = false; }
};

}  // namespace

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

void ShowErrorBox(std::string_view message) {
    std::string text = ErrorBoxText(message);
    if (boxOpen) {
        if (std::find(waiting.begin(), waiting.end(), text) == waiting.end()) waiting.push_back(std::move(text));
        return;
    }
    const OpenBox open;
    for (;;) {
        MessageBoxW(Application::Get().Handle(), Widen(text).c_str(), Widen(Application::Get().Title()).c_str(),
                    MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
        // A program on its way out shows no more.
        if (waiting.empty() || Application::Get().Terminated()) break;
        text = std::move(waiting.front());
        waiting.erase(waiting.begin());
    }
    waiting.clear();
}

void ShowCurrentException() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowErrorBox(e.what());
    } catch (...) {
        ShowErrorBox("Unknown error");
    }
}

}  // namespace ui
