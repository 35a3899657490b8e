// SPDX-License-Identifier: MIT
#pragma once
// What the core's tests see of the headless backend (HeadlessBackend.cpp):
// the windows and controls the core made, as plain records, the error boxes
// it showed, and ways to act as a user would (close a window, type, act from
// inside the event loop).

#include "Backend.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace headless {

// A control's peer: what the core last told it.
class Control {
public:
    virtual ~Control() = default;
    // Whether the core made it as that kind: is<backend::EditPeer>().
    template <class Peer> bool is() const { return dynamic_cast<const Peer*>(this) != nullptr; }

    backend::ControlPlace place; // as made
    bool visible = true;
    std::string text; // a label's caption, an edit's or the status line's text
    int pictureWidth = 0; // an image's picture
    int pictureHeight = 0;
    std::string accessibleName; // as the core last named it for a screen reader
    const Control* focusControl = nullptr; // the control a label was tied to
    // Calls that set what was already shown (the core is to skip them): each
    // would redraw the control or announce it anew for nothing.
    int unchangedSets = 0;

    // Types into an edit, as a user would: the window hears that input is
    // arriving, then the core hears the edit's new text.
    void type(const AnsiString& typed) const;

protected:
    Control(const backend::ControlPlace& made, std::function<void()> inputArriving);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    std::function<void()> m_inputArriving;
    std::function<void(AnsiString)> m_onTyped;
};

// A form's window: what the core last told it.
class Window {
public:
    backend::WindowDescription description; // as made
    std::string caption;
    bool shown = false;
    std::vector<const Control*> tabOrder; // as the core last set it
    std::vector<const Control*> controls; // in the order they were made

    // The user closes the window: it is hidden, then its form is told.
    void requestClose();
    // Whether a frame waits to be delivered.
    bool framePending() const;
    // The delay the core gave with its last request for a frame, in ms.
    int lastFrameDelay = -1;

protected:
    Window(const backend::WindowDescription& made, backend::WindowEvents& events);
    backend::WindowEvents& m_events;
};

// The window of a form, from its handle (TForm::Handle), and a control's peer.
inline Window& windowOf(void* handle)
{
    return *static_cast<Window*>(handle);
}
inline const Control& controlOf(void* handle)
{
    return *static_cast<const Control*>(handle);
}

// Every error box shown so far, oldest first; each is answered at once.
struct ErrorBox {
    std::string caption;
    std::string text;
};
std::vector<ErrorBox>& errorBoxes();

// The title the application last gave the toolkit (empty until it does).
const std::string& applicationTitle();

// The screen's resolution that screenPixelsPerInch reports (120 at the start).
void setScreenPixelsPerInch(int pixelsPerInch);

// How many times the event loop has waited for its sockets (one select()
// each): a loop that wakes at once again and again is spinning.
long socketWaits();

// Runs the call from the event loop, as a user's action would arrive.
void post(std::function<void()> action);

// Runs the event loop until done() holds, checked before each wait, or until
// the time runs out; returns whether done() held. May be nested, as a handler's
// own loop would be; quitEventLoop ends it as it ends runEventLoop.
bool runEventLoopUntil(
    const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// How long runEventLoop may run before it gives up by throwing, so that a
// test that never ends it fails instead of hanging.
constexpr std::chrono::milliseconds kEventLoopLimit { 10000 };

} // namespace headless
