/*
 * Saves pixmaps as CIM or PNG and loads CIM back. A CIM file is one zlib stream: three big-endian
 * ints, then the pixel bytes, moved through a static buffer under its lock. The PNG path turns
 * each row into RGBA, filters it against the row before and deflates it into a chunk buffer, which
 * goes to the stream only when the chunk ends, because its length comes first. One encoder object
 * can serve several images in turn, since each write resets the deflater and the previous row.
 */
#include "vuz/graphics/PixmapIO.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/glutils/BigEndianStreams.h"
#include "vuz/graphics/glutils/DeflaterOutputStream.h"
#include "vuz/graphics/glutils/InflaterInputStream.h"
#include "vuz/utils/ByteBuffer.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/ReadCount.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz2d/Raster.h"

namespace vuz {
namespace {

// The shared CIM transfer buffers, each used under its own lock.
struct SharedBuffer {
    std::mutex lock;
    std::vector<int8_t> bytes = std::vector<int8_t>(PixmapIO::CIM::BUFFER_SIZE);
};

// Separate from the read buffer, so a save and a load running at once do not wait for each other.
// The static is built on first use.
SharedBuffer &writeBuffer() {
    static SharedBuffer buffer;
    return buffer;
}

SharedBuffer &readBuffer() {
    static SharedBuffer buffer;
    return buffer;
}

} // namespace

void PixmapIO::CIM::write(const Ref<FileHandle> &file, Pixmap &pixmap) {
    Ref<OutputStream> output;
    try {
        output = make<DeflaterOutputStream>(file->write(false), DeflaterOutputStream::Wrapper::Zlib);
        writeBigEndianInt(*output, pixmap.getWidth());
        writeBigEndianInt(*output, pixmap.getHeight());
        writeBigEndianInt(*output, Pixmap::toVuz2DPixmapFormat(pixmap.getFormat()));
        ByteBuffer &pixels = *pixmap.getPixels();
        pixels.clear();
        {
            // The lock stays held while the stream takes the data, so simultaneous saves pass
            // their pixels one after another.
            SharedBuffer &shared = writeBuffer();
            std::lock_guard<std::mutex> guard(shared.lock);
            int32_t capacity = pixels.capacity();
            // Sends the pixels in pieces of at most BUFFER_SIZE: 40000 bytes go out as 32000 and
            // then 8000. A capacity of zero writes the header alone.
            for (int32_t done = 0; done < capacity;) {
                int32_t count = std::min(BUFFER_SIZE, capacity - done);
                std::memcpy(shared.bytes.data(), pixels.address() + done, static_cast<size_t>(count));
                output->write(std::span<const int8_t>(shared.bytes.data(), static_cast<size_t>(count)));
                done += count;
            }
        }
        pixels.clear();
        // A plain close, so that a failure to finish the file is reported rather than dropped.
        output->close();
    } catch (...) {
        // output is still null here if opening the file was what failed.
        StreamUtils::closeQuietly(output.get());
        throw VuzRuntimeException("Couldn't write Pixmap to file '" + file->toString() + "'", std::current_exception());
    }
}

Ref<Pixmap> PixmapIO::CIM::read(const Ref<FileHandle> &file) {
    Ref<InputStream> input;
    try {
        input = make<InflaterInputStream>(file->read(), InflaterInputStream::Wrapper::Zlib);
        int32_t width = readBigEndianInt(*input);
        int32_t height = readBigEndianInt(*input);
        Pixmap::Format format = Pixmap::fromVuz2DPixmapFormat(readBigEndianInt(*input));
        // Sizes come from the file: checked, and the pixel data collected, before anything of that size is made,
        // so a short file that claims a large image costs only what it holds.
        if (width < 0 || height < 0 || width > VUZ2D_MAX_DIMENSION || height > VUZ2D_MAX_DIMENSION)
            throw IOException("Invalid image size: " + toText(width) + "x" + toText(height));
        // Widening the first factor makes the whole product 64-bit, so a large width and height
        // cannot overflow it.
        const int64_t needed = static_cast<int64_t>(width) * height *
                               raster_bytes_per_pixel(static_cast<uint32_t>(Pixmap::toVuz2DPixmapFormat(format)));
        std::vector<int8_t> data;
        {
            SharedBuffer &shared = readBuffer();
            std::lock_guard<std::mutex> guard(shared.lock);
            // Reads to the end of the stream rather than stopping at the needed size, which is how
            // surplus data is noticed.
            for (int32_t count; (count = readChecked(*input, shared.bytes)) > 0;) {
                // Compares with what is still missing before appending, so data never outgrows the
                // image. With 40000 needed and 32000 held, a count of 8000 passes and 8001 throws.
                if (count > needed - static_cast<int64_t>(data.size()))
                    throw IOException("More pixel data than the image holds");
                data.insert(data.end(), shared.bytes.begin(), shared.bytes.begin() + count);
            }
        }
        if (static_cast<int64_t>(data.size()) < needed)
            throw IOException("Pixel data ends after " + toText(static_cast<int64_t>(data.size())) + " of " +
                              toText(needed) + " bytes");
        auto pixmap = make<Pixmap>(width, height, format);
        ByteBuffer &pixels = *pixmap->getPixels();
        // An image without pixels leaves data empty, and an empty vector may return a null
        // pointer, which memcpy must not be given.
        if (!data.empty()) std::memcpy(pixels.address(), data.data(), data.size());
        pixels.clear();
        StreamUtils::closeQuietly(input.get());
        return pixmap;
    } catch (...) {
        StreamUtils::closeQuietly(input.get());
        throw VuzRuntimeException("Couldn't read Pixmap from file '" + file->toString() + "'",
                                  std::current_exception());
    }
}

// A negative capacity counts as zero. It is only a reservation, and the buffer grows past it when
// needed.
PixmapIO::PNG::ChunkBuffer::ChunkBuffer(int32_t initialCapacity) : crc_(crc32(0, nullptr, 0)) {
    buffer_.reserve(static_cast<size_t>(std::max(initialCapacity, 0)));
}

// Keeps crc_ equal to the CRC-32 of everything in buffer_, so endChunk need not go over the bytes
// again.
void PixmapIO::PNG::ChunkBuffer::write(std::span<const uint8_t> bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    crc_ = crc32(crc_, bytes.data(), static_cast<uInt>(bytes.size()));
}

// Stores the highest byte first, as PNG requires: 13 becomes 0, 0, 0, 13.
void PixmapIO::PNG::ChunkBuffer::writeInt(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                        static_cast<uint8_t>(v)};
    write(bytes);
}

