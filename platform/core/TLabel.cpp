#include "TLabel.h"

#include "StoredValue.h"

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

bool TLabel::readProperty(std::string_view name, const StoredValue& value)
{
    if (name == "Caption")
        Caption.assignQuietly(value.text());
    else if (name == "AutoSize")
        AutoSize = value.boolean();
    else
        return TControl::readProperty(name, value);
    return true;
}

void TLabel::fitContents(const FitContext& context)
{
    if (!context.rescaled || !AutoSize)
        return;
    backend::TextExtent caption = context.measure(context.font, Caption.get());
    Width = caption.width;
    Height = caption.height;
}

void TLabel::createPeer(backend::WindowPeer& window)
{
    m_peer = window.createLabel(place());
    pushState();
}

void TLabel::pushState()
{
    m_peer->setCaption(Caption.get());
    m_peer->setVisible(Visible);
}
