/*
 * Covers ETC1 images from encoding a pixmap, through files and decoding, to upload as textures.
 * The same compressed data occurs in two forms, raw or behind a 16-byte PKM header, and many
 * expectations turn on whether that header is counted. Malformed sizes are fed in on purpose and
 * must raise an error with a fixed message. The texture tests run with and without the compression
 * extension and judge the path taken from the recorded GL calls. Data objects are disposed
 * explicitly, and texture data built from memory can be loaded only once.
 */
#include "vuz/graphics/glutils/ETC1.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/glutils/ETC1TextureData.h"
#include "vuz/graphics/glutils/FacedCubemapData.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/ByteBuffer.h"

using namespace vuz;
using test::errorMessageOf;
using test::GraphicsScope;

namespace {

// Mid grey gives one value to expect at whichever pixel is read, though storage and compression
// both round it, so callers compare with a tolerance.
Ref<Pixmap> grey(int32_t width, int32_t height, Pixmap::Format format = Pixmap::Format::RGB565) {
    auto pixmap = make<Pixmap>(width, height, format);
    pixmap->setColor(0x808080FF);
    pixmap->fill();
    return pixmap;
}

// A gzip file of a big-endian length and the given bytes.
Ref<FileHandle> pkmFile(const std::string &name, int32_t announced, const std::vector<uint8_t> &content) {
    // The announced length is written as given, whatever the size of the content, which lets a
    // caller make the two disagree.
    std::vector<uint8_t> raw = {static_cast<uint8_t>(announced >> 24), static_cast<uint8_t>(announced >> 16),
                                static_cast<uint8_t>(announced >> 8), static_cast<uint8_t>(announced)};
    raw.insert(raw.end(), content.begin(), content.end());
    // Zeroing leaves the allocator hooks null, so zlib uses its own.
    z_stream z{};
    // Adding 16 to the window bits makes deflate write a gzip header and trailer instead of the
    // zlib ones.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The spare 256 bytes leave room for the wrapper and for data that does not shrink, so a
    // single Z_FINISH call can complete the stream.
    std::vector<uint8_t> out(raw.size() + 256);
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // total_out is the real compressed size; without the cut, the file would end in zero bytes.
    out.resize(z.total_out);
    deflateEnd(&z);
    auto file = Vuz::files->local(name);
    file->writeBytes(std::vector<int8_t>(out.begin(), out.end()), false);
    return file;
}

} // namespace

TEST(ETC1Test, EncodesPixmapsAndDecodesThemBack) {
    auto pixmap = grey(5, 3);
    auto raw = ETC1::encodeImage(*pixmap);
    EXPECT_FALSE(raw->hasPKMHeader());
    EXPECT_EQ("raw [5x3], compressed: 16", raw->toString());
    auto pkm = ETC1::encodeImagePKM(*pixmap);
    // Still 16, since 5x3 needs two blocks of 8 bytes and the PKM header is left out of the count.
    EXPECT_EQ("valid pkm [5x3], compressed: 16", pkm->toString());
    for (auto &data : {raw, pkm}) {
        auto decoded = ETC1::decodeImage(*data, Pixmap::Format::RGB888);
        EXPECT_EQ(5, decoded->getWidth());
        EXPECT_EQ(3, decoded->getHeight());
        // The last pixel lies in the second, partly filled block, so this also covers the image
        // edge. Red is the top byte of the packed value.
        uint32_t pixel = static_cast<uint32_t>(decoded->getPixel(4, 2));
        EXPECT_NEAR(0x80, pixel >> 24, 8);
        data->dispose();
    }
    EXPECT_EQ("Can only handle RGB565 or RGB888 images",
              errorMessageOf([] { ETC1::encodeImage(*grey(4, 4, Pixmap::Format::RGBA8888)); }));

    auto eight = make<ETC1::ETC1Data>(8, 8, BufferUtils::newUnsafeByteBuffer(32), 0);
    EXPECT_EQ("raw [8x8], compressed: 32", eight->toString());
    eight->dispose();
    // The placeholder text stands for no error, so this demands that a second dispose raises one.
    EXPECT_NE("(nothing raised)", errorMessageOf([&] { eight->dispose(); }));
}

TEST(ETC1Test, DecodingChecksTheDataCoversTheSize) {
    // An 8x8 image needs four blocks, 32 bytes, so 31 is one byte short.
    auto shortData = make<ETC1::ETC1Data>(8, 8, BufferUtils::newUnsafeByteBuffer(31), 0);
    EXPECT_EQ("ETC1 data holds fewer blocks than a 8x8 image needs",
              errorMessageOf([&] { ETC1::decodeImage(*shortData, Pixmap::Format::RGB565); }));
    shortData->dispose();
    // A PKM header claiming more pixels than its blocks hold.
    auto header = BufferUtils::newUnsafeByteBuffer(16 + 8);
    ETC1::formatHeader(*header, 0, 400, 400);
    // The object is declared as 4x4, which its single block would satisfy. The error names
    // 400x400, which shows that decoding takes the size from the PKM header; that size would need
    // 100 x 100 x 8 = 80000 bytes.
    auto lying = make<ETC1::ETC1Data>(4, 4, header, 16);
    EXPECT_EQ("ETC1 data holds fewer blocks than a 400x400 image needs",
              errorMessageOf([&] { ETC1::decodeImage(*lying, Pixmap::Format::RGB565); }));
    lying->dispose();
    // Eight bytes cannot hold a 16-byte header, so reading the width has to raise an error.
    auto small = BufferUtils::newByteBuffer(8);
    EXPECT_NE("(nothing raised)", errorMessageOf([&] { ETC1::getWidthPKM(*small, 0); }));
}