// Expects the four type bytes to have been written first. PNG leaves them out of the length but
// includes them in the CRC: IHDR collects 17 bytes and declares 13.
void PixmapIO::PNG::ChunkBuffer::endChunk(OutputStream &target) {
    writeBigEndianInt(target, static_cast<int32_t>(buffer_.size()) - 4);
    target.write(std::span<const int8_t>(reinterpret_cast<const int8_t *>(buffer_.data()), buffer_.size()));
    writeBigEndianInt(target, static_cast<int32_t>(crc_));
    buffer_.clear();
    crc_ = crc32(0, nullptr, 0);
}

PixmapIO::PNG::PNG() : PNG(16384) {}

PixmapIO::PNG::PNG(int32_t initialBufferSize) : buffer_(initialBufferSize), deflater_(new z_stream{}) {
    if (deflateInit(deflater_, Z_DEFAULT_COMPRESSION) != Z_OK) {
        // The destructor does not run for a constructor that throws, so the stream struct is freed
        // here.
        delete deflater_;
        throw VuzRuntimeException("Cannot start deflating");
    }
}

PixmapIO::PNG::~PNG() {
    dispose();
}

// Takes effect at the next write, which hands the level to the deflater.
void PixmapIO::PNG::setCompression(int level) {
    level_ = level;
}

// May be called repeatedly: the null pointer marks the writer as disposed, and write checks for
// it.
void PixmapIO::PNG::dispose() {
    if (!deflater_) return;
    deflateEnd(deflater_);
    delete deflater_;
    deflater_ = nullptr;
}

// Compresses one piece of the image data and appends the result to the open chunk. Output may lag
// behind input, as zlib holds bytes back until Z_FINISH.
void PixmapIO::PNG::deflateRow(std::span<const uint8_t> bytes, int flush) {
    uint8_t out[8192];
    deflater_->next_in = const_cast<Bytef *>(bytes.data());
    deflater_->avail_in = static_cast<uInt>(bytes.size());
    do {
        deflater_->next_out = out;
        deflater_->avail_out = sizeof out;
        if (deflate(deflater_, flush) == Z_STREAM_ERROR) throw IOException("Deflation failed");
        // A completely filled out array may mean more output is waiting, so the loop goes round
        // again. If nothing was left, that extra pass adds zero bytes and ends it.
        buffer_.write(std::span<const uint8_t>(out, sizeof out - deflater_->avail_out));
    } while (deflater_->avail_out == 0 || deflater_->avail_in > 0);
}

void PixmapIO::PNG::write(const Ref<FileHandle> &file, Pixmap &pixmap) {
    Ref<OutputStream> output = file->write(false);
    try {
        write(*output, pixmap);
        output->close();
    } catch (...) {
        // Closes the stream after a failure and passes the original exception on unwrapped;
        // writePNG adds the file name to an IOException.
        StreamUtils::closeQuietly(output.get());
        throw;
    }
}

