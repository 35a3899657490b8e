// SPDX-License-Identifier: MIT
#include "TImage.h"

#include "StoredValue.h"

TImage::TImage(TComponent* owner)
    : TControl(owner)
{
}

bool TImage::readProperty(std::string_view name, const StoredValue& value)
{
    if (name == "AutoSize") {
        AutoSize = value.boolean();
    } else if (name == "Hint") {
        Hint.assignQuietly(value.text());
    } else if (name == "Picture") {
        // Stored as the name of a JPEG picture built into the program.
        std::string data = backend::loadResource(value.text());
        try {
            Picture = decodeJpeg(reinterpret_cast<const unsigned char*>(data.data()), data.size());
        } catch (const Exception& error) {
            value.fail(error.Message);
        }
    } else {
        return TControl::readProperty(name, value);
    }
    return true;
}

void TImage::fitContents(const FitContext&)
{
    // A picture is never scaled: it keeps its own size at every resolution.
    if (AutoSize && Picture.width > 0) {
        Width = Picture.width;
        Height = Picture.height;
    }
}

void TImage::createPeer(backend::WindowPeer& window)
{
    m_peer = backend::makeImage(window, place(), Picture);
    m_peer->setAccessibleName(Hint.get());
}

void TImage::pushState(unsigned changedParts)
{
    if (changedParts & kHintPart)
        m_peer->setAccessibleName(Hint.get());
}
