#pragma once
// A single-line edit. Its Text is what a handler last set or the user last typed.

#include "Controls.h"

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);
    ~TEdit() override;

    Property<AnsiString> Text{*this, {}};
    int TabOrder = 0;

    void createPeer() override;
    void* Handle() const override;
    void pushState() override;

    struct Peer;

private:
    std::unique_ptr<Peer> m_peer;
};
