// SPDX-License-Identifier: MIT
#include "VisibleText.h"
#include "Win32Controls.h"

#include <array>
#include <vector>

namespace {

// The control pictures the font has glyphs for. The edit draws with that font
// alone: a picture it lacks would be an empty box.
ControlPictures picturesOf(HWND edit)
{
    HDC context = GetDC(edit);
    HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    std::array<WCHAR, 0x22> pictures;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = static_cast<WCHAR>(0x2400 + i);
    std::array<WORD, 0x22> glyphs;
    const bool answered = GetGlyphIndicesW(context, pictures.data(), static_cast<int>(pictures.size()), glyphs.data(),
                              GGI_MARK_NONEXISTING_GLYPHS)
        != GDI_ERROR;
    SelectObject(context, previous);
    ReleaseDC(edit, context);
    return ControlPictures(
        [answered, glyphs](char16_t picture) { return answered && glyphs[picture - 0x2400] != 0xFFFF; });
}

class Win32EditPeer : public ChildPeer<backend::EditPeer>, ChildNotifications {
public:
    Win32EditPeer(
        backend::WindowPeer& form, const backend::ControlPlace& place, std::function<void(AnsiString)> onTyped)
        : ChildPeer(form, place, L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE)
        , m_onTyped(std::move(onTyped))
    {
        SetWindowLongPtrW(window(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<ChildNotifications*>(this)));
        m_pictures = picturesOf(window());
    }

    // Control bytes show as symbols. A text set shows its start: the edit puts
    // its caret at the beginning of a text it is given.
    void setText(std::string_view text) override
    {
        const std::u16string shown = visibleText(text, m_pictures);
        m_pushing = true;
        SetWindowTextW(window(), std::wstring(shown.begin(), shown.end()).c_str());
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
    ControlPictures m_pictures;
    bool m_pushing = false;
};

} // namespace

std::unique_ptr<backend::EditPeer> backend::makeEdit(
    WindowPeer& window, const ControlPlace& place, std::function<void(AnsiString typed)> onTyped)
{
    return makeChild<Win32EditPeer>(window, place, std::move(onTyped));
}
