#include "../TEdit.h"
#include "Win32Window.h"

#include <vector>

struct TEdit::Peer : ChildWindow, ChildNotifications {
    explicit Peer(TEdit& edit) : edit(edit) {}

    // What the user types is the edit's text at once, as a handler reads it.
    void command(WORD code) override
    {
        if (code != EN_CHANGE || pushing)
            return;
        std::vector<wchar_t> typed(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1);
        int length = GetWindowTextW(window, typed.data(), static_cast<int>(typed.size()));
        edit.Text.assignQuietly(fromWide(std::wstring_view(typed.data(), static_cast<std::size_t>(length))));
    }

    TEdit& edit;
    bool pushing = false;
};

TEdit::TEdit(TComponent* owner) : TControl(owner) {}
TEdit::~TEdit() = default;

void TEdit::createPeer()
{
    m_peer = std::make_unique<Peer>(*this);
    m_peer->window = createChild(*this, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    SetWindowLongPtrW(m_peer->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<ChildNotifications*>(m_peer.get())));
}

void* TEdit::Handle() const
{
    return m_peer ? m_peer->window : nullptr;
}

void TEdit::pushState()
{
    m_peer->pushing = true;
    pushText(m_peer->window, Text.get());
    m_peer->pushing = false;
    pushVisible(m_peer->window, Visible);
}
