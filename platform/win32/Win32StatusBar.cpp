#include "../TStatusBar.h"
#include "Win32Accessible.h"
#include "Win32Window.h"

#include <commctrl.h>
#include <oleacc.h>

// The common controls' status bar keeps itself along its window's bottom edge
// at the full width; the form passes it every WM_SIZE. It has one part across
// its width rather than the simple mode, since only a part's text can be read
// back through WM_GETTEXT, as other programs (and our tests) read it.
struct TStatusBar::Peer : ChildWindow {};

TStatusBar::TStatusBar(TComponent* owner) : TControl(owner) {}
TStatusBar::~TStatusBar() = default;

void TStatusBar::createPeer()
{
    m_peer = std::make_unique<Peer>();
    // In the system's status-bar font: it keeps the font it was made with.
    m_peer->window = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | SBARS_SIZEGRIP, Left, Top, Width, Height,
        windowOf(*this), nullptr, programInstance(), nullptr);
    int wholeWidth = -1;
    SendMessageW(m_peer->window, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&wholeWidth));
    SendMessageW(m_peer->window, WM_SIZE, 0, 0);
}

void* TStatusBar::Handle() const
{
    return m_peer ? m_peer->window : nullptr;
}

void TStatusBar::pushState()
{
    std::wstring text = toWide(SimpleText.get());
    SendMessageW(m_peer->window, SB_SETTEXTW, SBT_NOBORDERS, reinterpret_cast<LPARAM>(text.c_str()));
    // A reader names the status bar by its text, which changes without
    // WM_SETTEXT, so the change is announced here.
    describeToAccessibility(m_peer->window, OBJID_CLIENT, ROLE_SYSTEM_STATUSBAR, text);
    pushVisible(m_peer->window, Visible);
}
