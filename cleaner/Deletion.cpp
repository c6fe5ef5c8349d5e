#include "cleaner/Deletion.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

void DeletePath(unsigned short flags, const std::string& path, const std::string& title) {
    // The path as a list of one name: zero bytes behind it end both.
    std::vector<char> names(kDeleteBufferSize, '\0');
    std::memcpy(names.data(), path.data(), std::min(path.size(), kLongestDeletePath));
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = names.data();
    operation.pTo = nullptr;
    operation.fFlags = flags;
    operation.hNameMappings = nullptr;
    operation.lpszProgressTitle = title.c_str();
    SHFileOperationA(&operation);
}

RowProblem RowProblemOnDisk(const std::string& row) {
    const RowProblem problem = TextProblem(row);
    if (problem != RowProblem::None) return problem;
    const DWORD attributes = GetFileAttributesA(row.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return RowProblem::NotAFile;
    return RowProblem::None;
}

std::vector<RefusedRow> DeleteRows(const std::vector<std::string>& rows,
                                   const std::function<void(const std::string& path)>& deletePath) {
    std::vector<RefusedRow> refused;
    for (const std::string& row : rows) {
        const RowProblem problem = RowProblemOnDisk(row);
        if (problem == RowProblem::None) deletePath(row);
        else refused.push_back({row, problem});
    }
    return refused;
}

std::string RefusalMessage(const std::vector<RefusedRow>& refused) {
    std::string text = refused.size() == 1 ? "This row was not deleted:" : "These rows were not deleted:";
    for (const RefusedRow& r : refused) text += "\n" + r.row + " (" + ProblemText(r.problem) + ")";
    return text;
}
