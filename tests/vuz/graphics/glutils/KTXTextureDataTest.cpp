/*
 * Builds KTX files in memory, plain or gzipped, writes them to temporary files and loads them
 * through KTXTextureData. Loading has two steps: prepare() reads the file and checks its sizes,
 * then consumeCustomData() checks the format and target and uploads to GL. Texture and Cubemap run
 * both steps themselves, while other tests call them one by one to see where an error arises. The
 * cases cover byte order, mipmap levels, compressed data, cube faces, misuse, and files whose
 * numbers do not match their data.
 */
#include "vuz/graphics/glutils/KTXTextureData.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Texture.h"
#include "vuz/utils/ByteBuffer.h"

using namespace vuz;
using test::causeMessageOf;
using test::errorMessageOf;
using test::GraphicsScope;

namespace {

// A KTX file: the header fields from glType on, then per level the image size and one block per face.
struct Ktx {
    // The defaults describe an uncompressed 2 by 2 image with one face and one level. The counts
    // are written as they stand and are not derived from images, so a test can make the header
    // disagree with the data.
    int32_t glType = 0x1401, glTypeSize = 1, glFormat = 0x1908, glInternalFormat = 0x1908,
            glBaseInternalFormat = 0x1908, width = 2, height = 2, depth = 0, arrayElements = 0, faces = 1, levels = 1;
    // Affects the header integers and the image sizes. Key values and image blocks are written
    // byte for byte.
    bool littleEndian = false;
    // Not padded by bytes(), so the length should be a multiple of 4 to keep what follows aligned.
    std::vector<uint8_t> keyValues;
    std::vector<std::pair<int32_t, std::vector<std::vector<uint8_t>>>> images; // size, faces

    // The result starts with 12 identifier bytes and 13 integers, 64 bytes in all. The byte order
    // marker is therefore at offset 12 and the key value size at offset 60, which the tests of
    // damaged headers rely on.
    std::vector<int8_t> bytes() const {
        std::vector<int8_t> out = {-85, 75, 84, 88, 32, 49, 49, -69, 13, 10, 26, 10};
        auto put = [&](int32_t value) {
            auto v = static_cast<uint32_t>(value);
            for (int i = 0; i < 4; i++) {
                // Big-endian shifts by 24, 16, 8, 0 and little-endian by 0, 8, 16, 24. The marker
                // 0x04030201 thus comes out as 4, 3, 2, 1 or as 1, 2, 3, 4, which tells a reader
                // the order.
                int shift = littleEndian ? 8 * i : 24 - 8 * i;
                out.push_back(static_cast<int8_t>(v >> shift));
            }
        };
        for (int32_t v : {0x04030201, glType, glTypeSize, glFormat, glInternalFormat, glBaseInternalFormat, width,
                          height, depth, arrayElements, faces, levels, static_cast<int32_t>(keyValues.size())})
            put(v);
        out.insert(out.end(), keyValues.begin(), keyValues.end());
        for (const auto &[size, blocks] : images) {
            put(size);
            for (const auto &block : blocks) {
                out.insert(out.end(), block.begin(), block.end());
                // Pads each block with zeros to a multiple of 4, so 5 bytes take 8 and 3 take 4.
                // The size written before the blocks stays unpadded.
                out.resize((out.size() + 3) & ~size_t{3}, 0);
            }
        }
        return out;
    }
};

// Writes each pixel from its highest byte down, so 0xFF0000FF becomes FF 00 00 FF: red first,
// alpha last.
std::vector<uint8_t> rgba(std::initializer_list<uint32_t> pixels) {
    std::vector<uint8_t> bytes;
    for (uint32_t p : pixels)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(p >> shift));
    return bytes;
}

// Replaces any earlier content, which lets a test reuse one name for many files. A TempFiles has
// to exist before the call.
Ref<FileHandle> fileOf(const std::string &name, const std::vector<int8_t> &bytes) {
    auto file = Vuz::files->local(name);
    file->writeBytes(bytes, false);
    return file;
}

