// Deleting the found list's files: through the shell where its path rules name the
// same file, directly by the long form where they would not.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cleaner/RowCheck.h"

// No progress window, no questions, and without FOF_ALLOWUNDO the files are removed
// outright, not put in the Recycle Bin (20, as the shell call has always had).
constexpr unsigned short kDeleteAllFlags = FOF_SILENT | FOF_NOCONFIRMATION;

// True when the shell's delete, which reads a path by the platform's ordinary rules,
// takes this full path (UTF-8) to mean the file its long form names: within
// MAX_PATH, and no part ending in a dot or a space (the rules drop them) or named
// like a device (CON, NUL, COM1, ...: the rules turn them into the device).
bool ShellTakesAsIs(const std::string& path);

// Deletes one file. A path the shell takes as it is goes to one shell delete request
// with the flags and the title; the shell reports its own failures. Any other path
// is deleted outright, whatever the flags, by its long form, a read-only file too, as
// the shell would. Returns 0 when the deletion reported success, the platform's error
// of a direct deletion that failed, or kShellFailed when the shell reported a failure
// (its codes are its own, not the platform's).
unsigned long DeletePath(unsigned short flags, const std::string& path, const std::string& title);
constexpr unsigned long kShellFailed = 0xFFFFFFFFul;

// The row's problem, the disk asked too: a directory or nothing at all is NotAFile.
RowProblem RowProblemOnDisk(const std::string& row);

struct RefusedRow {
    std::string row;
    RowProblem problem;
    std::string reason = {};  // NotDeleted: why the platform kept the file, when known
};

using DeleteFunction = std::function<unsigned long(const std::string& path)>;

// Why a file is still there after its deletion: the error the deletion gave (0 or
// kShellFailed when it gave none), or what the file shows now: read-only, or held
// open by another program. A short text for the common cases, the platform's own
// text for any other error; empty when nothing tells.
std::string ReasonKept(const std::string& row, unsigned long deleteError);

// The reason for a platform error code, as ReasonKept gives it.
std::string ErrorReason(unsigned long error);

// One row: deletes it when it names an existing file. Nothing when the deletion
// reported success or the file is gone all the same; otherwise why the row was
// refused or its file kept.
std::optional<RefusedRow> DeleteRow(const std::string& row, const DeleteFunction& deletePath);

// DeleteRow for every row, in order: the rows refused or kept.
std::vector<RefusedRow> DeleteRows(const std::vector<std::string>& rows, const DeleteFunction& deletePath);

// One message for all refused rows, one row a line, each row's text cut after
// kShownRowLength characters with an ellipsis.
std::string RefusalMessage(const std::vector<RefusedRow>& refused);
constexpr std::size_t kShownRowLength = 260;

// "deleted 3 of 20"
std::string DeletionProgressText(std::size_t done, std::size_t total);

// "Delete ALL" on a worker thread: the rows in order, each through DeleteRow.
class RowDeletion {
public:
    explicit RowDeletion(std::vector<std::string> rows, DeleteFunction deletePath = nullptr);

    // Worker thread: deletes row after row; asks stopped() before each and ends
    // there once it holds; calls notify() after each.
    void Run(const std::function<bool()>& stopped, const std::function<void()>& notify);

    // Any thread: rows done (deleted, refused or kept) so far, and all rows.
    std::size_t Done() const { return done_.load(); }
    std::size_t Total() const { return rows_.size(); }

    // Once Run has returned: whether the row at each position is gone, and the rows
    // refused or kept, in list order.
    const std::vector<bool>& Deleted() const { return deleted_; }
    const std::vector<RefusedRow>& Refused() const { return refused_; }

private:
    std::vector<std::string> rows_;
    DeleteFunction deletePath_;
    std::atomic<std::size_t> done_{0};
    std::vector<bool> deleted_;
    std::vector<RefusedRow> refused_;
};
