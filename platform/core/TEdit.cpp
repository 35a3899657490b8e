// SPDX-License-Identifier: MIT
#include "TEdit.h"

#include "StoredValue.h"

namespace {

// An edit's frame and inner margins, above and below its text together.
constexpr int kFrameHeight = 8;

} // namespace

TEdit::TEdit(TComponent* owner)
    : TControl(owner)
{
}

bool TEdit::readProperty(std::string_view name, const StoredValue& value)
{
    if (readShown(kShown, *this, name, value))
        return true;
    if (name == "TabOrder")
        m_tabOrder = value.integer();
    else
        return TControl::readProperty(name, value);
    return true;
}

void TEdit::fitContents(const FitContext& context)
{
    // As high as a line of its text.
    if (context.rescaled)
        setSize(Width, context.textHeight + kFrameHeight);
}

void TEdit::createPeer(backend::WindowPeer& window)
{
    // What the user types is the edit's text at once, as a handler reads it.
    m_peer = backend::makeEdit(window, place(), [this](AnsiString typed) { Text.assignQuietly(std::move(typed)); });
    showAll(kShown, *this, *m_peer);
}

void TEdit::pushState(unsigned changedOwnParts)
{
    pushShown(kShown, *this, *m_peer, changedOwnParts);
}
