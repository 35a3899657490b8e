// SPDX-License-Identifier: MIT
#pragma once
// A window read from its stored definition. It owns its controls and tells the
// toolkit about their changes once a frame, whatever the rate of changes.

#include "Events.h"
#include "MonotonicClock.h"
#include "Published.h"
#include "TControl.h"
#include "TFont.h"

#include <exception>
#include <string_view>

class TForm : public TComponent, public ControlParent, private backend::WindowEvents {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    Property<AnsiString> Caption { [this] { captionChanged(); }, {} };
    // Outer position and size on the screen.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    // The client area at the design resolution, where the definition stores
    // it (0 where not): what a layout scaled up grows from.
    int ClientWidth = 0;
    int ClientHeight = 0;
    // Only clBtnFace, the dialog face, is named; any other is the window's own colour.
    AnsiString Color = "clBtnFace";
    TFont Font;
    int PixelsPerInch = 96; // the resolution the layout was designed at
    int TextHeight = 13; // the height of "0" in Font at that resolution
    // How much the client area grows beyond the stored size so that a layout
    // scaled up still fits; set by the scaling.
    backend::Ratio ClientGrowth;
    TNotifyEvent OnCreate;
    // Told when the user closes the window; the application object listens.
    std::function<void(TForm&)> OnCloseRequest;

    // What the definition may name; a form class gives its own.
    virtual const PublishedNames& published() const;
    bool readProperty(std::string_view name, const StoredValue& value) override;

    // Makes the window and its controls' peers as the form now stands: once
    // its definition has been read and scaled (FormBuilder.h). Throws
    // Exception when the toolkit cannot make the window.
    void createWindow();
    // Runs OnCreate; returns the exception it raised, for its owner to show.
    std::exception_ptr DoCreate();

    // The window (a QWidget* or an HWND), once made.
    void* Handle() const;

    void Show();
    bool Visible() const;

    const std::vector<TControl*>& Controls() const { return m_controls; }
    void insertControl(TControl* control);

    void requestFrame() override;
    // Pushes every changed control to the toolkit now.
    void flush();

private:
    void captionChanged();
    void closeRequested() override;
    void frameDue() override;
    void inputArriving() override;

    std::vector<TControl*> m_controls;
    std::unique_ptr<backend::WindowPeer> m_window;
    bool m_framePending = false;
    MonotonicClock::time_point m_lastFlush;
    bool m_captionDirty = false;
};
