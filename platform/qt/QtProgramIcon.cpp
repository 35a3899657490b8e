// SPDX-License-Identifier: MIT
#include "QtProgramIcon.h"

#include "Backend.h"

#include <QImage>
#include <QPixmap>

#include <png.h>

// libpng reads it, not Qt's image reader: before the reader tries its own
// PNG code it loads every image-format plugin installed (GIF, ICO, JPEG...)
// to ask whether it reads PNG, and for a name without a suffix it opens the
// MIME database too. That was 3 to 5 ms of the processor at every start, for
// one small picture; libpng is in the process already, as Qt's.
QImage decodeIconPng(const std::string& bytes)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return {};
    // A few bytes of PNG can claim any size: refuse before allocating for it.
    if (png.width > kIconSideLimit || png.height > kIconSideLimit) {
        png_image_free(&png);
        return {};
    }
    png.format = PNG_FORMAT_RGBA;
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_RGBA8888);
    // Rows are counted in components, one byte each here.
    if (image.isNull()
        || !png_image_finish_read(
            &png, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return {};
    }
    return image;
}

QIcon programIcon()
{
    std::string bytes;
    try {
        bytes = backend::loadResource("MAINICON");
    } catch (const Exception&) {
        return {};
    }
    QImage image = decodeIconPng(bytes);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