void PixmapIO::PNG::write(OutputStream &output, Pixmap &pixmap) {
    if (!deflater_) throw StateException("The PNG writer is disposed");
    output.write(std::span<const int8_t>(reinterpret_cast<const int8_t *>(SIGNATURE), sizeof SIGNATURE));
    int32_t width = pixmap.getWidth(), height = pixmap.getHeight();
    buffer_.writeInt(IHDR);
    buffer_.writeInt(width);
    buffer_.writeInt(height);
    const uint8_t header[] = {8, COLOR_ARGB, COMPRESSION_DEFLATE, FILTER_NONE, INTERLACE_NONE};
    buffer_.write(header);
    buffer_.endChunk(output);

    buffer_.writeInt(IDAT);
    // Starts a new zlib stream while keeping the deflater's allocated memory, so each image's data
    // stands alone.
    deflateReset(deflater_);
    deflateParams(deflater_, level_, Z_DEFAULT_STRATEGY);

    // The whole previous row starts as zeros for every image, whatever an earlier, wider one left in it.
    auto lineLen = static_cast<size_t>(width) * 4;
    lineOutBytes_.resize(lineLen);
    curLineBytes_.resize(lineLen);
    prevLineBytes_.assign(lineLen, 0);
    lastLineLen_ = static_cast<int32_t>(lineLen);

    ByteBuffer &pixels = *pixmap.getPixels();
    bool rgba = pixmap.getFormat() == Pixmap::Format::RGBA8888;
    for (int32_t y = 0; y < height; y++) {
        // With flipping on and a height of 3, the rows are taken in the order 2, 1, 0.
        int32_t row = flipY_ ? height - y - 1 : y;
        if (rgba) {
            // A row of no columns has no buffer to copy into.
            if (lineLen > 0)
                std::memcpy(curLineBytes_.data(), pixels.address() + static_cast<size_t>(row) * lineLen, lineLen);
        } else {
            for (int32_t x = 0; x < width; x++) {
                // getPixel gives red in the top byte and alpha in the lowest, whatever the
                // pixmap's format, so the shifts yield R, G, B, A.
                auto color = static_cast<uint32_t>(pixmap.getPixel(x, row));
                uint8_t *p = curLineBytes_.data() + static_cast<size_t>(x) * 4;
                p[0] = static_cast<uint8_t>(color >> 24);
                p[1] = static_cast<uint8_t>(color >> 16);
                p[2] = static_cast<uint8_t>(color >> 8);
                p[3] = static_cast<uint8_t>(color);
            }
        }
        for (size_t i = 0; i < lineLen; i++) {
            // The first pixel has no left neighbour. Paeth with left and upper-left at zero always
            // picks the byte above, so that is used directly.
            int predictor = prevLineBytes_[i];
            if (i >= 4) {
                int a = curLineBytes_[i - 4], b = prevLineBytes_[i], c = prevLineBytes_[i - 4];
                // Picks the neighbour closest to left + above - upper-left, with ties going to
                // left, then above. For a=100, b=50, c=60, p is 90 and the distances are 10, 40
                // and 30, so a wins; a current byte of 98 is stored as -2, which wraps to 254.
                int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            lineOutBytes_[i] = static_cast<uint8_t>(curLineBytes_[i] - predictor);
        }
        const uint8_t filter[] = {PAETH};
        deflateRow(filter, Z_NO_FLUSH);
        deflateRow(lineOutBytes_, Z_NO_FLUSH);
        // The next row is predicted from unfiltered bytes, so the raw row is kept, not
        // lineOutBytes_. The swap avoids a copy, and the older row is overwritten next time round.
        std::swap(curLineBytes_, prevLineBytes_);
    }
    // Drains what zlib still holds; this must happen before the chunk's length is written.
    deflateRow({}, Z_FINISH);
    buffer_.endChunk(output);
    buffer_.writeInt(IEND);
    buffer_.endChunk(output);
    output.flush();
}

void PixmapIO::writePNG(const Ref<FileHandle> &file, Pixmap &pixmap, int compression, bool flipY) {
    try {
        // A guess at the compressed size: 100 by 50 pixels reserve 7500 bytes. Should the product
        // wrap to a negative number, the chunk buffer reserves nothing and grows as it goes.
        int32_t capacity = toInt(static_cast<float>(wrapMul(pixmap.getWidth(), pixmap.getHeight())) * 1.5f);
        auto writer = make<PNG>(capacity);
        writer->setFlipY(flipY);
        writer->setCompression(compression);
        writer->write(file, pixmap);
    } catch (const IOException &) {
        throw VuzRuntimeException("Error writing PNG: " + file->toString(), std::current_exception());
    }
}

} // namespace vuz
