// SPDX-License-Identifier: MIT
// A backend with no toolkit at all, for the core's tests on every system. It
// is written from platform/contract/Backend.h alone, the one header a backend
// implements, and so shows that a third backend needs nothing more: no code
// here comes from the Qt or the Win32 backend.
//
// Windows and controls are plain records the tests read (HeadlessBackend.h);
// the event loop is one select() over the watched sockets, timed by the
// frames the windows wait for; error boxes are recorded and answered at once;
// resources are read from the source tree; the screen has a fixed resolution
// and a font whose every character is 7 pixels wide.

#include "HeadlessBackend.h"

#include "RgbImage.h"
#include "UdpSocket.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/select.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

class HeadlessWatcher;
class HeadlessWindow;

struct Toolkit {
    std::string title;
    int pixelsPerInch = 120;
    std::vector<headless::ErrorBox> errorBoxes;
    std::vector<std::function<void()>> posted;
    // Live watchers and windows; a call from the loop may destroy any of them.
    std::vector<HeadlessWatcher*> watchers;
    std::vector<HeadlessWindow*> windows;
    int loopDepth = 0;
    bool quitting = false;
    long socketWaits = 0;
};

// Never destroyed: forms, and so windows and watchers, may go at the
// program's exit, after any static here.
Toolkit& toolkit()
{
    static Toolkit& instance = *new Toolkit;
    return instance;
}

// Small letters for the scripts the tests spell: Latin (ASCII, Latin-1 and
// the ANSI page's Š, Œ, Ž and Ÿ), Greek, Cyrillic, and Deseret beyond the
// BMP. A toolkit's own mapping knows every script.
char32_t smallLetter(char32_t letter)
{
    if ((letter >= U'A' && letter <= U'Z') || (letter >= 0xC0 && letter <= 0xDE && letter != 0xD7)
        || (letter >= 0x391 && letter <= 0x3A9 && letter != 0x3A2) || (letter >= 0x410 && letter <= 0x42F))
        return letter + 0x20;
    if (letter >= 0x400 && letter <= 0x40F)
        return letter + 0x50;
    if (letter >= 0x10400 && letter <= 0x10427)
        return letter + 0x28;
    switch (letter) {
    case 0x152: // Œ
    case 0x160: // Š
    case 0x17D: // Ž
        return letter + 1;
    case 0x178: // Ÿ
        return 0xFF;
    default: return letter;
    }
}

