// The machine's logical drives: "C:" in upper case, then the volume label or network
// name where there is one, with the shell's small picture of the drive's kind.
// Starts on the drive of the current directory. The letters are listed at once; labels
// and pictures, which can wait on a disk or the network, are read on a thread of their
// own and shown as they come. Labels come only from drives that answer at once: local
// fixed ones and removable ones holding a medium.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/DriveNames.h"

namespace ui {

class DriveComboBox : public Control {
public:
    // `reader` reads one drive's label or network name, off the window thread.
    DriveComboBox(Form& owner, const Bounds& place, NameReader reader = PlatformDriveName);
    ~DriveComboBox() override;

    // Upper-case letter of the chosen drive.
    char Drive() const;
    // Chooses the drive of that letter if it is listed; false otherwise.
    bool SetDrive(char letter);
    // The texts as listed, top to bottom.
    std::vector<std::string> Items() const;
    // Reads the drives again, keeping the choice where it still exists.
    void Refresh();
    // True while labels and pictures of the last reading are still to come.
    bool NamesPending() const;
    // For the owning form's WM_DEVICECHANGE (only top-level windows get it): a volume
    // that came or went reads the drives again. True when the message was one of those.
    bool DeviceChanged(WPARAM event, LPARAM data);

    // The drive box and the combo box inside it.
    void SetAccessibleName(const std::string& name) override;
    void ApplyDpi() override;

private:
    LRESULT SubclassMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    static LRESULT CALLBACK InnerProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    // WM_GETTEXT and WM_GETTEXTLENGTH answered with the chosen drive's text.
    LRESULT AnswerText(UINT msg, WPARAM wp, LPARAM lp) const;
    HWND Inner() const;
    std::wstring ItemText(LRESULT index) const;
    int ItemImage(LRESULT index) const;
    void FitDroppedList();
    void StartReading();
    // Window thread: shows what the reading found since the last take.
    void TakeNames();
    std::vector<char> letters_;
    NameReader reader_;
    std::vector<ListedDrive> toRead_;  // listed, to be read once the queue gets there
    bool readingDue_ = false;
    std::shared_ptr<DriveNameReading> reading_;
};

}  // namespace ui
