// SPDX-License-Identifier: MIT
#include "TStatusBar.h"

#include "StoredValue.h"

// Carries one text from the stored definition to the toolkit's status bar, at creation and again
// after each change.
TStatusBar::TStatusBar(TComponent* owner)
    : TControl(owner)
{
}

bool TStatusBar::readProperty(std::string_view name, const StoredValue& value)
{
    if (name == "SimpleText")
        SimpleText.assignQuietly(value.text());
    else
        return TControl::readProperty(name, value);
    return true;
}

void TStatusBar::createPeer(backend::WindowPeer& window)
{
    m_peer = backend::makeStatusBar(window, place());
    // Needed here: a quietly assigned text marks no change, so pushState would not deliver it.
    m_peer->setText(SimpleText.get());
}

void TStatusBar::pushState(unsigned changedParts)
{
    if (changedParts & kTextPart)
        m_peer->setText(SimpleText.get());
}
