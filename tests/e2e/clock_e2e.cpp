// The real tockmere.exe, driven through the pointer, the screen and the registry.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/Driver.h"

namespace {

const char* const kRunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
const std::string kExe = e2e::WindowsPath(TOCKMERE_EXE);

struct ClockState {
    bool visible;
    int left, top;
};

// The window rectangle is in screen coordinates and can be read while the window is hidden, so a
// hidden clock still reports its place.
ClockState StateOf(HWND clock) {
    RECT r;
    GetWindowRect(clock, &r);
    return {IsWindowVisible(clock) != FALSE, r.left, r.top};
}

// Both the visibility and the place must fit. A clock shown before it has moved, or moved before
// it is shown, counts as neither in nor out, and the waits go on.
bool IsIn(HWND clock) {
    const ClockState s = StateOf(clock);
    return s.visible && s.left == 0 && s.top == 0;
}

// Left -136 puts the window beyond the left edge of the primary screen, level with its top.
bool IsOut(HWND clock) {
    const ClockState s = StateOf(clock);
    return !s.visible && s.left == -136 && s.top == 0;
}

// The autostart value is deleted before each test, so none passes on a value left by an earlier
// run, and again after it, so the next logon starts nothing. Programs declared in a test body are
// destroyed before TearDown runs.
class ClockE2E : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::DeleteUserValue(kRunOnce, "Tockmere");
        ASSERT_TRUE(e2e::MovePointer(600, 400));  // away from the corner
    }
    void TearDown() override { e2e::DeleteUserValue(kRunOnce, "Tockmere"); }
};

TEST_F(ClockE2E, RegistersItsOwnQuotedPathAlsoWithSpacesAndIgnoresArguments) {
    e2e::TempFolder folder("tockmere e2e");
    const std::string dir = folder.Path() + "\\Program Files With Spaces";
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    const std::string copy = e2e::CopyProgram(kExe, dir);

    {
        e2e::Program program(copy, "/close --now \"C:\\x y\" 123");
        HWND clock = program.WaitForWindow("TForm1");
        ASSERT_NE(clock, nullptr);
        const std::string expected = "\"" + copy + "\"";
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ReadUserString(kRunOnce, "Tockmere") == expected; }, 10000))
            << e2e::ReadUserString(kRunOnce, "Tockmere");
        // The arguments changed nothing: it runs, out of sight, until asked to close.
        EXPECT_TRUE(e2e::WaitUntil([&] { return IsOut(clock); }, 5000));
        DWORD code = 99;
        EXPECT_FALSE(program.WaitForExit(500, code)) << "it ended with " << code;
        PostMessageA(clock, WM_CLOSE, 0, 0);
        ASSERT_TRUE(program.WaitForExit(10000, code));
        EXPECT_EQ(code, 0u);
    }
    // The copy that ran last is the one registered.
    e2e::Program original(kExe);
    ASSERT_NE(original.WaitForWindow("TForm1"), nullptr);
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::ReadUserString(kRunOnce, "Tockmere") == "\"" + kExe + "\""; },
                               10000));
}

TEST_F(ClockE2E, JumpsInOnlyWhileThePointerIsInTheCorner) {
    e2e::Program program(kExe);
    HWND clock = program.WaitForWindow("TForm1");
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsOut(clock); }, 5000));

    // Expected states alternate, beginning from out, so every step needs a real change and none
    // passes on the state left by the one before. The edges are tight: x 135 is in and 136 out, y
    // 23 is in and 24 out.
    struct Case {
        POINT at;
        bool in;
    } cases[] = {
        {{135, 23}, true}, {{136, 0}, false}, {{130, 10}, true}, {{0, 24}, false},
        {{0, 0}, true},    {{132, 27}, false}, {{128, 5}, true},  {{300, 300}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(e2e::MovePointer(c.at.x, c.at.y)) << c.at.x << "," << c.at.y;
        const bool settled = e2e::WaitUntil([&] { return c.in ? IsIn(clock) : IsOut(clock); }, 3000);
        // Read again for the failure message, so it tells where the clock stood when the wait gave
        // up.
        const ClockState s = StateOf(clock);
        EXPECT_TRUE(settled) << "pointer " << c.at.x << "," << c.at.y << ": visible " << s.visible << " at "
                             << s.left << "," << s.top;
    }
}

