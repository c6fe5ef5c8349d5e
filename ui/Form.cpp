#include "ui/Form.h"

#include <algorithm>
#include <commctrl.h>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "system/Text.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Cursor.h"
#include "ui/Dpi.h"
#include "ui/Error.h"
#include "ui/Hint.h"
#include "ui/PictureScale.h"
#include "ui/Timer.h"
#include "ui/WindowText.h"
#include "ui/WorkArea.h"
#include "ui/Worker.h"

namespace ui {

namespace {

// Workers' messages: from here up, one each, out of the way of what forms post themselves.
constexpr UINT kFirstWorkerMessage = WM_APP + 0x100;

struct Styles {
    DWORD style;
    DWORD exStyle;
};

Styles StylesFor(const FormDesign& d) {
    Styles s{WS_POPUP | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT};
    if (d.border == BorderStyle::ToolWindow) {
        s.style |= WS_CAPTION | WS_SYSMENU;
        s.exStyle |= WS_EX_TOOLWINDOW;
    }
    if (d.stayOnTop) s.exStyle |= WS_EX_TOPMOST;
    return s;
}

// A Unicode class: the form's caption and its controls' notifications come in UTF-16.
void RegisterFormClass(const std::wstring& className, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(Application::Get().Instance(), className.c_str(), &wc)) return;
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = Application::Get().Instance();
    wc.hCursor = SystemCursor(IDC_ARROW);
    wc.hIcon = LoadIconW(Application::Get().Instance(), L"MAINICON");
    wc.lpszClassName = className.c_str();
    RegisterClassExW(&wc);
}

// Whether `size` bytes at `at` may be read in this process. A notification's
// header is the sender's: one from another program points into that program's
// memory, where this one may find nothing, or anything.
bool Readable(const void* at, size_t size) {
    auto next = reinterpret_cast<uintptr_t>(at);
    const uintptr_t end = next + size;
    if (!at || end < next) return false;
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    while (next < end) {
        MEMORY_BASIC_INFORMATION region{};
        if (VirtualQuery(reinterpret_cast<const void*>(next), &region, sizeof region) != sizeof region) return false;
        if (region.State != MEM_COMMIT || (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) ||
            !(region.Protect & kReadable))
            return false;
        next = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}

}  // namespace

FormDesign ToolWindowDesign(const char* className, std::string caption, int clientWidth, int clientHeight) {
    return {.className = className,
            .caption = std::move(caption),
            .clientWidth = clientWidth,
            .clientHeight = clientHeight,
            .border = BorderStyle::ToolWindow,
            .position = Position::ScreenCenter};
}

Form::Form(const FormDesign& d)
    : color_(d.color), fontDesign_(d.font), clientWidth_(d.clientWidth), clientHeight_(d.clientHeight),
      position_(d.position) {
    if (color_.IsSystem()) {
        brush_ = GetSysColorBrush(color_.SystemIndex());
    } else {
        ownedBrush_.Reset(CreateSolidBrush(color_.Value()));
        brush_ = ownedBrush_.Get();
    }

    const std::wstring className = Widen(d.className);
    RegisterFormClass(className, WindowProc);
    const Styles s = StylesFor(d);
    RECT frame{0, 0, d.clientWidth, d.clientHeight};
    AdjustWindowRectEx(&frame, s.style, FALSE, s.exStyle);
    HWND hwnd = CreateWindowExW(s.exStyle, className.c_str(), Widen(d.caption).c_str(), s.style, d.left, d.top,
                                frame.right - frame.left, frame.bottom - frame.top,
                                Application::Get().Handle(), nullptr, Application::Get().Instance(),
                                this);
    if (!hwnd) throw std::runtime_error(std::string("Cannot create the window ") + d.className);
    // Made where it will first show, the window now knows its monitor's dpi; at 96
    // the design's size stands as made.
    dpi_ = WindowDpi(hwnd);
    if (dpi_ != kDesignDpi) {
        const SIZE size = FrameSize(dpi_);
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        FitClient();
    }
    MakeFont();
}

int Form::Scale(int length) const { return ScaledLength(length, dpi_); }

void Form::MakeFont() { font_ = DesignFont(fontDesign_, dpi_); }

SIZE Form::FrameSize(int dpi) const {
    RECT frame{0, 0, ScaledLength(clientWidth_, dpi), ScaledLength(clientHeight_, dpi)};
    AdjustFrame(frame, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)),
                static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)), dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

