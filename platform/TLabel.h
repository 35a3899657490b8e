#pragma once
// A caption drawn on the form; it takes no focus.

#include "Controls.h"

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    ~TLabel() override;

    Property<AnsiString> Caption{*this, {}};
    bool AutoSize = true;
    // The control this label captions (its field on the same row), or none.
    // The caption names that control to assistive technology.
    TControl* FocusControl = nullptr;

    void createPeer() override;
    void* Handle() const override;
    void pushState() override;
    // Backend: ties the label to its FocusControl in the toolkit, so that the
    // control is named by the caption; called once both windows exist.
    void pushFocusControl();

    struct Peer;

private:
    std::unique_ptr<Peer> m_peer;
};