// The seven segments of a digit, each probed at a pixel that is dark red when unlit.
const POINT kProbes[7] = {{6, 2}, {10, 7}, {10, 17}, {6, 20}, {2, 17}, {2, 7}, {5, 11}};  // a..g
// Indexed by digit, with letters in ascending order because ReadDigit collects them that way and
// compares whole strings: 2 lights a, b, d, e and g, so its entry is "abdeg".
const char* const kLit[] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};

// The digit a slot shows, or -1 when its pixels are no digit.
int ReadDigit(const e2e::Screen& screen, int slotLeft) {
    std::string lit;
    for (int s = 0; s < 7; ++s) {
        // The digits start at y 2. For the slot at 18, segment a is probed at (24, 4). The capture
        // must begin at the face's top-left corner for this to hold.
        const COLORREF c = screen.At(slotLeft + kProbes[s].x, 2 + kProbes[s].y);
        if (c == RGB(255, 0, 0)) {
            lit += static_cast<char>('a' + s);
        } else if (c != RGB(128, 0, 0)) {
            return -1;
        }
    }
    for (int d = 0; d <= 9; ++d)
        if (lit == kLit[d]) return d;
    // All seven probes had a segment colour, but the lit set belongs to no digit, for instance
    // when none is lit.
    return -1;
}

// Leading zeros keep six characters, one for each slot: 9:05:07 gives "090507".
std::string TimeText(const SYSTEMTIME& t) {
    char text[16];
    wsprintfA(text, "%02d%02d%02d", t.wHour, t.wMinute, t.wSecond);
    return text;
}

TEST_F(ClockE2E, ShowsTheLocalTimeInTheSixSlots) {
    e2e::Program program(kExe);
    HWND clock = program.WaitForWindow("TForm1");
    ASSERT_NE(clock, nullptr);
    // The pointer stays in the corner for the whole test, as the clock leaves the screen when it
    // goes.
    ASSERT_TRUE(e2e::MovePointer(20, 10));
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsIn(clock); }, 3000));

    // Left edges, listed because the steps differ: 16 pixels, then 20, then 18.
    const int slots[6] = {2, 18, 38, 56, 74, 92};
    bool matched = false;
    std::string shown, before, after;
    // A reading can straddle a second: read until the face agrees with the clock.
    for (int attempt = 0; attempt < 10 && !matched; ++attempt) {
        Sleep(150);
        SYSTEMTIME t0, t1;
        // The capture lies between two readings of the time, so a face that changes meanwhile
        // still equals one of them.
        GetLocalTime(&t0);
        const e2e::Screen screen = e2e::ReadScreen(0, 0, 128, 28);
        GetLocalTime(&t1);
        shown.clear();
        for (int left : slots) {
            const int d = ReadDigit(screen, left);
            // An unreadable slot becomes '?', which keeps the other digits in place for the
            // message and can match no time.
            shown += d < 0 ? '?' : static_cast<char>('0' + d);
        }
        before = TimeText(t0);
        after = TimeText(t1);
        matched = shown == before || shown == after;
        // Around the digits the face is black: frame rows and columns, and the gaps.
        for (int x = 0; x < 108; ++x) {
            ASSERT_EQ(screen.At(x, 0), RGB(0, 0, 0)) << x;
            ASSERT_EQ(screen.At(x, 26), RGB(0, 0, 0)) << x;
        }
        for (int x : {0, 1, 15, 16, 17, 31, 35, 37, 51, 55, 69, 73, 87, 91, 105, 109})
            ASSERT_EQ(screen.At(x, 12), RGB(0, 0, 0)) << x;
    }
    EXPECT_TRUE(matched) << "face " << shown << ", clock " << before << " / " << after;
}

