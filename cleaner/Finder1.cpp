#include "cleaner/Finder1.h"

TFinder* Finder = nullptr;

TFinder::TFinder() : ui::Form(ui::ToolWindowDesign("TFinder", "FileDelForm", 538, 199)) {
    OnCreate = [this] { FormCreate(); };
}

void TFinder::FormCreate() { SetCaption(" VozaZuzoRavir"); }