template <class Item> void forget(std::vector<Item*>& items, Item* item)
{
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

template <class Item> bool alive(const std::vector<Item*>& items, Item* item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

class HeadlessWatcher : public backend::SocketWatcher {
public:
    HeadlessWatcher(std::intptr_t socket, std::function<void()> onReadable)
        : socket(socket)
        , onReadable(std::move(onReadable))
    {
        toolkit().watchers.push_back(this);
    }
    ~HeadlessWatcher() override { forget(toolkit().watchers, this); }
    void stop() override { stopped = true; }
    void disarm() override { armed = false; }
    void rearm() override
    {
        armed = true;
        // On Windows the socket's wake resets when a wait wakes for it, as the
        // nested loop's did: signalled again for the datagrams that wait.
        UdpSocket::wakeNow(socket);
    }

    const std::intptr_t socket; // a descriptor; on Windows the socket's wake
    const std::function<void()> onReadable;
    bool stopped = false;
    bool armed = true;
};

class HeadlessWindow : public backend::WindowPeer, public headless::Window {
public:
    HeadlessWindow(const backend::WindowDescription& made, backend::WindowEvents& events)
        : headless::Window(made, events)
    {
        toolkit().windows.push_back(this);
    }
    ~HeadlessWindow() override { forget(toolkit().windows, this); }

    void* handle() const override { return const_cast<headless::Window*>(static_cast<const headless::Window*>(this)); }
    void setCaption(std::string_view text) override { caption = text; }
    void show() override { shown = true; }
    bool isVisible() const override { return shown; }
    void scheduleFrame(int delayMilliseconds) override
    {
        lastFrameDelay = delayMilliseconds;
        const Clock::time_point due = Clock::now() + std::chrono::milliseconds(std::max(delayMilliseconds, 0));
        if (!frameDue || due < *frameDue)
            frameDue = due;
    }
    void setTabOrder(const std::vector<backend::ControlPeer*>& order) override
    {
        tabOrder.clear();
        for (const backend::ControlPeer* peer : order)
            tabOrder.push_back(&headless::controlOf(peer->handle()));
    }

    void inputArriving() { m_events.inputArriving(); }

    // Delivers the frame if it is due; returns whether it did.
    bool deliverFrame(Clock::time_point now)
    {
        if (!frameDue || *frameDue > now)
            return false;
        frameDue.reset();
        m_events.frameDue();
        return true;
    }

    std::optional<Clock::time_point> frameDue;
};

// A kind's peer, a record the tests read through headless::Control: the
// kind's own setters over what every control records. A kind with no setters
// of its own is a HeadlessControl<ItsPeer> as it is.
template <class Peer> class HeadlessControl : public Peer, public headless::Control {
public:
    HeadlessControl(backend::WindowPeer& window, const backend::ControlPlace& place)
        : headless::Control(place, [&window] { static_cast<HeadlessWindow&>(window).inputArriving(); })
        , m_window(static_cast<HeadlessWindow&>(window))
    {
        m_window.controls.push_back(this);
    }
    ~HeadlessControl() override { forget(m_window.controls, static_cast<const headless::Control*>(this)); }

    void* handle() const override
    {
        return const_cast<headless::Control*>(static_cast<const headless::Control*>(this));
    }
    void setVisible(bool shown) override { set(visible, shown); }
    void setAccessibleName(std::string_view name) override { set(accessibleName, name); }
    void setOnTyped(std::function<void(AnsiString)> onTyped) { m_onTyped = std::move(onTyped); }

protected:
    template <typename T, typename U> void set(T& shown, const U& value)
    {
        if (shown == value)
            ++unchangedSets;
        shown = value;
    }

private:
    HeadlessWindow& m_window;
};

template <class Peer> class HeadlessTextControl : public HeadlessControl<Peer> {
public:
    using HeadlessControl<Peer>::HeadlessControl;
    void setText(std::string_view shown) override { this->set(this->text, shown); }
};

class HeadlessLabel : public HeadlessControl<backend::LabelPeer> {
public:
    using HeadlessControl::HeadlessControl;
    void setCaption(std::string_view caption) override { set(text, caption); }
    void setFocusControl(backend::ControlPeer& control) override
    {
        focusControl = &headless::controlOf(control.handle());
    }
};

// ---- The event loop -----------------------------------------------------------

// Waits until a watched socket is readable or the time is over; returns the
// watchers whose sockets are readable (on Windows, whose events are set: one
// at a time).
std::vector<HeadlessWatcher*> waitForSockets(Clock::duration wait)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::max(wait, Clock::duration::zero()));
    ++toolkit().socketWaits;
    std::vector<HeadlessWatcher*> watched;
    for (HeadlessWatcher* watcher : toolkit().watchers) {
        if (!watcher->stopped && watcher->armed)
            watched.push_back(watcher);
    }
#ifdef _WIN32
    const auto milliseconds = static_cast<DWORD>((micros.count() + 999) / 1000);
    if (watched.empty()) {
        Sleep(milliseconds);
        return {};
    }
    std::vector<HANDLE> events;
    for (HeadlessWatcher* watcher : watched)
        events.push_back(reinterpret_cast<HANDLE>(watcher->socket));
    if (events.size() > MAXIMUM_WAIT_OBJECTS)
        throw std::runtime_error("headless backend: too many sockets for one wait");
    const auto count = static_cast<DWORD>(events.size());
    const DWORD woken = WaitForMultipleObjects(count, events.data(), FALSE, milliseconds);
    if (woken == WAIT_FAILED)
        throw std::runtime_error("headless backend: WaitForMultipleObjects() failed");
    if (woken >= WAIT_OBJECT_0 && woken < WAIT_OBJECT_0 + count)
        return { watched[woken - WAIT_OBJECT_0] };
    return {};
#else
    timeval timeout {};
    timeout.tv_sec = static_cast<decltype(timeout.tv_sec)>(micros.count() / 1000000);
    timeout.tv_usec = static_cast<decltype(timeout.tv_usec)>(micros.count() % 1000000);
    fd_set readable;
    FD_ZERO(&readable);
    int highest = -1;
    for (HeadlessWatcher* watcher : watched) {
        if (watcher->socket >= FD_SETSIZE)
            throw std::runtime_error("headless backend: socket number too high for select()");
        FD_SET(static_cast<int>(watcher->socket), &readable);
        highest = std::max(highest, static_cast<int>(watcher->socket));
    }
    if (select(highest + 1, &readable, nullptr, nullptr, &timeout) < 0 && errno != EINTR)
        throw std::runtime_error("headless backend: select() failed");
    std::vector<HeadlessWatcher*> ready;
    for (HeadlessWatcher* watcher : watched) {
        if (FD_ISSET(static_cast<int>(watcher->socket), &readable))
            ready.push_back(watcher);
    }
    return ready;
#endif
}

