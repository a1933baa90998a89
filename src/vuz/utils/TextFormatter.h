#pragma once
// Inserts arguments into a text: through ICU's message format for the locale (numbers, plurals and dates in
// the locale's forms, apostrophes in the text kept as plain characters), or by the simple format, which
// replaces {n} by the text form of argument n. Not safe for concurrent use: calls share a scratch buffer.

#include <memory>
#include <string>
#include <vector>

#include "vuz/utils/Locale.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/reflect/Value.h"

namespace vuz {

class TextFormatter : public Object {
public:
    // With useMessageFormat, formats through ICU's message format for the locale; else by the simple format.
    TextFormatter(const Locale &locale, bool useMessageFormat);
    ~TextFormatter() override;

    // Argument errors for a bad pattern: ICU's error name for the message format; for the simple format
    // "Argument index out of bounds: n", "Missing argument index after a left curly brace",
    // "Unexpected 'c' while parsing argument index" or "Unmatched braces in the pattern.".
    virtual std::string format(const std::string &pattern, const std::vector<Value> &args);

private:
    struct MessageFormat;

    // The pattern with apostrophes doubled and runs of "{{" quoted, so bundle texts need no message-format quoting.
    const std::u16string &replaceEscapeChars(const std::u16string &pattern);
    std::string simpleFormat(const std::string &pattern, const std::vector<Value> &args);

    std::unique_ptr<MessageFormat> messageFormat_;
    std::u16string buffer_;
};

} // namespace vuz
