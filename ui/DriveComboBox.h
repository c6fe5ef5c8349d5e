// The machine's logical drives: "C:" in upper case, then the volume label or network
// name where there is one, with the shell's small picture of the drive's kind.
// Starts on the drive of the current directory. Labels come only from drives that
// answer at once: local fixed ones and removable ones holding a medium.
#pragma once
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class DriveComboBox : public Control {
public:
    DriveComboBox(Form& owner, const Bounds& place);

    // Upper-case letter of the chosen drive.
    char Drive() const;
    // Chooses the drive of that letter if it is listed; false otherwise.
    bool SetDrive(char letter);
    // The texts as listed, top to bottom.
    std::vector<std::string> Items() const;
    // Reads the drives again, keeping the choice where it still exists.
    void Refresh();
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
    void FitDroppedList();
    std::vector<char> letters_;
};

}  // namespace ui
