// SPDX-License-Identifier: MIT
#pragma once
// A caption drawn on the form; it takes no focus.

#include "TControl.h"

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    Property<AnsiString> Caption { [this] { stateChanged(kCaptionPart); }, {} };
    // Sized to its caption when the layout is scaled.
    bool AutoSize = true;
    // The control this label captions, stored by name: the label is its
    // label for assistive technology, which names the control by the caption.
    TControl* FocusControl = nullptr;

    bool readProperty(std::string_view name, const StoredValue& value) override;
    void Loaded() override;
    void tiePeers() override;
    void fitContents(const FitContext& context) override;
    void createPeer(backend::WindowPeer& window) override;
    backend::ControlPeer* peer() const override { return m_peer.get(); }

private:
    static constexpr unsigned kCaptionPart = kFirstOwnPart;
    void pushState(unsigned changedParts) override;
    // Names the FocusControl by the caption, once both peers exist.
    void nameFocusControl();

    std::unique_ptr<backend::LabelPeer> m_peer;
    AnsiString m_focusControlName;
};
