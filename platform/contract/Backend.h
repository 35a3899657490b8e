// SPDX-License-Identifier: MIT
#pragma once
// Everything a backend gives the core, and nothing else: the toolkit and its
// event loop, the error box, data built into the program, the screen's
// measures, the socket watcher, a window, and for each kind of control its
// peer and the one maker that makes it in a window. The core calls a toolkit only through this header; a backend
// (platform/qt/, platform/win32/, the tests' headless one) implements exactly
// what it declares, each entry as its comment says.
//
// Every call is made on the GUI thread. A backend calls back into the core
// only through the callbacks it is given here (WindowEvents, onReadable,
// onTyped); the core runs those guarded, so they never throw.

#include "Exception.h"
#include "TFont.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct RgbImage;

namespace backend {

// ---- The toolkit and its event loop -------------------------------------

// Starts the toolkit, unless a test has started it already, and returns the
// program file's path in UTF-8, whatever the system's own spelling (UTF-8
// bytes on Linux, UTF-16 on Windows). When there is no display to start on,
// it says so on standard error and ends the program with exit code 1: no
// error box can be shown there. The forms, and then the toolkit
// (stopToolkit), go when the thread that started it returns from the
// program's entry, before any static object is destroyed.
std::string startToolkit();
// Whether the toolkit's windows may still be touched (and so destroyed): not
// once the display has gone.
bool toolkitRunning();
// Ends the toolkit that startToolkit started, once every form is gone.
void stopToolkit();

// The application's title in UTF-8 (it may hold any character of the
// program file's name), which task bars and pagers show as the short name of
// the program's windows; a window's caption stays its own.
void setApplicationTitle(std::string_view title);

// The text in small letters as the system's own case mapping writes them,
// beyond ASCII too ("ЛАМПА" -> "лампа"): UTF-8 in and out, the text well formed.
std::string lowerCase(std::string_view text);

// Processes events until quitEventLoop is called; returns then.
void runEventLoop();
// Makes runEventLoop return once the running call has returned.
void quitEventLoop();

// The standard error box: the caption, the text, the stop icon and one OK
// button, modal; returns once it is answered. The caption is in UTF-8, being
// the application's title (which may hold any character of the program
// file's name); the text is in the ANSI page, like every text of the program.
void showErrorBox(std::string_view caption, std::string_view text);

// ---- Data built into the program -----------------------------------------

// A form's definition is stored under its class name, a picture under its
// file name. Throws Exception "Resource '<name>' not found".
std::string loadResource(std::string_view name);

// ---- The screen ------------------------------------------------------------

// One line of text as the screen draws it in a font, in whole pixels.
struct TextExtent {
    int width = 0; // the characters' advances added up, trailing blanks included
    int height = 0; // the font's ascent plus descent, whatever the text
};

// The screen's resolution in pixels per inch as the desktop sets it; never a
// factor of the toolkit's own scaling.
int screenPixelsPerInch();

// The extent of the text in the font on the screen. Font.Height is negative
// for the characters' height (em size) in pixels, positive for the whole cell's.
TextExtent textExtent(const TFont& font, std::string_view text);

// ---- Sockets ------------------------------------------------------------------

class SocketWatcher {
public:
    // The core never destroys a watcher from inside its own onReadable: it
    // stops it there and destroys it later.
    virtual ~SocketWatcher() = default;
    // No onReadable from now on; may be called from inside onReadable.
    virtual void stop() = 0;
    // No onReadable until rearm, however much data waits, and no cost meanwhile:
    // the core disarms a watcher that wakes an event loop nested in a handler,
    // so that the loop does not wake again and again for the datagram that
    // waits, and rearms it when the handler returns. Both may be called from
    // inside onReadable.
    virtual void disarm() = 0;
    virtual void rearm() = 0;
};

// Calls onReadable from the event loop while data waits on the socket (its
// UdpSocket::handle(): a file descriptor, or on Windows an event), between
// other events, so that a flood of datagrams never starves painting and input.
// onReadable reads what it can take; the watcher calls it again while more
// waits.
std::unique_ptr<SocketWatcher> watchSocket(std::intptr_t socket, std::function<void()> onReadable);

// ---- Windows and controls ----------------------------------------------------

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// How a control follows its window when the window is resized.
enum class Anchoring {
    None, // keeps its place and size
    BottomEdge, // along the window's bottom edge, at the client area's full width
};

// Where a control is made and how it behaves in its window.
struct ControlPlace {
    Bounds bounds; // in the window's client area
    bool visible = true;
    bool takesFocus = false; // the keyboard stops at it
    Anchoring anchoring = Anchoring::None;
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    // The toolkit's own object (a QWidget* or an HWND), for tests and probes.
    virtual void* handle() const = 0;
    // The setters are called only with a value that differs from the one
    // shown: the core skips what would change nothing.

