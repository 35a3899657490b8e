// SPDX-License-Identifier: MIT
#include "Controls.h"

#include "StoredValue.h"

// Collects changes to a control's state as bits in m_changed and asks the parent for a frame.
// pushChanges later hands the collected bits on in one go, so several changes between two frames
// cost one push.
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

void TControl::propertyChanged()
{
    m_dirty = true;
    if (m_parent)
        m_parent->requestFrame();
}
