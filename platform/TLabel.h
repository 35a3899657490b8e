#pragma once
// A caption drawn on the form; it takes no focus.

#include "Controls.h"

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    Property<AnsiString> Caption{*this, {}};
    bool AutoSize = true;

    void createPeer() override;
    void* Handle() const override;
    void pushState() override;

    struct Peer;

private:
    std::unique_ptr<Peer> m_peer;
};