// A ".zktx" file: gzip of a big-endian length and the bytes.
Ref<FileHandle> zipped(const std::string &name, const std::vector<int8_t> &ktx, int32_t announced) {
    // The announced length is a separate argument so that it can differ from the real one.
    std::vector<uint8_t> raw = {static_cast<uint8_t>(announced >> 24), static_cast<uint8_t>(announced >> 16),
                                static_cast<uint8_t>(announced >> 8), static_cast<uint8_t>(announced)};
    raw.insert(raw.end(), ktx.begin(), ktx.end());
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The whole input is deflated by one call with Z_FINISH, so the output must fit at once. The
    // extra 256 bytes leave room for the gzip wrapper and for data that does not shrink.
    std::vector<uint8_t> out(raw.size() + 256);
    z.next_in = raw.data();
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return fileOf(name, std::vector<int8_t>(out.begin(), out.end()));
}

const std::vector<uint32_t> KTX_QUAD = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};

Ktx quadKtx() {
    Ktx ktx;
    // 16 is 4 pixels of 4 bytes.
    ktx.images = {{16, {rgba({0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF})}}};
    return ktx;
}

} // namespace

TEST(KTXTextureDataTest, PlainAndZippedFilesUploadIn2D) {
    GraphicsScope scope;
    test::TempFiles files;
    Ktx little = quadKtx();
    little.littleEndian = true;
    // Eight bytes of key values, which the loader has to skip to find the first image.
    little.keyValues = {1, 2, 3, 4, 5, 6, 7, 8};
    for (auto file : {fileOf("quad.ktx", quadKtx().bytes()), fileOf("little.ktx", little.bytes()),
                      zipped("quad.zktx", quadKtx().bytes(), static_cast<int32_t>(quadKtx().bytes().size()))}) {
        SCOPED_TRACE(file->name());
        auto data = make<KTXTextureData>(file, false);
        // The size is unknown until the file has been read, and the constructor does not read it.
        EXPECT_EQ(-1, data->getWidth());
        auto texture = make<Texture>(data);
        EXPECT_EQ(KTX_QUAD, scope.read(*texture, 2, 2));
        // Uploading used up the prepared data.
        EXPECT_FALSE(data->isPrepared());
        EXPECT_TRUE(texture->isManaged());
        texture->dispose();
    }
}

TEST(KTXTextureDataTest, LevelsAdvanceByAlignedSizesAndNeverShrinkBelowOne) {
    GraphicsScope scope;
    test::TempFiles files;
    Ktx ktx;
    // Zero in both fields marks the image data as compressed; zero in just one is an error, as the
    // Errors test shows.
    ktx.glType = ktx.glFormat = 0;
    ktx.glInternalFormat = 0x8D64; // ETC1, uploaded compressed
    ktx.width = 32;
    ktx.height = 8;
    ktx.levels = 4;
    // The first two sizes are not multiples of 4 on purpose. Level 1 is found only if the loader
    // steps 8 bytes over the 5 of level 0.
    ktx.images = {{5, {std::vector<uint8_t>(5, 1)}},
                  {3, {std::vector<uint8_t>(3, 2)}},
                  {8, {std::vector<uint8_t>(8)}},
                  {8, {std::vector<uint8_t>(8)}}};
    // Without this extension the data would be decoded on the CPU and no compressed upload would
    // be seen.
    scope.graphics.extensions.insert("GL_OES_compressed_ETC1_RGB8_texture");
    auto data = make<KTXTextureData>(fileOf("levels.ktx", ktx.bytes()), false);
    data->prepare();
    // The first argument is the face and the second the level: this asks for face 0 of level 1,
    // whose bytes are 2. The fourth byte read is padding.
    auto view = data->getData(0, 1);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ((std::vector<uint8_t>{2, 2, 2, 0}), std::vector<uint8_t>(view->address(), view->address() + 4));
    // There is no face 1 in a file with one face, and the answer is null rather than an error.
    EXPECT_EQ(nullptr, data->getData(1, 0));
    auto &recorder = scope.context.record();
    recorder.clear();
    data->consumeCustomData(GL20::GL_TEXTURE_2D);
    std::vector<std::string> uploads;
    for (const auto &call : recorder.calls)
        if (call.name == "glCompressedTexImage2D") uploads.push_back(call.args);
    ASSERT_EQ(4u, uploads.size());
    // The arguments are target, level, format, width, height, border and byte count. The count is
    // the real 5, not the padded 8.
    EXPECT_EQ("3553, 0, 36196, 32, 8, 0, 5, buffer", uploads[0]);
    EXPECT_EQ("3553, 1, 36196, 16, 4, 0, 3, buffer", uploads[1]);
    // Level 3 halves 32 by 8 three times, to 4 by 1.
    EXPECT_EQ("3553, 3, 36196, 4, 1, 0, 8, buffer", uploads[3]);
}

