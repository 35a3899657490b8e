// SPDX-License-Identifier: MIT
#include "TStatusBar.h"

#include "StoredValue.h"

// Ties the status bar's one text to its peer through kShown, the table that reading, first display
// and later pushes all share.
TStatusBar::TStatusBar(TComponent* owner)
    : TControl(owner)
{
}

bool TStatusBar::readProperty(std::string_view name, const StoredValue& value)
{
    // Names not in the table fall to TControl.
    return readShown(kShown, *this, name, value) || TControl::readProperty(name, value);
}

void TStatusBar::createPeer(backend::WindowPeer& window)
{
    m_peer = backend::makeStatusBar(window, place());
    showAll(kShown, *this, *m_peer);
}

void TStatusBar::pushState(unsigned changedOwnParts)
{
    pushShown(kShown, *this, *m_peer, changedOwnParts);
}
