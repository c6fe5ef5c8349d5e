// Program entry: the window set, then the message loop. The command line is not read.
#include <windows.h>

#include "app/WindowSet.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ui::Application& app = ui::Application::Get();
    app.Initialize("Tockmere");
    const WindowSet windows;
    return app.Run();
}