void Form::FitClient() {
    RECT client, window;
    GetClientRect(Handle(), &client);
    GetWindowRect(Handle(), &window);
    const int dx = Scale(clientWidth_) - client.right, dy = Scale(clientHeight_) - client.bottom;
    if (dx == 0 && dy == 0) return;
    SetWindowPos(Handle(), nullptr, 0, 0, window.right - window.left + dx, window.bottom - window.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Form::~Form() {
    // Normally Destroy() has run already. If not (a derived form failed half-built),
    // the handlers may reach members that are gone, so they go first.
    OnMessage = nullptr;
    OnDestroy = nullptr;
    window_.Reset();  // children go with it
}

void Form::Show(bool activate) {
    if (!arranged_) Arrange();
    const bool wasVisible = Visible();
    if (!wasVisible && position_ == Position::ScreenCenter) PlaceOnWorkArea(!shownOnce_);
    shownOnce_ = true;
    // Shown again, the form starts at its first control: the one used last may be a
    // button that acts ("Apply"), and one key would press it again.
    if (!wasVisible) lastFocus_ = nullptr;
    ShowWindow(Handle(), activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    // Activation sets the focus (WM_ACTIVATE); a form that stayed the active one while
    // hidden is not activated again, so it is set here.
    if (!wasVisible && activate && GetActiveWindow() == Handle()) FocusFirstControl();
}

void Form::ShowDrawn(int left, int top) {
    if (!arranged_) Arrange();
    RECT client;
    GetClientRect(Handle(), &client);
    // Drawn while hidden, into a picture of the client area.
    os::ScreenDC screen(Handle());
    os::MemoryDC picture(screen.Get());
    const os::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    {
        os::Selected selected(picture.Get(), bitmap.Get());
        DrawWhole(picture.Get());
    }
    // Shown at its place in one step, then the picture put on it in one copy, over the
    // controls too, before the thread lets the system show any of it; the controls'
    // own painting that follows draws the same pixels.
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    shownOnce_ = true;
    const os::ScreenDC whole(Handle(), DCX_CACHE);  // not clipped to leave out the controls
    if (!whole.Get()) return;
    os::Selected selected(picture.Get(), bitmap.Get());
    BitBlt(whole.Get(), 0, 0, client.right, client.bottom, picture.Get(), 0, 0, SRCCOPY);
}

void Form::DrawWhole(HDC dc) const {
    RECT client;
    GetClientRect(Handle(), &client);
    FillRect(dc, &client, brush_);
    // Bottom of the stacking order first, so what lies on top is drawn last.
    HWND child = GetWindow(Handle(), GW_CHILD);
    if (child) child = GetWindow(child, GW_HWNDLAST);
    for (; child; child = GetWindow(child, GW_HWNDPREV)) {
        if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, Handle(), reinterpret_cast<POINT*>(&r), 2);
        const int saved = SaveDC(dc);
        SetViewportOrgEx(dc, r.left, r.top, nullptr);
        IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
        SendMessageW(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        RestoreDC(dc, saved);
    }
}

void Form::PlaceOnWorkArea(bool centre) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const RECT& w = monitor.rcWork;
    const Bounds work{w.left, w.top, w.right - w.left, w.bottom - w.top};
    const Bounds now{Left(), Top(), Width(), Height()};
    const Bounds placed = centre ? CentredIn(now, work) : KeptInside(now, work);
    if (placed.left != now.left || placed.top != now.top) SetPosition(placed.left, placed.top);
}

void Form::FocusFirstControl() {
    HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE);
    if (first && (GetWindowLongW(first, GWL_STYLE) & WS_TABSTOP)) SetFocus(first);
}

void Form::Hide() { ShowWindow(Handle(), SW_HIDE); }

void Form::Close() {
    if (this == Application::Get().MainForm()) {
        Application::Get().Terminate();
    } else {
        Hide();
    }
}

bool Form::Visible() const { return Handle() && IsWindowVisible(Handle()); }

int Form::Left() const {
    RECT r;
    GetWindowRect(Handle(), &r);
    return r.left;
}
int Form::Top() const {
    RECT r;
    GetWindowRect(Handle(), &r);
    return r.top;
}
int Form::Width() const {
    RECT r;
    GetWindowRect(Handle(), &r);
    return r.right - r.left;
}
int Form::Height() const {
    RECT r;
    GetWindowRect(Handle(), &r);
    return r.bottom - r.top;
}

void Form::SetLeft(int left) { SetPosition(left, Top()); }

void Form::SetPosition(int left, int top) {
    SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string Form::Caption() const { return WindowText(Handle()); }

void Form::SetCaption(const std::string& caption) { SetWindowTextUtf8(Handle(), caption); }

void Form::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (OnDestroy) Guarded(OnDestroy);
    window_.Reset();
}

void Form::SinkFrames() {
    std::vector<HWND> frames;
    for (HWND w = GetWindow(Handle(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[16] = {};
        GetClassNameW(w, name, 16);
        if (lstrcmpW(name, L"TBevel") == 0) frames.push_back(w);
    }
    for (HWND w : frames) SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Form::Arrange() {
    SinkFrames();
    for (Control* c : controls_) FitCaption(*c);
    arranged_ = true;
}

int Form::RightLimit(const Control& control) const {
    const HWND parent = control.ParentHandle();
    RECT client;
    GetClientRect(parent, &client);
    int limit = client.right;
    // Inside a group box the frame's right line is its own: the labels stay within it.
    if (parent != Handle()) limit -= Scale(2);
    const Bounds c = control.Layout();
    for (const Control* other : controls_) {
        if (other == &control || other->ParentHandle() != parent || !other->Visible()) continue;
        const Bounds o = other->Layout();
        const bool besides = o.top < c.top + c.height && c.top < o.top + o.height;
        if (!besides) continue;
        const bool encloses = o.left <= c.left && o.top <= c.top && o.left + o.width >= c.left + c.width &&
                              o.top + o.height >= c.top + c.height;
        if (encloses) {
            limit = std::min(limit, o.left + o.width - Scale(2));  // a frame around it: stay inside its line
        } else if (o.left > c.left) {
            limit = std::min(limit, o.left);  // a neighbour on the right
        }
    }
    return limit;
}

void Form::FitCaption(Control& control) {
    const int needed = control.FittingWidth();
    if (needed <= 0) return;  // no text to fit, or a control that sizes itself
    const int designed = ScaledLength(control.Place().width, dpi_);
    int width = designed;
    if (needed > designed) width = std::max(designed, std::min(needed, RightLimit(control) - control.Layout().left));
    if (width != control.Layout().width) control.SetLayoutWidth(width);
}

void Form::AddControl(Control* control) { controls_.push_back(control); }

void Form::RemoveControl(Control* control) { std::erase(controls_, control); }

HWND Form::Tooltip() {
    if (tooltip_ && IsWindow(tooltip_)) return tooltip_;
    // Shown while the pointer rests on a tool, also while the form is not the active window.
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                               Application::Get().Instance(), nullptr);
    UpdateTooltips();
    return tooltip_;
}

void Form::UpdateTooltips() {
    if (!tooltip_ || !IsWindow(tooltip_)) {
        tooltip_ = nullptr;
        return;
    }
    // The system's tooltip font is for its own dpi; a form on a monitor of another
    // scale gives its tooltip the font for that scale.
    if (dpi_ != SystemDpi() || tooltipFont_) {
        const LOGFONTW font = StatusFont(dpi_);
        tooltipFont_.Reset(CreateFontIndirectW(&font));
    }
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(kTooltipWidth));
    if (tooltipFont_) SendMessageW(tooltip_, WM_SETFONT, reinterpret_cast<WPARAM>(tooltipFont_.Get()), FALSE);
}

void Form::ChangeDpi(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    MakeFont();
    // The window first, so the controls are laid out in the room they will have.
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    FitClient();
    for (Control* c : controls_) c->ApplyDpi();
    UpdateTooltips();
    if (arranged_) Arrange();
    InvalidateRect(Handle(), nullptr, TRUE);
}

UINT_PTR Form::AddTimer(Timer* timer) {
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (!timers_[i]) {
            timers_[i] = timer;
            return i + 1;
        }
    }
    timers_.push_back(timer);
    return timers_.size();
}

void Form::RemoveTimer(UINT_PTR id) {
    if (id >= 1 && id <= timers_.size()) timers_[id - 1] = nullptr;
}

// A message is never given twice: one a gone worker left in the queue reaches nobody.
UINT Form::AddWorker(Worker* worker) {
    workers_.push_back(worker);
    return kFirstWorkerMessage + static_cast<UINT>(workers_.size() - 1);
}

void Form::RemoveWorker(UINT message) {
    const UINT index = message - kFirstWorkerMessage;
    if (message >= kFirstWorkerMessage && index < workers_.size()) workers_[index] = nullptr;
}

Control* Form::ControlOf(HWND window) const {
    if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId() || !IsChild(Handle(), window))
        return nullptr;
    // Only now is the user data this program's to read; it is trusted only as one of
    // the form's own controls.
    Control* named = Control::FromHandle(window);
    return std::find(controls_.begin(), controls_.end(), named) != controls_.end() ? named : nullptr;
}

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* created = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        created->window_.Reset(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->window_.Release();  // already on its way out
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    return self->Dispatch(msg, wp, lp);
}

