// The real tockmere.exe copied, with Memsweep.exe and a mask file, into a folder
// whose name no ANSI code page holds: it starts, reads its mask file, registers its
// true path for the next logon, shows that value as it is, and starts Memsweep.exe
// from there.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "system/Handle.h"
#include "tests/app/PaletteDriver.h"
#include "tests/e2e/Driver.h"

namespace {

const char* const kRunOnce = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// Cyrillic, CJK and an emoji (a surrogate pair): no single code page holds them all.
const wchar_t* const kFolderName = L"tockmere Юникод 日本語 😀";
const wchar_t* const kMask = L"*.unicode-folder-mask";

std::wstring BuildFile(const char* path) {
    const std::string windows = e2e::WindowsPath(path);
    return std::wstring(windows.begin(), windows.end());  // build paths are ASCII
}

// A folder of the test's own under the temp folder, with the program's files in it;
// removed with them at the end.
class ProgramFolder {
public:
    ProgramFolder() {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        path_ = std::wstring(temp) + kFolderName + L"." + std::to_wstring(GetCurrentProcessId());
        if (!CreateDirectoryW(path_.c_str(), nullptr)) throw std::runtime_error("cannot make the folder");
        Copy(BuildFile(TOCKMERE_EXE), L"tockmere.exe");
        Copy(BuildFile(MEMSWEEP_EXE), L"Memsweep.exe");
        // The ANSI file the cleaner reads at start; its one mask is ASCII, so any code page reads it.
        const std::string masks = "*.unicode-folder-mask\r\n";
        os::UniqueFile file(CreateFileW(File(L"mask.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file || !WriteFile(file.Get(), masks.data(), static_cast<DWORD>(masks.size()), &written, nullptr))
            throw std::runtime_error("cannot write the mask file");
    }
    ~ProgramFolder() {
        for (const wchar_t* name : {L"tockmere.exe", L"Memsweep.exe", L"mask.txt"}) DeleteFileW(File(name).c_str());
        RemoveDirectoryW(path_.c_str());
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring File(const wchar_t* name) const { return path_ + L"\\" + name; }

private:
    void Copy(const std::wstring& from, const wchar_t* name) {
        if (!CopyFileW(from.c_str(), File(name).c_str(), FALSE)) throw std::runtime_error("cannot copy a program");
    }
    std::wstring path_;
};

// The program started by its wide path, in a job that ends it and everything it
// started (Memsweep) with the test.
class WideProgram {
public:
    explicit WideProgram(const std::wstring& exe) {
        job_.Reset(CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job_.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
        std::wstring command = L"\"" + exe + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                            &startup, &info))
            throw std::runtime_error("cannot start the copy");
        process_.Reset(info.hProcess);
        os::UniqueKernel thread(info.hThread);
        AssignProcessToJobObject(job_.Get(), info.hProcess);
        ResumeThread(info.hThread);
        id_ = info.dwProcessId;
    }
    ~WideProgram() {
        for (HWND w : e2e::ProcessWindows(id_)) PostMessageW(w, WM_CLOSE, 0, 0);
        WaitForSingleObject(process_.Get(), 5000);
        job_.Reset();  // ends what is still running
        WaitForSingleObject(process_.Get(), 5000);
    }
    WideProgram(const WideProgram&) = delete;
    WideProgram& operator=(const WideProgram&) = delete;

    DWORD Id() const { return id_; }
    bool Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }
    HWND WaitForWindow(const char* className, DWORD timeoutMs = 20000) const {
        HWND found = nullptr;
        e2e::WaitUntil([&] { return (found = e2e::FindProcessWindow(id_, className)) != nullptr; }, timeoutMs);
        return found;
    }

private:
    os::UniqueKernel job_;
    os::UniqueKernel process_;
    DWORD id_ = 0;
};

// The message of a message box: the text of its first label that has one.
std::wstring BoxText(HWND box) {
    for (HWND label : e2e::Children(box, "Static")) {
        wchar_t text[1024] = {};
        if (GetWindowTextW(label, text, 1024) > 0) return text;
    }
    return {};
}

// Reveals the clock, clicks its disc and then the palette's button for a tool; the
// tool's window once it shows, else null.
HWND OpenTool(const WideProgram& program, const char* toolClass, palette::Button button) {
    HWND clock = program.WaitForWindow("TForm1");
    HWND manager = program.WaitForWindow("TManager");
    HWND tool = program.WaitForWindow(toolClass);
    if (!clock || !manager || !tool) return nullptr;
    if (!e2e::MovePointer(600, 700)) return nullptr;
    if (!e2e::WaitUntil([&] { return !palette::Visible(clock); }, 3000)) return nullptr;
    if (!e2e::MovePointer(20, 10)) return nullptr;
    if (!e2e::WaitUntil([&] { return palette::Visible(clock) && palette::RectOf(clock).left == 0; }, 3000))
        return nullptr;
    if (!e2e::ClickAt(117, 12)) return nullptr;  // the disc
    if (!e2e::WaitUntil([&] { return palette::Visible(manager); }, 3000)) return nullptr;
    if (!palette::Press(manager, button)) return nullptr;
    return e2e::WaitUntil([&] { return palette::Visible(tool); }, 3000) ? tool : nullptr;
}

struct Started {
    DWORD id;
    DWORD parent;
    std::wstring image;
};

// Every running Memsweep.exe with its parent and its program file.
std::vector<Started> Memsweeps() {
    std::vector<Started> found;
    os::UniqueKernel snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        if (lstrcmpiW(entry.szExeFile, L"Memsweep.exe") != 0) continue;
        Started s{entry.th32ProcessID, entry.th32ParentProcessID, L""};
        os::UniqueKernel process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        wchar_t image[1024] = {};
        DWORD length = 1024;
        if (process && QueryFullProcessImageNameW(process.Get(), 0, image, &length)) s.image.assign(image, length);
        found.push_back(std::move(s));
    }
    return found;
}

std::wstring AutostartValue() {
    wchar_t data[1024] = {};
    DWORD size = sizeof data - sizeof(wchar_t);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", L"Tockmere",
                     RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return L"(missing)";
    return data;
}

class UnicodeFolderE2E : public ::testing::Test {
protected:
    void SetUp() override {
        e2e::DeleteUserValue(kRunOnce, "Tockmere");
        ASSERT_TRUE(e2e::MovePointer(600, 700));
    }
    // The value names this test's copy, which is gone after the test.
    void TearDown() override { e2e::DeleteUserValue(kRunOnce, "Tockmere"); }
};

TEST_F(UnicodeFolderE2E, StartsFindsItsFilesRegistersItsTruePathAndStartsMemsweepFromThere) {
    ProgramFolder folder;
    std::set<DWORD> before;
    for (const Started& s : Memsweeps()) before.insert(s.id);
    WideProgram program(folder.File(L"tockmere.exe"));

    // It starts: every window is made, and no error box (the cleaner's "File not
    // found." for a mask file it cannot open) holds up the start. A box is closed,
    // so the rest of the test still shows what works.
    ASSERT_NE(program.WaitForWindow("TForm1"), nullptr);
    const char* const windows[] = {"TManager", "TRegForm", "TFinder", "TRam1", "TOffer1"};
    for (const char* window : windows) {
        HWND found = nullptr;
        e2e::WaitUntil([&] {
            for (HWND box : e2e::MessageBoxes(program.Id())) {
                ADD_FAILURE() << "error box at start: " << BoxText(box);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                e2e::WaitUntil([&] { return !IsWindow(box); }, 5000);
            }
            return (found = e2e::FindProcessWindow(program.Id(), window)) != nullptr;
        }, 20000);
        EXPECT_NE(found, nullptr) << window;
    }

    // The autostart value holds the true path, quoted, read as the system reads it.
    const std::wstring expected = L"\"" + folder.File(L"tockmere.exe") + L"\"";
    EXPECT_TRUE(e2e::WaitUntil([&] { return AutostartValue() == expected; }, 10000))
        << "autostart value " << (AutostartValue() == L"(missing)" ? "missing" : "differs");

    // The cleaner found its mask file: the mask from it is in the cleaner's list.
    HWND cleaner = OpenTool(program, "TFinder", palette::Cleaner);
    ASSERT_NE(cleaner, nullptr);
    const std::vector<HWND> lists = e2e::Children(cleaner, "SysListView32");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(e2e::ReadListViewWide(lists[0], 1), (std::vector<std::vector<std::wstring>>{{kMask}}));

    // The autorun viewer shows that value as it is, under the user's run-once key.
    HWND viewer = OpenTool(program, "TRegForm", palette::Autorun);
    ASSERT_NE(viewer, nullptr);
    HWND userRunOnce =
        e2e::ChildWithText(viewer, "Button", "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
    ASSERT_NE(userRunOnce, nullptr);
    ASSERT_TRUE(e2e::Click(userRunOnce));
    const std::vector<std::wstring> autostartRow = {L"Tockmere", expected};
    const auto shown = [&] {
        const auto rows = e2e::ReadListViewWide(e2e::Children(viewer, "SysListView32").at(0), 2);
        return std::find(rows.begin(), rows.end(), autostartRow) != rows.end();
    };
    EXPECT_TRUE(e2e::WaitUntil(shown, 5000)) << "the viewer does not show the autostart value as it is";

    // The monitor's chip button starts the Memsweep.exe beside the program.
    HWND monitor = OpenTool(program, "TRam1", palette::MonitorWindowTest);
    ASSERT_NE(monitor, nullptr);
    const std::vector<HWND> chips = e2e::Children(monitor, "TTransparentButton");
    ASSERT_EQ(chips.size(), 1u);
    ASSERT_TRUE(e2e::Click(chips[0]));
    std::vector<Started> started;
    e2e::WaitUntil([&] {
        started.clear();
        for (Started& s : Memsweeps())
            if (!before.count(s.id)) started.push_back(std::move(s));
        return !started.empty();
    }, 10000);
    ASSERT_EQ(started.size(), 1u) << "no Memsweep started";
    EXPECT_EQ(started[0].parent, program.Id());
    EXPECT_TRUE(started[0].image == folder.File(L"Memsweep.exe")) << "Memsweep started from elsewhere";
    // It would walk drive C: for minutes: end it now (the job would at the end).
    os::UniqueKernel memsweep(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, started[0].id));
    if (memsweep) {
        TerminateProcess(memsweep.Get(), 1);
        WaitForSingleObject(memsweep.Get(), 5000);
    }
    EXPECT_TRUE(program.Running());
    EXPECT_TRUE(e2e::MessageBoxes(program.Id()).empty());
}

}  // namespace
