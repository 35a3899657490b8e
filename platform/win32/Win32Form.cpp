// A form's window: a top-level window of its own class, with the form's font,
// and its once-a-frame redraw.

#include "../Application.h"
#include "../TEdit.h"
#include "../TLabel.h"
#include "../TStatusBar.h"
#include "Win32Accessible.h"
#include "Win32Window.h"

#include <oleacc.h>

namespace {

constexpr UINT_PTR kFrameTimer = 1;

} // namespace

struct TForm::Peer {
    explicit Peer(TForm& form) : form(form) {}
    ~Peer()
    {
        if (window) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0); // nothing of the form is asked from here on
            DestroyWindow(window);
        }
        if (font)
            DeleteObject(font);
    }

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    TForm& form;
    HWND window = nullptr;
    HFONT font = nullptr;
};

LRESULT CALLBACK TForm::Peer::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* peer = static_cast<Peer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        peer->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
    }
    auto* peer = reinterpret_cast<Peer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!peer)
        return DefWindowProcW(window, message, wParam, lParam);
    return peer->handle(message, wParam, lParam);
}

LRESULT TForm::Peer::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Hidden now, destroyed with the form; the main form's closing ends the program.
        ShowWindow(window, SW_HIDE);
        runGuarded([this] {
            if (Application->MainForm == &form)
                Application->Terminate();
        });
        return 0;
    case WM_SIZE:
        for (TControl* control : form.Controls()) {
            if (dynamic_cast<TStatusBar*>(control) && control->Handle())
                SendMessageW(static_cast<HWND>(control->Handle()), WM_SIZE, 0, 0);
        }
        return 0;
    case WM_SETFOCUS:
        // The first field in tab order takes the focus, as in a dialog box.
        if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE))
            SetFocus(first);
        return 0;
    case WM_COMMAND:
        if (lParam) {
            auto* child = reinterpret_cast<ChildNotifications*>(GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWLP_USERDATA));
            if (child)
                runGuarded([&] { child->command(HIWORD(wParam)); });
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font);
    case WM_TIMER:
        if (wParam != kFrameTimer)
            break;
        KillTimer(window, kFrameTimer);
        [[fallthrough]];
    case WM_UDPLAMP_FRAME:
        runGuarded([this] { form.flush(); });
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TForm::PeerDeleter::operator()(Peer* peer) const
{
    delete peer;
}

void TForm::createPeer()
{
    // One window class for each form class, named after it.
    const std::wstring className = toWide(published().className);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Peer::windowProcedure;
    windowClass.hInstance = programInstance();
    windowClass.hIcon = LoadIconW(programInstance(), L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(programInstance(), L"MAINICON", IMAGE_ICON,
        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className.c_str();
    RegisterClassExW(&windowClass); // fails harmlessly for the second form of a class

    m_peer.reset(new Peer(*this));
    m_peer->font = createFont(Font);
    CreateWindowExW(0, className.c_str(), toWide(Caption.get()).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
        Left, Top, Width, Height, nullptr, nullptr, programInstance(), m_peer.get());
    if (!m_peer->window)
        throw Exception("Cannot create the window of " + Name + ": error " + IntToStr(GetLastError()));
    // A reader finds it as a window named by its caption, which Wine's own
    // answer leaves out.
    describeToAccessibility(m_peer->window, OBJID_WINDOW, ROLE_SYSTEM_WINDOW, toWide(Caption.get()));
}

void TForm::arrangePeers()
{
    // The keyboard goes through a window's children in their stacking order,
    // skipping labels; Windows' accessibility takes a field's label from the
    // window just before it. So each edit comes in tab order, its labels just
    // before it.
    HWND previous = HWND_TOP;
    auto stackNext = [&previous](HWND window) {
        SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = window;
    };
    for (TEdit* edit : editsInTabOrder()) {
        for (TControl* control : Controls()) {
            if (auto* label = dynamic_cast<TLabel*>(control); label && label->FocusControl == edit)
                stackNext(static_cast<HWND>(label->Handle()));
        }
        stackNext(static_cast<HWND>(edit->Handle()));
    }
}

void TForm::scheduleFrame(int delayMilliseconds)
{
    if (delayMilliseconds <= 0)
        PostMessageW(m_peer->window, WM_UDPLAMP_FRAME, 0, 0);
    else
        SetTimer(m_peer->window, kFrameTimer, static_cast<UINT>(delayMilliseconds), nullptr);
}

void TForm::pushCaption()
{
    SetWindowTextW(m_peer->window, toWide(Caption.get()).c_str());
    describeToAccessibility(m_peer->window, OBJID_WINDOW, ROLE_SYSTEM_WINDOW, toWide(Caption.get()));
}

void TForm::Show()
{
    flush();
    ShowWindow(m_peer->window, SW_SHOWNORMAL);
    UpdateWindow(m_peer->window);
}

void TForm::Close()
{
    SendMessageW(m_peer->window, WM_CLOSE, 0, 0);
}

bool TForm::Visible() const
{
    return m_peer && IsWindowVisible(m_peer->window);
}

void* TForm::Handle() const
{
    return m_peer ? m_peer->window : nullptr;
}
