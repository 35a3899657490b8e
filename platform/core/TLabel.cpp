// SPDX-License-Identifier: MIT
#include "TLabel.h"

#include "AccessibleText.h"
#include "StoredValue.h"

TLabel::TLabel(TComponent* owner)
    : TControl(owner)
{
}

bool TLabel::readProperty(std::string_view name, const StoredValue& value)
{
    if (readShown(kShown, *this, name, value))
        return true;
    if (name == "AutoSize")
        m_autoSize = value.boolean();
    else if (name == "FocusControl")
        m_focusControlName = value.text();
    else
        return TControl::readProperty(name, value);
    return true;
}

void TLabel::Loaded()
{
    if (m_focusControlName.empty())
        return;
    FocusControl = dynamic_cast<TControl*>(Owner() ? Owner()->FindComponent(m_focusControlName) : nullptr);
    if (!FocusControl)
        throw Exception("FocusControl '" + m_focusControlName + "' is no control of the form");
}

void TLabel::tiePeers()
{
    if (!FocusControl || !FocusControl->peer())
        return;
    m_peer->setFocusControl(*FocusControl->peer());
    nameFocusControl();
}

void TLabel::nameFocusControl()
{
    if (FocusControl && FocusControl->peer())
        FocusControl->peer()->setAccessibleName(accessibleNameFromCaption(Caption.get()));
}

void TLabel::fitContents(const FitContext& context)
{
    if (!context.rescaled || !AutoSize)
        return;
    // As wide as the caption's characters: a trailing blank draws nothing and
    // would only reach under the edit beside the label once the font is larger.
    const std::string& text = Caption.get();
    backend::TextExtent caption = context.measure(context.font, text.substr(0, text.find_last_not_of(' ') + 1));
    setSize(caption.width, caption.height);
}

void TLabel::createPeer(backend::WindowPeer& window)
{
    m_peer = backend::makeLabel(window, place());
    showAll(kShown, *this, *m_peer);
}

void TLabel::pushState(unsigned changedOwnParts)
{
    pushShown(kShown, *this, *m_peer, changedOwnParts);
}
