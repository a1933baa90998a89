#include "vuz/utils/Charsets.h"

#include <unicode/ucnv.h>

#include "vuz/utils/Exceptions.h"

namespace vuz::charsets {

UConverter *open(const std::optional<std::string> &name) {
    std::string charset = name.value_or(DEFAULT_CHARSET);
    UErrorCode error = U_ZERO_ERROR;
    // An empty name would open ICU's own default converter rather than name a character set.
    UConverter *converter = charset.empty() ? nullptr : ucnv_open(charset.c_str(), &error);
    if (U_FAILURE(error) || !converter) {
        if (converter) ucnv_close(converter);
        throw IOException(charset);
    }
    return converter;
}

} // namespace vuz::charsets
