/*
 * Loads a KTX texture file, plain or gzipped as ".zktx", and uploads its mip levels and faces to
 * GL. prepare reads the file into compressedData_, checks the header and proves that every level
 * lies inside the data; consumeCustomData and getData then walk the levels without repeating those
 * bounds checks. consumeCustomData matches the file against the requested target, uploads, and
 * releases the data, so prepare must run again before another upload. The methods that would
 * deliver a Pixmap throw.
 */
#include "vuz/graphics/glutils/KTXTextureData.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/BigEndianStreams.h"
#include "vuz/graphics/glutils/ETC1.h"
#include "vuz/graphics/glutils/ETC1Codec.h"
#include "vuz/graphics/glutils/InflaterInputStream.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ReadCount.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

constexpr uint8_t IDENTIFIER[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
// The 12-byte identifier and 13 ints of 4 bytes: 12 + 52 = 64.
constexpr int32_t HEADER_BYTES = 64;

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8. The 64-bit type keeps the addition
// from overflowing for any int size.
int64_t align4(int64_t size) {
    return (size + 3) & ~int64_t{3};
}

std::string hex(int32_t value) {
    static const char *DIGITS = "0123456789abcdef";
    std::string text;
    // Unsigned, so that the shift brings in zeros and the loop ends for negative values too. The
    // body runs at least once, so 0 gives "0"; 3553 gives "de1".
    auto v = static_cast<uint32_t>(value);
    do {
        text.insert(text.begin(), DIGITS[v & 15]);
        v >>= 4;
    } while (v);
    return text;
}

// Bytes per pixel of an uncompressed upload, 0 for a combination this reader does not know.
int64_t bytesPerPixel(int32_t format, int32_t type) {
    // These packed types hold a whole pixel in one value, so the format does not matter for the
    // size.
    switch (type) {
    case 0x8363: // 5_6_5
    case 0x8033: // 4_4_4_4
    case 0x8034: // 5_5_5_1
        return 2;
    case 0x8368: // 2_10_10_10_REV
    case 0x8C3B: // 10F_11F_11F_REV
    case 0x8C3E: // 5_9_9_9_REV
    case 0x84FA: // 24_8
        return 4;
    }
    // For the other types the size is component bytes times components: RGB in unsigned bytes
    // takes 3, RGBA in half floats 8.
    int64_t component = 0;
    switch (type) {
    case 0x1400: // BYTE
    case 0x1401:
        component = 1;
        break;
    case 0x1402: // SHORT
    case 0x1403: // UNSIGNED_SHORT
    case 0x140B: // HALF_FLOAT
    case 0x8D61:
        component = 2;
        break;   // HALF_FLOAT_OES
    case 0x1404: // INT
    case 0x1405: // UNSIGNED_INT
    case 0x1406:
        component = 4;
        break; // FLOAT
    default:
        return 0;
    }
    switch (format) {
    case 0x1906: // ALPHA
    case 0x1909: // LUMINANCE
    case 0x1903: // RED
    case 0x8D94: // RED_INTEGER
    case 0x1902: // DEPTH_COMPONENT
        return component;
    case 0x190A: // LUMINANCE_ALPHA
    case 0x8227: // RG
    case 0x8228:
        return 2 * component; // RG_INTEGER
    case 0x1907:              // RGB
    case 0x8D98:
        return 3 * component; // RGB_INTEGER
    case 0x1908:              // RGBA
    case 0x8D99:
        return 4 * component; // RGBA_INTEGER
    default:
        return 0;
    }
}

} // namespace

// Only stores the file; nothing is read until prepare.
KTXTextureData::KTXTextureData(Ref<FileHandle> file, bool genMipMaps)
    : file_(std::move(file)), useMipMaps_(genMipMaps) {}

