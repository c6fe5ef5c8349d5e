#include "ui/OpenDialog.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Form.h"

namespace ui {

namespace {

// "Text|*.a;*.b|Other|*.c" as the dialog takes it: zero-separated, ending in two zeros.
std::vector<char> DialogFilter(const std::string& filter) {
    std::vector<char> pairs(filter.begin(), filter.end());
    for (char& c : pairs)
        if (c == '|') c = '\0';
    pairs.push_back('\0');
    pairs.push_back('\0');
    return pairs;
}

// Room for long paths, well beyond MAX_PATH.
constexpr size_t kFileBufferSize = 32 * 1024;

}  // namespace

OpenDialog::OpenDialog(Form& owner, std::string filter) : owner_(owner), filter_(std::move(filter)) {}

bool OpenDialog::Execute() {
    const std::vector<char> filter = DialogFilter(filter_);
    std::vector<char> file(kFileBufferSize, '\0');
    // The last confirmed name is offered again.
    fileName_.copy(file.data(), std::min(fileName_.size(), file.size() - 1));

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_.Handle();
    dialog.lpstrFilter = filter.data();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // Read-only box hidden, resizable; the chosen file need not exist.
    dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
    if (GetOpenFileNameA(&dialog)) {
        fileName_ = file.data();
        return true;
    }
    // Cancel and close give no error; anything else must not pass for a cancel.
    if (const DWORD error = CommDlgExtendedError())
        throw std::runtime_error("The open-file dialog failed with error " + std::to_string(error));
    return false;
}

}  // namespace ui
