// SPDX-License-Identifier: MIT
// The JPEG decoder on the bundled pictures, on pictures made on the spot with
// libjpeg's own encoder, and on broken data.

#include "Backend.h"
#include "JpegDecoder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// Feeds decodeJpeg three sorts of bytes and judges the RgbImage or the Exception that comes back.
// The bundled pictures are checked by sampled regions, the encoded ones pixel by pixel. For the
// latter, pattern supplies the colours that encodePattern compresses and also the colours expected
// afterwards, so both calls need the same size and grayscale flag. JPEG is lossy, so colours are
// compared through near with a tolerance. The broken inputs are copies of a bundled picture,
// damaged at offsets that segmentAt and scanDataStart find in its header.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

std::string describe(const Rgb& c)
{
    return std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b);
}

// The length is passed along with the pointer, so zero bytes inside the picture do not end it
// early. A refusal comes out as an exception, which the broken-data test catches.
RgbImage decode(const std::string& bytes)
{
    return decodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Rows lie top to bottom with three bytes a pixel and no padding between them: in a picture 17
// wide, pixel (2, 1) starts at byte (1 * 17 + 2) * 3 = 57. Nothing is checked against the bounds
// here, so the callers first require pixels to have its full size.
Rgb pixelAt(const RgbImage& image, int x, int y)
{
    const auto* p = &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3];
    return { p[0], p[1], p[2] };
}

// The tolerance is inclusive and holds for each channel by itself, not for the sum: with a
// tolerance of 3, (195, 189, 192) is still near (192, 192, 192).
bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A smooth pattern that survives top-quality compression almost unchanged, and
// in which rows, columns and channels all differ, so that a mix-up of any of them shows.
Rgb pattern(int x, int y, int width, int height, bool grayscale)
{
    // x + y reaches width + height - 2 in the last corner, so the grey runs from 50 to 200. In the
    // 13 x 5 picture the last pixel gives 50 + 150 * 16 / 16 = 200. The lower limit of 1 keeps a 1
    // x 1 picture from dividing by zero.
    if (grayscale) {
        const int v = 50 + 150 * (x + y) / std::max(1, width + height - 2);
        return { v, v, v };
    }
    // Red rises and blue falls from left to right while green rises downwards. At 17 x 9 the top
    // right pixel has across = 150 * 16 / 16 = 150 and so the colour (200, 50, 50). The values
    // stay within 50 to 200, which leaves room for coding errors on both sides before a byte is
    // clamped.
    const int across = 150 * x / std::max(1, width - 1);
    const int down = 150 * y / std::max(1, height - 1);
    return { 50 + across, 50 + down, 200 - across };
}

// Pictures made on the spot with libjpeg's own encoder, full chroma resolution.
std::string encodePattern(int width, int height, bool grayscale)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Starting from a null pointer and a size of zero, libjpeg allocates the buffer itself and
    // enlarges it as needed. It belongs to this function, which has to free it.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = grayscale ? 1 : 3;
    info.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. Quality and sampling factors
    // come afterwards, because this call would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // For colour, the defaults store chroma at half the resolution in both directions, which would
    // smear the pattern's red and blue across neighbouring pixels. Factors of 1 x 1 keep a sample
    // for every pixel.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * std::size_t(info.input_components));
    // jpeg_write_scanlines advances next_scanline, which therefore serves as both the row number
    // and the loop's end condition.
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            const Rgb c = pattern(x, y, width, height, grayscale);
            if (grayscale) {
                row[std::size_t(x)] = (unsigned char)c.r;
            } else {
                row[std::size_t(x) * 3] = (unsigned char)c.r;
                row[std::size_t(x) * 3 + 1] = (unsigned char)c.g;
                row[std::size_t(x) * 3 + 2] = (unsigned char)c.b;
            }
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    // Finishing flushes the last bytes and stores the final address and size in out and outSize,
    // so the copy must come after it. Destroying the compressor does not release the output
    // buffer, hence the separate free.
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), outSize);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Offset of the first segment with the given marker (0xFF, marker, length...), or npos.
std::size_t segmentAt(const std::string& jpeg, unsigned char marker)
{
    std::size_t pos = 2; // after the start-of-image marker
    // Four bytes must remain, two for the marker and two for the length. A byte other than 0xFF
    // where a marker is due ends the search.
    while (pos + 4 <= jpeg.size() && (unsigned char)jpeg[pos] == 0xFF) {
        if ((unsigned char)jpeg[pos + 1] == marker)
            return pos;
        // The length is stored high byte first and counts its own two bytes but not the marker's.
        // A segment at 2 with the length bytes 0x00 0x10 therefore leads to 2 + 2 + 16 = 20. The
        // casts keep bytes above 127 from turning negative.
        pos += 2 + ((unsigned char)jpeg[pos + 2] << 8 | (unsigned char)jpeg[pos + 3]);
    }
    return std::string::npos;
}