// The gzipped stream holds a big-endian int with the length, then that many bytes of KTX data.
// compressedData_ is set only after the length has proved right.
void KTXTextureData::readZktx() {
    Ref<InputStream> input;
    try {
        input = make<InflaterInputStream>(file_->read(), InflaterInputStream::Wrapper::Gzip);
        int32_t size = readBigEndianInt(*input);
        if (size < 0) throw IOException("Invalid zktx length: " + toText(size));
        // Collected before the announced size is allocated, so a lying length costs nothing; the header is read
        // and checked first, and nothing is inflated past the announced size.
        std::vector<int8_t> bytes;
        std::vector<int8_t> chunk(10240);
        // Grows bytes up to target but stops early when the stream ends, so callers must compare
        // the size afterwards.
        auto readUpTo = [&](size_t target) {
            while (bytes.size() < target) {
                size_t want = std::min(chunk.size(), target - bytes.size());
                int32_t count = readChecked(*input, std::span<int8_t>(chunk.data(), want));
                if (count <= 0) break;
                bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
            }
        };
        readUpTo(std::min<size_t>(static_cast<size_t>(size), HEADER_BYTES));
        if (bytes.size() < HEADER_BYTES || std::memcmp(bytes.data(), IDENTIFIER, sizeof IDENTIFIER) != 0)
            throw VuzRuntimeException("Invalid KTX Header");
        readUpTo(static_cast<size_t>(size));
        // One more read has to report the end of the stream, which catches data beyond the
        // announced length.
        if (static_cast<int64_t>(bytes.size()) == size && input->read() >= 0)
            throw IOException("More data than the announced " + toText(size) + " bytes");
        if (static_cast<int64_t>(bytes.size()) != size)
            throw IOException("Expected " + toText(size) + " bytes, found " +
                              toText(static_cast<int32_t>(bytes.size())));
        auto buffer = BufferUtils::newUnsafeByteBuffer(size);
        if (!bytes.empty()) std::memcpy(buffer->address(), bytes.data(), bytes.size());
        compressedData_ = buffer;
        StreamUtils::closeQuietly(input.get());
    } catch (...) {
        StreamUtils::closeQuietly(input.get());
        throw VuzRuntimeException("Couldn't load zktx file '" + file_->toString() + "'", std::current_exception());
    }
}

// Reads in the block's current byte order, so header fields come out right only after prepare has
// settled that order. The position must already be known to lie inside the data.
int32_t KTXTextureData::intAt(int64_t position) const {
    return compressedData_->getInt(static_cast<int32_t>(position));
}

