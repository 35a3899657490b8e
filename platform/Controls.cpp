/*
 * A changed property marks the control dirty and requests a frame.
 */
#include "Controls.h"

#include "TForm.h"

TControl::TControl(TComponent* owner) : TComponent(owner) {}

void TControl::propertyChanged()
{
    m_dirty = true;
    if (m_parent)
        m_parent->requestFrame();
}
