#include "../TImage.h"
#include "Win32Accessible.h"
#include "Win32Window.h"

#include <oleacc.h>

#include <cstring>

// A static control showing a device-independent bitmap made from the decoded picture.
struct TImage::Peer : ChildWindow {
    ~Peer()
    {
        // The control never owns its bitmap; it goes once the control has.
        DestroyWindow(window);
        window = nullptr;
        if (bitmap)
            DeleteObject(bitmap);
    }
    HBITMAP bitmap = nullptr;
};

namespace {

// A top-down 24-bit bitmap: rows of B G R, each padded to four bytes.
HBITMAP bitmapOf(const RgbImage& picture)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    const std::size_t width = static_cast<std::size_t>(picture.width);
    const std::size_t stride = (width * 3 + 3) & ~std::size_t{3};
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        const unsigned char* from = picture.pixels.data() + y * width * 3;
        unsigned char* to = static_cast<unsigned char*>(bits) + y * stride;
        for (std::size_t x = 0; x < width; ++x) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    return bitmap;
}

} // namespace

TImage::TImage(TComponent* owner) : TControl(owner) {}
TImage::~TImage() = default;

void TImage::createPeer()
{
    m_peer = std::make_unique<Peer>();
    if (AutoSize && Picture.width > 0) {
        Width = Picture.width;
        Height = Picture.height;
    }
    m_peer->window = createChild(*this, L"STATIC", SS_BITMAP);
    if (Picture.width > 0) {
        m_peer->bitmap = bitmapOf(Picture);
        SendMessageW(m_peer->window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_peer->bitmap));
    }
    // The control sized itself to the bitmap; it keeps its own place, and the
    // picture is drawn unscaled from its top left corner.
    SetWindowPos(m_peer->window, nullptr, Left, Top, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void* TImage::Handle() const
{
    return m_peer ? m_peer->window : nullptr;
}

// A reader finds the picture as a graphic named by its Hint. Showing or
// hiding it is announced as a change of its invisible state, beside the
// system's own show and hide events, which Wine does not send.
void TImage::pushState()
{
    describeToAccessibility(m_peer->window, OBJID_CLIENT, ROLE_SYSTEM_GRAPHIC, toWide(Hint.get()));
    bool wasVisible = (GetWindowLongW(m_peer->window, GWL_STYLE) & WS_VISIBLE) != 0;
    pushVisible(m_peer->window, Visible);
    if (wasVisible != Visible && IsWindowVisible(GetParent(m_peer->window)))
        announceStateChange(m_peer->window);
}