// A window of the test's own under the clock's place, in a colour the face never
// shows: a frame of the clock drawn only in part lets it show through.
constexpr COLORREF kUnderneath = RGB(255, 0, 255);

class Underneath {
public:
    Underneath() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = brush_;
        wc.lpszClassName = L"TockmereTestUnderneath";
        RegisterClassW(&wc);
        window_ = CreateWindowExW(WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, 160, 40,
                                  nullptr, nullptr, wc.hInstance, nullptr);
        Pump(200);
    }
    ~Underneath() {
        DestroyWindow(window_);
        UnregisterClassW(L"TockmereTestUnderneath", GetModuleHandleW(nullptr));
        DeleteObject(brush_);
    }
    // Lets it paint itself where the clock uncovered it.
    static void Pump(DWORD ms) {
        const ULONGLONG end = GetTickCount64() + ms;
        do {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(5);
        } while (GetTickCount64() < end);
    }

private:
    HBRUSH brush_ = CreateSolidBrush(kUnderneath);
    HWND window_ = nullptr;
};

int SecondOfDay(const SYSTEMTIME& t) { return t.wHour * 3600 + t.wMinute * 60 + t.wSecond; }

enum class Frame { Absent, Face, Broken };

// What one reading of the clock's place shows: nothing of the clock yet, its whole
// face (six digits and the disc, nothing of what lies under it), or anything else.
Frame ReadFrame(const e2e::Screen& screen, std::string& digits) {
    int underneath = 0;
    for (COLORREF c : screen.pixels) underneath += c == kUnderneath;
    if (underneath == static_cast<int>(screen.pixels.size())) return Frame::Absent;
    digits.clear();
    for (int left : {2, 18, 38, 56, 74, 92}) {
        const int d = ReadDigit(screen, left);
        digits += d < 0 ? '?' : static_cast<char>('0' + d);
    }
    const COLORREF disc = screen.At(117, 12);  // the middle of the disc's fill
    const bool discDrawn = disc == RGB(0, 255, 0) || disc == RGB(255, 255, 0) || disc == RGB(255, 0, 0);
    if (underneath > 0 || digits.find('?') != std::string::npos || !discDrawn) return Frame::Broken;
    return Frame::Face;
}

