// Base of every child control. The parent window owns the child windows (Win32
// destroys children with their parent), so a control keeps a plain handle.
#pragma once
#include <windows.h>

#include <string>

#include "ui/Types.h"

namespace ui {

class Form;

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    HWND Handle() const { return window_; }
    Form& Owner() const { return owner_; }
    Bounds Place() const { return place_; }

    // Messages the parent reflects back to the control that sent them.
    virtual void Command(WORD /*code*/) {}
    virtual LRESULT Notify(NMHDR* /*header*/) { return 0; }

    static Control* FromHandle(HWND child);

protected:
    Control(Form& owner, const Bounds& place) : owner_(owner), place_(place) {}

    // Creates a child window of a system class or of one of the kit's classes.
    void CreateChild(const char* className, const char* text, DWORD style, DWORD exStyle = 0);

    // Window procedure for the kit's own drawn controls.
    virtual LRESULT Message(UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK KitWindowProc(HWND, UINT, WPARAM, LPARAM);
    // Registers a window class served by KitWindowProc, once per class name.
    static void RegisterKitClass(const char* className, UINT style = 0);

    HWND window_ = nullptr;

private:
    Form& owner_;
    Bounds place_;
};

}  // namespace ui
