/*
 * Turns a stream's bytes into UTF-16 units through an ICU converter, one block at a time. Each
 * pass of read() first converts the bytes between start and end, and fetches the next block only
 * when that gave no text. The converter carries a sequence split across two blocks, and the ended
 * flag makes the last pass flush it.
 */
#include "vuz/utils/InputStreamReader.h"

#include <unicode/ucnv.h>

#include "vuz/utils/Charsets.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ReadCount.h"

namespace vuz {

InputStreamReader::InputStreamReader(InputStream &input, const std::optional<std::string> &charsetName)
    : input(input), converter(charsets::open(charsetName)), bytes(8192) {
    UErrorCode error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &error);
}

InputStreamReader::InputStreamReader(Ref<InputStream> input, const std::optional<std::string> &charsetName)
    : InputStreamReader(*input, charsetName) {
    // The delegating constructor has already bound the reference to the stream; moving the Ref in
    // afterwards only extends the stream's life and leaves that reference valid.
    owned = std::move(input);
}

InputStreamReader::~InputStreamReader() {
    ucnv_close(converter);
}

int32_t InputStreamReader::read(std::span<char16_t> buffer) {
    if (buffer.empty()) return 0;
    while (true) {
        UChar *target = reinterpret_cast<UChar *>(buffer.data());
        UChar *targetLimit = target + buffer.size();
        const char *source = reinterpret_cast<const char *>(bytes.data()) + start;
        const char *sourceLimit = reinterpret_cast<const char *>(bytes.data()) + end;
        UErrorCode error = U_ZERO_ERROR;
        // At the end, flushing turns an incomplete trailing sequence into a replacement character.
        ucnv_toUnicode(converter, &target, targetLimit, &source, sourceLimit, nullptr, ended, &error);
        start = static_cast<size_t>(source - reinterpret_cast<const char *>(bytes.data()));
        int32_t produced = static_cast<int32_t>(target - reinterpret_cast<UChar *>(buffer.data()));
        // An overflow only means that the caller's buffer is full; the bytes left from start on,
        // and units held by the converter, come out on the next call.
        if (error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(error)) throw IOException(u_errorName(error));
        if (produced > 0) return produced;
        if (ended) return -1;
        // Reached only when the block is used up without output, so overwriting it loses nothing.
        int32_t n = readChecked(input, std::span<int8_t>(bytes));
        start = 0;
        end = n < 0 ? 0 : static_cast<size_t>(n);
        ended = n < 0;
    }
}

} // namespace vuz
