// SPDX-License-Identifier: MIT
#pragma once
// A picture on the form, decoded once when the form is read.

#include "JpegDecoder.h"
#include "TControl.h"

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);

    RgbImage Picture;
    // Sized to the picture rather than to the stored size.
    bool AutoSize = false;
    // What the picture shows, in words: the name assistive technology gives
    // it. No tooltip shows it.
    Property<AnsiString> Hint { [this] { stateChanged(kHintPart); }, {} };

    bool readProperty(std::string_view name, const StoredValue& value) override;
    void fitContents(const FitContext& context) override;
    void createPeer(backend::WindowPeer& window) override;
    backend::ControlPeer* peer() const override { return m_peer.get(); }

private:
    static constexpr unsigned kHintPart = kFirstOwnPart;
    void pushState(unsigned changedParts) override;

    std::unique_ptr<backend::ImagePeer> m_peer;
};
