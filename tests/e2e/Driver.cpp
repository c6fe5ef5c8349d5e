/*
 * Starts a program under test, drives its windows with real mouse and keyboard input, and reads
 * back what they show. A Program holds its process in a job and closes it again when destroyed;
 * its process id leads the window searches to the handles that the other functions take. Input
 * goes through SendInput to the desktop as a whole, so it reaches whatever lies under the pointer
 * or has the focus. List views need more than messages: their item structures must lie in memory
 * of the process that owns the list.
 */
#include "tests/e2e/Driver.h"
#include "tests/support/Pixels.h"

#include <shellapi.h>
#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace e2e {

// An absolute Unix path goes to drive Z:, which Wine maps to the root: "/tmp/a.exe" becomes
// "Z:\tmp\a.exe". Other paths only get their slashes turned.
std::string WindowsPath(const std::string& path) {
    std::string windows = !path.empty() && path[0] == '/' ? "Z:" + path : path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

Program::Program(const std::string& exe, const std::string& arguments) {
    job_.Reset(CreateJobObjectA(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Closing the last handle to the job ends the processes in it, so nothing stays behind even
    // when the test process itself dies without running destructors.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job_ || !SetInformationJobObject(job_.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        throw std::runtime_error("cannot make a job for " + exe);
    std::string command = "\"" + exe + "\"";
    if (!arguments.empty()) command += " " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Suspended until it is in the job, so that nothing it starts escapes it.
    if (!CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &info))
        throw std::runtime_error("cannot start " + exe);
    os::UniqueKernel thread(info.hThread);
    process_.Reset(info.hProcess);
    id_ = info.dwProcessId;
    if (!AssignProcessToJobObject(job_.Get(), process_.Get())) {
        // A constructor that throws gets no destructor call, and the job does not hold this
        // process yet, so the suspended process has to be ended here.
        TerminateProcess(process_.Get(), 1);
        throw std::runtime_error("cannot put " + exe + " in its job");
    }
    ResumeThread(thread.Get());
}

// Asks first and forces later: the program's top-level windows get WM_CLOSE, and the process has
// five seconds to leave before it is terminated. The last wait is there because TerminateProcess
// returns before the process is gone.
Program::~Program() {
    if (!Running()) return;
    for (HWND w : ProcessWindows(id_)) PostMessageA(w, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.Get(), 5000) != WAIT_OBJECT_0) TerminateProcess(process_.Get(), 1);
    WaitForSingleObject(process_.Get(), 5000);
}

bool Program::Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

HWND Program::WaitForWindow(const char* className, DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindProcessWindow(id_, className)) != nullptr; }, timeoutMs);
    return found;
}

bool Program::WaitForExit(DWORD timeoutMs, DWORD& exitCode) const {
    if (WaitForSingleObject(process_.Get(), timeoutMs) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process_.Get(), &exitCode);
    return true;
}

namespace {

struct ProcessSearch {
    DWORD id;
    std::vector<HWND> found;
};

// Enumeration callbacks are named functions: the platform calls them as __stdcall,
// which a lambda does not convert to for every compiler and target.
BOOL CALLBACK CollectProcessWindow(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<ProcessSearch*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == s->id) s->found.push_back(w);
    return TRUE;
}

struct ChildSearch {
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND w, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(w);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<ChildSearch*>(lp);
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    // A null class name takes every child. Case is ignored, as the system does for class names.
    if (!s->className || lstrcmpiA(name, s->className) == 0) s->found.push_back(w);
    return TRUE;
}

}  // namespace

