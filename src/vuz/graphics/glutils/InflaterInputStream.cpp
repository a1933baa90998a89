/*
 * Feeds compressed chunks from a source stream through zlib and hands out the inflated bytes.
 * Input left over from one read stays in input_ for the next, with stream_ remembering how far it
 * was used.
 */
#include "vuz/graphics/glutils/InflaterInputStream.h"

#include <string>

#include <zlib.h>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ReadCount.h"

namespace vuz {
namespace {

constexpr size_t INFLATE_CHUNK = 8192;

std::string inflateMessage(const z_stream &stream, const char *fallback) {
    return stream.msg ? stream.msg : fallback;
}

} // namespace

InflaterInputStream::InflaterInputStream(Ref<InputStream> source, Wrapper wrapper)
    : source_(std::move(source)), stream_(new z_stream{}), input_(INFLATE_CHUNK) {
    // Adding 16 to the window bits makes zlib expect a gzip wrapper instead of a zlib one.
    if (inflateInit2(stream_, wrapper == Wrapper::Gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
        // A throwing constructor runs no destructor, so the state is freed here.
        delete stream_;
        throw IOException("Cannot start inflating");
    }
}

InflaterInputStream::~InflaterInputStream() {
    inflateEnd(stream_);
    delete stream_;
}

int32_t InflaterInputStream::read(std::span<int8_t> buffer) {
    if (buffer.empty()) return 0;
    if (finished_) return -1;
    stream_->next_out = reinterpret_cast<Bytef *>(buffer.data());
    stream_->avail_out = static_cast<uInt>(buffer.size());
    // Loops until at least one byte is produced, so 0 is returned only for an empty buffer.
    while (stream_->avail_out == buffer.size()) {
        if (stream_->avail_in == 0) {
            int32_t count = readChecked(*source_, input_);
            if (count < 0) throw IOException("Unexpected end of ZLIB input stream");
            stream_->next_in = reinterpret_cast<Bytef *>(input_.data());
            stream_->avail_in = static_cast<uInt>(count);
        }
        int result = inflate(stream_, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            finished_ = true;
            break;
        }
        // Z_BUF_ERROR only means no progress was possible yet; the loop goes on with more input.
        if (result != Z_OK && result != Z_BUF_ERROR) throw IOException(inflateMessage(*stream_, "Corrupt ZLIB stream"));
    }
    int32_t produced = static_cast<int32_t>(buffer.size() - stream_->avail_out);
    // Bytes that arrive together with the end are returned first, and the next read gives -1.
    return produced == 0 && finished_ ? -1 : produced;
}

void InflaterInputStream::close() {
    source_->close();
}

} // namespace vuz