TEST(ETC1Test, FilesRoundTripAndBadLengthsAreRefused) {
    test::TempFiles files;
    auto data = ETC1::encodeImagePKM(*grey(100, 100));
    auto file = Vuz::files->local("rock.etc1");
    data->write(file);
    Ref<ETC1::ETC1Data> back;
    {
        // The warning goes through the application's logger, and nothing to standard output.
        test::RecordingApplication app;
        testing::internal::CaptureStdout();
        back = make<ETC1::ETC1Data>(file);
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        auto lines = app.lines();
        // The width and height of 100 are not powers of two, so loading logs exactly one line.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].kind, "info");
        EXPECT_EQ(lines[0].tag, "ETC1Data");
        EXPECT_EQ(lines[0].message, "warning: non-power-of-two ETC1 textures may crash some mobile GPU drivers");
    }
    EXPECT_EQ(100, back->width);
    // The position rests just past the PKM header, where the blocks begin.
    EXPECT_EQ(16, back->compressedData->position());
    EXPECT_EQ(data->compressedData->capacity(), back->compressedData->capacity());
    // Compares from the start of the buffer over its whole capacity, so the header is checked
    // along with the blocks.
    EXPECT_EQ(0, std::memcmp(data->compressedData->address(), back->compressedData->address(),
                             static_cast<size_t>(data->compressedData->capacity())));
    data->dispose();
    back->dispose();

    std::vector<uint8_t> header(16);
    header[0] = 'P';
    // The announced lengths are in turn one more than the bytes present, one fewer, too short for
    // a PKM header, enormous, and negative. Each must end in the same load error, not in an
    // oversized allocation or a partial read.
    struct Case {
        int32_t announced;
        size_t bytes;
    } cases[] = {{17, 16}, {15, 16}, {8, 8}, {0x7FFFFFFF, 16}, {-5, 16}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.announced);
        auto bad = pkmFile("bad.pkm", c.announced, std::vector<uint8_t>(c.bytes));
        EXPECT_EQ("Couldn't load pkm file '" + bad->toString() + "'",
                  errorMessageOf([&] { make<ETC1::ETC1Data>(bad); }));
    }
}

TEST(ETC1TextureDataTest, WithoutTheExtensionUploadsRgb565) {
    GraphicsScope scope;
    test::TempFiles files;
    auto data = ETC1::encodeImagePKM(*grey(4, 4));
    auto file = Vuz::files->local("grey.etc1");
    data->write(file);
    data->dispose();
    auto textureData = make<ETC1TextureData>(file, true);
    // Recording has to start before the texture is made, because the upload happens during its
    // construction.
    auto &recorder = scope.context.record();
    auto texture = make<Texture>(textureData);
    bool sawRgb565 = false;
    for (const auto &call : recorder.calls)
        if (call.name == "glTexImage2D" && call.args.find("6407, 33635") != std::string::npos) sawRgb565 = true;
    EXPECT_TRUE(sawRgb565);
    // Mipmaps were requested with true above, yet the flag reads false once the uncompressed
    // fallback has run.
    EXPECT_FALSE(textureData->useMipMaps());
    // Uploading consumes the prepared data, so the object is back to unprepared.
    EXPECT_FALSE(textureData->isPrepared());
    // Index 5 in rows of four is the pixel at column 1, row 1.
    uint32_t pixel = scope.read(*texture, 4, 4)[5];
    EXPECT_NEAR(0x80, pixel >> 24, 8);
    texture->dispose();

    // Built from memory, this object has no file to reload from. The steps below rely on their
    // order: a second prepare fails while data is pending, consuming uses the data up, and after
    // that neither prepare nor consume can succeed.
    auto once = make<ETC1TextureData>(ETC1::encodeImage(*grey(4, 4)), false);
    once->prepare();
    EXPECT_EQ("Already prepared", errorMessageOf([&] { once->prepare(); }));
    once->consumeCustomData(GL20::GL_TEXTURE_2D);
    EXPECT_EQ("Can only load once from ETC1Data", errorMessageOf([&] { once->prepare(); }));
    EXPECT_EQ("Call prepare() before calling consumeCompressedData()",
              errorMessageOf([&] { once->consumeCustomData(GL20::GL_TEXTURE_2D); }));
    EXPECT_EQ("This TextureData implementation does not return a Pixmap",
              errorMessageOf([&] { once->consumePixmap(); }));
}

TEST(ETC1TextureDataTest, MipmapsAreMadeOnTheTexturesOwnTarget) {
    GraphicsScope scope;
    // The extension must be listed before the cubemap uploads its faces, since it decides between
    // compressed upload and the RGB565 fallback.
    scope.graphics.extensions.insert("GL_OES_compressed_ETC1_RGB8_texture");
    std::array<Ref<TextureData>, 6> faces;
    for (auto &face : faces)
        face = make<ETC1TextureData>(ETC1::encodeImage(*grey(4, 4)), true);
    auto &recorder = scope.context.record();
    auto cubemap = make<Cubemap>(faces);
    EXPECT_EQ(6, recorder.count("glCompressedTexImage2D"));
    // One call per face. A count of zero would let the loop below pass without checking anything,
    // so this assertion stops the test first. glGenerateMipmap accepts the cube map as a whole and
    // not a single face, although each image is uploaded to its own face target.
    ASSERT_EQ(6, recorder.count("glGenerateMipmap"));
    for (const auto &call : recorder.calls)
        if (call.name == "glGenerateMipmap") {
            EXPECT_EQ("34067", call.args); // GL_TEXTURE_CUBE_MAP
        }
    cubemap->dispose();
}