TEST(KTXTextureDataTest, ZeroLevelsMeansOneLevelAndGeneratedMipmaps) {
    GraphicsScope scope;
    test::TempFiles files;
    Ktx ktx = quadKtx();
    // Only the header says zero. The file still holds one image, which is uploaded before GL
    // generates the other levels.
    ktx.levels = 0;
    auto data = make<KTXTextureData>(fileOf("mip.ktx", ktx.bytes()), false);
    auto &recorder = scope.context.record();
    auto texture = make<Texture>(data);
    EXPECT_EQ(1, recorder.count("glGenerateMipmap"));
    EXPECT_TRUE(data->useMipMaps());
    texture->dispose();
}

TEST(KTXTextureDataTest, EtcWithoutTheExtensionIsDecodedOnTheCpu) {
    GraphicsScope scope;
    test::TempFiles files;
    Ktx ktx;
    ktx.glType = ktx.glFormat = 0;
    ktx.glInternalFormat = 0x8D64;
    ktx.width = ktx.height = 4;
    ktx.images = {{8, {std::vector<uint8_t>(8, 0)}}}; // individual mode, base 0, modifier +2
    auto texture = make<Texture>(make<KTXTextureData>(fileOf("etc.ktx", ktx.bytes()), false));
    // Base 0 plus 2 in each colour channel gives 2, and alpha is full. The single 8-byte block
    // covers all 16 pixels.
    EXPECT_EQ(std::vector<uint32_t>(16, 0x020202FF), scope.read(*texture, 4, 4));
    texture->dispose();
}

TEST(KTXTextureDataTest, CubeFilesFillEveryFaceOrOne) {
    GraphicsScope scope;
    test::TempFiles files;
    Ktx ktx;
    ktx.width = ktx.height = 1;
    ktx.faces = 6;
    std::vector<std::vector<uint8_t>> faces;
    for (uint32_t i = 0; i < 6; i++)
        faces.push_back(rgba({0x10000000u * (i + 1) | 0xFF}));
    // For a cube the size counts one face, 4 bytes, and not all six.
    ktx.images = {{4, faces}};
    auto file = fileOf("sky.ktx", ktx.bytes());
    auto cubemap = make<Cubemap>(make<KTXTextureData>(file, false));
    for (int32_t i = 0; i < 6; i++)
        EXPECT_EQ(0x10000000u * (i + 1) | 0xFF,
                  scope.read(GL20::GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, cubemap->getTextureObjectHandle(), 1, 1)[0]);
    cubemap->dispose();

    auto data = make<KTXTextureData>(file, false);
    data->prepare();
    auto &recorder = scope.context.record();
    // Naming one face as the target uploads that face alone: 34072 is 0x8518 in decimal.
    data->consumeCustomData(0x8518);
    ASSERT_EQ(1, recorder.count("glTexImage2D"));
    for (const auto &call : recorder.calls)
        if (call.name == "glTexImage2D") {
            EXPECT_EQ("34072", call.args.substr(0, 5));
        }
}