// Leaves either fully checked data or none: when a check fails, compressedData_ is null again and
// prepare can be retried.
void KTXTextureData::prepare() {
    if (compressedData_) throw VuzRuntimeException("Already prepared");
    if (!file_) throw VuzRuntimeException("Need a file to load from");
    std::string name = file_->name();
    // The length test comes first, as size() - 5 would wrap around for a shorter name.
    bool zipped = name.size() >= 5 && name.compare(name.size() - 5, 5, ".zktx") == 0;
    if (zipped) {
        readZktx();
    } else {
        std::vector<int8_t> bytes = file_->readBytes();
        auto buffer = ByteBuffer::allocateDirect(static_cast<int32_t>(bytes.size()));
        if (!bytes.empty()) std::memcpy(buffer->address(), bytes.data(), bytes.size());
        compressedData_ = buffer;
    }
    // Every check below reads only inside the data; a failure drops it again.
    try {
        ByteBuffer &data = *compressedData_;
        int64_t size = data.capacity();
        if (size < HEADER_BYTES || std::memcmp(data.address(), IDENTIFIER, sizeof IDENTIFIER) != 0)
            throw VuzRuntimeException("Invalid KTX Header");
        // The marker reads 0x04030201 when the block's order matches the file. Read as 0x01020304
        // its bytes are reversed, so the order is switched before any other field is read.
        int32_t endianness = intAt(12);
        if (endianness == 0x01020304)
            data.order(data.order() == ByteOrder::BIG ? ByteOrder::LITTLE : ByteOrder::BIG);
        else if (endianness != 0x04030201)
            throw VuzRuntimeException("Invalid KTX Header");
        glType_ = intAt(16);
        glTypeSize_ = intAt(20);
        glFormat_ = intAt(24);
        glInternalFormat_ = intAt(28);
        glBaseInternalFormat_ = intAt(32);
        pixelWidth_ = intAt(36);
        pixelHeight_ = intAt(40);
        pixelDepth_ = intAt(44);
        numberOfArrayElements_ = intAt(48);
        numberOfFaces_ = intAt(52);
        numberOfMipmapLevels_ = intAt(56);
        // A level count of 0 means the file holds just the base level and wants the rest
        // generated.
        if (numberOfMipmapLevels_ == 0) {
            numberOfMipmapLevels_ = 1;
            useMipMaps_ = true;
        }
        // Key and value data follow the header and are skipped: 28 bytes of them put the first
        // level at 64 + 28 = 92.
        int64_t keyValueBytes = intAt(60);
        int64_t total = HEADER_BYTES + keyValueBytes;
        if (keyValueBytes < 0 || total > size) throw VuzRuntimeException("Invalid KTX Header");
        // The cast cannot lose anything, as total is at most the block's int capacity.
        imagePos_ = static_cast<int32_t>(total);
        // The levels must lie inside the file: each size field and its face blocks.
        for (int32_t level = 0; level < numberOfMipmapLevels_; level++) {
            if (total + 4 > size) throw VuzRuntimeException("Invalid KTX Header");
            int64_t imageSize = intAt(total);
            if (imageSize < 0) throw VuzRuntimeException("Invalid KTX Header");
            // A level takes its 4-byte size field and one padded block per face: 6 faces of 10
            // bytes need 12 * 6 + 4 = 76. A negative face count adds nothing here and is refused
            // in consumeCustomData. Since each level takes at least 4 bytes, a huge level count
            // soon runs past the size and throws.
            total += align4(imageSize) * std::max(numberOfFaces_, 0) + 4;
            if (total > size) throw VuzRuntimeException("Invalid KTX Header");
        }
        if (!zipped) {
            // Native memory of just the bytes the levels use.
            auto trimmed = BufferUtils::newUnsafeByteBuffer(static_cast<int32_t>(total));
            // Without the file's byte order, later size fields would be read reversed.
            trimmed->order(data.order());
            std::memcpy(trimmed->address(), data.address(), static_cast<size_t>(total));
            compressedData_ = trimmed;
        }
    } catch (...) {
        // Only the zipped path has its block from newUnsafeByteBuffer at this point; the plain one
        // came from allocateDirect.
        if (zipped) BufferUtils::disposeUnsafeByteBuffer(compressedData_);
        compressedData_ = nullptr;
        throw;
    }
}

// Asks for all six faces, so a file with a single face is refused as an invalid target.
void KTXTextureData::consumeCubemapData() {
    consumeCustomData(GL20::GL_TEXTURE_CUBE_MAP);
}