    // Shows or hides the control. The change is announced to assistive
    // technology (a screen reader) as the control's showing or hiding.
    virtual void setVisible(bool visible) = 0;
    // The name assistive technology gives the control, in place of the
    // toolkit's own (empty: none); a new name is announced.
    virtual void setAccessibleName(std::string_view name) = 0;
};

// What a window tells its form. Called from the event loop.
class WindowEvents {
public:
    // The user asked to close the window (close button, system menu, Alt+F4,
    // the window manager); the window is hidden already.
    virtual void closeRequested() = 0;
    // The frame that scheduleFrame asked for is due.
    virtual void frameDue() = 0;
    // A key press, a mouse press, a paste or a drop is about to reach the
    // window or one of its controls: whatever the program set must be shown
    // before the user's input acts on it.
    virtual void inputArriving() = 0;

protected:
    ~WindowEvents() = default;
};

// A ratio, numerator / denominator, applied as mulDiv (MulDiv.h) rounds.
struct Ratio {
    int numerator = 1;
    int denominator = 1;
};

struct WindowDescription {
    AnsiString className; // the form's class: one kind of window per form class
    AnsiString caption;
    Bounds outer; // frame included, on the screen, as stored
    // The client area is what the window system's frame leaves of the stored
    // outer size (or the design's, below), times this ratio; the frame keeps
    // its own size, so the outer size grows by as much as the client area.
    // Above 1 only when the layout was scaled up, so that every control still
    // fits.
    Ratio clientGrowth;
    bool buttonFace = true; // the dialog face colour, else the window colour
    TFont font; // for the labels and edits
    int pixelsPerInch = 96; // of the screen, for the system's own fonts
    // The client area the layout was designed in, where the definition stores
    // it (0 where not). A frame that takes more of the outer size than the
    // design's did would squeeze the layout, so the client area grows from
    // this instead: on Windows above the design's resolution, where the
    // system draws its frame larger; under Qt whatever the frame, which the
    // window manager draws and may count a drop shadow in.
    int designClientWidth = 0;
    int designClientHeight = 0;
};

// A top-level window with a frame, a system menu and minimise, maximise and
// close buttons; hidden until show(). Its controls are destroyed before it.
// Assistive technology finds it as a frame (Win32: a window) named by its caption.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;
    virtual void* handle() const = 0;
    virtual void setCaption(std::string_view caption) = 0;
    virtual void show() = 0;
    virtual bool isVisible() const = 0;
    // Calls frameDue from the event loop once, after the delay (0: as soon as
    // the running call returns). Asked again before then, the earlier stands.
    virtual void scheduleFrame(int delayMilliseconds) = 0;
    // The order in which the keyboard moves through the controls that take focus.
    virtual void setTabOrder(const std::vector<ControlPeer*>& order) = 0;
};

// Throws Exception when the toolkit cannot make the window.
std::unique_ptr<WindowPeer> createWindow(const WindowDescription& description, WindowEvents& events);

// ---- The kinds of control ------------------------------------------------------
//
// Each kind is its peer interface and one maker, which makes the control in
// the window (the window's own, from createWindow) at its place, shown or
// hidden as the place says. A backend defines a kind's maker in that
// control's own file; nothing else of the backend names the kind.

// A caption drawn on the window in its font, on one line, from the top left corner.
class LabelPeer : public ControlPeer {
public:
    virtual void setCaption(std::string_view caption) = 0;
    // Makes the label the control's label in the toolkit's own terms, as a
    // screen reader finds it (Qt: the label's buddy; Win32: the label's window
    // just before the control's in the stacking order, the tab order kept).
    // Called once both exist and the tab order is set; the core names the
    // control itself (setAccessibleName).
    virtual void setFocusControl(ControlPeer& control) = 0;
};
std::unique_ptr<LabelPeer> makeLabel(WindowPeer& window, const ControlPlace& place);

// A single-line edit in the window's font. Setting the text the program holds
// shows it as visibleText (VisibleText.h) writes it for the edit's font, from
// its first character on; text the user types is reported through onTyped,
// never echoed back.
class EditPeer : public ControlPeer {
public:
    virtual void setText(std::string_view text) = 0;
};
std::unique_ptr<EditPeer> makeEdit(
    WindowPeer& window, const ControlPlace& place, std::function<void(AnsiString typed)> onTyped);

// A picture drawn unscaled from the control's top left corner; assistive
// technology finds it as an image (a graphic) named by setAccessibleName.
// Where readers speak nothing of a picture coming into view outside the
// focus (Orca), a named picture that comes into view is also announced by
// its name, at most once per turn of the event loop (Qt: a notification).
class ImagePeer : public ControlPeer { };
std::unique_ptr<ImagePeer> makeImage(WindowPeer& window, const ControlPlace& place, const RgbImage& picture);

// The status line, in the system's status-bar font (at the window's
// pixelsPerInch), with a size grip; it shows one text across its width.
// Assistive technology finds it as a status bar named by its text, each new
// text announced.
class StatusBarPeer : public ControlPeer {
public:
    virtual void setText(std::string_view text) = 0;
};
std::unique_ptr<StatusBarPeer> makeStatusBar(WindowPeer& window, const ControlPlace& place);

} // namespace backend
