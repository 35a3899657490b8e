// SPDX-License-Identifier: MIT
#include "TControl.h"

#include "StoredValue.h"

#include <utility>

TControl::TControl(TComponent* owner)
    : TComponent(owner)
{
}

bool TControl::readProperty(std::string_view name, const StoredValue& value)
{
    if (readBounds(name, value, Left, Top, Width, Height))
        return true;
    if (name == "Visible")
        Visible.assignQuietly(value.boolean());
    else
        return false;
    return true;
}

void* TControl::Handle() const
{
    backend::ControlPeer* made = peer();
    return made ? made->handle() : nullptr;
}

backend::ControlPlace TControl::place() const
{
    return { { Left, Top, Width, Height }, Visible, takesFocus(), anchoring() };
}

void TControl::stateChanged(unsigned part)
{
    m_changed |= part;
    if (m_parent)
        m_parent->requestFrame();
}

void TControl::pushChanges()
{
    const unsigned changed = std::exchange(m_changed, 0u);
    if (!changed)
        return;
    if ((changed & kVisiblePart) && Visible != m_shownVisible) {
        m_shownVisible = Visible;
        peer()->setVisible(Visible);
    }
    pushState(changed);
}
