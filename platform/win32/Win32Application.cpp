// The application object over the Win32 message loop.

#include "../Application.h"
#include "../ApplicationRules.h"
#include "Win32Window.h"

#include <commctrl.h>

// Windows keeps all the application needs (the message queue, the window
// classes), so the object holds nothing of its own here.
struct TApplication::Peer {};

namespace {

TApplication theApplication;

} // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr) {}

// The forms' windows go with the forms.
TApplication::~TApplication()
{
    tearDown();
}

void TApplication::tearDown()
{
    DestroyComponents();
}

void TApplication::Initialize()
{
    // The layout scales itself to the screen's resolution, so the system must
    // not stretch the window's picture as well.
    SetProcessDPIAware();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    Title = applicationTitle(path);
}

void TApplication::Run()
{
    if (MainForm && !failing())
        MainForm->Show();
    if (!failing()) {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Tab and Shift+Tab move between the main form's fields, as in a dialog box.
            HWND form = MainForm ? static_cast<HWND>(MainForm->Handle()) : nullptr;
            if (form && IsDialogMessageW(form, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    throwFatalError();
}

void TApplication::Terminate()
{
    PostQuitMessage(0);
}

void TApplication::ShowException(const Exception* exception)
{
    MessageBoxW(nullptr, toWide(errorBoxText(exception->Message)).c_str(), toWide(Title).c_str(), MB_ICONSTOP | MB_OK);
}
