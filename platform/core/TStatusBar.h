// SPDX-License-Identifier: MIT
#pragma once
// The status line along the form's bottom edge, showing one text across its width.

#include "TControl.h"

// A control whose one text is SimpleText: assigning it marks a bit, and the next frame's pushState
// hands the text to the peer.
class TStatusBar : public TControl {
public:
    explicit TStatusBar(TComponent* owner);

    Property<AnsiString> SimpleText { [this] { shownChanged<&TStatusBar::SimpleText>(); }, {} };

    bool readProperty(std::string_view name, const StoredValue& value) override;
    backend::Anchoring anchoring() const override { return backend::Anchoring::BottomEdge; }
    void createPeer(backend::WindowPeer& window) override;
    // Null until createPeer has run.
    backend::ControlPeer* peer() const override { return m_peer.get(); }

    static constexpr ShownText<TStatusBar, backend::StatusBarPeer> kShown[] {
        { "SimpleText", &TStatusBar::SimpleText, &backend::StatusBarPeer::setText },
    };

private:
    void pushState(unsigned changedOwnParts) override;

    std::unique_ptr<backend::StatusBarPeer> m_peer;
};
