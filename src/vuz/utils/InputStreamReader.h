#pragma once
// Decodes the bytes of an input stream into UTF-16 text with a named character set (UTF-8 by default).
// Malformed or unmappable input reads as U+FFFD. Closing the reader closes its stream.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vuz/utils/InputStream.h"
#include "vuz/utils/Reader.h"

struct UConverter;

namespace vuz {

class InputStreamReader : public Reader {
public:
    // An unknown character set raises IOException with its name, before anything is read.
    // Reads a stream that the caller keeps alive.
    explicit InputStreamReader(InputStream &input, const std::optional<std::string> &charsetName = std::nullopt);
    // Reads a stream that the reader keeps alive.
    explicit InputStreamReader(Ref<InputStream> input, const std::optional<std::string> &charsetName = std::nullopt);
    ~InputStreamReader() override;

    using Reader::read;
    int32_t read(std::span<char16_t> buffer) override;
    void close() override { input.close(); }

private:
    Ref<InputStream> owned;
    InputStream &input;
    UConverter *converter;
    std::vector<int8_t> bytes;
    size_t start = 0, end = 0;
    bool ended = false;
};

} // namespace vuz
