// SPDX-License-Identifier: MIT
#include "Win32Controls.h"

#include <commctrl.h>

namespace {

// The common controls' status bar keeps itself along its window's bottom edge
// at the full width whenever it is told of a resize. It has one part across
// its width rather than the simple mode, since only a part's text can be read
// back through WM_GETTEXT, as other programs (and our tests) read it. It keeps
// the system's status-bar font it was made with.
class Win32StatusBarPeer : public ChildPeer<backend::StatusBarPeer> {
public:
    Win32StatusBarPeer(backend::WindowPeer& form, const backend::ControlPlace& place)
        : ChildPeer(form, place, STATUSCLASSNAMEW, SBARS_SIZEGRIP, 0, false)
    {
        int wholeWidth = -1;
        SendMessageW(window(), SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&wholeWidth));
        SendMessageW(window(), WM_SIZE, 0, 0);
    }

    void setText(std::string_view text) override
    {
        std::wstring wide = toWide(text);
        SendMessageW(window(), SB_SETTEXTW, SBT_NOBORDERS, reinterpret_cast<LPARAM>(wide.c_str()));
        // A reader finds a status bar named by its text (Wine's own answer is
        // a client); the text changes without WM_SETTEXT, so the new name is
        // announced here.
        describeToAccessibility(window(), OBJID_CLIENT, ROLE_SYSTEM_STATUSBAR, std::move(wide));
    }
};

} // namespace

std::unique_ptr<backend::StatusBarPeer> backend::makeStatusBar(WindowPeer& window, const ControlPlace& place)
{
    return makeChild<Win32StatusBarPeer>(window, place);
}
