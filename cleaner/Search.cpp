#include "cleaner/Search.h"

#include <cstdio>
#include <utility>

#include "cleaner/MaskMatch.h"
#include "cleaner/RowCheck.h"
#include "walk/Walk.h"

std::string ProgressText(const SearchProgress& p) {
    char size[32];
    const double bytes = static_cast<double>(p.bytes);
    if (p.bytes < 1024) std::snprintf(size, sizeof size, "%llu bytes", p.bytes);
    else if (p.bytes < 1024ull * 1024) std::snprintf(size, sizeof size, "%.1f KB", bytes / 1024);
    else if (p.bytes < 1024ull * 1024 * 1024) std::snprintf(size, sizeof size, "%.1f MB", bytes / (1024 * 1024));
    else std::snprintf(size, sizeof size, "%.1f GB", bytes / (1024.0 * 1024 * 1024));
    return "Searching: " + std::to_string(p.folders) + (p.folders == 1 ? " folder, " : " folders, ") +
           std::to_string(p.files) + (p.files == 1 ? " file, " : " files, ") + size;
}

JunkSearch::JunkSearch(std::string root, std::vector<std::string> masks)
    : root_(std::move(root)), masks_(std::move(masks)) {}

void JunkSearch::Run(const std::function<bool()>& stopped, const std::function<void()>& notify) {
    WalkVisitor visitor;
    visitor.stop = stopped;
    visitor.entered = [&](const std::string&) {
        {
            std::lock_guard lock(mutex_);
            ++pending_.progress.folders;
        }
        notify();
    };
    visitor.file = [&](const WalkFile& file) {
        if (!MatchesAny(masks_, file.name)) return;
        std::string path = LowerAsciiLetters(file.directory);
        path += LowerAsciiLetters(file.name);
        {
            std::lock_guard lock(mutex_);
            pending_.paths.push_back(std::move(path));
            ++pending_.progress.files;
            pending_.progress.bytes += file.size;
        }
        notify();
    };
    WalkFiles(root_, visitor);
}

JunkSearch::Batch JunkSearch::Take() {
    std::lock_guard lock(mutex_);
    Batch batch;
    batch.paths.swap(pending_.paths);
    batch.progress = pending_.progress;
    return batch;
}
