/*
 * Writes pixmaps in the CIM and PNG formats and checks them by reading them back or by taking the
 * bytes apart with zlib. Most images come from patterned, whose colours vary with column and row,
 * so swapped or shifted pixels show up. CIM files are also built by hand to reach the reader's
 * error paths. For PNG, chunks splits the file and verifies each checksum, and inflated then
 * unpacks the image data.
 */
#include "vuz/graphics/PixmapIO.h"

#include <chrono>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>
#include <zlib.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/utils/ByteArrayOutputStream.h"
#include "vuz/utils/ByteBuffer.h"

using namespace vuz;
using vuz::test::causeMessageOf;
using vuz::test::errorMessageOf;

namespace {

std::vector<uint8_t> bytesOf(const Ref<ByteBuffer> &buffer) {
    // Takes the whole capacity, so the buffer's current position does not affect the comparison.
    return {buffer->address(), buffer->address() + buffer->capacity()};
}

Ref<Pixmap> patterned(int32_t width, int32_t height, Pixmap::Format format) {
    auto pixmap = make<Pixmap>(width, height, format);
    // Without blending the colour is stored as given instead of being mixed with the empty pixel
    // by its alpha.
    pixmap->setBlending(Pixmap::Blending::None);
    // The unsigned factors let the sum wrap instead of overflowing a signed int. Pixel (0, 0) gets
    // 0x10305070 + 3 * 0x0F0D0B09 = 0x3D57718B.
    for (int32_t y = 0; y < height; y++)
        for (int32_t x = 0; x < width; x++)
            pixmap->drawPixel(x, y, static_cast<int32_t>(0x10305070u * (x + 1) + 0x0F0D0B09u * (y + 3)));
    return pixmap;
}

// The chunks of a PNG file after the signature: type and data.
std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks(const std::vector<int8_t> &file) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> result;
    auto u = [&](size_t i) { return static_cast<uint8_t>(file[i]); };
    // Starts after the 8 byte signature. A chunk takes at least 12 bytes: 4 each for length, type
    // and checksum. IEND, which has no data, is exactly that long.
    for (size_t at = 8; at + 12 <= file.size();) {
        // The length is big-endian and counts the data alone.
        size_t length = static_cast<size_t>(u(at)) << 24 | u(at + 1) << 16 | u(at + 2) << 8 | u(at + 3);
        std::string type(file.begin() + at + 4, file.begin() + at + 8);
        std::vector<uint8_t> data(file.begin() + at + 8, file.begin() + at + 8 + length);
        // The checksum covers type and data but not the length field, so it starts at + 4 and
        // spans 4 + length bytes.
        uint32_t crc = crc32(0, reinterpret_cast<const Bytef *>(file.data() + at + 4), static_cast<uInt>(4 + length));
        size_t end = at + 8 + length;
        EXPECT_EQ(crc, static_cast<uint32_t>(u(end)) << 24 | u(end + 1) << 16 | u(end + 2) << 8 | u(end + 3));
        result.emplace_back(type, data);
        at = end + 4;
    }
    return result;
}

std::vector<uint8_t> inflated(const std::vector<uint8_t> &data) {
    // Room for 64 KiB. A larger result makes uncompress return an error, which fails the check
    // below.
    std::vector<uint8_t> out(1 << 16);
    // Passed in as the room available and set by uncompress to the bytes written.
    uLongf size = out.size();
    EXPECT_EQ(Z_OK, uncompress(out.data(), &size, data.data(), static_cast<uLong>(data.size())));
    out.resize(size);
    return out;
}

} // namespace

TEST(PixmapIOTest, CimRoundTripsEveryFormat) {
    test::TempFiles files;
    for (auto format : Pixmap::formatValues()) {
        SCOPED_TRACE(Pixmap::nameOf(format));
        auto pixmap = patterned(37, 5, format);
        auto file = Vuz::files->local("image.cim");
        PixmapIO::writeCIM(file, *pixmap);
        auto back = PixmapIO::readCIM(file);
        EXPECT_EQ(37, back->getWidth());
        EXPECT_EQ(5, back->getHeight());
        // Intensity and Alpha share one format code, so a file cannot tell them apart and reads
        // back as Alpha.
        EXPECT_EQ(format == Pixmap::Format::Intensity ? Pixmap::Format::Alpha : format, back->getFormat());
        EXPECT_EQ(bytesOf(pixmap->getPixels()), bytesOf(back->getPixels()));
    }
}

