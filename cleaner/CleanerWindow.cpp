#include "cleaner/CleanerWindow.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "cleaner/Deletion.h"
#include "cleaner/MaskFile.h"
#include "cleaner/MaskMatch.h"
#include "cleaner/RowCheck.h"
#include "system/ProgramDir.h"
#include "system/TextFileError.h"
#include "ui/Cursor.h"

namespace {

const char* const kCaption = " VozaZuzoRavir";

// One take of found paths adds rows for about this long, so that the window answers
// everything else within a few tens of milliseconds while rows pour in.
constexpr auto kTakeBudget = std::chrono::milliseconds(15);
// Rows are added in portions of this many while the budget lasts.
constexpr std::size_t kPortion = 128;
// How often the rows in view and the caption's progress are brought up to date while
// rows come (the rows in view redrawn only when they changed).
constexpr auto kShowEvery = std::chrono::milliseconds(500);
// The list's count (its scroll bars) follows only once the rows have grown tenfold
// since it last did, and only until it reaches a thousand: under Wine a visible list
// takes tens of milliseconds to take a new count, and hundreds while other programs
// query the window or keep the window system's server busy, answering nothing
// meanwhile. Past a few hundred rows the scroll box is as small as it gets; a click,
// a key or a scroll on the list brings the count up to date at once, and so does the
// end of the search.
constexpr int kCountGrowth = 10;
constexpr int kCountFollowsTo = 1000;
// The pace of takes while the window keeps up: the caption's progress, at most.
constexpr DWORD kWorkerInterval = 100;

// Unticked rows of one column, one for each caption.
std::vector<ui::ListRow> AsRows(std::vector<std::string> captions) {
    std::vector<ui::ListRow> rows;
    rows.reserve(captions.size());
    for (std::string& caption : captions) rows.push_back(ui::ListRow{std::move(caption), {}, false});
    return rows;
}

// Found rows show the paths with A-Z lowered, and keep how they were found.
std::vector<ui::ListRow> FoundRows(const std::vector<std::string>& paths) {
    std::vector<ui::ListRow> rows;
    rows.reserve(paths.size());
    for (const std::string& path : paths)
        rows.push_back(ui::ListRow{LowerAsciiLetters(path), {}, false, UpperCaseMask(path)});
    return rows;
}

}  // namespace

CleanerWindow::CleanerWindow()
    : ui::Form(ui::ToolWindowDesign("TFinder", "FileDelForm", 538, 199)),
      MaskList(*this, {0, 0, 137, 161}, {{"Masks", 113}},
                {.checkBoxes = true, .gridLines = true, .flatScrollBars = true, .editable = true, .sorted = true}),
      FoundList(*this, {138, 0, 401, 161}, {{"Files To Deleting", 400}},
                {.gridLines = true, .flatScrollBars = true, .editable = true, .sorted = true}),
      AddButton(*this, {0, 164, 49, 17}, "Add"),
      DeleteButton(*this, {70, 164, 49, 17}, "Delete"),
      FindButton(*this, {382, 168, 75, 25}, "Find NOW"),
      DriveBox(*this, {128, 172, 153, 19}),
      DeleteAllButton(*this, {292, 168, 75, 25}, "Delete ALL"),
      CloseButton(*this, {461, 168, 75, 25}, "Close"),
      SelectAllButton(*this, {0, 182, 55, 17}, "Select all"),
      DeselectAllButton(*this, {56, 182, 63, 17}, "Deselect all"),
      worker_(*this, kWorkerInterval) {
    DriveBox.SetAccessibleName("Drive");
    OnCreate = [this] { OnCreated(); };
    AddButton.OnClick = [this] { AddMask(); };
    DeleteButton.OnClick = [this] { DeleteMask(); };
    FindButton.OnClick = [this] {
        // The second click of a double click would stop the search the first started.
        const ULONGLONG now = GetTickCount64();
        if (findClickedAt_ != 0 && now - findClickedAt_ < GetDoubleClickTime()) return;
        findClickedAt_ = now;
        FindOrStop();
    };
    DeleteAllButton.OnClick = [this] { DeleteAllOrStop(); };
    CloseButton.OnClick = [this] { OnCloseClick(); };
    SelectAllButton.OnClick = [this] { SelectAll(); };
    DeselectAllButton.OnClick = [this] { DeselectAll(); };
    MaskList.OnEdited = [this](int) { saveMasks_ = true; };
    worker_.OnResults = [this] { return TakeResults(); };
    worker_.OnEnded = [this](std::exception_ptr error) { WorkEnded(error); };
    OnMessage = [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
        // Drives come and go while the program runs for days: the drive box follows the
        // system's word (sent to top-level windows only) and reads them again when shown.
        if (msg == WM_DEVICECHANGE) DriveBox.DeviceChanged(wp, lp);
        if (msg == WM_SHOWWINDOW && wp) DriveBox.Refresh();
        // The close box: a running search or deletion stops first; the form then hides.
        if (msg == WM_CLOSE) {
            const std::string notDeleted = StopWork();
            if (!notDeleted.empty()) throw std::runtime_error(notDeleted);
        }
        return false;
    };
    OnDestroy = [this] { StopWork(); };
}

