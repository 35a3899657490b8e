#pragma once
// The status line along the form's bottom edge, showing one text across its width.

#include "Controls.h"

class TStatusBar : public TControl {
public:
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    Property<AnsiString> SimpleText{*this, {}};

    void createPeer() override;
    void* Handle() const override;
    void pushState() override;

    struct Peer;

private:
    std::unique_ptr<Peer> m_peer;
};
