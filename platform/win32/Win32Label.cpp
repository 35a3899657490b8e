// SPDX-License-Identifier: MIT
#include "Win32Controls.h"

namespace {

class Win32LabelPeer : public ChildPeer<backend::LabelPeer> {
public:
    // One line, cut at the label's width rather than wrapped onto a hidden second one.
    Win32LabelPeer(backend::WindowPeer& form, const backend::ControlPlace& place)
        : ChildPeer(form, place, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX)
    {
    }

    void setCaption(std::string_view caption) override { setWindowText(caption); }

    // Windows' own rules take a field's label from the window just before it
    // in the stacking order: the label goes there. Labels take no focus, so
    // the keyboard's order through the fields stays as it was.
    void setFocusControl(backend::ControlPeer& control) override
    {
        auto* field = static_cast<HWND>(control.handle());
        HWND before = GetWindow(field, GW_HWNDPREV);
        if (before == window())
            return;
        SetWindowPos(window(), before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
};

} // namespace

std::unique_ptr<backend::LabelPeer> backend::makeLabel(WindowPeer& window, const ControlPlace& place)
{
    return makeChild<Win32LabelPeer>(window, place);
}
