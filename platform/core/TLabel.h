// SPDX-License-Identifier: MIT
#pragma once
// A caption drawn on the form; it takes no focus.

#include "TControl.h"

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);

    Property<AnsiString> Caption { [this] { shownChanged<&TLabel::Caption>(); }, {} };
    // Sized to its caption when the layout is scaled.
    const bool& AutoSize = m_autoSize;
    // The control this label captions, stored by name: the label is its
    // label for assistive technology, which names the control by the caption.
    TControl* FocusControl = nullptr;

    bool readProperty(std::string_view name, const StoredValue& value) override;
    void Loaded() override;
    void tiePeers() override;
    void createPeer(backend::WindowPeer& window) override;
    backend::ControlPeer* peer() const override { return m_peer.get(); }

private:
    void fitContents(const FitContext& context) override;
    void pushState(unsigned changedOwnParts) override;
    // Names the FocusControl by the caption, once both peers exist.
    void nameFocusControl();

    std::unique_ptr<backend::LabelPeer> m_peer;
    bool m_autoSize = true;
    AnsiString m_focusControlName;

public:
    // The control it captions is renamed only when the caption changed.
    static constexpr ShownText<TLabel, backend::LabelPeer> kShown[] {
        { "Caption", &TLabel::Caption, &backend::LabelPeer::setCaption, &TLabel::nameFocusControl },
    };
};
