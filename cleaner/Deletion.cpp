#include "cleaner/Deletion.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "system/Handle.h"
#include "system/Text.h"

namespace {

// CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with any extension and with spaces
// before it: names the ordinary rules turn into a device.
bool IsDeviceName(std::wstring_view part) {
    std::wstring_view base = part.substr(0, part.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    if (base.size() != 3 && base.size() != 4) return false;
    const std::wstring upper = UpperCase(base);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL"})
        if (upper == device) return true;
    return upper.size() == 4 && upper[3] >= L'1' && upper[3] <= L'9' &&
           (upper.starts_with(L"COM") || upper.starts_with(L"LPT"));
}

// The long form without its prefix, when the ordinary rules read it unchanged.
bool OrdinaryForm(const std::wstring& longForm, std::wstring& ordinary) {
    if (!longForm.starts_with(kLongPathPrefix)) return false;
    ordinary = longForm.substr(kLongPathPrefix.size());
    // "X:\" and at least one part; UNC and device paths are not the shell's here.
    if (ordinary.size() < 4 || ordinary[1] != L':' || ordinary[2] != L'\\') return false;
    if (ordinary.size() >= MAX_PATH) return false;
    for (std::size_t start = 3; start < ordinary.size();) {
        const std::size_t end = std::min(ordinary.find(L'\\', start), ordinary.size());
        const std::wstring_view part = std::wstring_view(ordinary).substr(start, end - start);
        if (part.empty() || part.back() == L'.' || part.back() == L' ' || IsDeviceName(part)) return false;
        start = end + 1;
    }
    return true;
}

// The shell's result: 0 when it reported success.
int ShellDelete(unsigned short flags, const std::wstring& path, const std::string& title) {
    // The path as a list of one name: two zero characters behind it end both.
    std::wstring names = path;
    names.push_back(L'\0');
    names.push_back(L'\0');
    const std::wstring progressTitle = Widen(title);
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = names.c_str();
    operation.pTo = nullptr;
    operation.fFlags = flags;
    operation.hNameMappings = nullptr;
    operation.lpszProgressTitle = progressTitle.c_str();
    return SHFileOperationW(&operation);
}

DWORD DirectDelete(const std::wstring& longForm) {
    if (DeleteFileW(longForm.c_str())) return 0;
    DWORD error = GetLastError();
    // The shell, asked no questions, deletes a read-only file too.
    const DWORD attributes = GetFileAttributesW(longForm.c_str());
    if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY) &&
        SetFileAttributesW(longForm.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
        if (DeleteFileW(longForm.c_str())) return 0;
        error = GetLastError();
        SetFileAttributesW(longForm.c_str(), attributes);
    }
    return error != 0 ? error : ERROR_GEN_FAILURE;
}

}  // namespace

bool ShellTakesAsIs(const std::string& path) {
    std::wstring ordinary;
    return OrdinaryForm(LongPath(path), ordinary);
}

unsigned long DeletePath(unsigned short flags, const std::string& path, const std::string& title) {
    const std::wstring longForm = LongPath(path);
    std::wstring ordinary;
    if (OrdinaryForm(longForm, ordinary)) return ShellDelete(flags, ordinary, title) == 0 ? 0 : kShellFailed;
    return DirectDelete(longForm);
}

RowProblem RowProblemOnDisk(const std::string& row) {
    const RowProblem problem = TextProblem(row);
    if (problem != RowProblem::None) return problem;
    const DWORD attributes = GetFileAttributesW(LongPath(row).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return RowProblem::NotAFile;
    return RowProblem::None;
}

std::string ErrorReason(unsigned long error) {
    switch (error) {
    case 0: return {};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "in use by another program";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_WRITE_PROTECT: return "the medium is write-protected";
    }
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = length != 0 && text ? Narrow(std::wstring_view(text, length)) : std::string();
    if (text) LocalFree(text);
    // One line, without its line end and full stop: it stands inside brackets.
    if (const std::size_t end = reason.find_first_of("\r\n"); end != std::string::npos) reason.erase(end);
    while (!reason.empty() && (reason.back() == ' ' || reason.back() == '.')) reason.pop_back();
    return reason.empty() ? "error " + std::to_string(error) : reason;
}

std::string ReasonKept(const std::string& row, unsigned long deleteError) {
    const std::wstring longForm = LongPath(row);
    const DWORD attributes = GetFileAttributesW(longForm.c_str());
    if (deleteError == kShellFailed) deleteError = 0;
    if ((deleteError == 0 || deleteError == ERROR_ACCESS_DENIED) && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_READONLY))
        return "read-only";
    if (deleteError != 0) return ErrorReason(deleteError);
    // The shell tells nothing; opening the file as a deletion does (and closing it
    // again) shows whether another program holds it without leave to delete.
    const os::UniqueFile file(CreateFileW(longForm.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return ErrorReason(GetLastError());
    return {};
}

std::optional<RefusedRow> DeleteRow(const std::string& row, const DeleteFunction& deletePath) {
    const RowProblem problem = RowProblemOnDisk(row);
    if (problem != RowProblem::None) return RefusedRow{row, problem};
    const unsigned long error = deletePath(row);
    // Only a reported failure is checked against the disk: under Wine asking for a
    // name that is not there costs a look through its whole directory.
    if (error == 0) return std::nullopt;
    if (GetFileAttributesW(LongPath(row).c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD gone = GetLastError();
        if (gone == ERROR_FILE_NOT_FOUND || gone == ERROR_PATH_NOT_FOUND) return std::nullopt;
    }
    return RefusedRow{row, RowProblem::NotDeleted, ReasonKept(row, error)};
}

std::vector<RefusedRow> DeleteRows(const std::vector<std::string>& rows, const DeleteFunction& deletePath) {
    std::vector<RefusedRow> refused;
    for (const std::string& row : rows)
        if (std::optional<RefusedRow> r = DeleteRow(row, deletePath)) refused.push_back(std::move(*r));
    return refused;
}

namespace {

// The text cut after that many characters (whole UTF-8 sequences), with an ellipsis.
std::string Shortened(const std::string& text, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a sequence
        if (seen == characters) return text.substr(0, i) + "\xE2\x80\xA6";  // U+2026
        ++seen;
    }
    return text;
}

}  // namespace

std::string RefusalMessage(const std::vector<RefusedRow>& refused) {
    std::string text = refused.size() == 1 ? "This row was not deleted:" : "These rows were not deleted:";
    for (const RefusedRow& r : refused) {
        text += '\n';
        text += Shortened(r.row, kShownRowLength);
        text += " (";
        text += ProblemText(r.problem);
        if (!r.reason.empty()) {
            text += ": ";
            text += r.reason;
        }
        text += ')';
    }
    return text;
}

std::string DeletionProgressText(std::size_t done, std::size_t total) {
    return "deleted " + std::to_string(done) + " of " + std::to_string(total);
}

RowDeletion::RowDeletion(std::vector<std::string> rows, DeleteFunction deletePath)
    : rows_(std::move(rows)), deletePath_(std::move(deletePath)) {
    if (!deletePath_)
        deletePath_ = [](const std::string& path) { return DeletePath(kDeleteAllFlags, path, ""); };
}

void RowDeletion::Run(const std::function<bool()>& stopped, const std::function<void()>& notify) {
    deleted_.assign(rows_.size(), false);
    refused_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (stopped()) break;
        if (std::optional<RefusedRow> r = DeleteRow(rows_[i], deletePath_)) refused_.push_back(std::move(*r));
        else deleted_[i] = true;
        done_ = i + 1;
        notify();
    }
}