TEST(PixmapIOTest, CimBeyondOneTransferBlockReadsConcurrently) {
    test::TempFiles files;
    auto pixmap = patterned(150, 60, Pixmap::Format::RGBA8888); // 36000 bytes: two blocks
    auto file = Vuz::files->local("big.cim");
    PixmapIO::writeCIM(file, *pixmap);
    std::vector<uint8_t> a, b;
    // Both threads read the same file at once. If the reads shared a transfer buffer, their blocks
    // could mix and a comparison below would fail.
    std::thread other([&] { a = bytesOf(PixmapIO::readCIM(file)->getPixels()); });
    b = bytesOf(PixmapIO::readCIM(file)->getPixels());
    // The other thread writes a, so it may be read only after the join.
    other.join();
    EXPECT_EQ(bytesOf(pixmap->getPixels()), a);
    EXPECT_EQ(a, b);
}

TEST(PixmapIOTest, BrokenCimFilesNameTheFile) {
    test::TempFiles files;
    auto file = Vuz::files->local("bad.cim");
    auto write = [&](std::vector<uint8_t> content) {
        // compressBound gives the worst-case size; only the bytes compress really wrote go into
        // the file.
        std::vector<uint8_t> packed(compressBound(static_cast<uLong>(content.size())));
        uLongf size = packed.size();
        compress(packed.data(), &size, content.data(), static_cast<uLong>(content.size()));
        file->writeBytes(std::vector<int8_t>(packed.begin(), packed.begin() + static_cast<long>(size)), false);
    };
    const std::string message = "Couldn't read Pixmap from file '" + file->toString() + "'";
    // A CIM file holds width, height and format code as big-endian 32-bit numbers, followed by the
    // pixels, all in one zlib stream. This one is 1 by 1 with code 9.
    write({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 9}); // unknown format code
    EXPECT_EQ(message, errorMessageOf([&] { PixmapIO::readCIM(file); }));
    // Code 1 takes one byte per pixel, so a 1 by 1 image ends after the 7 and the 8 is left over.
    write({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8}); // one pixel too many
    EXPECT_EQ(message, errorMessageOf([&] { PixmapIO::readCIM(file); }));
    file->writeString("not zlib", false);
    EXPECT_EQ(message, errorMessageOf([&] { PixmapIO::readCIM(file); }));

    // Pixels that end early, and sizes beyond any texture (or below zero), are refused.
    const std::pair<std::vector<uint8_t>, std::string> refused[] = {
        {{0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 4, 1, 2, 3, 4}, "Pixel data ends after 4 of 8 bytes"},
        {{0, 0, 0x5A, 0x82, 0, 0, 0x5A, 0x82, 0, 0, 0, 4, 1}, "Invalid image size: 23170x23170"},
        {{0, 0, 0x40, 0, 0, 0, 0x40, 0, 0, 0, 0, 4, 1}, "Pixel data ends after 1 of 1073741824 bytes"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 0, 0, 4}, "Invalid image size: -1x1"},
    };
    // 0x5A82 is 23170; at four bytes per pixel that makes 2147395600 bytes, which still fits a
    // signed 32-bit int, yet the size is refused. 0x4000 squared passes the size check and fails
    // later, for want of data.
    for (const auto &[content, cause] : refused) {
        SCOPED_TRACE(cause);
        write(content);
        // The second covers both reads, so a header that announces 1073741824 bytes has to fail
        // quickly although the data is missing.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(message, errorMessageOf([&] { PixmapIO::readCIM(file); }));
        // The outer error names the file, and its cause holds the actual reason.
        EXPECT_EQ(cause, causeMessageOf([&] { PixmapIO::readCIM(file); }));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

TEST(PixmapIOTest, PngOfOnePixel) {
    auto pixmap = make<Pixmap>(1, 1, Pixmap::Format::RGBA8888);
    pixmap->drawPixel(0, 0, 0x11223344);
    auto writer = make<PixmapIO::PNG>();
    ByteArrayOutputStream out;
    writer->write(out, *pixmap);
    auto file = out.toByteArray();
    EXPECT_EQ(0, std::memcmp(file.data(), PixmapIO::PNG::SIGNATURE, 8));
    auto parts = chunks(file);
    ASSERT_EQ(3u, parts.size());
    EXPECT_EQ("IHDR", parts[0].first);
    // Width 1 and height 1, then 8 bits per channel, colour type 6 for RGBA, and zeros for
    // compression, filter method and no interlacing.
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0}), parts[0].second);
    EXPECT_EQ("IDAT", parts[1].first);
    // The leading 4 is the row's Paeth filter. The first pixel has no neighbours to the left or
    // above, so its prediction is 0 and its bytes stay unchanged.
    EXPECT_EQ((std::vector<uint8_t>{4, 0x11, 0x22, 0x33, 0x44}), inflated(parts[1].second));
    EXPECT_EQ("IEND", parts[2].first);
}