std::vector<HWND> ProcessWindows(DWORD processId) {
    ProcessSearch search{processId, {}};
    EnumWindows(CollectProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Process id 0 stands for every process on the desktop. "#32770" is the system's dialog class, so
// other visible dialogs of that class count as well as message boxes.
std::vector<HWND> MessageBoxes(DWORD processId) {
    std::vector<HWND> windows;
    if (processId) windows = ProcessWindows(processId);
    else EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    std::vector<HWND> boxes;
    for (HWND w : windows) {
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        if (IsWindowVisible(w) && lstrcmpA(name, "#32770") == 0) boxes.push_back(w);
    }
    return boxes;
}

HWND FindProcessWindow(DWORD processId, const char* className) {
    for (HWND w : ProcessWindows(processId)) {
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        if (lstrcmpA(name, className) == 0) return w;
    }
    return nullptr;
}

bool MovePointer(int x, int y) {
    // Wine moves the X pointer only to a position other than the one it last
    // recorded, and a late motion event can bring an old one back: step beside
    // the target first, then onto it, and check.
    for (int attempt = 0; attempt < 20; ++attempt) {
        SetCursorPos(x > 0 ? x - 1 : x + 1, y);
        Sleep(20);
        SetCursorPos(x, y);
        Sleep(40);
        POINT p{};
        GetCursorPos(&p);
        if (p.x == x && p.y == y) return true;
    }
    return false;
}

namespace {

// The left button pressed or released at a screen point.
void LeftButton(int x, int y, DWORD downOrUp) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 over the primary screen, with half the width added
    // to round. At a width of 1024, x = 512 gives 33554432 / 1023 = 32800, and the last pixel,
    // 1023, gives exactly 65535.
    in.mi.dx = (x * 65535 + w / 2) / (w - 1);
    in.mi.dy = (y * 65535 + h / 2) / (h - 1);
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | downOrUp;
    SendInput(1, &in, sizeof(INPUT));
}

POINT Middle(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The window that holds the mouse for its thread, of any process.
HWND CaptureOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndCapture : nullptr;
}

}  // namespace

// True means that the pointer arrived and the events were sent, not that a window has handled
// them; ClickHandled waits for that.
bool ClickAt(int x, int y) {
    if (!MovePointer(x, y)) return false;
    LeftButton(x, y, MOUSEEVENTF_LEFTDOWN);
    Sleep(30);
    LeftButton(x, y, MOUSEEVENTF_LEFTUP);
    Sleep(50);
    return true;
}

bool Click(HWND window) {
    if (!IsWindow(window)) return false;
    const POINT at = Middle(window);
    return ClickAt(at.x, at.y);
}

// Works only for a control that captures the mouse while pressed, as a push button does; for
// another the answer is false once the wait for the capture runs out, though the click was sent.
// Each of the three waits has the full timeout, so a call can last about three times timeoutMs.
bool ClickHandled(HWND control, DWORD timeoutMs) {
    if (!IsWindow(control)) return false;
    const POINT at = Middle(control);
    if (!MovePointer(at.x, at.y)) return false;
    LeftButton(at.x, at.y, MOUSEEVENTF_LEFTDOWN);
    const bool held = WaitUntil([&] { return CaptureOf(control) == control; }, timeoutMs);
    LeftButton(at.x, at.y, MOUSEEVENTF_LEFTUP);
    // The release is taken when the control lets the mouse go; its handler runs in
    // that message, so the thread answers only once the handler has returned.
    return held && WaitUntil([&] { return CaptureOf(control) != control; }, timeoutMs) && Answers(control, timeoutMs);
}

// WM_NULL does nothing, so a reply shows only that the window's thread is processing messages
// again. A thread the system considers hung ends the wait early.
bool Answers(HWND window, DWORD timeoutMs) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

void PressKey(WORD virtualKey) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = virtualKey;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(50);
}

void PressChord(WORD held, WORD key) {
    INPUT in[4]{};
    for (INPUT& i : in) i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = held;
    in[1].ki.wVk = key;
    in[2].ki.wVk = key;
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = held;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, in, sizeof(INPUT));
    Sleep(50);
}

