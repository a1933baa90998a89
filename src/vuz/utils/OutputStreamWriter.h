#pragma once
// Encodes UTF-16 text into the bytes of an output stream with a named character set (UTF-8 by default).
// Units that the character set cannot hold are written as its substitute; close() closes the stream.

#include <optional>
#include <string>

#include "vuz/utils/OutputStream.h"
#include "vuz/utils/Writer.h"

struct UConverter;

namespace vuz {

class OutputStreamWriter : public Writer {
public:
    // An unknown character set raises IOException with its name.
    explicit OutputStreamWriter(Ref<OutputStream> output, const std::optional<std::string> &charsetName = std::nullopt);
    ~OutputStreamWriter() override;

    // Raises the IOException of the constructor for an unknown character set, without writing anything.
    static void checkCharset(const std::optional<std::string> &charsetName);

    void flush() override;
    // Ends the text (an unpaired surrogate left over becomes the substitute), then closes the stream.
    void close() override;

protected:
    void writeUnits(std::u16string_view text) override;

private:
    void encode(std::u16string_view text, bool end);

    Ref<OutputStream> output_;
    UConverter *converter_;
    bool closed_ = false;
};

} // namespace vuz
