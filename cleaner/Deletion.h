// Deleting the found list's files: each one through a handle of its own, and only
// when that handle is the file the row names.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cleaner/RowCheck.h"

// One row of the found list as "Delete ALL" takes it.
struct DeletionRow {
    std::string text;   // as the list shows it
    std::string found;  // the path as the walk found it while the text is unchanged; else empty
};

// How the file a path reaches must be named: by exactly the path (a path as found),
// or by the path without regard to case (a path the user typed).
enum class PathMatch { Exact, IgnoringCase };

// What deleting one path came to: None when the file is gone.
struct DeleteOutcome {
    RowProblem problem = RowProblem::None;
    std::string reason = {};  // why, when the platform tells (NotDeleted), or the file reached (OtherFile)
};

// Deletes exactly the file a full path (UTF-8) names, outright (no Recycle Bin), with
// no question and no window of the platform's: opens its long form as itself (a link
// as the link), refuses a directory, refuses it when the handle's final path is not
// the path opened (a link followed, a folder on the way swapped for a link, a name's
// case or alias twin), and marks the file for deletion through that handle. A
// read-only file is deleted too, as the shell's delete asked no questions does.
// Remembers the final path of each drive's root it met, against which the drive part
// of a path is compared (so substituted and network drives match too).
class FileDeleter {
public:
    DeleteOutcome operator()(const std::string& path, PathMatch match);

private:
    struct DriveRoot {
        std::wstring finalPath;  // without a trailing backslash
        std::wstring inVolume;   // its name within its volume, without a trailing backslash
        unsigned long volume;    // the volume's serial number
        bool volumeKnown;        // whether the two above could be asked
    };
    // 0 or the platform's error.
    unsigned long RootOf(wchar_t drive, const DriveRoot*& root);

    std::map<wchar_t, DriveRoot> roots_;
};

using DeleteFunction = std::function<DeleteOutcome(const std::string& path, PathMatch match)>;

// The row's problem, the disk asked too: a directory or nothing at all is NotAFile.
RowProblem RowProblemOnDisk(const std::string& row);

struct RefusedRow {
    std::string row;
    RowProblem problem;
    std::string reason = {};  // NotDeleted: why the platform kept the file, when known; OtherFile: the file reached
};

// The reason for a platform error code: a short text for the common cases, the
// platform's own text for any other error; empty for 0.
std::string ErrorReason(unsigned long error);

// One row: after the row checks (its text, then the path it is deleted by: the path
// as found while the text is unchanged, the text otherwise), deletes that path.
// Nothing when the file is gone; otherwise why the row was refused or its file kept.
std::optional<RefusedRow> DeleteRow(const DeletionRow& row, const DeleteFunction& deletePath);

// DeleteRow for every row, in order: the rows refused or kept.
std::vector<RefusedRow> DeleteRows(const std::vector<DeletionRow>& rows, const DeleteFunction& deletePath);

// One message for all refused rows, one row a line, each row's text cut after
// kShownRowLength characters with an ellipsis.
std::string RefusalMessage(const std::vector<RefusedRow>& refused);
constexpr std::size_t kShownRowLength = 260;

// "deleted 3 of 20"
std::string DeletionProgressText(std::size_t done, std::size_t total);

// "Delete ALL" on a worker thread: the rows in order, each through DeleteRow.
class RowDeletion {
public:
    explicit RowDeletion(std::vector<DeletionRow> rows, DeleteFunction deletePath = nullptr);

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
    std::vector<DeletionRow> rows_;
    DeleteFunction deletePath_;
    std::atomic<std::size_t> done_{0};
    std::vector<bool> deleted_;
    std::vector<RefusedRow> refused_;
};
