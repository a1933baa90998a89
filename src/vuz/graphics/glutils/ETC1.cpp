/*
 * Checks sizes and ranges for the ETC1 codec, which works on bare pointers, and wraps its results
 * in buffers, pixmaps and ETC1Data. Encoding runs from a pixmap through the shared encode helper
 * into a new native buffer; decoding takes the size from the PKM header if there is one and fills
 * a new pixmap. Files hold the whole buffer behind its length, compressed with gzip. The data
 * offset ties these paths together: it tells whether a header comes first and where the buffer's
 * position rests between uses.
 */
#include "vuz/graphics/glutils/ETC1.h"

#include <cstring>
#include <iostream>
#include <vector>

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/glutils/BigEndianStreams.h"
#include "vuz/graphics/glutils/DeflaterOutputStream.h"
#include "vuz/graphics/glutils/ETC1Codec.h"
#include "vuz/graphics/glutils/InflaterInputStream.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ReadCount.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

// Rounds both sides up to multiples of 4 and takes half a byte per pixel, which is 8 bytes per 4x4
// block: 5x3 becomes 8x4, so 16 bytes or two blocks. In 64 bits the product of any two int32_t
// sizes fits.
int64_t encodedBytes(int64_t width, int64_t height) {
    return ((width + 3) & ~int64_t{3}) * ((height + 3) & ~int64_t{3}) / 2;
}

// Measures against the capacity, so the buffer's position and limit play no part. The 64-bit sum
// cannot wrap for the int32_t offsets and image sizes given here.
void checkEtc1Range(const ByteBuffer &buffer, int64_t offset, int64_t length) {
    if (offset < 0 || length < 0 || offset + length > buffer.capacity())
        throw IndexException("Range [" + toText(offset) + ", " + toText(offset + length) +
                             ") out of bounds for length " + toText(buffer.capacity()));
}

// The limit leaves room for a PKM header, so header plus blocks still fits the int32_t capacity
// that encode asks for. A width or height of 0 passes and needs no blocks.
void checkImage(int32_t width, int32_t height, int32_t pixelSize) {
    if (width < 0 || height < 0 || encodedBytes(width, height) > INT32_MAX - ETC1::PKM_HEADER_SIZE)
        throw ArgumentException("Image size out of range: " + toText(width) + "x" + toText(height));
    if (pixelSize != 2 && pixelSize != 3) throw VuzRuntimeException("Can only handle RGB565 or RGB888 images");
}

// Returns a new unsafe buffer that has to be released through BufferUtils, as ETC1Data::dispose
// does. With pkm the header fills the first 16 bytes and the blocks start behind it.
Ref<ByteBuffer> encode(const ByteBuffer &imageData, int32_t offset, int32_t width, int32_t height, int32_t pixelSize,
                       bool pkm) {
    checkImage(width, height, pixelSize);
    checkEtc1Range(imageData, offset, static_cast<int64_t>(width) * height * pixelSize);
    int32_t header = pkm ? ETC1::PKM_HEADER_SIZE : 0;
    auto encoded = BufferUtils::newUnsafeByteBuffer(header + static_cast<int32_t>(encodedBytes(width, height)));
    if (pkm) pkm_write_header(encoded->address(), static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // Rows are taken as tightly packed, width * pixelSize bytes each. The codec's -1 for a bad
    // pixel size cannot occur, since checkImage has ruled it out.
    etc1_image_encode(imageData.address() + offset, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                      static_cast<uint32_t>(pixelSize), static_cast<uint32_t>(width * pixelSize),
                      encoded->address() + header);
    return encoded;
}

} // namespace

// Keeps the given buffer rather than copying it, so dispose releases the caller's buffer too. The
// size check only logs and refuses nothing.
ETC1::ETC1Data::ETC1Data(int32_t width, int32_t height, Ref<ByteBuffer> compressedData, int32_t dataOffset)
    : width(width), height(height), compressedData(std::move(compressedData)), dataOffset(dataOffset) {
    checkNPOT();
}