// An image without columns (a decoder may make one) writes only the filter byte of each row.
TEST(PixmapIOTest, PngOfNoColumns) {
    auto pixmap = make<Pixmap>(0, 2, Pixmap::Format::RGBA8888);
    ByteArrayOutputStream out;
    make<PixmapIO::PNG>()->write(out, *pixmap);
    auto parts = chunks(out.toByteArray());
    ASSERT_EQ(3u, parts.size());
    EXPECT_EQ((std::vector<uint8_t>{4, 4}), inflated(parts[1].second));
}

TEST(PixmapIOTest, PngsDecodeBackInBothRowOrders) {
    test::TempFiles files;
    for (auto format : {Pixmap::Format::RGBA8888, Pixmap::Format::RGB565, Pixmap::Format::LuminanceAlpha}) {
        SCOPED_TRACE(Pixmap::nameOf(format));
        auto pixmap = patterned(7, 3, format);
        auto file = Vuz::files->local("image.png");
        PixmapIO::writePNG(file, *pixmap);
        auto back = make<Pixmap>(file);
        // PNGs written from these three formats come back as RGBA8888. The pixels can still be
        // compared, because getPixel gives an RGBA8888 value for each format.
        ASSERT_EQ(Pixmap::Format::RGBA8888, back->getFormat());
        // A writer used directly, with its settings untouched, stores the rows bottom up, unlike
        // writePNG. With three rows, row 0 is found at 2 - 0 = 2. It overwrites the same file, so
        // back must be loaded first.
        auto flipped = make<PixmapIO::PNG>();
        flipped->write(file, *pixmap);
        auto upsideDown = make<Pixmap>(file);
        for (int32_t y = 0; y < 3; y++)
            for (int32_t x = 0; x < 7; x++) {
                ASSERT_EQ(pixmap->getPixel(x, y), back->getPixel(x, y)) << x << "," << y;
                ASSERT_EQ(pixmap->getPixel(x, y), upsideDown->getPixel(x, 2 - y));
            }
    }
}

TEST(PixmapIOTest, OneWriterForManyWidthsWritesWhatFreshWritersWrite) {
    auto shared = make<PixmapIO::PNG>();
    // The widths shrink and grow again. Row data left over from a wider image would make the
    // reused writer's bytes differ from those of a new one.
    for (int32_t width : {10, 2, 10, 5}) {
        SCOPED_TRACE(width);
        auto pixmap = patterned(width, 4, Pixmap::Format::RGBA8888);
        ByteArrayOutputStream reused, fresh;
        shared->write(reused, *pixmap);
        make<PixmapIO::PNG>()->write(fresh, *pixmap);
        EXPECT_EQ(fresh.toByteArray(), reused.toByteArray());
    }
}

TEST(PixmapIOTest, AFileThatCannotBeOpenedPassesItsErrorThrough) {
    test::TempFiles files;
    auto folder = Vuz::files->local("folder");
    // A directory at this path makes opening the file for writing fail.
    folder->mkdirs();
    auto pixmap = make<Pixmap>(1, 1, Pixmap::Format::RGBA8888);
    // The message is that of the failed open itself, not wrapped in one about writing the pixmap.
    EXPECT_EQ("Cannot open a stream to a directory: folder (Local)",
              errorMessageOf([&] { PixmapIO::writePNG(folder, *pixmap); }));
}