TEST(KTXTextureDataTest, Errors) {
    GraphicsScope scope;
    test::TempFiles files;
    // prepare() runs outside the capture, so these headers have to pass its size checks and the
    // message comes from the upload step.
    auto uploadError = [&](const Ktx &ktx, int32_t target) {
        auto data = make<KTXTextureData>(fileOf("e.ktx", ktx.bytes()), false);
        data->prepare();
        std::string message = errorMessageOf([&] { data->consumeCustomData(target); });
        EXPECT_TRUE(data->isPrepared()); // a failed upload keeps the data
        data->disposePreparedData();
        return message;
    };
    Ktx oneZero = quadKtx();
    oneZero.glType = 0;
    EXPECT_EQ("either both or none of glType, glFormat must be zero", uploadError(oneZero, GL20::GL_TEXTURE_2D));
    // Works on a copy and gives it as many 16-byte faces as it announces. Otherwise prepare()
    // would refuse the file before the face rules are reached.
    auto faces = [](Ktx ktx, int32_t count) {
        ktx.faces = count;
        ktx.images = {{16, std::vector<std::vector<uint8_t>>(static_cast<size_t>(count), std::vector<uint8_t>(16))}};
        return ktx;
    };
    Ktx flat = faces(quadKtx(), 6);
    flat.height = 0;
    EXPECT_EQ("cube map needs 2D faces", uploadError(flat, GL20::GL_TEXTURE_CUBE_MAP));
    Ktx three = faces(quadKtx(), 3);
    EXPECT_EQ("numberOfFaces must be either 1 or 6", uploadError(three, GL20::GL_TEXTURE_2D));
    Ktx array = quadKtx();
    array.arrayElements = 2;
    EXPECT_EQ("Unsupported texture format (only 2D texture are supported in LibVuz for the time being)",
              uploadError(array, GL20::GL_TEXTURE_2D));
    // A file with one face can only go to GL_TEXTURE_2D, which is 0xde1.
    EXPECT_EQ("Invalid target requested : 0x8513, expecting : 0xde1", uploadError(quadKtx(), 0x8513));
    Ktx cube = faces(quadKtx(), 6);
    EXPECT_EQ("You must specify either GL_TEXTURE_CUBE_MAP to bind all 6 faces of the cube or the requested face "
              "GL_TEXTURE_CUBE_MAP_POSITIVE_X and followings.",
              uploadError(cube, GL20::GL_TEXTURE_2D));
    Ktx small = quadKtx();
    small.images = {{12, {std::vector<uint8_t>(12)}}}; // GL would read 16 bytes
    // errorMessageOf returns this text when nothing was thrown, so the check asks for some error
    // without fixing its wording. The image needs 2 * 2 * 4 = 16 bytes and has 12.
    EXPECT_NE("(nothing raised)", uploadError(small, GL20::GL_TEXTURE_2D));

    auto data = make<KTXTextureData>(fileOf("e.ktx", quadKtx().bytes()), false);
    EXPECT_EQ("Call prepare() before calling consumeCompressedData()",
              errorMessageOf([&] { data->consumeCustomData(GL20::GL_TEXTURE_2D); }));
    data->prepare();
    EXPECT_EQ("Already prepared", errorMessageOf([&] { data->prepare(); }));
    EXPECT_EQ("This TextureData implementation directly handles texture formats.",
              errorMessageOf([&] { data->getFormat(); }));
    data->disposePreparedData();
    // A null file is accepted by the constructor and refused only by prepare().
    EXPECT_EQ("Need a file to load from", errorMessageOf([] { make<KTXTextureData>(nullptr, false)->prepare(); }));
}

