#pragma once
// A writer that collects its text in memory, for text that is built in pieces and read out whole.

#include <string>

#include "vuz/utils/Writer.h"

namespace vuz {

class StringWriter : public Writer {
public:
    StringWriter() = default;

    // The text written so far, as UTF-8.
    std::string toString() const override;
    void flush() override {}
    void close() override {}

protected:
    void writeUnits(std::u16string_view text) override { text_.append(text); }

private:
    std::u16string text_;
};

} // namespace vuz
