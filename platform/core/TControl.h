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
#include "ShownText.h"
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
    int designTextHeight; // the same at the design resolution
    bool rescaled; // the layout was scaled to a new text height
    const std::function<backend::TextExtent(const TFont&, std::string_view)>& measure;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);

    // Position and size in the form's client area, in pixels: read from the
    // definition and fitted to the screen, then given to the peer as it is
    // made and never again, so they are read-only here. A kind's own values
    // of that sort (a label's AutoSize) are read-only views alike.
    const int& Left = m_bounds.left;
    const int& Top = m_bounds.top;
    const int& Width = m_bounds.width;
    const int& Height = m_bounds.height;
    Property<bool> Visible { [this] { stateChanged(kVisiblePart); }, true };

    void setParent(ControlParent* parent) { m_parent = parent; }

    // Left, Top, Width, Height and Visible; a kind reads its own besides.
    bool readProperty(std::string_view name, const StoredValue& value) override;
    // Once its form has been read and before its peer is made (FormScaling.cpp):
    // the place and size follow a new text height, then a control that sizes
    // itself takes its own size again (a label its caption's, a picture its
    // picture's).
    void fitToScreen(const FitContext& context);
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
    // A text of the kind's kShown changed: it is pushed with the next frame.
    template <auto member> void shownChanged() { stateChanged(kFirstOwnPart << shownIndex<member>()); }
    // Pushes the kind's own parts among those changed: bit i for line i of its kShown.
    virtual void pushState([[maybe_unused]] unsigned changedOwnParts) { }
    // Where and how the peer is made.
    backend::ControlPlace place() const;
    // A kind that sizes itself sets its size while it is fitted.
    void setSize(int width, int height);

private:
    // The parts of a control's state that change on their own, one bit each:
    // Visible, then a kind's own from kFirstOwnPart on.
    static constexpr unsigned kVisiblePart = 1;
    static constexpr unsigned kFirstOwnPart = 2;
    // A property changed: its part is pushed with the next frame.
    void stateChanged(unsigned part);
    // The kind's own step of fitToScreen.
    virtual void fitContents([[maybe_unused]] const FitContext& context) { }

    backend::Bounds m_bounds;
    ControlParent* m_parent = nullptr;
    unsigned m_changed = 0;
    // As last pushed: a control hidden and shown again within one frame is
    // not shown again, which would redraw it and announce it anew.
    bool m_shownVisible = true;
};
