/*
 * Checks decodeJpeg() against the bundled pictures, pictures encoded on the spot, and damaged
 * data. For the encoded ones pattern() is the single source of truth: encodePattern() compresses
 * its colours and decodesEveryPixelInPlace() compares the decoded pixels with the same formula.
 * The damaged ones are mostly cut or patched from one good file at offsets found by walking its
 * segments. initTestCase() first makes sure that this file can be read and has those segments,
 * because the table built from it does not check again.
 */
#include "JpegDecoder.h"

#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <jpeglib.h>

namespace {

// The channels are ints, so pattern() can calculate in them and near() can take differences below
// zero.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// A file that cannot be opened gives an empty array, not an error, so callers test for emptiness.
QByteArray readResource(const char* name)
{
    std::ifstream file(std::string(UDPLAMP_RESOURCES_DIR) + "/" + name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

RgbImage decode(const QByteArray& bytes)
{
    return decodeJpeg(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
}

// Rows follow each other without padding, three bytes a pixel. In a 52 x 54 picture, (51, 53)
// starts at (53 * 52 + 51) * 3 = 8421, the last three of 8424 bytes. Nothing checks the range
// here, so the tests compare the picture's size first.
Rgb pixelAt(const RgbImage& image, int x, int y)
{
    const auto* p = &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3];
    return {p[0], p[1], p[2]};
}

// The tolerance holds for each channel by itself, not for their sum.
bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

QByteArray describe(const Rgb& c)
{
    return QByteArray::number(c.r) + ',' + QByteArray::number(c.g) + ',' + QByteArray::number(c.b);
}

// A smooth pattern that survives top-quality compression almost unchanged, and
// in which rows, columns and channels all differ, so that a mix-up of any of them shows.
Rgb pattern(int x, int y, int width, int height, bool grayscale)
{
    if (grayscale) {
        // Runs from 50 in the first corner to 200 in the opposite one: at 13 x 5 the largest x + y
        // is 16, and so is the divisor. The lower bound of 1 keeps a 1 x 1 picture from dividing
        // by zero.
        const int v = 50 + 150 * (x + y) / std::max(1, width + height - 2);
        return {v, v, v};
    }
    const int across = 150 * x / std::max(1, width - 1);
    const int down = 150 * y / std::max(1, height - 1);
    // Red and blue run in opposite directions along a row, and green follows the rows. All stay
    // within 50 to 200, so small compression errors are not clipped at 0 or 255.
    return {50 + across, 50 + down, 200 - across};
}

// Pictures made on the spot with libjpeg's own encoder, full chroma resolution.
QByteArray encodePattern(int width, int height, bool grayscale)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // Must be set before the compressor is created, which already reports through it. The standard
    // handler ends the program on a fatal error, so no return codes are checked below.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Given a null pointer and size 0, libjpeg allocates the buffer itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = grayscale ? 1 : 3;
    info.in_color_space = grayscale ? JCS_GRAYSCALE : JCS_RGB;
    // Chooses its settings by the input colour space, so that must be set before; quality and
    // sampling come after, or they would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // The defaults store colour at half resolution for RGB input, which would blur the pattern
    // beyond what the comparison allows.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * std::size_t(info.input_components));
    // jpeg_write_scanlines() advances next_scanline, so the loop has no counter of its own.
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
    jpeg_finish_compress(&info);
    // The buffer's address and size are final only after jpeg_finish_compress(), and QByteArray
    // takes a copy, so this must stand between finishing and free().
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Offset of the first segment with the given marker (0xFF, marker, length...), or -1.
qsizetype segmentAt(const QByteArray& jpeg, unsigned char marker)
{
    qsizetype pos = 2; // after the start-of-image marker
    while (pos + 4 <= jpeg.size() && (unsigned char)jpeg[pos] == 0xFF) {
        if ((unsigned char)jpeg[pos + 1] == marker)
            return pos;
        // A segment's length counts its own two bytes but not the marker's two: a length of 17 at
        // offset 2 leads to 2 + 2 + 17 = 21. The walk ends at the first byte that is not 0xFF, so
        // it is meant for the headers before the scan's data.
        pos += 2 + ((unsigned char)jpeg[pos + 2] << 8 | (unsigned char)jpeg[pos + 3]);
    }
    return -1;
}

// Offset of the first compressed byte, just behind the start-of-scan header, or -1 without such a
// header.
qsizetype scanDataStart(const QByteArray& jpeg)
{
    const qsizetype sos = segmentAt(jpeg, 0xDA);
    return sos < 0 ? -1 : sos + 2 + ((unsigned char)jpeg[sos + 2] << 8 | (unsigned char)jpeg[sos + 3]);
}

// Works on its own copy of the bytes and changes only the stated size, not the picture data. The
// file must have a baseline frame header (0xC0), as the offset is used unchecked.
QByteArray withFrameSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = segmentAt(jpeg, 0xC0); // marker, length, precision, height, width
    // Sizes are stored high byte first: 60000 becomes 0xEA 0x60.
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

} // namespace

class TestJpegDecoder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void bundledPictures_data();
    void bundledPictures();
    void decodesEveryPixelInPlace_data();
    void decodesEveryPixelInPlace();
    void rejectsBadData_data();
    void rejectsBadData();

private:
    QByteArray m_unlit;
};

// A failure here keeps the other tests from running, so they can rely on the file and its two
// segments.
void TestJpegDecoder::initTestCase()
{
    m_unlit = readResource("bulb-unlit.jpg");
    QVERIFY2(!m_unlit.isEmpty(), "bulb-unlit.jpg not found in " UDPLAMP_RESOURCES_DIR);
    QVERIFY(scanDataStart(m_unlit) > 0);
    QVERIFY(segmentAt(m_unlit, 0xC0) > 0);
}

void TestJpegDecoder::bundledPictures_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("lit");
    QTest::newRow("unlit") << QByteArray("bulb-unlit.jpg") << false;
    QTest::newRow("lit") << QByteArray("bulb-lit.jpg") << true;
}

