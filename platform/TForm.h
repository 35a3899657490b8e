#pragma once
// A window read from its stored definition. It owns its controls and tells the
// toolkit about their changes once a frame, whatever the rate of changes.

#include "Controls.h"
#include "Events.h"
#include "Published.h"

#include <chrono>
#include <string_view>

class TEdit;

struct TFont {
    AnsiString Name = "MS Sans Serif";
    int Height = -11; // negative: character height in pixels, without internal leading
    AnsiString Charset = "DEFAULT_CHARSET";
    AnsiString Color = "clWindowText";
};

class TForm : public TComponent, protected PropertyObserver {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    Property<AnsiString> Caption{*this, {}};
    // Outer position and size on the screen.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    AnsiString Color = "clBtnFace";
    TFont Font;
    int PixelsPerInch = 96; // the resolution the layout was designed at
    int TextHeight = 13;    // the height of "0" in Font at that resolution
    bool OldCreateOrder = false;
    TNotifyEvent OnCreate;

    // What the definition may name; a form class gives its own.
    virtual const PublishedNames& published() const;

    // Reads the definition, binding fields and handlers by name, scales it to
    // the screen, then builds the window and its controls. Throws Exception
    // naming what is wrong.
    void ReadDefinition(std::string_view definition);
    // The same for a screen of the given resolution in pixels per inch.
    void ReadDefinition(std::string_view definition, int pixelsPerInch);
    // Runs OnCreate; an exception it raises is shown and the program goes on.
    void DoCreate();

    // The window (a QWidget* or an HWND), once made.
    void* Handle() const;

    void Show();
    void Close();
    bool Visible() const;

    const std::vector<TControl*>& Controls() const { return m_controls; }
    void insertControl(TControl* control);
    // The edits in the order the keyboard moves through them.
    std::vector<TEdit*> editsInTabOrder() const;

    // A control changed: draw it with the next frame.
    void requestFrame();
    // Pushes every changed control to the toolkit now.
    void flush();

    struct Peer;
    Peer* peer() const { return m_peer.get(); }

protected:
    void propertyChanged() override;

private:
    void createPeer();
    // Backend: calls flush() from the event loop after the given delay (0: as
    // soon as the running handler returns).
    void scheduleFrame(int delayMilliseconds);
    void pushCaption();
    // Settles what the window needs of all its controls together (tab order).
    void arrangePeers();

    std::vector<TControl*> m_controls;
    struct PeerDeleter {
        void operator()(Peer* peer) const; // where the backend knows what a Peer is
    };
    std::unique_ptr<Peer, PeerDeleter> m_peer;
    bool m_framePending = false;
    std::chrono::steady_clock::time_point m_lastFlush;
    bool m_captionDirty = false;
};
