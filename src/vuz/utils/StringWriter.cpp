/*
 * Hands out the collected UTF-16 text converted to UTF-8.
 */
#include "vuz/utils/StringWriter.h"

#include "vuz/utils/Text.h"

namespace vuz {

std::string StringWriter::toString() const {
    return toUtf8(text_);
}

} // namespace vuz