void TestJpegDecoder::bundledPictures()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, lit);

    const QByteArray bytes = readResource(file.constData());
    QVERIFY2(!bytes.isEmpty(), file.constData());
    const RgbImage image = decode(bytes);
    QCOMPARE(image.width, 52);
    QCOMPARE(image.height, 54);
    QCOMPARE(image.pixels.size(), std::size_t(52 * 54 * 3));

    // The pictures sit on the window as they are, so their ground must be the grey around them.
    const Rgb ground{192, 192, 192};
    // The four corners, at 51 and 53 because counting starts at 0.
    for (const auto& [x, y] : {std::pair{0, 0}, {51, 0}, {0, 53}, {51, 53}}) {
        const Rgb c = pixelAt(image, x, y);
        QVERIFY2(near(c, ground, 3),
                 ("corner " + QByteArray::number(x) + ',' + QByteArray::number(y) + " is " + describe(c)).constData());
    }

    // The glass: yellow when lit, white to light grey when not.
    int yellow = 0;
    for (int y = 8; y < 32; ++y) {
        for (int x = 14; x < 38; ++x) {
            const Rgb c = pixelAt(image, x, y);
            // Needs strong red and green with weak blue; white and the greys fail it, their blue
            // being as strong as the rest.
            if (c.r > 200 && c.g > 160 && c.b < 110)
                ++yellow;
        }
    }
    if (lit)
        QVERIFY2(yellow > 150, (QByteArray::number(yellow) + " yellow pixels in the glass").constData());
    else
        QCOMPARE(yellow, 0);

    // Beside the glass at mid-height: a black ray when lit, bare ground when not.
    for (const int left : {1, 43}) {
        // Each strip is 8 x 6 = 48 pixels, and the two mirror each other: columns 1 to 8 and 43 to
        // 50 of 0 to 51. Lit, six dark pixels are enough for a thin ray; unlit, all 48 must be
        // ground.
        int dark = 0;
        int bare = 0;
        for (int y = 17; y < 23; ++y) {
            for (int x = left; x < left + 8; ++x) {
                const Rgb c = pixelAt(image, x, y);
                dark += c.r < 60 && c.g < 60 && c.b < 60;
                bare += near(c, ground, 6);
            }
        }
        if (lit)
            QVERIFY2(dark >= 6, (QByteArray::number(dark) + " dark pixels where a ray belongs, from x "
                                 + QByteArray::number(left)).constData());
        else
            QCOMPARE(bare, 6 * 8);
    }
}

void TestJpegDecoder::decodesEveryPixelInPlace_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("grayscale");
    // Odd sizes that are no multiple of the 8 x 8 blocks, so row length and padding count.
    QTest::newRow("colour 17 x 9") << 17 << 9 << false;
    QTest::newRow("colour 1 x 1") << 1 << 1 << false;
    // 301 is 37 blocks of 8 and 5 pixels more, so the last block of each row is only partly used.
    QTest::newRow("colour 301 x 3") << 301 << 3 << false;
    QTest::newRow("colour 3 x 70") << 3 << 70 << false;
    QTest::newRow("grayscale 13 x 5") << 13 << 5 << true;
}

