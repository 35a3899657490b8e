// SPDX-License-Identifier: MIT
#include "RgbImage.h"
#include "Win32Controls.h"

namespace {

// A top-down 24-bit bitmap: rows of B G R, each padded to four bytes.
HBITMAP bitmapOf(const RgbImage& picture)
{
    BITMAPINFO info {};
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
    const std::size_t stride = (width * 3 + 3) & ~std::size_t { 3 };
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

// A static control showing a device-independent bitmap made from the decoded picture.
class Win32ImagePeer : public ChildPeer<backend::ImagePeer> {
public:
    Win32ImagePeer(backend::WindowPeer& form, const backend::ControlPlace& place, const RgbImage& picture)
        : ChildPeer(form, place, L"STATIC", SS_BITMAP)
    {
        if (picture.width > 0) {
            m_bitmap = bitmapOf(picture);
            SendMessageW(window(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bitmap));
        }
        // The control sized itself to the bitmap; it keeps its own place, and the
        // picture is drawn unscaled from its top left corner.
        const backend::Bounds& bounds = place.bounds;
        SetWindowPos(
            window(), nullptr, bounds.left, bounds.top, bounds.width, bounds.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    ~Win32ImagePeer() override
    {
        // The control never owns its bitmap; it goes once the control has.
        destroyWindow();
        if (m_bitmap)
            DeleteObject(m_bitmap);
    }

protected:
    // A reader finds a graphic, named by the core (Wine's own answer is a client).
    long accessibleRole() const override { return ROLE_SYSTEM_GRAPHIC; }

private:
    HBITMAP m_bitmap = nullptr;
};

} // namespace

std::unique_ptr<backend::ImagePeer> backend::makeImage(
    WindowPeer& window, const ControlPlace& place, const RgbImage& picture)
{
    return makeChild<Win32ImagePeer>(window, place, picture);
}