// Works in three stages: derive the file's own kind from its header, match it with target, then
// upload level by level. The refusals of the first two stages come before any GL state is touched,
// and leave the prepared data in place.
void KTXTextureData::consumeCustomData(int32_t target) {
    if (!compressedData_) throw VuzRuntimeException("Call prepare() before calling consumeCompressedData()");
    bool compressed = false;
    if (glType_ == 0 || glFormat_ == 0) {
        // One of the two is 0 here, so a nonzero sum means that the other is not.
        if (glType_ + glFormat_ != 0) throw VuzRuntimeException("either both or none of glType, glFormat must be zero");
        compressed = true;
    }
    // An absent dimension is stored as 0: height 0 means 1D, and a depth above 0 means 3D.
    int32_t dimensions = 1, fileTarget = GL_TEXTURE_1D;
    if (pixelHeight_ > 0) {
        dimensions = 2;
        fileTarget = GL20::GL_TEXTURE_2D;
    }
    if (pixelDepth_ > 0) {
        dimensions = 3;
        fileTarget = GL_TEXTURE_3D;
    }
    if (numberOfFaces_ == 6) {
        if (dimensions != 2) throw VuzRuntimeException("cube map needs 2D faces");
        fileTarget = GL20::GL_TEXTURE_CUBE_MAP;
    } else if (numberOfFaces_ != 1) {
        throw VuzRuntimeException("numberOfFaces must be either 1 or 6");
    }
    const char *unsupported = "Unsupported texture format (only 2D texture are supported in LibVuz for the time being)";
    if (numberOfArrayElements_ > 0) {
        if (fileTarget == GL20::GL_TEXTURE_CUBE_MAP) throw VuzRuntimeException("No API for 3D and cube arrays yet");
        throw VuzRuntimeException(unsupported);
    }
    if (fileTarget == GL_TEXTURE_1D) throw VuzRuntimeException(unsupported);

    constexpr int32_t POSITIVE_X = GL20::GL_TEXTURE_CUBE_MAP_POSITIVE_X;
    bool isFace = target >= POSITIVE_X && target <= POSITIVE_X + 5;
    // Uploads go to baseTarget + face. For a cube file, a target of POSITIVE_X + 2 gives
    // singleFace 2, which ends at that same target; -1 takes all faces. In a one-face file face is
    // 0, so target is used unchanged.
    int32_t singleFace = -1, baseTarget = target;
    if (numberOfFaces_ == 6) {
        baseTarget = POSITIVE_X;
        if (isFace)
            singleFace = target - POSITIVE_X;
        else if (target != GL20::GL_TEXTURE_CUBE_MAP)
            throw VuzRuntimeException("You must specify either GL_TEXTURE_CUBE_MAP to bind all 6 faces of the cube or "
                                      "the requested face GL_TEXTURE_CUBE_MAP_POSITIVE_X and followings.");
    } else if (target != GL20::GL_TEXTURE_2D && !isFace) {
        throw VuzRuntimeException("Invalid target requested : 0x" + hex(target) + ", expecting : 0x" + hex(fileTarget));
    }

    auto alignment = BufferUtils::newIntBuffer(16);
    Vuz::gl->glGetIntegerv(GL20::GL_UNPACK_ALIGNMENT, alignment.get());
    // KTX rows are padded to 4 bytes, so GL must unpack with that alignment; the old value is put
    // back on both ways out.
    int32_t previousAlignment = alignment->get(0);
    if (previousAlignment != 4) Vuz::gl->glPixelStorei(GL20::GL_UNPACK_ALIGNMENT, 4);

    ByteBuffer &data = *compressedData_;
    // ETC1 is decoded in software when the extension is not reported, or when there is no
    // Vuz::graphics to ask.
    bool decodeEtc1 = compressed && glInternalFormat_ == ETC1::ETC1_RGB8_OES &&
                      !(Vuz::graphics && Vuz::graphics->supportsExtension("GL_OES_compressed_ETC1_RGB8_texture"));
    int64_t pos = imagePos_;
    try {
        for (int32_t level = 0; level < numberOfMipmapLevels_; level++) {
            // Each level halves the size but never goes below 1: 256 x 64 at level 7 is 2 x 1.
            // From level 31 on an int size has always shrunk to 1, and larger shifts would be
            // undefined.
            int32_t width = level < 31 ? std::max(1, pixelWidth_ >> level) : 1;
            int32_t height = level < 31 ? std::max(1, pixelHeight_ >> level) : 1;
            // Lifts the window left by the previous face, so that the next size field can be read.
            data.clear();
            int32_t imageSize = intAt(pos);
            int64_t aligned = align4(imageSize);
            pos += 4;
            // pos moves on in the loop header, so the continue for an unwanted face still steps
            // over its block.
            for (int32_t face = 0; face < numberOfFaces_; face++, pos += aligned) {
                if (singleFace != -1 && face != singleFace) continue;
                int32_t faceTarget = baseTarget + face;
                data.limit(static_cast<int32_t>(pos + aligned));
                data.position(static_cast<int32_t>(pos));
                if (decodeEtc1) {
                    // ETC1 packs 4 x 4 pixels into 8 bytes, half a byte per pixel: 5 x 5 rounds up
                    // to 8 x 8 and needs 32 bytes. The decoder gets only an address, so this must
                    // hold before it runs.
                    int64_t blocks = ((width + int64_t{3}) & ~int64_t{3}) * ((height + int64_t{3}) & ~int64_t{3}) / 2;
                    if (imageSize < blocks)
                        throw VuzRuntimeException("KTX level " + toText(level) + " is too small for its size");
                    auto pixmap = make<Pixmap>(width, height, Pixmap::Format::RGB888);
                    etc1_image_decode(data.address() + pos, pixmap->getPixels()->address(), width, height, 3,
                                      width * 3);
                    Vuz::gl->glTexImage2D(faceTarget, level, pixmap->getGLInternalFormat(), width, height, 0,
                                          pixmap->getGLFormat(), pixmap->getGLType(), pixmap->getPixels().get());
                    pixmap->dispose();
                } else if (compressed) {
                    Vuz::gl->glCompressedTexImage2D(faceTarget, level, glInternalFormat_, width, height, 0, imageSize,
                                                    &data);
                } else {
                    // GL reads as many bytes as the size and format say, so the block must hold them.
                    int64_t pixel = bytesPerPixel(glFormat_, glType_);
                    // Every row but the last is padded: 3 x 2 pixels of 3 bytes need 12 * 1 + 9 =
                    // 21.
                    int64_t needed = align4(width * pixel) * (height - 1) + width * pixel;
                    if (pixel == 0 || imageSize < needed)
                        throw VuzRuntimeException("KTX level " + toText(level) + " is too small for its size");
                    Vuz::gl->glTexImage2D(faceTarget, level, glInternalFormat_, width, height, 0, glFormat_, glType_,
                                          &data);
                }
            }
        }
    } catch (...) {
        data.clear();
        if (previousAlignment != 4) Vuz::gl->glPixelStorei(GL20::GL_UNPACK_ALIGNMENT, previousAlignment);
        throw;
    }
    data.clear();
    if (previousAlignment != 4) Vuz::gl->glPixelStorei(GL20::GL_UNPACK_ALIGNMENT, previousAlignment);
    // glGenerateMipmap takes a whole texture, so an upload to a single cube face generates
    // nothing.
    if (useMipMaps_ && (target == GL20::GL_TEXTURE_2D || target == GL20::GL_TEXTURE_CUBE_MAP))
        Vuz::gl20->glGenerateMipmap(target);
    disposePreparedData();
}

