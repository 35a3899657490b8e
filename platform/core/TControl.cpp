// SPDX-License-Identifier: MIT
#include "TControl.h"

#include "MulDiv.h"
#include "StoredValue.h"

#include <utility>

// Holds a control's bounds and visibility as plain values and passes later changes on in batches.
// A change sets a bit and asks the parent for a frame; that frame calls pushChanges, which takes
// the bits and updates the peer.
TControl::TControl(TComponent* owner)
    : TComponent(owner)
{
}

bool TControl::readProperty(std::string_view name, const StoredValue& value)
{
    if (readBounds(name, value, m_bounds.left, m_bounds.top, m_bounds.width, m_bounds.height))
        return true;
    if (name == "Visible")
        Visible.assignQuietly(value.boolean());
    else
        return false;
    return true;
}

void TControl::fitToScreen(const FitContext& context)
{
    if (context.rescaled) {
        for (int* bound : { &m_bounds.left, &m_bounds.top, &m_bounds.width, &m_bounds.height })
            *bound = mulDiv(*bound, context.textHeight, context.designTextHeight);
    }
    // Runs after the scaling, so a size the kind sets itself is not scaled again.
    fitContents(context);
}

void TControl::setSize(int width, int height)
{
    m_bounds.width = width;
    m_bounds.height = height;
}

void* TControl::Handle() const
{
    backend::ControlPeer* made = peer();
    return made ? made->handle() : nullptr;
}

backend::ControlPlace TControl::place() const
{
    return { m_bounds, Visible, takesFocus(), anchoring() };
}

void TControl::stateChanged(unsigned part)
{
    m_changed |= part;
    if (m_parent)
        m_parent->requestFrame();
}

void TControl::pushChanges()
{
    // Cleared before pushing, so a change made meanwhile keeps its bit for the next frame.
    const unsigned changed = std::exchange(m_changed, 0u);
    if (!changed)
        return;
    if ((changed & kVisiblePart) && Visible != m_shownVisible) {
        m_shownVisible = Visible;
        peer()->setVisible(Visible);
    }
    pushState(changed / kFirstOwnPart);
}
