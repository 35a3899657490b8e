// SPDX-License-Identifier: MIT
#include "TLabel.h"

#include "AccessibleText.h"
#include "StoredValue.h"

#include <algorithm>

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
    if (!AutoSize)
        return;
    // As wide as the caption's characters: a trailing blank draws nothing and
    // would only reach under the edit beside the label once the font is larger.
    const std::string& text = Caption.get();
    backend::TextExtent caption = context.measure(context.font, text.substr(0, text.find_last_not_of(' ') + 1));
    if (context.rescaled) {
        setSize(caption.width, caption.height);
        return;
    }
    // At the design's text height the stored size is the caption's in the
    // design's font. A screen that stands another font in for it, as high but
    // wider (Wine's for "MS Sans Serif" draws "Local Port:" 68 pixels wide in
    // the stored 66), would cut the caption's end off: the label grows to it.
    setSize(std::max<int>(Width, caption.width), std::max<int>(Height, caption.height));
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
