#include "ui/Error.h"

#include <windows.h>

#include "system/Text.h"
#include "ui/Application.h"

namespace ui {

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

void ShowErrorBox(std::string_view message) {
    const std::string text = ErrorBoxText(message);
    MessageBoxW(Application::Get().Handle(), Widen(text).c_str(), Widen(Application::Get().Title()).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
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