// Skips the scan header by its stored length, which gives the offset of the first compressed byte.
// A missing scan header is passed on as npos.
std::size_t scanDataStart(const std::string& jpeg)
{
    const std::size_t sos = segmentAt(jpeg, 0xDA);
    return sos == std::string::npos ? sos
                                    : sos + 2 + ((unsigned char)jpeg[sos + 2] << 8 | (unsigned char)jpeg[sos + 3]);
}

// Works on its own copy and changes the header alone, leaving the compressed data as it was. The
// data must have a 0xC0 segment, since the result of the search is used unchecked. Sizes go in
// high byte first: 4097 is 0x1001, stored as 0x10 0x01.
std::string withFrameSize(std::string jpeg, int width, int height)
{
    const std::size_t sof = segmentAt(jpeg, 0xC0); // marker, length, precision, height, width
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

} // namespace

TEST_CASE("the bundled pictures decode to the bulb on the window's grey")
{
    struct Case {
        const char* file;
        bool lit;
    };
    for (const Case& each : { Case { "bulb-unlit.jpg", false }, Case { "bulb-lit.jpg", true } }) {
        INFO(each.file);
        const RgbImage image = decode(backend::loadResource(each.file));
        CHECK(image.width == 52);
        CHECK(image.height == 54);
        // Stops the test on a wrong size, since the loops below would otherwise read outside the
        // buffer.
        REQUIRE(image.pixels.size() == std::size_t(52 * 54 * 3));

        // The pictures sit on the window as they are, so their ground must be the grey around them.
        const Rgb ground { 192, 192, 192 };
        for (const std::pair<int, int>& corner : { std::pair { 0, 0 }, { 51, 0 }, { 0, 53 }, { 51, 53 } }) {
            const Rgb c = pixelAt(image, corner.first, corner.second);
            INFO("corner ", corner.first, ',', corner.second, " is ", describe(c));
            CHECK(near(c, ground, 3));
        }

        // The glass: yellow when lit, white to light grey when not.
        int yellow = 0;
        // The square covers 24 x 24 = 576 pixels, so a lit bulb needs a little over a quarter of
        // them yellow.
        for (int y = 8; y < 32; ++y) {
            for (int x = 14; x < 38; ++x) {
                const Rgb c = pixelAt(image, x, y);
                if (c.r > 200 && c.g > 160 && c.b < 110)
                    ++yellow;
            }
        }
        if (each.lit)
            CHECK_MESSAGE(yellow > 150, yellow, " yellow pixels in the glass");
        else
            CHECK(yellow == 0);

        // Beside the glass at mid-height: a black ray when lit, bare ground when not.
        for (const int left : { 1, 43 }) {
            int dark = 0;
            int bare = 0;
            for (int y = 17; y < 23; ++y) {
                for (int x = left; x < left + 8; ++x) {
                    const Rgb c = pixelAt(image, x, y);
                    // The comparisons add 0 or 1. The two strips, columns 1 to 8 and 43 to 50,
                    // mirror each other in the 52 pixel width and hold 48 pixels apiece.
                    dark += c.r < 60 && c.g < 60 && c.b < 60;
                    bare += near(c, ground, 6);
                }
            }
            INFO("beside the glass from x ", left);
            if (each.lit)
                CHECK_MESSAGE(dark >= 6, dark, " dark pixels where a ray belongs");
            else
                CHECK(bare == 6 * 8);
        }
    }
}