// Each UTF-16 unit takes two entries, even index down and odd index up, so "ab" sends four events.
// With KEYEVENTF_UNICODE the character travels in wScan and wVk has to stay 0, which makes the
// text independent of the keyboard layout. There is no pause afterwards: a caller has to wait for
// the text to arrive.
void TypeText(const std::wstring& text) {
    std::vector<INPUT> in(2 * text.size());
    for (size_t i = 0; i < in.size(); ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wScan = text[i / 2];
        in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i % 2 ? KEYEVENTF_KEYUP : 0);
    }
    if (!in.empty()) SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

bool HasFocus(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // GetFocus would see only the calling thread's windows. The null check matters: thread id 0
    // asks about the foreground thread, and a null focus there would equal a null window.
    return window && GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndFocus == window;
}

// Takes descendants at every depth, since EnumChildWindows goes down into child windows;
// ChildWithText keeps the direct children only.
std::vector<HWND> Children(HWND parent, const char* className) {
    ChildSearch search{className, {}};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Sends WM_GETTEXT itself because GetWindowText does not fetch a control's text from another
// process. The system carries this message's buffer across; text beyond 1023 characters is cut.
std::string TextOf(HWND window) {
    char text[1024] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

HWND ChildWithText(HWND parent, const char* className, const std::string& text) {
    for (HWND w : Children(parent, className))
        if (GetParent(w) == parent && TextOf(w) == text) return w;
    return nullptr;
}

namespace {

// Memory in the list's own process, where its messages can write.
class RemoteBuffer {
public:
    // The system does not carry the pointers in list-view messages across processes, so the item
    // must be at an address that is valid in the owner's process.
    RemoteBuffer(HWND owner, size_t size) {
        DWORD id = 0;
        GetWindowThreadProcessId(owner, &id);
        process_.Reset(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id));
        if (!process_) throw std::runtime_error("cannot open the list's process");
        at_ = VirtualAllocEx(process_.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!at_) throw std::runtime_error("cannot reserve memory in the list's process");
    }
    // MEM_RELEASE requires size 0 and frees the whole reservation. This body runs before process_
    // is destroyed, so the handle is still open.
    ~RemoteBuffer() { VirtualFreeEx(process_.Get(), at_, 0, MEM_RELEASE); }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    void* At() const { return at_; }
    void Write(const void* data, size_t size, size_t offset = 0) {
        WriteProcessMemory(process_.Get(), static_cast<char*>(at_) + offset, data, size, nullptr);
    }
    void Read(void* data, size_t size, size_t offset = 0) const {
        ReadProcessMemory(process_.Get(), static_cast<char*>(at_) + offset, data, size, nullptr);
    }

private:
    os::UniqueKernel process_;
    void* at_ = nullptr;
};

constexpr size_t kTextRoom = 33000;  // characters per text

// The rows through the list's ANSI or wide messages, by the character type.
template <typename Char>
std::vector<std::vector<std::basic_string<Char>>> ReadRows(HWND list, int columns) {
    constexpr bool kWide = std::is_same_v<Char, wchar_t>;
    using Item = std::conditional_t<kWide, LVITEMW, LVITEMA>;
    std::vector<std::vector<std::basic_string<Char>>> rows;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    RemoteBuffer remote(list, sizeof(Item) + kTextRoom * sizeof(Char));
    // One block holds the item and, right behind it, the text. This address is meaningful only in
    // the list's process and is never dereferenced here. The item has this process's layout, so
    // both processes need the same pointer size.
    Char* const remoteText = reinterpret_cast<Char*>(static_cast<char*>(remote.At()) + sizeof(Item));
    std::basic_string<Char> text(kTextRoom, Char{});
    for (int i = 0; i < count; ++i) {
        std::vector<std::basic_string<Char>> row;
        for (int c = 0; c < columns; ++c) {
            Item item{};
            item.iSubItem = c;
            item.pszText = remoteText;
            item.cchTextMax = static_cast<int>(kTextRoom);
            remote.Write(&item, sizeof item);
            const LPARAM at = reinterpret_cast<LPARAM>(remote.At());
            const LRESULT answer =
                kWide ? SendMessageW(list, LVM_GETITEMTEXTW, i, at) : SendMessageA(list, LVM_GETITEMTEXTA, i, at);
            // The answer is the length without the terminator. Clamping keeps the read inside the
            // room: -1 becomes 0, and 40000 would become 32999.
            const auto length = static_cast<size_t>(std::clamp<LRESULT>(answer, 0, kTextRoom - 1));
            // Only what the list wrote: copying the whole room per row costs milliseconds under Wine.
            if (length) remote.Read(text.data(), length * sizeof(Char), sizeof(Item));
            row.emplace_back(text.data(), length);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::vector<std::vector<std::string>> ReadListView(HWND list, int columns) { return ReadRows<char>(list, columns); }

std::vector<std::vector<std::wstring>> ReadListViewWide(HWND list, int columns) {
    return ReadRows<wchar_t>(list, columns);
}

std::vector<bool> ReadListViewChecks(HWND list) {
    std::vector<bool> checks;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto state = SendMessageA(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK);
        // The state image index sits in bits 12 to 15, where 1 is an empty box and 2 a ticked one:
        // 0x2000 >> 12 is 2, so true. A row without a box has 0 and reads as false.
        checks.push_back(((state & LVIS_STATEIMAGEMASK) >> 12) == 2);
    }
    return checks;
}

bool SetListViewCheck(HWND list, int row, bool checked) {
    RemoteBuffer remote(list, sizeof(LVITEMA));
    LVITEMA item{};
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    // Limits the change to the check box, so selection and focus stay as they are.
    item.stateMask = LVIS_STATEIMAGEMASK;
    remote.Write(&item, sizeof item);
    return SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote.At())) !=
           FALSE;
}

Screen ReadScreen(int left, int top, int width, int height) {
    os::ScreenDC screen;
    const test_support::Surface surface(width, height, screen.Get());
    BitBlt(surface.Dc(), 0, 0, width, height, screen.Get(), left, top, SRCCOPY);
    return Screen{left, top, width, height, surface.Pixels()};
}

bool TrayIconExists(HWND owner, UINT id) {
    NOTIFYICONDATAA d{};
    d.cbSize = NOTIFYICONDATAA_V1_SIZE;
    d.hWnd = owner;
    d.uID = id;
    // With uFlags at 0 the call changes nothing, but it succeeds only if the tray knows an icon
    // with this owner and id.
    return Shell_NotifyIconA(NIM_MODIFY, &d);
}

// Also "(missing)" when the value is not a string or does not fit in the buffer; a value that
// exists but is empty gives an empty string.
std::string ReadUserString(const char* key, const char* name) {
    char data[1024] = {};
    DWORD size = sizeof data;
    if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return "(missing)";
    return data;
}

void DeleteUserValue(const char* key, const char* name) { RegDeleteKeyValueA(HKEY_CURRENT_USER, key, name); }

// Replaces an earlier copy in the folder and leaves an empty mask.txt beside it; the folder must
// exist already.
std::string CopyProgram(const std::string& exe, const std::string& folder) {
    const std::string copy = folder + "\\tockmere.exe";
    if (!CopyFileA(exe.c_str(), copy.c_str(), FALSE)) throw std::runtime_error("cannot copy " + exe);
    os::UniqueFile mask(CreateFileA((folder + "\\mask.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!mask) throw std::runtime_error("cannot write the mask file beside " + copy);
    return copy;
}

TempFolder::TempFolder(const std::string& name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // GetTempPath ends its path with a backslash, so the name follows directly. The process id
    // keeps test programs that run at once in separate folders.
    path_ = std::string(temp) + name + "." + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    // Only this folder: the double zero ends the list of one name.
    std::string from = path_;
    from.push_back('\0');
    SHFILEOPSTRUCTA op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // The flags keep the shell from opening a dialog that would hold up the test run.
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationA(&op);
}

}  // namespace e2e
