#pragma once
// A picture on the form, decoded once when the form is read.

#include "Controls.h"
#include "JpegDecoder.h"

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    RgbImage Picture;
    // Sized to the picture rather than to the stored size.
    bool AutoSize = false;
    // What the picture shows, in words: the name assistive technology gives
    // it. No tooltip shows it.
    Property<AnsiString> Hint{*this, {}};

    void createPeer() override;
    void* Handle() const override;
    void pushState() override;

    struct Peer;

private:
    std::unique_ptr<Peer> m_peer;
};
