/*
 * Converts UTF-16 text with an ICU converter and passes the bytes on in blocks of at most 4096.
 * Both writeUnits and close go through encode, and only close sets the end flag, because the
 * converter carries state from one call to the next.
 */
#include "vuz/utils/OutputStreamWriter.h"

#include <unicode/ucnv.h>

#include "vuz/utils/Charsets.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/StreamUtils.h"

namespace vuz {

OutputStreamWriter::OutputStreamWriter(Ref<OutputStream> output, const std::optional<std::string> &charsetName)
    : output_(std::move(output)), converter_(charsets::open(charsetName)) {}

// Frees the converter only; ending the text is left to close().
OutputStreamWriter::~OutputStreamWriter() {
    ucnv_close(converter_);
}

void OutputStreamWriter::checkCharset(const std::optional<std::string> &charsetName) {
    ucnv_close(charsets::open(charsetName));
}

void OutputStreamWriter::encode(std::u16string_view text, bool end) {
    if (closed_) throw IOException("Stream closed");
    char bytes[4096];
    const UChar *source = reinterpret_cast<const UChar *>(text.data());
    const UChar *sourceLimit = source + text.size();
    while (true) {
        // Each round refills the block from its start while source keeps its advanced place: 5000
        // ASCII units in UTF-8 go out as 4096 and then 904 bytes.
        char *target = bytes;
        UErrorCode error = U_ZERO_ERROR;
        // Without the end flag the converter keeps a trailing high surrogate for the next call.
        ucnv_fromUnicode(converter_, &target, bytes + sizeof bytes, &source, sourceLimit, nullptr, end, &error);
        // Written before the error is examined, so a full block is not lost when the loop
        // continues.
        if (target > bytes)
            output_->write(
                std::span<const int8_t>(reinterpret_cast<const int8_t *>(bytes), static_cast<size_t>(target - bytes)));
        if (error == U_BUFFER_OVERFLOW_ERROR) continue;
        if (U_FAILURE(error)) throw IOException(u_errorName(error));
        return;
    }
}

void OutputStreamWriter::writeUnits(std::u16string_view text) {
    encode(text, false);
}

// A high surrogate held by the converter stays there.
void OutputStreamWriter::flush() {
    if (closed_) throw IOException("Stream closed");
    output_->flush();
}

void OutputStreamWriter::close() {
    if (closed_) return;
    try {
        encode(std::u16string_view(), true);
    } catch (...) {
        // Set only after encode, which refuses a closed writer. The quiet close keeps the first
        // error as the one rethrown.
        closed_ = true;
        StreamUtils::closeQuietly(output_.get());
        throw;
    }
    // Set before the stream closes, so if that raises, a second close() does nothing.
    closed_ = true;
    output_->close();
}

} // namespace vuz
