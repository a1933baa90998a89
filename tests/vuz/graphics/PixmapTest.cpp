/*
 * Exercises pixmaps in memory: creation, decoding, drawing, copying and disposal, along with the
 * format codes that Pixmap shares with Vuz2DPixmap. Colours are 32-bit RGBA values with red in the
 * top byte, so those with a red of 0x80 or more are negative and need a cast, and -1 is opaque
 * white. Encoded images are built by pngBytes, so no image files are read. Checks against
 * "(nothing raised)" ask only that some error occurs, whatever its text.
 */
#include "vuz/graphics/Pixmap.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/graphics/g2d/Vuz2DPixmap.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz2d/PngBytes.h"

using namespace vuz;
using vuz::test::errorMessageOf;

namespace {

std::vector<int8_t> asBytes(const std::vector<uint8_t> &bytes) {
    // Bytes above 0x7F become negative but keep their bit pattern.
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(PixmapTest, NewPixmapsStartTransparentBlack) {
    auto pixmap = make<Pixmap>(4, 4, Pixmap::Format::RGBA8888);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            ASSERT_EQ(0, pixmap->getPixel(x, y));
    // 4 * 4 pixels of 4 bytes each.
    EXPECT_EQ(64, pixmap->getPixels()->capacity());
    EXPECT_EQ(Pixmap::Blending::SourceOver, pixmap->getBlending());
    EXPECT_EQ(Pixmap::Filter::BiLinear, pixmap->getFilter());

    auto intensity = make<Pixmap>(2, 2, Pixmap::Format::Intensity);
    // Both formats have code 1, so the pixmap reports Alpha even though Intensity was asked for.
    EXPECT_EQ(Pixmap::Format::Alpha, intensity->getFormat());
    EXPECT_EQ(0x1906, intensity->getGLFormat());
}

TEST(PixmapTest, DecodesInTheFilesOwnLayout) {
    auto grey = asBytes(vuz::test::pngBytes(2, 1, 0, 1, {0x33, 0x44}));
    auto pixmap = make<Pixmap>(grey, 0, static_cast<int32_t>(grey.size()));
    EXPECT_EQ(Pixmap::Format::Alpha, pixmap->getFormat());
    // The single grey byte is taken as alpha over white: 0x44 reads as 0xFFFFFF44.
    EXPECT_EQ(static_cast<int32_t>(0xFFFFFF44), pixmap->getPixel(1, 0));

    auto rgba = vuz::test::pngBytes(1, 1, 6, 4, {1, 2, 3, 4});
    auto buffer = ByteBuffer::allocateDirect(static_cast<int32_t>(rgba.size()) + 3);
    // Leaves three bytes in front of the image, to show that decoding begins at the buffer's
    // position and not at its start.
    buffer->position(3);
    for (uint8_t b : rgba)
        buffer->put(static_cast<int8_t>(b));
    // The puts moved the position to the end, so it has to go back to the first byte of the image.
    buffer->position(3);
    auto fromBuffer = make<Pixmap>(buffer);
    EXPECT_EQ(Pixmap::Format::RGBA8888, fromBuffer->getFormat());
    EXPECT_EQ(0x01020304, fromBuffer->getPixel(0, 0));
}

TEST(PixmapTest, UndecodableBytesNameTheDecodersReason) {
    std::vector<int8_t> junk(10, 7);
    try {
        make<Pixmap>(junk, 0, 10);
        FAIL();
    } catch (const VuzRuntimeException &e) {
        EXPECT_STREQ("Couldn't load pixmap from image data", e.what());
        // The decoder's own reason travels as the cause, so it has to be rethrown to read its
        // message.
        EXPECT_EQ("Error loading pixmap: Image not of any known type, or corrupt",
                  errorMessageOf([&] { std::rethrow_exception(e.getCause()); }));
    }
    // Offset 4 plus length 7 reaches 11, one past the ten bytes.
    EXPECT_NE("(nothing raised)", errorMessageOf([&] { make<Pixmap>(junk, 4, 7); }));
}

TEST(PixmapTest, DisposeOnce) {
    auto pixmap = make<Pixmap>(1, 1, Pixmap::Format::RGB565);
    pixmap->dispose();
    EXPECT_TRUE(pixmap->isDisposed());
    // A second dispose is an error, not a no-op. The two messages differ only in the exclamation
    // mark.
    EXPECT_EQ("Pixmap already disposed!", errorMessageOf([&] { pixmap->dispose(); }));
    EXPECT_EQ("Pixmap already disposed", errorMessageOf([&] { pixmap->getPixels(); }));
}

TEST(PixmapTest, BlendingDecidesWhetherColoursMix) {
    auto pixmap = make<Pixmap>(2, 1, Pixmap::Format::RGBA8888);
    pixmap->setColor(0x0000FFFF);
    pixmap->fill();
    pixmap->setColor(static_cast<int32_t>(0xFF000080));
    // Blending is a setting of the target and applies to the draws that follow, so one pixmap can
    // show both results.
    pixmap->setBlending(Pixmap::Blending::None);
    pixmap->drawPixel(0, 0);
    pixmap->setBlending(Pixmap::Blending::SourceOver);
    pixmap->drawPixel(1, 0);
    EXPECT_EQ(static_cast<int32_t>(0xFF000080), pixmap->getPixel(0, 0));
    // Red at alpha 0x80 over opaque blue: red is 255 * 128 / 255 = 0x80, blue keeps 255 * 127 /
    // 255 = 0x7F, and alpha stays 0xFF.
    EXPECT_EQ(static_cast<int32_t>(0x80007FFF), pixmap->getPixel(1, 0));
}

TEST(PixmapTest, FilterMattersOnlyForScaledCopies) {
    auto src = make<Pixmap>(2, 1, Pixmap::Format::RGBA8888);
    // Opaque black on the left and opaque white on the right.
    src->drawPixel(0, 0, 0x000000FF);
    src->drawPixel(1, 0, -1);
    for (auto filter : Pixmap::filterValues()) {
        SCOPED_TRACE(Pixmap::nameOf(filter));
        auto same = make<Pixmap>(2, 1, Pixmap::Format::RGBA8888);
        same->setFilter(filter);
        same->drawPixmap(*src, 0, 0);
        // Source and target have the same size, so each pixel is copied as it is, whichever filter
        // is set.
        EXPECT_EQ(-1, same->getPixel(1, 0));
        auto scaled = make<Pixmap>(4, 1, Pixmap::Format::RGBA8888);
        scaled->setFilter(filter);
        scaled->drawPixmap(*src, 0, 0, 2, 1, 0, 0, 4, 1);
        // 0x3F is 63, about a quarter of 255: the bilinear filter mixes some of the white
        // neighbour into the black pixel, while without it the black one is taken whole.
        EXPECT_EQ(filter == Pixmap::Filter::BiLinear ? 0x3F3F3FFF : 0x000000FF, scaled->getPixel(1, 0));
    }
}

TEST(PixmapTest, SetPixelsCopiesTheWholeImageOrNothing) {
    auto pixmap = make<Pixmap>(2, 1, Pixmap::Format::RGB888);
    auto source = ByteBuffer::allocateDirect(6);
    for (int8_t b : {1, 2, 3, 4, 5, 6})
        source->put(b);
    // The puts left the position at 6, so without this nothing would remain to copy.
    source->position(0);
    pixmap->setPixels(source);
    // Bytes 4, 5 and 6 are the second pixel. RGB888 stores no alpha, so it reads as 0xFF.
    EXPECT_EQ(0x040506FF, pixmap->getPixel(1, 0));

    auto tooShort = ByteBuffer::allocateDirect(5);
    EXPECT_NE("(nothing raised)", errorMessageOf([&] { pixmap->setPixels(tooShort); }));
    // The buffer is one byte short of 2 * 3, and the refused copy leaves the earlier pixels in
    // place.
    EXPECT_EQ(0x040506FF, pixmap->getPixel(1, 0));
}

TEST(PixmapTest, FormatTables) {
    struct Case {
        Pixmap::Format format;
        int32_t code, glFormat, glType;
    } cases[] = {
        {Pixmap::Format::Alpha, 1, 0x1906, 0x1401},          {Pixmap::Format::Intensity, 1, 0x1906, 0x1401},
        {Pixmap::Format::LuminanceAlpha, 2, 0x190A, 0x1401}, {Pixmap::Format::RGB565, 5, 0x1907, 0x8363},
        {Pixmap::Format::RGBA4444, 6, 0x1908, 0x8033},       {Pixmap::Format::RGB888, 3, 0x1907, 0x1401},
        {Pixmap::Format::RGBA8888, 4, 0x1908, 0x1401},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Pixmap::nameOf(c.format));
        // Alpha and Intensity both give 1, so the way back from a code cannot restore Intensity;
        // the way back from a name, checked below, can.
        EXPECT_EQ(c.code, Pixmap::toVuz2DPixmapFormat(c.format));
        EXPECT_EQ(c.glFormat, Pixmap::toGlFormat(c.format));
        EXPECT_EQ(c.glType, Pixmap::toGlType(c.format));
        EXPECT_EQ(c.format, Pixmap::formatValueOf(Pixmap::nameOf(c.format)));
    }
    EXPECT_EQ("Unknown Format: null", errorMessageOf([] { Pixmap::toVuz2DPixmapFormat(std::nullopt); }));
    // 7 is the first number past the highest code in the table, 6.
    EXPECT_EQ("Unknown Vuz2DPixmap Format: 7", errorMessageOf([] { Pixmap::fromVuz2DPixmapFormat(7); }));
    EXPECT_EQ("unknown format: 0", errorMessageOf([] { Vuz2DPixmap::toGlType(0); }));
    EXPECT_EQ("unknown", Vuz2DPixmap::getFormatString(9));
    EXPECT_EQ("luminance alpha", Vuz2DPixmap::getFormatString(2));
}

TEST(Vuz2DPixmapTest, ConvertsToTheRequestedFormat) {
    auto png = vuz::test::pngBytes(1, 1, 6, 4, {0xFF, 0xFF, 0xFF, 0x10});
    ByteArrayInputStream input(std::vector<int8_t>(png.begin(), png.end()));
    auto pixmap = make<Vuz2DPixmap>(input, Vuz2DPixmap::VUZ2D_FORMAT_RGB565);
    EXPECT_EQ(Vuz2DPixmap::VUZ2D_FORMAT_RGB565, pixmap->getFormat());
    EXPECT_EQ(2, pixmap->getPixels()->capacity());
    // Blending a source alpha of 0x10 onto an empty pixel would give almost black. The plain copy
    // keeps full white, and RGB565 has no alpha to store, so it reads as 0xFF.
    EXPECT_EQ(-1, pixmap->getPixel(0, 0)); // copied without blending

    // 70000 * 70000 is 4900000000 pixels, already more than 32 bits can count.
    EXPECT_EQ("Unable to allocate memory for pixmap: 70000x70000, rgba8888",
              errorMessageOf([] { make<Vuz2DPixmap>(70000, 70000, Vuz2DPixmap::VUZ2D_FORMAT_RGBA8888); }));
    std::vector<int8_t> junk(3, 0);
    ByteArrayInputStream bad(junk);
    // newPixmap answers undecodable data with null, where the Pixmap constructor raises an error.
    EXPECT_EQ(nullptr, Vuz2DPixmap::newPixmap(bad, 0));
}
