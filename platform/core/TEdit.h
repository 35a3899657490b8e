// SPDX-License-Identifier: MIT
#pragma once
// A single-line edit. Its Text is what a handler last set or the user last typed.

#include "TControl.h"

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);

    Property<AnsiString> Text { [this] { stateChanged(kTextPart); }, {} };
    int TabOrder = 0;

    bool readProperty(std::string_view name, const StoredValue& value) override;
    void fitContents(const FitContext& context) override;
    bool takesFocus() const override { return true; }
    int tabOrder() const override { return TabOrder; }
    void createPeer(backend::WindowPeer& window) override;
    backend::ControlPeer* peer() const override { return m_peer.get(); }

private:
    static constexpr unsigned kTextPart = kFirstOwnPart;
    void pushState(unsigned changedParts) override;

    std::unique_ptr<backend::EditPeer> m_peer;
};
