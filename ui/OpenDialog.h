// The system's open-file dialog: filter in the "Text|*.a;*.b|Other|*.c" form, read-only
// box hidden, resizable, no demand that the file exist. Offers the last confirmed name again.
#pragma once
#include <string>

namespace ui {

class Form;

class OpenDialog {
public:
    OpenDialog(Form& owner, std::string filter);

    // Shows the dialog modally; true when the user confirmed a file.
    bool Execute();
    // The full path last confirmed; empty before the first.
    const std::string& FileName() const { return fileName_; }

private:
    Form& owner_;
    std::string filter_;
    std::string fileName_;
};

}  // namespace ui
