// SPDX-License-Identifier: MIT
#pragma once
// A single-line edit. Its Text is what a handler last set or the user last typed.

#include "TControl.h"

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner);

    Property<AnsiString> Text { [this] { shownChanged<&TEdit::Text>(); }, {} };
    const int& TabOrder = m_tabOrder;

    bool readProperty(std::string_view name, const StoredValue& value) override;
    bool takesFocus() const override { return true; }
    int tabOrder() const override { return TabOrder; }
    void createPeer(backend::WindowPeer& window) override;
    backend::ControlPeer* peer() const override { return m_peer.get(); }

    // Only a text that changed is set: setting it again would move the caret
    // of a user typing in the edit.
    static constexpr ShownText<TEdit, backend::EditPeer> kShown[] {
        { "Text", &TEdit::Text, &backend::EditPeer::setText },
    };

private:
    void fitContents(const FitContext& context) override;
    void pushState(unsigned changedOwnParts) override;

    std::unique_ptr<backend::EditPeer> m_peer;
    int m_tabOrder = 0;
};
