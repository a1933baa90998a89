/*
 * Small reads are served from bytes_, whose unread part is [start_, end_); the input is asked for
 * more only when that part is empty. A read may therefore give fewer bytes than requested.
 */
#include "vuz/utils/BufferedInputStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "vuz/utils/ReadCount.h"
#include "vuz/utils/StreamUtils.h"

namespace vuz {

BufferedInputStream::BufferedInputStream(Ref<InputStream> input, int32_t size) : input_(std::move(input)) {
    StreamUtils::checkBufferSize(size);
    bytes_.resize(static_cast<size_t>(size));
}

int32_t BufferedInputStream::read(std::span<int8_t> buffer) {
    if (buffer.empty()) return 0;
    if (start_ == end_) {
        // A request at least as large as the buffer goes straight to the input: copying through gains nothing.
        if (buffer.size() >= bytes_.size()) return readChecked(*input_, buffer);
        int32_t n = readChecked(*input_, std::span<int8_t>(bytes_));
        // start_ and end_ stay equal here, so the next read asks the input again.
        if (n < 0) return -1;
        start_ = 0;
        end_ = static_cast<size_t>(n);
    }
    size_t n = std::min(buffer.size(), end_ - start_);
    std::memcpy(buffer.data(), bytes_.data() + start_, n);
    start_ += n;
    return static_cast<int32_t>(n);
}

int32_t BufferedInputStream::available() {
    // Added in 64 bits and capped, since the sum may exceed an int32_t.
    int64_t total = static_cast<int64_t>(end_ - start_) + input_->available();
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

} // namespace vuz
