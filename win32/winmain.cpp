// The Windows entry point: the program starts its view and runs until the
// main window is closed. The exit code is 0 on every path.
#include "platform/win32.h"
#include "win32/startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    if (!StartScriptView(instance, showCommand))
        return 0;
    return RunMessageLoop();
}