TEST_F(ClockE2E, JumpsInWithItsFaceAlreadyDrawn) {
    Underneath underneath;
    e2e::Program program(kExe);
    HWND clock = program.WaitForWindow("TForm1");
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsOut(clock); }, 5000));
    // Wine shows the window's very first map after the program's start black for some
    // milliseconds on a busy machine, whatever the window drew (seen with every way of
    // drawing tried); the first jump is made, and not judged.
    constexpr int kJumps = 13;
    int frames = 0, broken = 0;
    std::string firstBroken, brokenJumps;  // jump:reading of every broken reading
    for (int jump = 0; jump < kJumps; ++jump) {
        underneath.Pump(300);
        std::string digits;
        ASSERT_EQ(ReadFrame(e2e::ReadScreen(0, 0, 128, 28), digits), Frame::Absent) << "jump " << jump;
        SYSTEMTIME before;
        GetLocalTime(&before);
        ASSERT_TRUE(e2e::MovePointer(20, 10));
        // From the first reading that shows anything of the clock, every reading for
        // the next 60 shows its whole face, with the time of the jump.
        int shown = 0;
        const ULONGLONG end = GetTickCount64() + 2000;
        while (shown < 60 && GetTickCount64() < end) {
            const e2e::Screen screen = e2e::ReadScreen(0, 0, 128, 28);
            SYSTEMTIME after;
            GetLocalTime(&after);
            const Frame frame = ReadFrame(screen, digits);
            if (frame == Frame::Absent && shown == 0) continue;
            ++shown;
            ++frames;
            if (frame == Frame::Face) {
                // The time drawn at the poll that brought the clock in, or a later one.
                const int at = std::stoi(digits.substr(0, 2)) * 3600 + std::stoi(digits.substr(2, 2)) * 60 +
                               std::stoi(digits.substr(4, 2));
                // Seconds after `before` (the poll may have read the clock a second
                // earlier), across midnight too.
                const int late = (at - SecondOfDay(before) + 1 + 86400) % 86400;
                const int span = (SecondOfDay(after) - SecondOfDay(before) + 1 + 86400) % 86400;
                EXPECT_LE(late, span) << "jump " << jump << ": " << digits;
            } else if (jump > 0) {
                ++broken;
                brokenJumps += " " + std::to_string(jump) + ":" + std::to_string(shown);
                if (firstBroken.empty()) {
                    int under = 0, black = 0;
                    for (COLORREF c : screen.pixels) {
                        under += c == kUnderneath;
                        black += c == RGB(0, 0, 0);
                    }
                    firstBroken = "jump " + std::to_string(jump) + ", reading " + std::to_string(shown) + ": " +
                                  (frame == Frame::Absent ? "gone" : "digits " + digits) + ", " +
                                  std::to_string(under) + " pixels of what lies under it, " + std::to_string(black) +
                                  " black";
                }
            }
        }
        EXPECT_EQ(shown, 60) << "jump " << jump << ": the clock did not come in";
        ASSERT_TRUE(e2e::MovePointer(600, 400));
        ASSERT_TRUE(e2e::WaitUntil([&] { return IsOut(clock); }, 3000));
    }
    EXPECT_EQ(broken, 0) << broken << " of " << frames << " readings showed no whole face; first: " << firstBroken
                         << "; all:" << brokenJumps.substr(0, 300);
}

TEST_F(ClockE2E, HasATrayIconAndNoTaskbarButtonAndRemovesTheIconOnClose) {
    e2e::Program program(kExe);
    HWND clock = program.WaitForWindow("TForm1");
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::TrayIconExists(clock); }, 10000));
    // Brings the clock in, since the loop below skips hidden windows and would otherwise not
    // examine it.
    ASSERT_TRUE(e2e::MovePointer(10, 10));
    ASSERT_TRUE(e2e::WaitUntil([&] { return IsIn(clock); }, 3000));
    // No window of the program qualifies for a taskbar button: each visible one is
    // owned or a tool window, and none asks for a button.
    for (HWND w : e2e::ProcessWindows(program.Id())) {
        if (!IsWindowVisible(w)) continue;
        const LONG ex = GetWindowLongA(w, GWL_EXSTYLE);
        EXPECT_FALSE(ex & WS_EX_APPWINDOW);
        EXPECT_TRUE(GetWindow(w, GW_OWNER) != nullptr || (ex & WS_EX_TOOLWINDOW));
    }
    PostMessageA(clock, WM_CLOSE, 0, 0);
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(10000, code));
    EXPECT_EQ(code, 0u);
    // The shell can keep the icon of a process that ended without removing it, so this checks the
    // program's own removal.
    EXPECT_FALSE(e2e::TrayIconExists(clock));
}

TEST_F(ClockE2E, EndsWithCodeZeroWhenTheSessionEnds) {
    e2e::Program program(kExe);
    HWND clock = program.WaitForWindow("TForm1");
    ASSERT_NE(clock, nullptr);
    // Without first seeing the icon, its absence at the end would prove nothing.
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::TrayIconExists(clock); }, 10000));
    DWORD_PTR answer = 0;
    // Asks and then tells, in the order Windows uses at logoff. The timeout turns a hung window
    // into a failed test instead of an endless wait.
    ASSERT_TRUE(SendMessageTimeoutA(clock, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                                    &answer));
    EXPECT_TRUE(answer);
    ASSERT_TRUE(SendMessageTimeoutA(clock, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                                    &answer));
    DWORD code = 99;
    ASSERT_TRUE(program.WaitForExit(10000, code));
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(e2e::TrayIconExists(clock));
}

}  // namespace
