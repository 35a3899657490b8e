// SPDX-License-Identifier: MIT
#include "Win32MessageLoop.h"

#include "Win32FormMessages.h"

#include <algorithm>
#include <vector>

struct LoopWait::Entry {
    HANDLE event;
    std::function<void()> onSet;
    bool armed = true;
};

namespace {

bool isUserInput(UINT message)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_IME_COMPOSITION:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_DROPFILES: return true;
    default: return false;
    }
}

// The GUI thread's waits, in the order they were made. Never destroyed: the
// UDP component ends its wait when the forms go, which with this toolchain is
// after the statics.
std::vector<std::shared_ptr<LoopWait::Entry>>& waits()
{
    static auto& all = *new std::vector<std::shared_ptr<LoopWait::Entry>>();
    return all;
}

// Everything the queue holds: sent messages, input, posted messages and, once
// none of those is left, WM_PAINT and WM_TIMER (which Windows makes only
// then). Returns false on WM_QUIT.
bool dispatchQueued()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return false;
        HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        const bool toForm = root && isFormWindow(root);
        // The form shows what the program set before the user's input acts on it.
        if (toForm && isUserInput(message.message))
            SendMessageW(root, WM_UDPLAMP_INPUT, 0, 0);
        // Tab and Shift+Tab move between a form's fields, as in a dialog box.
        if (toForm && IsDialogMessageW(root, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

} // namespace

LoopWait::LoopWait(HANDLE event, std::function<void()> onSet)
    : m_entry(std::make_shared<Entry>(Entry { event, std::move(onSet), true }))
{
    waits().push_back(m_entry);
}

LoopWait::~LoopWait()
{
    auto& all = waits();
    all.erase(std::remove(all.begin(), all.end(), m_entry), all.end());
}

void LoopWait::setArmed(bool armed)
{
    m_entry->armed = armed;
}

// Why not GetMessage, with the socket announced by a window message
// (WSAAsyncSelect): Windows makes WM_PAINT and WM_TIMER only while no posted
// message waits, so a stream of socket messages starves painting unless the
// socket is paused now and then, and each pause costs a timer tick (10 to
// 16 ms on Windows) in which the socket is not read. Waiting on the socket's
// event beside the queue needs no pause: after each call for a set event the
// loop empties the queue, painting and timers included, before it waits again.
//
// A loop nested in Windows' own code (a message box, the modal loop of a
// window being moved or sized, a menu) runs GetMessage and does not wait on
// these events, so what they announce waits until that loop has ended and
// this one takes over again: datagrams are held in the socket meanwhile, in
// their order, and none is announced inside the nested loop.
void runMessageLoop()
{
    std::vector<HANDLE> events;
    std::vector<std::shared_ptr<LoopWait::Entry>> armed;
    while (dispatchQueued()) {
        events.clear();
        armed.clear();
        for (const auto& entry : waits()) {
            if (entry->armed && events.size() < MAXIMUM_WAIT_OBJECTS - 1) {
                events.push_back(entry->event);
                armed.push_back(entry);
            }
        }
        const auto count = static_cast<DWORD>(events.size());
        DWORD woken = MsgWaitForMultipleObjectsEx(count, events.data(), INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken >= WAIT_OBJECT_0 && woken < WAIT_OBJECT_0 + count) {
            // Held here, as the call may end its own wait.
            std::shared_ptr<LoopWait::Entry> entry = armed[woken - WAIT_OBJECT_0];
            entry->onSet();
        }
    }
}