TEST_CASE("every pixel is decoded in its place")
{
    struct Case {
        const char* name;
        int width;
        int height;
        bool grayscale;
    };
    // Odd sizes that are no multiple of the 8 x 8 blocks, so row length and padding count.
    const Case cases[] = {
        { "colour 17 x 9", 17, 9, false },
        { "colour 1 x 1", 1, 1, false },
        { "colour 301 x 3", 301, 3, false },
        { "colour 3 x 70", 3, 70, false },
        { "grayscale 13 x 5", 13, 5, true },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        const RgbImage image = decode(encodePattern(each.width, each.height, each.grayscale));
        CHECK(image.width == each.width);
        CHECK(image.height == each.height);
        REQUIRE(image.pixels.size() == std::size_t(each.width) * std::size_t(each.height) * 3);
        int wrong = 0;
        for (int y = 0; y < each.height; ++y) {
            for (int x = 0; x < each.width; ++x) {
                const Rgb expected = pattern(x, y, each.width, each.height, each.grayscale);
                const Rgb actual = pixelAt(image, x, y);
                // The count goes up for mismatches alone, and its old value is zero just once, so
                // the first wrong pixel is described and the rest are merely counted.
                if (!near(actual, expected, 8) && wrong++ == 0)
                    FAIL_CHECK("pixel ", x, ',', y, " is ", describe(actual), ", expected ", describe(expected));
            }
        }
        CHECK(wrong == 0);
    }
}

TEST_CASE("broken data is refused with the reason")
{
    const std::string good = backend::loadResource("bulb-unlit.jpg");
    const std::size_t scan = scanDataStart(good);
    REQUIRE(scan != std::string::npos);
    REQUIRE(segmentAt(good, 0xC0) != std::string::npos);
    // Halfway between the start of the compressed data and the end of the file, so a cut here
    // leaves the header whole.
    const std::size_t middle = (scan + good.size()) / 2;

    std::string allOnes = good;
    // The bound spares the last two bytes, so the end marker survives and the decoder fails on the
    // codes rather than on missing data.
    for (std::size_t i = scan; i + 1 < good.size() - 2; i += 2) {
        allOnes[i] = char(0xFF); // 0xFF 0x00 is a stuffed 0xFF: eight one bits, never a valid code
        allOnes[i + 1] = 0;
    }
    // Puts an end-of-image marker into the middle of the scan, with the remaining data still
    // behind it.
    std::string endInScan = good;
    endInScan[middle] = char(0xFF);
    endInScan[middle + 1] = char(0xD9);

    struct Case {
        const char* name;
        std::string data;
        std::string reason;
    };
    // Each reason needs to be just a part of the message. The width of 4097 is one pixel past the
    // limit, and the start marker is given with its length because it is raw bytes.
    const Case cases[] = {
        { "empty", "", "Empty input" },
        { "text", "This is not a picture, only a line of text.", "Not a JPEG file" },
        { "start marker only", std::string("\xFF\xD8", 2), "Premature end" },
        { "cut in the header", good.substr(0, 40), "Premature end" },
        { "cut before the scan", good.substr(0, segmentAt(good, 0xDA)), "Premature end" },
        { "cut after the scan header", good.substr(0, scan), "Premature end" },
        { "cut in the scan", good.substr(0, middle), "Premature end" },
        { "end marker missing", good.substr(0, good.size() - 2), "Premature end" },
        { "scan of one bits", allOnes, "Corrupt JPEG data" },
        { "end marker in the scan", endInScan, "Corrupt JPEG data" },
        { "too wide", withFrameSize(good, 4097, 54), "4097 x 54 pixels is more than 4096 x 4096" },
        { "too tall", withFrameSize(good, 52, 60000), "52 x 60000 pixels is more than 4096 x 4096" },
        { "no rows", withFrameSize(good, 52, 0), "Empty JPEG image" },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        try {
            // Returning at all is the failure here, whatever the picture looks like.
            const RgbImage image = decode(each.data);
            FAIL_CHECK("decoded to ", image.width, " x ", image.height, " pixels");
        } catch (const Exception& e) {
            INFO("the error: ", e.Message);
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // for the prefix.
            CHECK(e.Message.rfind("Invalid JPEG picture: ", 0) == 0);
            CHECK(e.Message.find(each.reason) != std::string::npos);
        }
    }
}
