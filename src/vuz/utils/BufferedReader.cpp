/*
 * Serves units from units_, whose unread part is [start_, end_), and refills it through fill(). A
 * live mark makes fill() keep the units from mark_ on, so reset() only has to set start_ back.
 * fill() may be called only when start_ == end_, as it would skip unread units otherwise.
 */
#include "vuz/utils/BufferedReader.h"

#include <algorithm>
#include <cstring>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ReadCount.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

size_t checkedSize(int32_t size) {
    StreamUtils::checkBufferSize(size);
    return static_cast<size_t>(size);
}

} // namespace

BufferedReader::BufferedReader(Reader &input, int32_t size) : input_(input), units_(checkedSize(size)) {}

// Moving the Ref leaves the reader itself in place, so input_ stays valid while owned_ keeps it
// alive.
BufferedReader::BufferedReader(Ref<Reader> input, int32_t size) : BufferedReader(*input, size) {
    owned_ = std::move(input);
}

bool BufferedReader::fill() {
    size_t kept = 0;
    // Everything up to end_ has been read, so the difference counts units since the mark: with
    // limit 10, a refill after 9 keeps the mark, after 10 drops it.
    if (marked_ && end_ - mark_ >= markLimit_) {
        marked_ = false;
        markLapsed_ = true;
    }
    if (marked_) {
        kept = end_ - mark_;
        std::memmove(units_.data(), units_.data() + mark_, kept * sizeof(char16_t));
        mark_ = 0;
        // Without room after the kept units, the read would get an empty span and its 0 would look
        // like the end of the input.
        if (kept == units_.size()) units_.resize(units_.size() * 2);
    }
    start_ = end_ = kept;
    int32_t n = readChecked(input_, std::span<char16_t>(units_).subspan(kept));
    if (n > 0) end_ += static_cast<size_t>(n);
    return n > 0;
}

void BufferedReader::mark(int32_t readAheadLimit) {
    if (readAheadLimit < 0) throw ArgumentException("Read-ahead limit < 0");
    mark_ = start_;
    markLimit_ = static_cast<size_t>(readAheadLimit);
    marked_ = true;
    markLapsed_ = false;
}

void BufferedReader::reset() {
    if (!marked_) throw IOException(markLapsed_ ? "Mark invalid" : "Stream not marked");
    start_ = mark_;
}

std::optional<std::u16string> BufferedReader::readLine() {
    // Only an end before the first unit means no line; a last line without an ending is still
    // returned below.
    if (start_ == end_ && !fill()) return std::nullopt;
    std::u16string line;
    while (true) {
        if (start_ == end_ && !fill()) return line;
        size_t i = start_;
        while (i < end_ && units_[i] != u'\n' && units_[i] != u'\r')
            i++;
        line.append(units_.data() + start_, i - start_);
        start_ = i;
        if (line.size() > maxLineLength_)
            throw IOException("Line longer than " + toText(static_cast<int64_t>(maxLineLength_)) + " characters");
        if (i == end_) continue;
        char16_t ending = units_[start_++];
        // The pair may straddle two blocks, so a '\r' that ends the buffer needs a refill before
        // '\n' can be ruled out.
        if (ending == u'\r' && (start_ < end_ || fill()) && units_[start_] == u'\n') start_++;
        return line;
    }
}

void BufferedReader::setMaxLineLength(int32_t maxLength) {
    if (maxLength < 0) throw ArgumentException("Line length < 0");
    maxLineLength_ = static_cast<size_t>(maxLength);
}

int32_t BufferedReader::read(std::span<char16_t> buffer) {
    if (buffer.empty()) return 0;
    // While a mark is live, large requests also go through units_, or reset() could not give them
    // again.
    if (start_ == end_) {
        // A request at least as large as the buffer goes straight to the input: copying through gains nothing.
        if (buffer.size() >= units_.size() && !marked_) return readChecked(input_, buffer);
        if (!fill()) return -1;
    }
    size_t n = std::min(buffer.size(), end_ - start_);
    std::memcpy(buffer.data(), units_.data() + start_, n * sizeof(char16_t));
    start_ += n;
    return static_cast<int32_t>(n);
}

} // namespace vuz