// Returns a copy of one face's padded block in the file's byte order, or null when nothing is
// prepared or an index is out of range.
Ref<ByteBuffer> KTXTextureData::getData(int32_t face, int32_t level) {
    if (!compressedData_ || face < 0 || level < 0 || face >= numberOfFaces_ || level >= numberOfMipmapLevels_)
        return nullptr;
    int64_t pos = imagePos_;
    // Steps over whole levels to reach the wanted one. With imagePos_ 64 and six blocks of 16
    // bytes, level 0 face 2 starts at 64 + 4 + 32 = 100, and level 1 at 64 + 4 + 96 = 164.
    for (int32_t l = 0;; l++) {
        int64_t aligned = align4(intAt(pos));
        pos += 4;
        if (l == level) {
            pos += aligned * face;
            auto view = BufferUtils::newByteBuffer(static_cast<int32_t>(aligned));
            std::memcpy(view->address(), compressedData_->address() + pos, static_cast<size_t>(aligned));
            view->order(compressedData_->order());
            compressedData_->position(static_cast<int32_t>(pos));
            return view;
        }
        pos += aligned * numberOfFaces_;
    }
}

// Does nothing when already released; the null afterwards is what lets prepare run again.
void KTXTextureData::disposePreparedData() {
    if (!compressedData_) return;
    BufferUtils::disposeUnsafeByteBuffer(compressedData_);
    compressedData_ = nullptr;
}

// The format lies in the file's GL fields, which go straight to the upload in consumeCustomData.
Pixmap::Format KTXTextureData::getFormat() {
    throw VuzRuntimeException("This TextureData implementation directly handles texture formats.");
}

Ref<Pixmap> KTXTextureData::consumePixmap() {
    throw VuzRuntimeException("This TextureData implementation does not return a Pixmap");
}

bool KTXTextureData::disposePixmap() {
    throw VuzRuntimeException("This TextureData implementation does not return a Pixmap");
}

} // namespace vuz
