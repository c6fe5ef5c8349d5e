#include "cleaner/Finder1.h"

#include <stdexcept>
#include <vector>

#include "cleaner/Deletion.h"
#include "cleaner/MaskFile.h"
#include "cleaner/MaskMatch.h"
#include "system/ProgramDir.h"
#include "system/TextFileError.h"
#include "ui/Cursor.h"

TFinder* Finder = nullptr;

namespace {

constexpr UINT kSearchMessage = WM_APP + 8;
const char* const kCaption = " VozaZuzoRavir";

}  // namespace

TFinder::TFinder()
    : ui::Form(ui::ToolWindowDesign("TFinder", "FileDelForm", 538, 199)),
      ListView1(*this, {0, 0, 137, 161}, {{"Masks", 113}},
                {.checkBoxes = true, .gridLines = true, .flatScrollBars = true, .editable = true, .sorted = true}),
      ListView2(*this, {138, 0, 401, 161}, {{"Files To Deleting", 400}},
                {.gridLines = true, .flatScrollBars = true, .editable = true, .sorted = true}),
      Button1(*this, {0, 164, 49, 17}, "Add"),
      Button2(*this, {70, 164, 49, 17}, "Delete"),
      Button3(*this, {382, 168, 75, 25}, "Find NOW"),
      DriveComboBox1(*this, {128, 172, 153, 19}),
      Button4(*this, {292, 168, 75, 25}, "Delete ALL"),
      Button5(*this, {461, 168, 75, 25}, "Close"),
      Button6(*this, {0, 182, 55, 17}, "Select all"),
      Button7(*this, {56, 182, 63, 17}, "Deselect all"),
      worker_(Handle(), kSearchMessage) {
    DriveComboBox1.SetAccessibleName("Drive");
    OnCreate = [this] { FormCreate(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Button5.OnClick = [this] { Button5Click(); };
    Button6.OnClick = [this] { Button6Click(); };
    Button7.OnClick = [this] { Button7Click(); };
    OnMessage = [this](UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
        if (msg == kSearchMessage) {
            SearchMessage(wp, lp);
            result = 0;
            return true;
        }
        // The close box: a running search stops first; the form then hides.
        if (msg == WM_CLOSE) StopSearch();
        return false;
    };
    OnDestroy = [this] { StopSearch(); };
}

void TFinder::FormCreate() {
    programDirectory_ = ProgramDirectory();
    SetCaption(kCaption);
    LoadMasks();
}

void TFinder::LoadMasks() {
    const MaskFileContent content = ReadMaskFile(programDirectory_ + "mask.txt");
    std::vector<ui::ListRow> rows;
    rows.reserve(content.lines.size());
    for (const std::string& line : content.lines) rows.push_back(ui::ListRow{line, {}, false});
    ListView1.AddRows(std::move(rows));
    if (content.error != 0) throw TextFileError(content.error);
}

void TFinder::SaveMasks() {
    std::vector<std::string> lines;
    for (int i = 0; i < ListView1.Count(); ++i) lines.push_back(ListView1.CaptionAt(i));
    SaveMaskFile(programDirectory_ + "mask.txt", lines);
}

void TFinder::Button1Click() { ListView1.Add("new.mask"); }

void TFinder::Button2Click() {
    const int selected = ListView1.Selected();
    if (selected >= 0) ListView1.Delete(selected);
}

void TFinder::Button6Click() {
    for (int i = 0; i < ListView1.Count(); ++i) ListView1.SetCheckedAt(i, true);
}

void TFinder::Button7Click() {
    for (int i = 0; i < ListView1.Count(); ++i) ListView1.SetCheckedAt(i, false);
}

void TFinder::Button5Click() {
    StopSearch();
    SaveMasks();  // a failed save keeps the window open, with its error shown
    Close();
}

void TFinder::Button3Click() {
    if (worker_.Running()) {
        StopSearch();
        return;
    }
    ui::SetScreenCursor(ui::ScreenCursor::HourGlass);
    try {
        ListView2.Clear();
        std::vector<MaskEntry> entries;
        for (int i = 0; i < ListView1.Count(); ++i) entries.push_back({ListView1.CaptionAt(i), ListView1.CheckedAt(i)});
        const std::vector<std::string> masks = SearchedMasks(entries);
        const char drive = DriveComboBox1.Drive();
        if (masks.empty() || drive == 0) {
            ui::SetScreenCursor(ui::ScreenCursor::Default);
            return;
        }
        CurrentMask.clear();
        for (const std::string& mask : masks) CurrentMask += (CurrentMask.empty() ? "" : ";") + mask;
        search_ = std::make_unique<JunkSearch>(std::string(1, drive) + ":\\", masks);
        Button3.SetCaption("Stop");
        Button4.SetEnabled(false);
        SetCaption(std::string(kCaption) + " - " + ProgressText({}));
        worker_.Start([search = search_.get()](const std::function<bool()>& stopped,
                                               const std::function<void()>& notify) { search->Run(stopped, notify); });
    } catch (...) {
        EndSearch();
        throw;
    }
}

void TFinder::SearchMessage(WPARAM wp, LPARAM lp) {
    if (worker_.Receive(wp, lp, [this] { TakeFound(); }) != ui::Worker::Delivery::Ended) return;
    EndSearch();
    if (worker_.Error()) std::rethrow_exception(worker_.Error());
}

void TFinder::TakeFound() {
    if (!search_) return;
    JunkSearch::Batch batch = search_->Take();
    std::vector<ui::ListRow> rows;
    rows.reserve(batch.paths.size());
    for (std::string& path : batch.paths) rows.push_back(ui::ListRow{std::move(path), {}, false});
    if (!rows.empty()) {
        ListView2.AddRows(std::move(rows));
        // Now, so that the cost of showing them falls in this take, which the worker's pace allows for.
        ListView2.Update();
    }
    // After the caption: setting a list's column header costs the list view a
    // redraw of all rows, far too slow to repeat while they come in.
    if (worker_.Running()) SetCaption(std::string(kCaption) + " - " + ProgressText(batch.progress));
}

void TFinder::StopSearch() {
    if (!worker_.Running()) return;
    worker_.Stop();
    EndSearch();
}

// Every text back to its design, and the default cursor, however the search ended.
void TFinder::EndSearch() {
    ui::SetScreenCursor(ui::ScreenCursor::Default);
    Button3.SetCaption("Find NOW");
    Button4.SetEnabled(true);
    TakeFound();
    SetCaption(kCaption);
    search_.reset();
    CurrentMask.clear();
}

void TFinder::Button4Click() {
    std::vector<std::string> rows;
    for (int i = 0; i < ListView2.Count(); ++i) rows.push_back(ListView2.CaptionAt(i));
    const std::vector<RefusedRow> refused =
        DeleteRows(rows, [](const std::string& path) { return DeletePath(kDeleteAllFlags, path, ""); });
    ListView2.Clear();
    if (!refused.empty()) throw std::runtime_error(RefusalMessage(refused));
}
