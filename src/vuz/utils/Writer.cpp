/*
 * Hands the converted text to the subclass's writeUnits() in one call.
 */
#include "vuz/utils/Writer.h"

#include "vuz/utils/Text.h"

namespace vuz {

void Writer::write(std::string_view text) {
    writeUnits(toUtf16(text));
}

} // namespace vuz