void CleanerWindow::OnCreated() {
    programDirectory_ = ProgramDirectory();
    SetCaption(kCaption);
    LoadMasks();
}

void CleanerWindow::LoadMasksFrom(const std::string& directory) {
    programDirectory_ = directory;
    LoadMasks();
}

void CleanerWindow::LoadMasks() {
    const MaskFileContent content = ReadMaskFile(programDirectory_ + "mask.txt");
    MaskList.AddRows(AsRows(content.lines));
    maskEncoding_ = content.encoding;
    // A missing file is made by "Close"; one that could not be read is left alone.
    saveMasks_ = content.error == 2;
    if (content.error != 0) throw TextFileError(content.error);
}

void CleanerWindow::SaveMasks() {
    std::vector<std::string> lines;
    for (int i = 0; i < MaskList.Count(); ++i) lines.push_back(MaskList.CaptionAt(i));
    maskEncoding_ = SaveMaskFile(programDirectory_ + "mask.txt", lines, maskEncoding_);
    saveMasks_ = false;
}

void CleanerWindow::AddMask() {
    MaskList.Add("new.mask");
    saveMasks_ = true;
}

void CleanerWindow::DeleteMask() {
    const int selected = MaskList.Selected();
    if (selected < 0) return;
    MaskList.Delete(selected);
    saveMasks_ = true;
}

void CleanerWindow::SelectAll() {
    for (int i = 0; i < MaskList.Count(); ++i) MaskList.SetCheckedAt(i, true);
}

void CleanerWindow::DeselectAll() {
    for (int i = 0; i < MaskList.Count(); ++i) MaskList.SetCheckedAt(i, false);
}

void CleanerWindow::OnCloseClick() {
    const std::string notDeleted = StopWork();
    if (saveMasks_) SaveMasks();  // a failed save keeps the window open, with its error shown
    Close();
    if (!notDeleted.empty()) throw std::runtime_error(notDeleted);
}

void CleanerWindow::FindOrStop() {
    if (Deleting()) return;
    if (Searching()) {
        StopWork();
        return;
    }
    ui::SetScreenCursor(ui::ScreenCursor::HourGlass);
    try {
        FoundList.Clear();
        std::vector<MaskEntry> entries;
        for (int i = 0; i < MaskList.Count(); ++i) entries.push_back({MaskList.CaptionAt(i), MaskList.CheckedAt(i)});
        const std::vector<std::string> masks = SearchedMasks(entries);
        const char drive = DriveBox.Drive();
        if (masks.empty() || drive == 0) {
            ui::SetScreenCursor(ui::ScreenCursor::Default);
            return;
        }
        CurrentMask.clear();
        for (const std::string& mask : masks) CurrentMask += (CurrentMask.empty() ? "" : ";") + mask;
        search_ = std::make_unique<JunkSearch>(std::string(1, drive) + ":\\", masks);
        FindButton.SetCaption("Stop");
        DeleteAllButton.SetEnabled(false);
        SetCaption(std::string(kCaption) + " - " + ProgressText({}));
        FoundList.BeginUpdate();
        // The first rows show soon; later ones every kShowEvery.
        rateSince_ = Clock::now();
        shownAt_ = rateSince_ - kShowEvery + std::chrono::milliseconds(100);
        countShown_ = 0;
        takenSince_ = 0;
        worker_.Start([search = search_.get(), pause = &walkPause_](const std::function<bool()>& stopped,
                                                                    const std::function<void()>& notify) {
            // The walk asks its stop test at every entry: there it waits while held.
            const std::function<bool()> pausedOrStopped = [&] {
                pause->Wait();
                return stopped();
            };
            search->Run(pausedOrStopped, notify);
            search->AwaitTaken(stopped, notify);
        });
    } catch (...) {
        if (search_) EndSearch(true);
        ui::SetScreenCursor(ui::ScreenCursor::Default);
        throw;
    }
}

bool CleanerWindow::TakeResults() {
    if (search_) return TakeFound();
    if (deletion_)
        SetCaption(std::string(kCaption) + " - " + DeletionProgressText(deletion_->Done(), deletion_->Total()));
    return false;
}

void CleanerWindow::WorkEnded(std::exception_ptr error) {
    std::string notDeleted;
    if (search_) EndSearch(true);
    if (deletion_) notDeleted = EndDeletion();
    if (error) std::rethrow_exception(error);
    if (!notDeleted.empty()) throw std::runtime_error(notDeleted);
}

