/*
 * Gathers written bytes in bytes_, where the first count_ await output, and passes them on in one
 * write when new data would not fit.
 */
#include "vuz/utils/BufferedOutputStream.h"

#include <cstring>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/StreamUtils.h"

namespace vuz {

BufferedOutputStream::BufferedOutputStream(Ref<OutputStream> output, int32_t size) : output_(std::move(output)) {
    StreamUtils::checkBufferSize(size);
    bytes_.resize(static_cast<size_t>(size));
}

void BufferedOutputStream::flushBuffer() {
    if (count_ == 0) return;
    size_t n = count_;
    // Emptied before the write: if that throws, a later flush or close does not send the same
    // bytes again.
    count_ = 0;
    output_->write(std::span<const int8_t>(bytes_.data(), n));
}

void BufferedOutputStream::write(std::span<const int8_t> data) {
    if (data.size() >= bytes_.size()) {
        // Larger than the buffer: pass it on directly, after what is buffered, to keep the order.
        flushBuffer();
        output_->write(data);
        return;
    }
    // Data that exactly fills the rest stays buffered: with size 8 and count_ 5, 3 bytes fit while
    // 4 flush first.
    if (data.size() > bytes_.size() - count_) flushBuffer();
    std::memcpy(bytes_.data() + count_, data.data(), data.size());
    count_ += data.size();
}

void BufferedOutputStream::flush() {
    flushBuffer();
    output_->flush();
}

void BufferedOutputStream::close() {
    try {
        flushBuffer();
    } catch (...) {
        StreamUtils::closeQuietly(output_.get());
        throw;
    }
    output_->close();
}

} // namespace vuz
