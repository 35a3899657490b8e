// SPDX-License-Identifier: MIT
#include "TImage.h"

#include "StoredValue.h"

TImage::TImage(TComponent* owner)
    : TControl(owner)
{
}

bool TImage::readProperty(std::string_view name, const StoredValue& value)
{
    if (readShown(kShown, *this, name, value))
        return true;
    if (name == "AutoSize") {
        m_autoSize = value.boolean();
    } else if (name == "Picture") {
        // Stored as the name of a JPEG picture built into the program.
        std::string data = backend::loadResource(value.text());
        try {
            m_picture = decodeJpeg(reinterpret_cast<const unsigned char*>(data.data()), data.size());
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
    if (m_autoSize && m_picture.width > 0)
        setSize(m_picture.width, m_picture.height);
}

void TImage::createPeer(backend::WindowPeer& window)
{
    m_peer = backend::makeImage(window, place(), m_picture);
    showAll(kShown, *this, *m_peer);
}

void TImage::pushState(unsigned changedOwnParts)
{
    pushShown(kShown, *this, *m_peer, changedOwnParts);
}
