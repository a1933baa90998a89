// The zlib-backed streams: inflation and deflation over other streams.

#include <zlib.h>

#include "vuz/graphics/glutils/DeflaterOutputStream.h"
#include "vuz/graphics/glutils/InflaterInputStream.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

// Bytes held between zlib and the other stream, for each direction.
constexpr size_t CHUNK = 8192;

// zlib leaves the message null for some errors, hence the fallback.
std::string zlibMessage(const z_stream &stream, const char *fallback) {
    return stream.msg ? stream.msg : fallback;
}

} // namespace

InflaterInputStream::InflaterInputStream(Ref<InputStream> source, Wrapper wrapper)
    : source_(std::move(source)), stream_(new z_stream{}), input_(CHUNK) {
    // Adding 16 to the window bits selects the gzip header and trailer; the plain value selects
    // the zlib format.
    if (inflateInit2(stream_, wrapper == Wrapper::Gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
        // A constructor that throws runs no destructor, so the state is freed here.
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
    // Runs until at least one byte comes out, since inflate may use up input, such as a header,
    // without output. The result can be shorter than the buffer.
    while (stream_->avail_out == buffer.size()) {
        if (stream_->avail_in == 0) {
            int32_t count = source_->read(input_);
            // The source may end only after zlib has seen the end of its own stream.
            if (count < 0) throw IOException("Unexpected end of ZLIB input stream");
            stream_->next_in = reinterpret_cast<Bytef *>(input_.data());
            stream_->avail_in = static_cast<uInt>(count);
        }
        int result = inflate(stream_, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            finished_ = true;
            break;
        }
        // Z_BUF_ERROR means that no progress was possible this time, so the loop goes on with more
        // input.
        if (result != Z_OK && result != Z_BUF_ERROR) throw IOException(zlibMessage(*stream_, "Corrupt ZLIB stream"));
    }
    int32_t produced = static_cast<int32_t>(buffer.size() - stream_->avail_out);
    // Bytes produced together with the end are returned first; the next call gives -1.
    return produced == 0 && finished_ ? -1 : produced;
}

void InflaterInputStream::close() {
    source_->close();
}

DeflaterOutputStream::DeflaterOutputStream(Ref<OutputStream> target, Wrapper wrapper, int level)
    : target_(std::move(target)), stream_(new z_stream{}), output_(CHUNK) {
    if (deflateInit2(stream_, level, Z_DEFLATED, wrapper == Wrapper::Gzip ? 16 + MAX_WBITS : MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        delete stream_;
        throw IOException("Cannot start deflating");
    }
}

// Releases the zlib state only. Finish or close has to come earlier for the stream's end to be
// written.
DeflaterOutputStream::~DeflaterOutputStream() {
    deflateEnd(stream_);
    delete stream_;
}

void DeflaterOutputStream::deflateInto(int flush) {
    do {
        stream_->next_out = reinterpret_cast<Bytef *>(output_.data());
        stream_->avail_out = static_cast<uInt>(output_.size());
        int result = deflate(stream_, flush);
        if (result == Z_STREAM_ERROR) throw IOException(zlibMessage(*stream_, "Deflation failed"));
        size_t produced = output_.size() - stream_->avail_out;
        // With 192 of the 8192 bytes left free, 8000 are passed on. A completely filled buffer
        // means more may be pending, so the loop repeats.
        if (produced > 0) target_->write(std::span<const int8_t>(output_.data(), produced));
    } while (stream_->avail_out == 0 || (flush == Z_FINISH && stream_->avail_in > 0));
}

void DeflaterOutputStream::write(std::span<const int8_t> data) {
    if (finished_) throw IOException("write beyond end of stream");
    // zlib's input pointer is not const by default, though deflate only reads through it.
    stream_->next_in = reinterpret_cast<Bytef *>(const_cast<int8_t *>(data.data()));
    stream_->avail_in = static_cast<uInt>(data.size());
    while (stream_->avail_in > 0)
        deflateInto(Z_NO_FLUSH);
}

void DeflaterOutputStream::finish() {
    if (finished_) return;
    stream_->avail_in = 0;
    deflateInto(Z_FINISH);
    // Set after the last bytes are out; from then on write throws and another finish does nothing.
    finished_ = true;
}

void DeflaterOutputStream::close() {
    // The remaining data and the trailer must reach the target before it is closed.
    finish();
    target_->close();
}

} // namespace vuz