TEST(KTXTextureDataTest, SizesFromTheFileAreCheckedAgainstItsData) {
    test::TempFiles files;
    // No GL context is made in this test, as prepare() works on the file alone. After a failure
    // the data must not count as prepared.
    auto prepareError = [&](const std::vector<int8_t> &bytes) {
        auto data = make<KTXTextureData>(fileOf("bad.ktx", bytes), false);
        std::string message = errorMessageOf([&] { data->prepare(); });
        EXPECT_FALSE(data->isPrepared());
        return message;
    };
    auto good = quadKtx().bytes();
    // 40 bytes end inside the 64-byte header.
    EXPECT_EQ("Invalid KTX Header", prepareError(std::vector<int8_t>(good.begin(), good.begin() + 40)));
    auto wrongId = good;
    // Byte 5 lies within the 12-byte identifier.
    wrongId[5] = 0;
    EXPECT_EQ("Invalid KTX Header", prepareError(wrongId));
    auto endian = good;
    // Byte 12 is the first of the byte order marker. With 9 in place of 4 it matches neither
    // order.
    endian[12] = 9;
    EXPECT_EQ("Invalid KTX Header", prepareError(endian));
    Ktx hugeKeys = quadKtx();
    hugeKeys.keyValues = {};
    auto keys = hugeKeys.bytes();
    // Byte 60 is the highest byte of the big-endian size, which turns 0 into 0x7F000000.
    keys[60] = 0x7F; // bytesOfKeyValueData far past the end
    EXPECT_EQ("Invalid KTX Header", prepareError(keys));
    Ktx lying = quadKtx();
    // So close to the largest 32-bit integer that adding the 68 bytes before the image would
    // overflow. The size has to be compared in a way that cannot wrap.
    lying.images = {{0x7FFFFFF0, {std::vector<uint8_t>(16)}}};
    EXPECT_EQ("Invalid KTX Header", prepareError(lying.bytes()));
    Ktx manyLevels = quadKtx();
    // One image is present, so stepping through the announced levels must stop at the end of the
    // data.
    manyLevels.levels = 0x7FFFFFFF;
    EXPECT_EQ("Invalid KTX Header", prepareError(manyLevels.bytes()));
    // Even one missing byte in the last image is refused.
    EXPECT_EQ("Invalid KTX Header", prepareError(std::vector<int8_t>(good.begin(), good.end() - 1)));

    // ".zktx": an announced length the data does not match is refused before anything of that size is made.
    const std::string zktxError = "Couldn't load zktx file '";
    // One too few, one too many, the largest integer and a negative number: all must end in the
    // same message.
    for (int32_t announced :
         {static_cast<int32_t>(good.size()) - 1, static_cast<int32_t>(good.size()) + 1, 0x7FFFFFFF, -1}) {
        SCOPED_TRACE(announced);
        auto file = zipped("bad.zktx", good, announced);
        EXPECT_EQ(zktxError + file->toString() + "'",
                  errorMessageOf([&] { make<KTXTextureData>(file, false)->prepare(); }));
    }
    auto negative = zipped("negative.zktx", good, -5);
    // The outer error names the file, and its cause tells what was wrong.
    EXPECT_EQ("Invalid zktx length: -5", causeMessageOf([&] { make<KTXTextureData>(negative, false)->prepare(); }));
    // The header is checked before the rest is inflated: a bad one is reported, not the broken stream behind it.
    auto badHeader = good;
    badHeader[1] = 0;
    // The added bytes make the stream long enough that cutting it in half below still leaves the
    // whole header readable.
    badHeader.resize(good.size() + 200000);
    for (size_t i = good.size(); i < badHeader.size(); i++)
        badHeader[i] = static_cast<int8_t>(i % 251);
    auto cut = zipped("cut.zktx", badHeader, static_cast<int32_t>(badHeader.size()));
    std::vector<int8_t> cutBytes = cut->readBytes();
    // Reading this to the end would fail on the broken gzip data. Getting the header error instead
    // proves that the header was checked first.
    cut->writeBytes(std::vector<int8_t>(cutBytes.begin(), cutBytes.begin() + cutBytes.size() / 2), false);
    EXPECT_EQ("Invalid KTX Header", causeMessageOf([&] { make<KTXTextureData>(cut, false)->prepare(); }));
    // A plain KTX file under the zipped name has no gzip header, so inflating it fails even though
    // its content is valid.
    auto notGzip = fileOf("plain.zktx", good);
    EXPECT_EQ(zktxError + notGzip->toString() + "'",
              errorMessageOf([&] { make<KTXTextureData>(notGzip, false)->prepare(); }));
}