// One bounded take: either the list shown (ShowFound), or rows added for about the
// take's budget, the rest left waiting for the next take. True when rows wait.
bool CleanerWindow::TakeFound() {
    const Clock::time_point start = Clock::now();
    if (start - shownAt_ >= kShowEvery) {
        ShowFound();
        return search_->Waiting() > 0;
    }
    std::size_t taken = 0;
    do {
        JunkSearch::Batch batch = search_->Take(kPortion);
        if (batch.paths.empty()) break;
        taken += batch.paths.size();
        FoundList.AddRows(FoundRows(batch.paths));
    } while (Clock::now() - start < kTakeBudget);
    // The walk may run ahead of the list by about a second of the window's work.
    takenSince_ += taken;
    const Clock::time_point now = Clock::now();
    if (now - rateSince_ >= std::chrono::seconds(1)) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - rateSince_).count();
        search_->SetTakenPerSecond(static_cast<std::size_t>(takenSince_ * 1000 / static_cast<unsigned long long>(ms)));
        rateSince_ = now;
        takenSince_ = 0;
    }
    return search_->Waiting() > 0;
}

void CleanerWindow::ShowFound() {
    const int rows = FoundList.Count();
    if (rows > 0 && countShown_ < kCountFollowsTo && rows / kCountGrowth >= countShown_) {
        // The walk waits meanwhile: competing for the window system's server, it makes
        // the count take several times as long.
        const ui::JobPause::Hold hold(walkPause_);
        FoundList.Update();
        countShown_ = rows;
    } else {
        FoundList.RedrawInView();
    }
    // The caption, not the list's column header: setting a header costs the list
    // view a redraw of all rows, far too slow to repeat while they come in.
    SetCaption(std::string(kCaption) + " - " + ProgressText(search_->Progress()));
    shownAt_ = Clock::now();
}

std::string CleanerWindow::StopWork() {
    if (!worker_.Running()) return {};
    // What the work threw comes out too, once the texts are back: it may have ended
    // with an error just before the stop.
    const std::exception_ptr error = worker_.Stop();
    std::string notDeleted;
    if (search_) EndSearch(false);
    if (deletion_) notDeleted = EndDeletion();
    if (error) std::rethrow_exception(error);
    return notDeleted;
}

// Every text back to its design, and the default cursor, however the search ended.
// After a stop, paths found but not yet listed are dropped: listing them could hold
// the window for as long as a second.
void CleanerWindow::EndSearch(bool takeTheRest) {
    ui::SetScreenCursor(ui::ScreenCursor::Default);
    FindButton.SetCaption("Find NOW");
    DeleteAllButton.SetEnabled(true);
    if (takeTheRest) FoundList.AddRows(FoundRows(search_->Take().paths));
    FoundList.EndUpdate();
    SetCaption(kCaption);
    search_.reset();
    CurrentMask.clear();
}

void CleanerWindow::DeleteAllOrStop() {
    if (Deleting()) {
        const std::string notDeleted = StopWork();
        if (!notDeleted.empty()) throw std::runtime_error(notDeleted);
        return;
    }
    if (worker_.Running()) return;
    std::vector<DeletionRow> rows;
    rows.reserve(static_cast<std::size_t>(FoundList.Count()));
    for (int i = 0; i < FoundList.Count(); ++i) {
        const ui::ListRow& row = FoundList.RowAt(i);
        // An edited row has lost its source and is deleted by its text.
        rows.push_back({row.caption, row.source.empty() ? std::string() : WithUpperCase(row.caption, row.source)});
    }
    if (rows.empty()) return;
    deletion_ = std::make_unique<RowDeletion>(std::move(rows));
    // The rows stay as they are while they are deleted in their order.
    FoundList.SetEditable(false);
    DeleteAllButton.SetCaption("Stop");
    FindButton.SetEnabled(false);
    SetCaption(std::string(kCaption) + " - " + DeletionProgressText(0, deletion_->Total()));
    worker_.Start([deletion = deletion_.get()](const std::function<bool()>& stopped,
                                               const std::function<void()>& notify) { deletion->Run(stopped, notify); });
}

// Every text back to its design. The list is emptied once every row was done;
// after a stop it keeps the rows whose files are still there. Returns the message
// naming the rows refused or kept, empty when there are none.
std::string CleanerWindow::EndDeletion() {
    DeleteAllButton.SetCaption("Delete ALL");
    FindButton.SetEnabled(true);
    FoundList.SetEditable(true);
    SetCaption(kCaption);
    const std::unique_ptr<RowDeletion> deletion = std::move(deletion_);
    if (deletion->Done() == deletion->Total()) {
        FoundList.Clear();
    } else {
        const std::vector<bool>& deleted = deletion->Deleted();
        FoundList.DeleteIf([&](int position) {
            return static_cast<std::size_t>(position) < deleted.size() && deleted[static_cast<std::size_t>(position)];
        });
    }
    return deletion->Refused().empty() ? std::string() : RefusalMessage(deletion->Refused());
}