ETC1::ETC1Data::ETC1Data(const Ref<FileHandle> &pkmFile) : width(0), height(0), dataOffset(PKM_HEADER_SIZE) {
    Ref<InputStream> input;
    try {
        input = make<InflaterInputStream>(pkmFile->read(), InflaterInputStream::Wrapper::Gzip);
        int32_t size = readBigEndianInt(*input);
        // The length is checked against the data before anything of that size is made.
        std::vector<int8_t> bytes;
        std::vector<int8_t> chunk(10240);
        for (int32_t count; (count = readChecked(*input, chunk)) > 0;) {
            // Tested before the chunk is added, so the collected bytes never outgrow the announced
            // length. A negative length fails here at the first chunk, or at the comparison below
            // when there is no data.
            if (static_cast<int64_t>(bytes.size()) + count > size)
                throw IOException("More data than the announced " + toText(size) + " bytes");
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
        }
        // Catches data that ends early, such as 40 bytes after a length of 48, and lengths below
        // 16, which could not hold the header read further down.
        if (static_cast<int64_t>(bytes.size()) != size || size < PKM_HEADER_SIZE)
            throw IOException("Expected " + toText(size) + " bytes, found " +
                              toText(static_cast<int32_t>(bytes.size())));
        compressedData = BufferUtils::newUnsafeByteBuffer(size);
        std::memcpy(compressedData->address(), bytes.data(), bytes.size());
        StreamUtils::closeQuietly(input.get());
    } catch (...) {
        StreamUtils::closeQuietly(input.get());
        throw VuzRuntimeException("Couldn't load pkm file '" + pkmFile->toString() + "'", std::current_exception());
    }
    // The size comes from the header alone. These reads stay within the buffer because at least 16
    // bytes were required above.
    width = getWidthPKM(*compressedData, 0);
    height = getHeightPKM(*compressedData, 0);
    // Leaves the position at the first block, where write puts it back as well.
    compressedData->position(PKM_HEADER_SIZE);
    checkNPOT();
}

void ETC1::ETC1Data::checkNPOT() const {
    if (MathUtils::isPowerOfTwo(width) && MathUtils::isPowerOfTwo(height)) return;
    // Through the application's logger like every other engine message; standard output only without one.
    static constexpr const char *WARNING = "warning: non-power-of-two ETC1 textures may crash some mobile GPU drivers";
    if (Vuz::app)
        Vuz::app->log("ETC1Data", WARNING);
    else
        std::cout << "ETC1Data " << WARNING << std::endl;
}

// Writes the big-endian capacity and then the buffer from byte 0, header included if it has one.
// The constructor that reads files takes the first 16 bytes for a header, so only data with a
// header reads back as the same image.
void ETC1::ETC1Data::write(const Ref<FileHandle> &file) {
    Ref<OutputStream> output;
    compressedData->clear();
    try {
        output = make<DeflaterOutputStream>(file->write(false), DeflaterOutputStream::Wrapper::Gzip);
        int32_t capacity = compressedData->capacity();
        writeBigEndianInt(*output, capacity);
        for (int32_t written = 0; written < capacity;) {
            // Pieces of at most 10240 bytes: a capacity of 25000 goes out as 10240, 10240 and
            // 4520.
            int32_t count = std::min(capacity - written, 10240);
            output->write(std::span<const int8_t>(reinterpret_cast<const int8_t *>(compressedData->address()) + written,
                                                  static_cast<size_t>(count)));
            written += count;
        }
        // Closed inside the try because closing still writes the end of the compressed stream; an
        // error there must count as a failed write.
        output->close();
    } catch (...) {
        StreamUtils::closeQuietly(output.get());
        // The position is restored on failure as well as on success, since clear has moved it to
        // 0.
        compressedData->position(dataOffset);
        throw VuzRuntimeException("Couldn't write PKM file to '" + file->toString() + "'", std::current_exception());
    }
    compressedData->position(dataOffset);
}

// Releases the native memory, so neither this object's data nor another reference to the same
// buffer may be used afterwards.
void ETC1::ETC1Data::dispose() {
    BufferUtils::disposeUnsafeByteBuffer(compressedData);
}

// With a header, the size shown is the header's and not the fields'. An 8x8 image then has a
// capacity of 48 and reads "valid pkm [8x8], compressed: 32".
std::string ETC1::ETC1Data::toString() const {
    if (hasPKMHeader())
        return std::string(isValidPKM(*compressedData, 0) ? "valid" : "invalid") + " pkm [" +
               toText(getWidthPKM(*compressedData, 0)) + "x" + toText(getHeightPKM(*compressedData, 0)) +
               "], compressed: " + toText(compressedData->capacity() - PKM_HEADER_SIZE);
    return "raw [" + toText(width) + "x" + toText(height) + "], compressed: " + toText(compressedData->capacity());
}

int32_t ETC1::getPixelSize(Pixmap::Format format) {
    if (format == Pixmap::Format::RGB565) return 2;
    if (format == Pixmap::Format::RGB888) return 3;
    throw VuzRuntimeException("Can only handle RGB565 or RGB888 images");
}

