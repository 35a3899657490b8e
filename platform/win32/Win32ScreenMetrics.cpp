// SPDX-License-Identifier: MIT
#include "Backend.h"
#include "Win32Font.h"

namespace {

// The screen's device context, for as long as a measurement takes.
class ScreenContext {
public:
    ScreenContext()
        : m_context(GetDC(nullptr))
    {
    }
    ~ScreenContext() { ReleaseDC(nullptr, m_context); }
    // A copy would hand the same context to ReleaseDC twice, so copying is ruled out.
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;
    operator HDC() const { return m_context; }

private:
    HDC m_context;
};

} // namespace

int backend::screenPixelsPerInch()
{
    ScreenContext screen;
    return GetDeviceCaps(screen, LOGPIXELSY);
}

// The width is that of this text, the height that of the font's whole line, so an empty text
// measures 0 wide and still one line high.
backend::TextExtent backend::textExtent(const TFont& font, std::string_view text)
{
    ScreenContext screen;
    HFONT created = createFont(font);
    HGDIOBJ previous = SelectObject(screen, created);
    TEXTMETRICW metrics {};
    GetTextMetricsW(screen, &metrics);
    const std::wstring wide = toWide(text);
    SIZE size {};
    GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &size);
    // The font must leave the context before it is deleted, since GDI does not delete a font that
    // is still selected.
    SelectObject(screen, previous);
    DeleteObject(created);
    return { static_cast<int>(size.cx), static_cast<int>(metrics.tmHeight) };
}
