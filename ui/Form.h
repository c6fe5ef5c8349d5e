// A top-level window built from a design. Program windows derive from it, hold
// their controls as members and bind handlers to the controls' events.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "system/Handle.h"
#include "ui/Types.h"

namespace ui {

class Control;
class Timer;
class Worker;

enum class BorderStyle {
    None,        // no frame, no title bar
    ToolWindow,  // small caption bar with a close box, fixed size
};

enum class Position {
    Designed,      // at the design's left and top
    // Centred on its monitor's work area the first time it is shown; at every show
    // (centred or where it was left) moved, where need be, to lie wholly on that work area.
    ScreenCenter,
};

struct FormDesign {
    const char* className = nullptr;  // window class; also the form's class name
    std::string caption;
    int clientWidth = 0;
    int clientHeight = 0;
    BorderStyle border = BorderStyle::ToolWindow;
    bool stayOnTop = false;
    Color color = Color::BtnFace();
    FontSpec font = {};
    Position position = Position::Designed;
    int left = 0;
    int top = 0;
};

// The design every tool window shares: a fixed-size tool window with a small caption
// bar and a close box, button-face ground, centred on the screen when first shown.
FormDesign ToolWindowDesign(const char* className, std::string caption, int clientWidth, int clientHeight);

class Form {
public:
    explicit Form(const FormDesign& design);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    HWND Handle() const { return window_.Get(); }

    // Shows the form; the first show of a centred form centres it. A form that was
    // hidden comes with the keyboard focus on the first control in its tab order.
    void Show(bool activate = true);
    // Shows the form at (left, top) without activating it, its ground and controls
    // drawn whole first: the screen never shows the form without its controls, nor
    // them appearing one by one. Controls draw themselves here through WM_PRINTCLIENT.
    void ShowDrawn(int left, int top);
    void Hide();
    // Puts the keyboard focus on the first control in the form's tab order.
    void FocusFirstControl();
    // Closing the main form ends the program; closing any other form hides it.
    void Close();
    bool Visible() const;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetPosition(int left, int top);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    Color BackgroundColor() const { return color_; }
    HBRUSH BackgroundBrush() const { return brush_; }
    HFONT Font() const { return font_.Get(); }
    // The font as designed, at 96 dpi; Font() is it at the form's dpi.
    const FontSpec& FontDesign() const { return fontDesign_; }

    // The dpi the form is laid out for: its monitor's. Places, sizes and fonts of the
    // design are scaled to it; at 96 dpi they are the design's own.
    int Dpi() const { return dpi_; }
    // A design length (96-dpi pixels) at the form's dpi.
    int Scale(int length) const;

    // Runs OnDestroy once, then destroys the window; the object lives on until the
    // application lets it go.
    void Destroy();

    std::function<void()> OnCreate;
    std::function<void()> OnDestroy;
    // Sees every message first; returning true means it was handled with `result`.
    std::function<bool(UINT msg, WPARAM, LPARAM, LRESULT& result)> OnMessage;

    // Kit-internal, once every control exists (and again at the first show): frames
    // (bevels) go beneath their siblings, so what they frame paints over their inside,
    // and captions that their designed size would cut get the room they need.
    void Arrange();
    // Kit-internal: a caption changed; its control takes the width the caption needs.
    void FitCaption(Control& control);

    // Kit-internal: controls register while they live, so a change of dpi reaches
    // every one of them.
    void AddControl(Control* control);
    void RemoveControl(Control* control);
    // Kit-internal: the form's one tooltip window, made at the first hint and shared
    // by the hints of all its controls (a top-level window each cost several ms at
    // start-up under Wine). Its width and font follow the form's dpi; it goes with the form.
    HWND Tooltip();

    // Kit-internal: timers register with the form that dispatches their ticks.
    UINT_PTR AddTimer(Timer* timer);
    void RemoveTimer(UINT_PTR id);
    // Kit-internal: workers register with the form that hands them their messages;
    // each gets a message of its own.
    UINT AddWorker(Worker* worker);
    void RemoveWorker(UINT message);

    // Kit-internal: the control that `window` is (or is a part of), when it is one of
    // this form's: a window of this thread, inside this form, whose user data names
    // one of the form's controls. Any other window, another program's or one posing
    // as a control, is nobody's: messages naming it reach no control.
    Control* ControlOf(HWND window) const;

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    void SinkFrames();
    // The frame's size around the design's client area at `dpi`.
    SIZE FrameSize(int dpi) const;
    // Sets the window's size so that its client area is the design's at the form's dpi,
    // whatever frame the platform draws.
    void FitClient();
    void MakeFont();
    void UpdateTooltips();
    // Takes the place the system suggests and lays the form and every control out again for `dpi`.
    void ChangeDpi(int dpi, const RECT& suggested);
    // Centres the form on its monitor's work area, or keeps it where it is, moved
    // onto that work area as far as it must.
    void PlaceOnWorkArea(bool centre);
    // The client area as it will show: the ground, then every visible control.
    void DrawWhole(HDC dc) const;
    // How far `control` may reach to the right without covering a neighbour or
    // leaving its frame, in its parent's coordinates.
    int RightLimit(const Control& control) const;

    os::UniqueWindow window_;
    Color color_;
    HBRUSH brush_ = nullptr;  // system brush, or owned_brush_
    os::UniqueBrush ownedBrush_;
    os::UniqueFont font_;
    FontSpec fontDesign_;
    int clientWidth_, clientHeight_;  // the design's, at 96 dpi
    int dpi_ = 96;
    std::vector<Control*> controls_;  // in creation order
    HWND tooltip_ = nullptr;
    os::UniqueFont tooltipFont_;  // only where the form's dpi is not the system's
    bool arranged_ = false;
    Position position_;
    bool shownOnce_ = false;
    bool destroyed_ = false;
    std::vector<Timer*> timers_;  // index + 1 is the timer id
    std::vector<Worker*> workers_;  // index + kFirstWorkerMessage is the worker's message
    HWND lastFocus_ = nullptr;
};

}  // namespace ui
