#include "Win32Controls.h"

#include <winsock2.h>

namespace {

constexpr UINT_PTR kResumeTimer = 1;
constexpr const wchar_t* kWindowClass = L"UdplampSocketWatcher";

// Windows Sockets posts FD_READ to a hidden message-only window of the watcher.
// The window's messages are low in the queue: while a datagram still waits
// after a batch, the watcher stops listening until the queue is empty, so
// that the window paints and takes input between batches however fast
// datagrams come.
class Win32SocketWatcher : public backend::SocketWatcher {
public:
    Win32SocketWatcher(std::intptr_t socket, std::function<void()> onReadable)
        : m_socket(static_cast<SOCKET>(socket)), m_onReadable(std::move(onReadable))
    {
        static const bool registered = [] {
            WNDCLASSEXW description{};
            description.cbSize = sizeof description;
            description.lpfnWndProc = &windowProcedure;
            description.hInstance = programInstance();
            description.lpszClassName = kWindowClass;
            return RegisterClassExW(&description) != 0;
        }();
        (void)registered;
        m_window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, programInstance(), nullptr);
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        listen();
    }

    ~Win32SocketWatcher() override
    {
        stop();
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window); // a message still queued for it is dropped with it
    }

    void stop() override
    {
        m_stopped = true;
        WSAAsyncSelect(m_socket, m_window, 0, 0);
        KillTimer(m_window, kResumeTimer);
    }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* watcher = reinterpret_cast<Win32SocketWatcher*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (watcher && message == WM_UDPLAMP_SOCKET) {
            watcher->announce();
            return 0;
        }
        if (watcher && message == WM_TIMER && wParam == kResumeTimer) {
            KillTimer(window, kResumeTimer);
            watcher->listen(); // posts at once if a datagram waits
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void listen()
    {
        if (m_stopped)
            return;
        m_paused = false;
        WSAAsyncSelect(m_socket, m_window, WM_UDPLAMP_SOCKET, FD_READ);
    }

    void announce()
    {
        if (m_paused || m_stopped)
            return; // posted before the pause
        // The core keeps this watcher alive until the call has returned.
        m_onReadable();
        if (m_stopped || !stillWaiting())
            return;
        m_paused = true;
        WSAAsyncSelect(m_socket, m_window, 0, 0);
        SetTimer(m_window, kResumeTimer, USER_TIMER_MINIMUM, nullptr);
    }

    bool stillWaiting() const
    {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        timeval now{0, 0};
        return select(0, &readable, nullptr, nullptr, &now) > 0;
    }

    SOCKET m_socket;
    HWND m_window = nullptr;
    bool m_paused = false;
    bool m_stopped = false;
    std::function<void()> m_onReadable;
};

} // namespace

std::unique_ptr<backend::SocketWatcher> backend::watchSocket(std::intptr_t socket, std::function<void()> onReadable)
{
    return std::make_unique<Win32SocketWatcher>(socket, std::move(onReadable));
}
