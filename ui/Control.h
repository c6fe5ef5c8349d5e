// Base of every child control. The parent window owns the child windows (Win32
// destroys children with their parent), so a control keeps a plain handle.
// Controls are created in declaration order, which is also their tab order.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "ui/Accessible.h"
#include "system/Handle.h"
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
    // The place as designed, in 96-dpi pixels of the parent's client area.
    Bounds Place() const { return place_; }
    // The place as laid out now, in pixels: the design at the form's dpi, widened
    // where the caption needs it.
    Bounds Layout() const { return layout_; }
    HWND ParentHandle() const;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    void Focus();

    // What a screen reader calls the control when its own text does not say it: the
    // label that belongs to it, for one. Parts of the control take the name too.
    virtual void SetAccessibleName(const std::string& name);
    const std::string& AccessibleName() const { return annotation_.Name(); }

    // Text colour the parent hands the control when it asks for its colours;
    // none means the system's.
    std::optional<COLORREF> TextColor() const { return textColor_; }

    // Messages the parent reflects back to the control that sent them.
    virtual void Command(WORD /*code*/) {}
    virtual LRESULT Notify(NMHDR* /*header*/) { return 0; }

    // Kit-internal. The width the control's text needs at its font, 0 when it shows none;
    // the form widens the control to it where its neighbours leave room.
    virtual int FittingWidth() const { return 0; }
    void SetLayoutWidth(int width);
    // Kit-internal: the form's dpi changed; place, size, font and pictures follow it.
    virtual void ApplyDpi();

    static Control* FromHandle(HWND child);

protected:
    Control(Form& owner, const Bounds& place);
    // A control inside another control (a label in a group box), placed in its coordinates.
    Control(Control& parent, const Bounds& place);

    // Creates a child window of a system class or of one of the kit's classes, with
    // the form's font, or the control's own font when it has set one. Every control
    // is a Unicode window: its text and its notifications come in UTF-16.
    void CreateChild(const wchar_t* className, const std::string& text, DWORD style, DWORD exStyle = 0);
    // A font of the control's own, given at 96 dpi and made at the form's; call before CreateChild.
    void UseOwnFont(const FontSpec& font);
    void SetTextColor(COLORREF color) { textColor_ = color; }
    HFONT Font() const;
    // Fills the whole client area with the form's ground.
    void FillGround(HDC dc) const;
    // A design length at the form's dpi.
    int Scale(int length) const;
    int Dpi() const;
    // Moves and sizes the window to Layout().
    void ApplyLayout();
    // Sets what Layout() reports, for controls that size themselves (a label to its text).
    void SetLayout(const Bounds& layout) { layout_ = layout; }

    // Window procedure for the kit's own drawn controls.
    virtual LRESULT Message(UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK KitWindowProc(HWND, UINT, WPARAM, LPARAM);
    // Registers a window class served by KitWindowProc, once per class name.
    static void RegisterKitClass(const wchar_t* className, UINT style = 0);

    // Routes a system control's messages through SubclassMessage first.
    void Subclass();
    // Sees the messages of a subclassed system control; the default passes them on.
    virtual LRESULT SubclassMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT CallOriginal(UINT msg, WPARAM wp, LPARAM lp);

    Annotation& Annotations() { return annotation_; }

    HWND window_ = nullptr;

private:
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);

    Form& owner_;
    Control* parent_ = nullptr;
    Bounds place_;
    Bounds layout_;
    os::UniqueFont ownFont_;
    std::optional<FontSpec> ownFontDesign_;
    std::optional<COLORREF> textColor_;
    WNDPROC original_ = nullptr;
    Annotation annotation_;  // taken back as the window goes
};

}  // namespace ui
