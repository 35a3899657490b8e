// SPDX-License-Identifier: MIT
#pragma once
// A picture on the form, decoded once when the form is read.

#include "JpegDecoder.h"
#include "TControl.h"

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);

    const RgbImage& Picture = m_picture;
    // Sized to the picture rather than to the stored size.
    const bool& AutoSize = m_autoSize;
    // What the picture shows, in words: the name assistive technology gives
    // it. No tooltip shows it.
    Property<AnsiString> Hint { [this] { shownChanged<&TImage::Hint>(); }, {} };

    bool readProperty(std::string_view name, const StoredValue& value) override;
    void createPeer(backend::WindowPeer& window) override;
    backend::ControlPeer* peer() const override { return m_peer.get(); }

    static constexpr ShownText<TImage, backend::ImagePeer> kShown[] {
        { "Hint", &TImage::Hint, &backend::ImagePeer::setAccessibleName },
    };

private:
    void fitContents(const FitContext& context) override;
    void pushState(unsigned changedOwnParts) override;

    std::unique_ptr<backend::ImagePeer> m_peer;
    RgbImage m_picture;
    bool m_autoSize = false;
};
