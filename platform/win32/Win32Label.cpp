#include "../TLabel.h"
#include "Win32Window.h"

struct TLabel::Peer : ChildWindow {};

TLabel::TLabel(TComponent* owner) : TControl(owner) {}
TLabel::~TLabel() = default;

void TLabel::createPeer()
{
    m_peer = std::make_unique<Peer>();
    // One line, cut at the label's width rather than wrapped onto a hidden second one.
    m_peer->window = createChild(*this, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX);
}

void* TLabel::Handle() const
{
    return m_peer ? m_peer->window : nullptr;
}

void TLabel::pushState()
{
    pushText(m_peer->window, Caption.get());
    pushVisible(m_peer->window, Visible);
}
