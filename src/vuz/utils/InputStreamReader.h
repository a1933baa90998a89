#pragma once
// Decodes the bytes of an input stream into UTF-16 text with a named character set (UTF-8 by default).
// Malformed or unmappable input reads as U+FFFD. Closing the reader closes nothing else.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vuz/utils/InputStream.h"

struct UConverter;

namespace vuz {

class InputStreamReader : public Object, public Closeable {
public:
    // An unknown character set raises IOException with its name, before anything is read.
    explicit InputStreamReader(InputStream &input, const std::optional<std::string> &charsetName = std::nullopt);
    ~InputStreamReader() override;

    // Reads up to buffer.size() code units; the count read (0 only for an empty buffer) or -1 at the end.
    int32_t read(std::span<char16_t> buffer);
    void close() override {}

private:
    InputStream &input;
    UConverter *converter;
    std::vector<int8_t> bytes;
    size_t start = 0, end = 0;
    bool ended = false;
};

} // namespace vuz
