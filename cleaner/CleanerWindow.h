// The disk cleaner: a list of file masks, the files they match on one drive, and
// their deletion.
#pragma once
#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "cleaner/Deletion.h"
#include "cleaner/MaskLines.h"
#include "cleaner/Search.h"
#include "ui/Button.h"
#include "ui/DriveComboBox.h"
#include "ui/Form.h"
#include "ui/JobPause.h"
#include "ui/ListView.h"
#include "ui/Worker.h"

class CleanerWindow : public ui::Form {
public:
    CleanerWindow();

    // In tab order.
    ui::ListView MaskList;
    ui::ListView FoundList;
    ui::Button AddButton;
    ui::Button DeleteButton;
    ui::Button FindButton;  // "Find NOW", "Stop" while searching
    ui::DriveComboBox DriveBox;
    ui::Button DeleteAllButton;  // "Delete ALL", "Stop" while deleting
    ui::Button CloseButton;
    ui::Button SelectAllButton;
    ui::Button DeselectAllButton;

    void OnCreated();
    void AddMask();
    void DeleteMask();
    void FindOrStop();
    void DeleteAllOrStop();
    void OnCloseClick();
    void SelectAll();
    void DeselectAll();

    void LoadMasks();
    void SaveMasks();
    // LoadMasks from mask.txt in the directory (ending in a separator), where "Close"
    // then writes it: OnCreated gives the program directory.
    void LoadMasksFrom(const std::string& directory);

    // The mask being searched: every searched mask, one search for all.
    std::string CurrentMask;

    bool Searching() const { return worker_.Running() && search_ != nullptr; }
    bool Deleting() const { return worker_.Running() && deletion_ != nullptr; }

private:
    using Clock = std::chrono::steady_clock;

    // The worker's handlers: a bounded take of found paths or the deletion's progress,
    // and the end of either.
    bool TakeResults();
    void WorkEnded(std::exception_ptr error);
    bool TakeFound();
    void ShowFound();
    // Stops a search or a deletion and waits for it (at most one file or one call of
    // the directory search); returns the deletion's message of rows not deleted, or
    // throws what the work threw.
    std::string StopWork();
    void EndSearch(bool takeTheRest);
    std::string EndDeletion();

    std::string programDirectory_;
    // True while the mask list differs from the file: the user added, edited or
    // deleted a mask since it was read or last written, or there was no file. Only
    // then does "Close" write it, so a file written by hand (or one that could not
    // be read) is never rewritten unasked, and an unchanged list closes even where
    // the file cannot be written.
    bool saveMasks_ = true;
    MaskEncoding maskEncoding_ = MaskEncoding::Ansi;  // the file's, as read or last written
    std::unique_ptr<JunkSearch> search_;
    Clock::time_point shownAt_;  // when the rows in view were last brought up to date
    int countShown_ = 0;         // the count the found list last took while rows came
    Clock::time_point rateSince_;  // the rows taken since then measure the window's pace
    std::size_t takenSince_ = 0;
    std::unique_ptr<RowDeletion> deletion_;
    ULONGLONG findClickedAt_ = 0;  // the last click on "Find NOW"/"Stop" that was taken
    ui::JobPause walkPause_;  // held while the found list takes its count
    ui::Worker worker_;  // after search_ and deletion_: its thread stops before they go
};