void TestJpegDecoder::decodesEveryPixelInPlace()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, grayscale);

    const RgbImage image = decode(encodePattern(width, height, grayscale));
    QCOMPARE(image.width, width);
    QCOMPARE(image.height, height);
    // Three bytes a pixel for grayscale input too: the decoder is expected to give RGB in every
    // case.
    QCOMPARE(image.pixels.size(), std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb expected = pattern(x, y, width, height, grayscale);
            const Rgb actual = pixelAt(image, x, y);
            // At 17 x 9 one column changes red by at least 9 and one row changes green by at least
            // 18, so a slip by a single pixel exceeds the tolerance of 8.
            if (!near(actual, expected, 8)) {
                QFAIL(("pixel " + QByteArray::number(x) + ',' + QByteArray::number(y) + " is " + describe(actual)
                       + ", expected " + describe(expected)).constData());
            }
        }
    }
}

void TestJpegDecoder::rejectsBadData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("reason");

    const QByteArray good = readResource("bulb-unlit.jpg");
    const qsizetype scan = scanDataStart(good);
    // Halfway between the first compressed byte and the file's end, so well inside the scan.
    const qsizetype middle = (scan + good.size()) / 2;

    QByteArray allOnes = good;
    // Stops short of the last two bytes, keeping the end marker, so that the codes are at fault
    // and not a missing end.
    for (qsizetype i = scan; i + 1 < good.size() - 2; i += 2) {
        allOnes[i] = char(0xFF); // 0xFF 0x00 is a stuffed 0xFF: eight one bits, never a valid code
        allOnes[i + 1] = 0;
    }
    QByteArray endInScan = good;
    // 0xFF 0xD9 is the end-of-image marker. The scan stops early while the file goes on, which is
    // told apart from a file that is cut off.
    endInScan[middle] = char(0xFF);
    endInScan[middle + 1] = char(0xD9);

    QTest::newRow("empty") << QByteArray() << QByteArray("Empty input");
    QTest::newRow("text") << QByteArray("This is not a picture, only a line of text.") << QByteArray("Not a JPEG file");
    QTest::newRow("start marker only") << QByteArray("\xFF\xD8", 2) << QByteArray("Premature end");
    QTest::newRow("cut in the header") << good.left(40) << QByteArray("Premature end");
    // This cut falls just before the scan's header and the next one just behind it, before any
    // compressed byte.
    QTest::newRow("cut before the scan") << good.left(segmentAt(good, 0xDA)) << QByteArray("Premature end");
    QTest::newRow("cut after the scan header") << good.left(scan) << QByteArray("Premature end");
    QTest::newRow("cut in the scan") << good.left(middle) << QByteArray("Premature end");
    // All picture data is there and only the end marker is gone, yet the file is still refused.
    QTest::newRow("end marker missing") << good.left(good.size() - 2) << QByteArray("Premature end");
    QTest::newRow("scan of one bits") << allOnes << QByteArray("Corrupt JPEG data");
    QTest::newRow("end marker in the scan") << endInScan << QByteArray("Corrupt JPEG data");
    // One pixel over the limit in width; the next row exceeds it in height with a value that still
    // fits the field's 16 bits.
    QTest::newRow("too wide") << withFrameSize(good, 4097, 54) << QByteArray("4097 x 54 pixels is more than 4096 x 4096");
    QTest::newRow("too tall") << withFrameSize(good, 52, 60000) << QByteArray("52 x 60000 pixels is more than 4096 x 4096");
    QTest::newRow("no rows") << withFrameSize(good, 52, 0) << QByteArray("Empty JPEG image");
}

void TestJpegDecoder::rejectsBadData()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, reason);

    try {
        const RgbImage image = decode(data);
        QFAIL(("decoded to " + QByteArray::number(image.width) + " x " + QByteArray::number(image.height) + " pixels")
                  .constData());
    } catch (const Exception& e) {
        const QByteArray message = QByteArray::fromStdString(e.Message);
        // Both the common prefix and the row's reason must be there, so a picture refused for a
        // different reason fails the test.
        QVERIFY2(message.startsWith("Invalid JPEG picture: ") && message.contains(reason), message.constData());
    }
}

// Decoding needs no application object or event loop, so this main creates none.
QTEST_APPLESS_MAIN(TestJpegDecoder)
#include "tst_jpegdecoder.moc"
