#include "../AccessibleText.h"
#include "../TLabel.h"
#include "Win32Accessible.h"
#include "Win32Window.h"

#include <oleacc.h>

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
    pushFocusControl();
}

// The field is named by the caption as a reader should say it. The label's
// window also comes just before the field's in the stacking order (the form
// sees to it), where Windows' own rules look for a field's label.
void TLabel::pushFocusControl()
{
    auto* field = FocusControl ? static_cast<HWND>(FocusControl->Handle()) : nullptr;
    if (field)
        describeToAccessibility(field, OBJID_CLIENT, kSystemRole, toWide(accessibleNameFromCaption(Caption.get())));
}
