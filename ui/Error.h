// The error box: every exception that reaches an event boundary ends up here.
#pragma once
#include <exception>
#include <string>
#include <string_view>

namespace ui {

// The text as the box shows it: a full stop is added when the last character
// has a higher code than the full stop itself.
std::string ErrorBoxText(std::string_view message);

// Error icon, OK button, the application's title as caption. One box at a time:
// a message raised while a box is open waits until it is closed and is then shown,
// equal texts once, in the order they came.
void ShowErrorBox(std::string_view message);

// Shows the error box for the exception being handled.
void ShowCurrentException() noexcept;

// Runs a handler and turns whatever it throws into the error box.
template <typename F>
void Guarded(F&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}

}  // namespace ui
