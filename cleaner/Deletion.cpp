#include "cleaner/Deletion.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <string_view>

#include "system/Text.h"

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameLetters(std::wstring_view text, std::wstring_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Upper(text[i]) != upper[i]) return false;
    return true;
}

// CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with any extension and with spaces
// before it: names the ordinary rules turn into a device.
bool IsDeviceName(std::wstring_view part) {
    std::wstring_view base = part.substr(0, part.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL"})
        if (SameLetters(base, device)) return true;
    if (base.size() == 4 && base[3] >= L'1' && base[3] <= L'9')
        return SameLetters(base.substr(0, 3), L"COM") || SameLetters(base.substr(0, 3), L"LPT");
    return false;
}

// The long form without its prefix, when the ordinary rules read it unchanged.
bool OrdinaryForm(const std::wstring& longForm, std::wstring& ordinary) {
    if (!longForm.starts_with(kLongPrefix)) return false;
    ordinary = longForm.substr(kLongPrefix.size());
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

void ShellDelete(unsigned short flags, const std::wstring& path, const std::string& title) {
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
    SHFileOperationW(&operation);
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
    if (OrdinaryForm(longForm, ordinary)) {
        ShellDelete(flags, ordinary, title);
        return 0;
    }
    return DirectDelete(longForm);
}

RowProblem RowProblemOnDisk(const std::string& row) {
    const RowProblem problem = TextProblem(row);
    if (problem != RowProblem::None) return problem;
    const DWORD attributes = GetFileAttributesW(LongPath(row).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return RowProblem::NotAFile;
    return RowProblem::None;
}

std::vector<RefusedRow> DeleteRows(const std::vector<std::string>& rows,
                                   const std::function<unsigned long(const std::string& path)>& deletePath) {
    std::vector<RefusedRow> refused;
    for (const std::string& row : rows) {
        RowProblem problem = RowProblemOnDisk(row);
        if (problem == RowProblem::None && deletePath(row) != 0) problem = RowProblem::NotDeleted;
        if (problem != RowProblem::None) refused.push_back({row, problem});
    }
    return refused;
}

std::string RefusalMessage(const std::vector<RefusedRow>& refused) {
    std::string text = refused.size() == 1 ? "This row was not deleted:" : "These rows were not deleted:";
    for (const RefusedRow& r : refused) text += "\n" + r.row + " (" + ProblemText(r.problem) + ")";
    return text;
}