// One turn of the loop: the actions posted and the frames due, or else one
// wait for the sockets and one call for each readable one. Returns false when
// nothing could ever happen again.
bool turn(Clock::time_point deadline)
{
    Toolkit& state = toolkit();
    std::vector<std::function<void()>> actions;
    actions.swap(state.posted);
    for (auto& action : actions)
        action();
    bool delivered = !actions.empty();

    std::optional<Clock::time_point> nextFrame;
    const std::vector<HeadlessWindow*> windows = state.windows;
    for (HeadlessWindow* window : windows) {
        if (!alive(state.windows, window))
            continue;
        delivered = window->deliverFrame(Clock::now()) || delivered;
        if (alive(state.windows, window) && window->frameDue && (!nextFrame || *window->frameDue < *nextFrame))
            nextFrame = window->frameDue;
    }
    // What was delivered may be what the caller waits for.
    if (delivered || state.quitting)
        return true;

    const bool listening = std::any_of(
        state.watchers.begin(), state.watchers.end(), [](const HeadlessWatcher* watcher) { return !watcher->stopped; });
    if (!listening && !nextFrame && state.posted.empty())
        return false;
    const Clock::time_point until
        = state.posted.empty() ? std::min(deadline, nextFrame.value_or(deadline)) : Clock::now();
    for (HeadlessWatcher* watcher : waitForSockets(until - Clock::now())) {
        if (alive(state.watchers, watcher) && !watcher->stopped && watcher->armed)
            watcher->onReadable();
        if (state.quitting)
            break;
    }
    return true;
}

// Runs turns until quitEventLoop, done() or the deadline; returns whether
// done() held or the loop was ended.
bool run(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    Toolkit& state = toolkit();
    const Clock::time_point deadline = Clock::now() + limit;
    ++state.loopDepth;
    struct Leave {
        Toolkit& state;
        ~Leave()
        {
            // quitEventLoop ends every running loop, the outermost last.
            if (--state.loopDepth == 0)
                state.quitting = false;
        }
    } leave { state };
    while (true) {
        if (state.quitting || (done && done()))
            return true;
        if (Clock::now() >= deadline || !turn(deadline))
            return false;
    }
}

} // namespace

// ---- What the tests see --------------------------------------------------------

namespace headless {

Control::Control(const backend::ControlPlace& made, std::function<void()> inputArriving)
    : place(made)
    , visible(made.visible)
    , m_inputArriving(std::move(inputArriving))
{
}

void Control::type(const AnsiString& typed) const
{
    m_inputArriving();
    if (m_onTyped)
        m_onTyped(typed);
}

Window::Window(const backend::WindowDescription& made, backend::WindowEvents& events)
    : description(made)
    , caption(made.caption)
    , m_events(events)
{
}

void Window::requestClose()
{
    shown = false;
    m_events.closeRequested();
}

bool Window::framePending() const
{
    return static_cast<const HeadlessWindow*>(this)->frameDue.has_value();
}

const std::string& applicationTitle()
{
    return toolkit().title;
}

std::vector<ErrorBox>& errorBoxes()
{
    return toolkit().errorBoxes;
}

void setScreenPixelsPerInch(int pixelsPerInch)
{
    toolkit().pixelsPerInch = pixelsPerInch;
}

long socketWaits()
{
    return toolkit().socketWaits;
}

void post(std::function<void()> action)
{
    toolkit().posted.push_back(std::move(action));
}

bool runEventLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    return run(done, limit);
}

} // namespace headless

