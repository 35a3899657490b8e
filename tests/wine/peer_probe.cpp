// SPDX-License-Identifier: MIT
// One control's peer of the Win32 backend driven alone, with no core and no
// form: an edit made by backend::makeEdit in a window of backend::createWindow,
// then set, typed into and hidden as the core and a user would, and read back
// through the window system. A new kind's Win32 peer is checked the same way,
// before any form uses it.
//
// Needs a display (Wine makes no window without one). Prints a line for each
// fault and exits 1, or prints "PASS".

#include "Backend.h"
#include "SelfCheck.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The window's own events are not under test here.
class IgnoredEvents final : public backend::WindowEvents {
    void closeRequested() override { }
    void frameDue() override { }
    void inputArriving() override { }
};

// The texts here are ASCII.
std::string textOf(HWND window)
{
    std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1);
    const int length = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    return std::string(text.data(), static_cast<std::size_t>(length));
}

// What was posted so far, dispatched as the event loop would.
void dispatchPosted()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int wmain()
{
    backend::startToolkit();
    IgnoredEvents events;
    backend::WindowDescription description;
    description.className = "TPeerProbe";
    description.caption = "peer probe";
    description.outer = { 100, 100, 320, 160 };
    auto window = backend::createWindow(description, events);

    std::vector<AnsiString> typed;
    const backend::Bounds bounds { 10, 20, 120, 24 };
    auto edit = backend::makeEdit(*window, { bounds, true, true, backend::Anchoring::None },
        [&typed](AnsiString text) { typed.push_back(std::move(text)); });
    auto* field = static_cast<HWND>(edit->handle());
    window->show();
    dispatchPosted();

    RECT placed;
    GetWindowRect(field, &placed);
    MapWindowPoints(nullptr, GetParent(field), reinterpret_cast<POINT*>(&placed), 2);
    check(placed.left == bounds.left && placed.top == bounds.top && placed.right - placed.left == bounds.width
            && placed.bottom - placed.top == bounds.height,
        "the edit is not at the place it was made with");

    edit->setText("4000");
    dispatchPosted();
    check(textOf(field) == "4000", "the text set shows '" + textOf(field) + "', not '4000'");
    check(typed.empty(), "the text the program set was reported as typed");

    // A character typed at the end is reported with the whole text.
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 4, 4);
    PostMessageW(field, WM_CHAR, L'1', 1);
    dispatchPosted();
    check(typed.size() == 1 && typed.back() == "40001",
        "typing '1' at the end reported " + std::to_string(typed.size()) + " texts, the last '"
            + (typed.empty() ? std::string() : typed.back()) + "', not '40001' once");

    edit->setVisible(false);
    check(!IsWindowVisible(field), "the edit set hidden still shows");
    edit->setVisible(true);
    check(IsWindowVisible(field) != FALSE, "the edit set shown again does not show");

    edit.reset();
    window.reset();
    backend::stopToolkit();
    return verdict();
}
