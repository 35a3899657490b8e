// SPDX-License-Identifier: MIT
#pragma once
// A window read from its stored definition. It owns its controls and tells the
// toolkit about their changes once a frame, whatever the rate of changes.

#include "Events.h"
#include "MonotonicClock.h"
#include "Published.h"
#include "ShownText.h"
#include "TControl.h"
#include "TFont.h"

#include <exception>
#include <string_view>

class TForm : public TComponent, public ControlParent, private backend::WindowEvents {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    Property<AnsiString> Caption { [this] { shownChanged<&TForm::Caption>(); }, {} };
    // Read from the definition and given to the window as it is made, never
    // again, so these are read-only. The outer position and size on the screen:
    const int& Left = m_bounds.left;
    const int& Top = m_bounds.top;
    const int& Width = m_bounds.width;
    const int& Height = m_bounds.height;
    // The client area at the design resolution, where the definition stores
    // it (0 where not): what a layout scaled up grows from.
    const int& ClientWidth = m_clientWidth;
    const int& ClientHeight = m_clientHeight;
    // Only clBtnFace, the dialog face, is named; any other is the window's own colour.
    const AnsiString& Color = m_color;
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

    // The window shows the caption it is made with; a change is pushed.
    static constexpr ShownText<TForm, backend::WindowPeer> kShown[] {
        { "Caption", &TForm::Caption, &backend::WindowPeer::setCaption },
    };

private:
    template <auto member> void shownChanged()
    {
        m_shownChanged |= 1u << shownIndex<member>();
        requestFrame();
    }
    void closeRequested() override;
    void frameDue() override;
    void inputArriving() override;

    std::vector<TControl*> m_controls;
    std::unique_ptr<backend::WindowPeer> m_window;
    bool m_framePending = false;
    MonotonicClock::time_point m_lastFlush;
    // Bit i: line i of kShown.
    unsigned m_shownChanged = 0;
    backend::Bounds m_bounds;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    AnsiString m_color = "clBtnFace";
};
