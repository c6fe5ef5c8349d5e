#include "ui/OpenDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "system/Text.h"
#include "ui/Form.h"
#include "ui/SystemLibrary.h"

namespace ui {

namespace {

// "Text|*.a;*.b|Other|*.c" as the dialog takes it: zero-separated, ending in two zeros.
std::wstring DialogFilter(const std::string& filter) {
    std::wstring pairs = Widen(filter);
    for (wchar_t& c : pairs)
        if (c == L'|') c = L'\0';
    pairs.push_back(L'\0');
    pairs.push_back(L'\0');
    return pairs;
}

// The dialog's module is loaded when a dialog first opens, and kept: linked, it was
// loaded at every start (under Wine with the printing support it brings, 11-22 ms of it).
struct DialogModule {
    using GetOpenFileNameFunction = BOOL(WINAPI*)(LPOPENFILENAMEW);
    using ExtendedErrorFunction = DWORD(WINAPI*)();
    os::UniqueLibrary module = LoadSystemLibrary(L"comdlg32.dll");
    GetOpenFileNameFunction getOpenFileName = SystemFunction<GetOpenFileNameFunction>(module.Get(), "GetOpenFileNameW");
    ExtendedErrorFunction extendedError = SystemFunction<ExtendedErrorFunction>(module.Get(), "CommDlgExtendedError");
};

const DialogModule& Dialogs() {
    static const DialogModule dialogs;
    if (!dialogs.getOpenFileName || !dialogs.extendedError)
        throw std::runtime_error("The open-file dialog is not available");
    return dialogs;
}

// Room for the longest path the platform knows (32,767 characters) and its zero.
constexpr size_t kFileBufferSize = 32 * 1024;

}  // namespace

OpenDialog::OpenDialog(Form& owner, std::string filter) : owner_(owner), filter_(std::move(filter)) {}

bool OpenDialog::Execute() {
    const DialogModule& dialogs = Dialogs();
    const std::wstring filter = DialogFilter(filter_);
    std::vector<wchar_t> file(kFileBufferSize, L'\0');
    // The last confirmed name is offered again.
    const std::wstring last = Widen(fileName_);
    last.copy(file.data(), std::min(last.size(), file.size() - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_.Handle();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // Read-only box hidden, resizable; the chosen file need not exist.
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (dialogs.getOpenFileName(&dialog)) {
        fileName_ = Narrow(file.data());
        return true;
    }
    // Cancel and close give no error; anything else must not pass for a cancel.
    if (const DWORD error = dialogs.extendedError())
        throw std::runtime_error("The open-file dialog failed with error " + std::to_string(error));
    return false;
}

}  // namespace ui