// ---- What the core sees ---------------------------------------------------------

namespace backend {

std::string startToolkit()
{
    // Nothing outlives the forms here, so they may go whenever their owner
    // goes; there is always a "display".
    return "/opt/udplamp/udplamp";
}

bool toolkitRunning()
{
    return true;
}

void stopToolkit() { }

void setApplicationTitle(std::string_view title)
{
    toolkit().title = title;
}

std::string lowerCase(std::string_view text)
{
    std::u32string letters = utf8ToUtf32(text);
    std::transform(letters.begin(), letters.end(), letters.begin(), smallLetter);
    return utf32ToUtf8(letters);
}

void runEventLoop()
{
    if (!run(nullptr, headless::kEventLoopLimit))
        throw std::runtime_error("headless backend: nothing ended the event loop");
}

void quitEventLoop()
{
    if (toolkit().loopDepth > 0)
        toolkit().quitting = true;
}

void showErrorBox(std::string_view caption, std::string_view text)
{
    toolkit().errorBoxes.push_back({ std::string(caption), std::string(text) });
}

std::string loadResource(std::string_view name)
{
    // A form's definition sits beside its unit, the pictures in resources/.
    const std::string key(name);
    const bool stored = !key.empty() && key.find_first_of("/\\") == std::string::npos;
    const std::string path
        = key == "TForm1" ? UDPLAMP_SOURCE_DIR "/app/Unit1.form.json" : UDPLAMP_SOURCE_DIR "/resources/" + key;
    std::ifstream file(path, std::ios::binary);
    if (!stored || !file)
        throw Exception("Resource '" + key + "' not found");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

int screenPixelsPerInch()
{
    return toolkit().pixelsPerInch;
}

TextExtent textExtent(const TFont& font, std::string_view text)
{
    // A font whose characters are 8/7 of their em size high, line included:
    // -14 gives 16 pixels and -11 gives 13, as the form's stored font does;
    // and 6 pixels wide, so that "Local Port:" fills the stored 66 exactly.
    const int height = font.Height < 0 ? (-font.Height * 8 + 3) / 7 : font.Height;
    return { 6 * static_cast<int>(text.size()), height };
}

std::unique_ptr<SocketWatcher> watchSocket(std::intptr_t socket, std::function<void()> onReadable)
{
    return std::make_unique<HeadlessWatcher>(socket, std::move(onReadable));
}

std::unique_ptr<WindowPeer> createWindow(const WindowDescription& description, WindowEvents& events)
{
    return std::make_unique<HeadlessWindow>(description, events);
}

// One maker for each kind of control.

std::unique_ptr<LabelPeer> makeLabel(WindowPeer& window, const ControlPlace& place)
{
    return std::make_unique<HeadlessLabel>(window, place);
}

std::unique_ptr<EditPeer> makeEdit(
    WindowPeer& window, const ControlPlace& place, std::function<void(AnsiString typed)> onTyped)
{
    auto edit = std::make_unique<HeadlessTextControl<EditPeer>>(window, place);
    edit->setOnTyped(std::move(onTyped));
    return edit;
}

std::unique_ptr<ImagePeer> makeImage(WindowPeer& window, const ControlPlace& place, const RgbImage& picture)
{
    auto image = std::make_unique<HeadlessControl<ImagePeer>>(window, place);
    image->pictureWidth = picture.width;
    image->pictureHeight = picture.height;
    return image;
}

std::unique_ptr<StatusBarPeer> makeStatusBar(WindowPeer& window, const ControlPlace& place)
{
    return std::make_unique<HeadlessTextControl<StatusBarPeer>>(window, place);
}

} // namespace backend
