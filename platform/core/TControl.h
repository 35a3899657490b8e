// SPDX-License-Identifier: MIT
#pragma once
// A visible control: its state is plain values that handlers set and read back
// at once; the toolkit is told of those that changed at most once a frame,
// when its form asks.
// Each kind of control says here what it is: which stored properties it
// reads, how it sizes itself, whether it takes focus, how it follows a
// resize, and which peer the backend makes for it.

#include "Backend.h"
#include "Property.h"
#include "TComponent.h"

// What a control asks of the form it sits on.
class ControlParent {
public:
    // A control's state changed: push it with the next frame.
    virtual void requestFrame() = 0;

protected:
    ~ControlParent() = default;
};

// What a control may size itself by, once its form has been scaled to the screen.
struct FitContext {
    const TFont& font;
    int textHeight; // of "0" in the font on this screen
    bool rescaled; // the layout was scaled to a new text height
    const std::function<backend::TextExtent(const TFont&, std::string_view)>& measure;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);

    // Position and size in the form's client area, in pixels.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    Property<bool> Visible { [this] { stateChanged(kVisiblePart); }, true };

    void setParent(ControlParent* parent) { m_parent = parent; }

    // Left, Top, Width, Height and Visible; a kind reads its own besides.
    bool readProperty(std::string_view name, const StoredValue& value) override;
    // After the layout has been scaled: a control that sizes itself takes its
    // own size again (a label its caption's, a picture its picture's).
    virtual void fitContents([[maybe_unused]] const FitContext& context) { }
    // Whether the keyboard stops at the control, and where in the order.
    virtual bool takesFocus() const { return false; }
    virtual int tabOrder() const { return 0; }
    // How the control follows a resize of its window.
    virtual backend::Anchoring anchoring() const { return backend::Anchoring::None; }

    // Makes the control's peer in its form's window, showing its state.
    virtual void createPeer(backend::WindowPeer& window) = 0;
    // Once every control of the window has its peer: ties this one's peer to
    // the others it refers to (a label to the control it captions).
    virtual void tiePeers() { }
    virtual backend::ControlPeer* peer() const = 0;
    // Makes what is drawn match the parts of the state that changed since the
    // last frame; called by the form, once a frame at most.
    void pushChanges();
    // The peer was just made showing the whole state (Visible as place() gives
    // it): nothing is left to push.
    void forgetChanges()
    {
        m_changed = 0;
        m_shownVisible = Visible;
    }

    // The toolkit's window of the control, once made (a QWidget* or an HWND).
    void* Handle() const;

protected:
    // The parts of a control's state that change on their own, one bit each:
    // Visible, then a kind's own from kFirstOwnPart on.
    static constexpr unsigned kVisiblePart = 1;
    static constexpr unsigned kFirstOwnPart = 2;
    // A property changed: its part is pushed with the next frame.
    void stateChanged(unsigned part);
    // Pushes the kind's own parts among those given.
    virtual void pushState([[maybe_unused]] unsigned changedParts) { }
    // Where and how the peer is made.
    backend::ControlPlace place() const;

private:
    ControlParent* m_parent = nullptr;
    unsigned m_changed = 0;
    // As last pushed: a control hidden and shown again within one frame is
    // not shown again, which would redraw it and announce it anew.
    bool m_shownVisible = true;
};