LRESULT Form::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    HWND hwnd = Handle();
    if (OnMessage) {
        LRESULT result = 0;
        bool handled = false;
        Guarded([&] { handled = OnMessage(msg, wp, lp, result); });
        if (handled) return result;
    }
    if (msg >= kFirstWorkerMessage && msg - kFirstWorkerMessage < workers_.size()) {
        if (Worker* worker = workers_[msg - kFirstWorkerMessage]) {
            Guarded([&] { worker->Deliver(wp, lp); });
            return 0;
        }
    }
    switch (msg) {
    case WM_TIMER:
        if (wp >= 1 && wp <= timers_.size() && timers_[wp - 1]) {
            Guarded([&] { timers_[wp - 1]->Tick(); });
            return 0;
        }
        break;
    case WM_COMMAND:
        if (Control* c = ControlOf(reinterpret_cast<HWND>(lp))) {
            Guarded([&] { c->Command(HIWORD(wp)); });
            return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lp);
        if (!Readable(header, sizeof *header)) break;
        if (Control* c = ControlOf(header->hwndFrom)) {
            LRESULT result = 0;
            Guarded([&] { result = c->Notify(header); });
            return result;
        }
        break;
    }
    case WM_ERASEBKGND: {
        RECT all;
        GetClientRect(hwnd, &all);
        FillRect(reinterpret_cast<HDC>(wp), &all, brush_);
        return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        const HDC dc = reinterpret_cast<HDC>(wp);
        Control* c = ControlOf(reinterpret_cast<HWND>(lp));
        // Read-only and disabled edits ask as statics: they keep the window colour.
        wchar_t name[16] = {};
        if (msg == WM_CTLCOLORSTATIC && GetClassNameW(reinterpret_cast<HWND>(lp), name, 16) &&
            lstrcmpiW(name, L"Edit") == 0)
            break;
        if (c && c->TextColor()) ::SetTextColor(dc, *c->TextColor());
        SetBkColor(dc, color_.Value());
        return reinterpret_cast<LRESULT>(brush_);
    }
    case WM_SETCURSOR:
        // The program-wide cursor, while set, covers every control of the form.
        if (GetScreenCursor() != ScreenCursor::Default && LOWORD(lp) == HTCLIENT) {
            SetCursor(SystemCursor(IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_ACTIVATE:
        // Keyboard users come back to the control they left, or to the first in tab order.
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus)) lastFocus_ = focus;
        } else {
            HWND target = lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd, lastFocus_) &&
                                  IsWindowEnabled(lastFocus_) && IsWindowVisible(lastFocus_)
                              ? lastFocus_
                              : GetNextDlgTabItem(hwnd, nullptr, FALSE);
            if (target && (GetWindowLongW(target, GWL_STYLE) & WS_TABSTOP)) {
                SetFocus(target);
                return 0;
            }
        }
        break;
    case kGetDpiScaledSize: {
        // The size for the new dpi is the design's, not the old size stretched.
        *reinterpret_cast<SIZE*>(lp) = FrameSize(static_cast<int>(wp));
        return TRUE;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale, or the scale changed: the window takes
        // the place the system suggests and lays itself out again.
        const RECT suggested = *reinterpret_cast<const RECT*>(lp);
        Guarded([&] { ChangeDpi(HIWORD(wp), suggested); });
        return 0;
    }
    case WM_NOTIFYFORMAT:
        // Controls ask once whom they talk to: the wide notifications, whose texts
        // hold every character (a list view's LVN_GETDISPINFOW, for one).
        if (lp == NF_QUERY) return NFR_UNICODE;
        break;
    case WM_CLOSE:
        Guarded([&] { Close(); });
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        // The session ends once this returns: clean up now, not after the loop.
        if (wp) Application::Get().Terminate();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace ui
