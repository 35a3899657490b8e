#include "Win32Controls.h"

namespace {

class LabelPeer : public ChildPeer<backend::LabelPeer> {
public:
    // One line, cut at the label's width rather than wrapped onto a hidden second one.
    LabelPeer(HWND form, const backend::ControlPlace& place)
        : ChildPeer(form, place, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX)
    {
    }

    void setCaption(std::string_view caption) override { setWindowText(caption); }
};

} // namespace

std::unique_ptr<backend::LabelPeer> makeLabel(HWND form, const backend::ControlPlace& place)
{
    return std::make_unique<LabelPeer>(form, place);
}
