// SPDX-License-Identifier: MIT
#include "JpegDecoder.h"

#include "Exception.h"

#include <csetjmp>
#include <cstdio>
#include <limits>

#include <jerror.h>
#include <jpeglib.h>

namespace {

constexpr JDIMENSION maxSide = 4096;

// libjpeg reports failures through callbacks that must not return. Ours keep the
// library's message and jump back to the step that called into the library.
struct ErrorManager {
    jpeg_error_mgr library; // first, so that the library's pointer to it also points to us
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct Decompressor {
    jpeg_decompress_struct info;
    ErrorManager error;
};

[[noreturn]] void jumpWithMessage(j_common_ptr info)
{
    auto* error = reinterpret_cast<ErrorManager*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// To libjpeg a truncated or damaged file is only a warning: it pads the picture
// with grey and goes on. Here that is an error, since half a picture is not the
// picture. Only warnings about side information that leaves the pixels alone pass.
void onMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace output
    switch (info->err->msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC: return;
    default: jumpWithMessage(info);
    }
}

void printNothing(j_common_ptr) { }

// Releases libjpeg's memory on every way out of decodeJpeg, exceptions included.
// It is safe on a decompressor that was never created, which is all zeros.
class DestroyOnExit {
public:
    explicit DestroyOnExit(jpeg_decompress_struct& info)
        : m_info(info)
    {
    }
    ~DestroyOnExit() { jpeg_destroy_decompress(&m_info); }
    DestroyOnExit(const DestroyOnExit&) = delete;
    DestroyOnExit& operator=(const DestroyOnExit&) = delete;

private:
    jpeg_decompress_struct& m_info;
};

// The two steps below are where the library may jump back to. Between their
// setjmp and the library calls they hold nothing with a destructor, so a jump
// skips only the library's C frames. Both return false with the reason in
// error.message.

bool startDecompressing(Decompressor& d, const unsigned char* data, unsigned long size)
{
    if (setjmp(d.error.jump) != 0)
        return false;
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, data, size);
    jpeg_read_header(&d.info, TRUE);
    // Checked before the library sets up its buffers and before we allocate the picture.
    if (d.info.image_width > maxSide || d.info.image_height > maxSide) {
        std::snprintf(d.error.message, sizeof d.error.message, "%u x %u pixels is more than %u x %u",
            d.info.image_width, d.info.image_height, maxSide, maxSide);
        return false;
    }
    d.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.info);
    if (d.info.output_components != 3) {
        std::snprintf(
            d.error.message, sizeof d.error.message, "%d colour components instead of 3", d.info.output_components);
        return false;
    }
    return true;
}

bool readRows(Decompressor& d, unsigned char* pixels)
{
    if (setjmp(d.error.jump) != 0)
        return false;
    const std::size_t rowBytes = std::size_t { d.info.output_width } * 3;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = pixels + d.info.output_scanline * rowBytes;
        // A memory source never runs dry without a warning, which ends up in
        // the setjmp above; a row that still does not come means the end anyway.
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1) {
            std::snprintf(d.error.message, sizeof d.error.message, "picture data ends at row %u of %u",
                d.info.output_scanline, d.info.output_height);
            return false;
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

Exception invalidPicture(const char* reason)
{
    return Exception("Invalid JPEG picture: " + AnsiString(reason));
}

} // namespace

RgbImage decodeJpeg(const unsigned char* data, std::size_t size)
{
    if constexpr (sizeof(std::size_t) > sizeof(unsigned long)) {
        if (size > std::numeric_limits<unsigned long>::max())
            throw invalidPicture("too many bytes");
    }

    Decompressor d {};
    d.info.err = jpeg_std_error(&d.error.library);
    d.error.library.error_exit = jumpWithMessage;
    d.error.library.emit_message = onMessage;
    d.error.library.output_message = printNothing;
    const DestroyOnExit destroy(d.info);

    if (!startDecompressing(d, data, static_cast<unsigned long>(size)))
        throw invalidPicture(d.error.message);

    RgbImage image;
    image.width = static_cast<int>(d.info.output_width);
    image.height = static_cast<int>(d.info.output_height);
    image.pixels.resize(std::size_t { d.info.output_width } * d.info.output_height * 3);
    if (!readRows(d, image.pixels.data()))
        throw invalidPicture(d.error.message);
    return image;
}
