#include "Win32Controls.h"

#include <vector>

namespace {

class EditPeer : public ChildPeer<backend::EditPeer>, ChildNotifications {
public:
    EditPeer(HWND form, const backend::ControlPlace& place, std::function<void(AnsiString)> onTyped)
        : ChildPeer(form, place, L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE), m_onTyped(std::move(onTyped))
    {
        SetWindowLongPtrW(window(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<ChildNotifications*>(this)));
    }

    void setText(std::string_view text) override
    {
        m_pushing = true;
        setWindowText(text);
        m_pushing = false;
    }

private:
    // What the user types is reported; what the program set is not.
    void command(WORD code) override
    {
        if (code != EN_CHANGE || m_pushing)
            return;
        std::vector<wchar_t> typed(static_cast<std::size_t>(GetWindowTextLengthW(window())) + 1);
        int length = GetWindowTextW(window(), typed.data(), static_cast<int>(typed.size()));
        m_onTyped(fromWide(std::wstring_view(typed.data(), static_cast<std::size_t>(length))));
    }

    std::function<void(AnsiString)> m_onTyped;
    bool m_pushing = false;
};

} // namespace

std::unique_ptr<backend::EditPeer> makeEdit(HWND form, const backend::ControlPlace& place,
    std::function<void(AnsiString)> onTyped)
{
    return std::make_unique<EditPeer>(form, place, std::move(onTyped));
}
