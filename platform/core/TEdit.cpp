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
    if (name == "Text")
        Text.assignQuietly(value.text());
    else if (name == "TabOrder")
        TabOrder = value.integer();
    else
        return TControl::readProperty(name, value);
    return true;
}

void TEdit::fitContents(const FitContext& context)
{
    // As high as a line of its text.
    if (context.rescaled)
        Height = context.textHeight + kFrameHeight;
}

void TEdit::createPeer(backend::WindowPeer& window)
{
    // What the user types is the edit's text at once, as a handler reads it.
    m_peer = backend::makeEdit(window, place(), [this](AnsiString typed) { Text.assignQuietly(std::move(typed)); });
    m_peer->setText(Text.get());
}

void TEdit::pushState(unsigned changedParts)
{
    // Only a text that changed is set: setting it again would move the
    // caret of a user typing in the edit.
    if (changedParts & kTextPart)
        m_peer->setText(Text.get());
}