Ref<ETC1::ETC1Data> ETC1::encodeImage(Pixmap &pixmap) {
    int32_t pixelSize = getPixelSize(pixmap.getFormat());
    auto data = encodeImage(*pixmap.getPixels(), 0, pixmap.getWidth(), pixmap.getHeight(), pixelSize);
    return make<ETC1Data>(pixmap.getWidth(), pixmap.getHeight(), data, 0);
}

Ref<ETC1::ETC1Data> ETC1::encodeImagePKM(Pixmap &pixmap) {
    int32_t pixelSize = getPixelSize(pixmap.getFormat());
    auto data = encodeImagePKM(*pixmap.getPixels(), 0, pixmap.getWidth(), pixmap.getHeight(), pixelSize);
    return make<ETC1Data>(pixmap.getWidth(), pixmap.getHeight(), data, PKM_HEADER_SIZE);
}

// The header's size wins over the width and height fields.
Ref<Pixmap> ETC1::decodeImage(const ETC1Data &etc1Data, Pixmap::Format format) {
    int32_t width = etc1Data.width, height = etc1Data.height, dataOffset = 0;
    if (etc1Data.hasPKMHeader()) {
        dataOffset = PKM_HEADER_SIZE;
        width = getWidthPKM(*etc1Data.compressedData, 0);
        height = getHeightPKM(*etc1Data.compressedData, 0);
    }
    int32_t pixelSize = getPixelSize(format);
    // Checked before the pixmap is made, so a size the data cannot back allocates nothing. A 64x64
    // image needs 2048 bytes behind the data offset.
    if (width < 0 || height < 0 || encodedBytes(width, height) > etc1Data.compressedData->capacity() - dataOffset)
        throw VuzRuntimeException("ETC1 data holds fewer blocks than a " + toText(width) + "x" + toText(height) +
                                  " image needs");
    auto pixmap = make<Pixmap>(width, height, format);
    decodeImage(*etc1Data.compressedData, dataOffset, *pixmap->getPixels(), 0, width, height, pixelSize);
    return pixmap;
}

// Counts the blocks only, without a PKM header: 10x10 gives 12 * 12 / 2 = 72.
int32_t ETC1::getCompressedDataSize(int32_t width, int32_t height) {
    return static_cast<int32_t>(etc1_encoded_size(static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
}

// Writes 16 bytes at the offset and leaves the rest of the buffer alone.
void ETC1::formatHeader(ByteBuffer &header, int32_t offset, int32_t width, int32_t height) {
    checkEtc1Range(header, offset, PKM_HEADER_SIZE);
    pkm_write_header(header.address() + offset, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

int32_t ETC1::getWidthPKM(const ByteBuffer &header, int32_t offset) {
    checkEtc1Range(header, offset, PKM_HEADER_SIZE);
    return static_cast<int32_t>(pkm_width(header.address() + offset));
}

int32_t ETC1::getHeightPKM(const ByteBuffer &header, int32_t offset) {
    checkEtc1Range(header, offset, PKM_HEADER_SIZE);
    return static_cast<int32_t>(pkm_height(header.address() + offset));
}

bool ETC1::isValidPKM(const ByteBuffer &header, int32_t offset) {
    checkEtc1Range(header, offset, PKM_HEADER_SIZE);
    return pkm_is_valid(header.address() + offset);
}

// Both ranges are checked before the codec runs, because it writes through the pointers without
// knowing where the buffers end. The decoded rows are tightly packed.
void ETC1::decodeImage(const ByteBuffer &compressedData, int32_t offset, ByteBuffer &decodedData, int32_t offsetDec,
                       int32_t width, int32_t height, int32_t pixelSize) {
    checkImage(width, height, pixelSize);
    checkEtc1Range(compressedData, offset, encodedBytes(width, height));
    checkEtc1Range(decodedData, offsetDec, static_cast<int64_t>(width) * height * pixelSize);
    etc1_image_decode(compressedData.address() + offset, decodedData.address() + offsetDec,
                      static_cast<uint32_t>(width), static_cast<uint32_t>(height), static_cast<uint32_t>(pixelSize),
                      static_cast<uint32_t>(width * pixelSize));
}

Ref<ByteBuffer> ETC1::encodeImage(const ByteBuffer &imageData, int32_t offset, int32_t width, int32_t height,
                                  int32_t pixelSize) {
    return encode(imageData, offset, width, height, pixelSize, false);
}

Ref<ByteBuffer> ETC1::encodeImagePKM(const ByteBuffer &imageData, int32_t offset, int32_t width, int32_t height,
                                     int32_t pixelSize) {
    return encode(imageData, offset, width, height, pixelSize, true);
}

} // namespace vuz
