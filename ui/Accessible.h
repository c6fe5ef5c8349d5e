// What a screen reader is told about a window beyond its own text: a name for a
// control whose label is not its own text (or that has none), a role for the kit's
// own drawn controls. It goes through the platform's accessibility annotation;
// where that cannot be loaded or keeps nothing, the window goes without and the
// program carries on, knowing the name it meant to give.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace ui {

class Annotation {
public:
    Annotation() = default;
    Annotation(const Annotation&) = delete;
    Annotation& operator=(const Annotation&) = delete;
    ~Annotation() { Clear(); }

    // The accessible name of `window`: the control's own window or one of its parts.
    void SetName(HWND window, const std::string& name);
    // The accessible role of `window`, one of the platform's ROLE_SYSTEM_ values.
    void SetRole(HWND window, long role);
    // The name last given; empty when none.
    const std::string& Name() const { return name_; }

    // Takes back what was set, from the windows that still exist; the control calls
    // it as its window is destroyed.
    void Clear();

private:
    void Remember(HWND window);

    std::vector<HWND> windows_;
    std::string name_;
};

}  // namespace ui
