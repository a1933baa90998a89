/*
 * Converts a number between the kinds it can be asked for. Each method first looks at whether the
 * kind is real, which decides whether the integer or the real field holds the value; the other
 * field is just 0.
 */
#include "platform/Foundation/NSNumber.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

namespace {
int64_t truncated(double value) {
    if (std::isnan(value)) return 0;
    // As a double this bound rounds up to 2^63, so whatever passes it fits the cast, which would
    // be undefined beyond the range.
    if (value >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}
} // namespace

bool NSNumber::boolValue() const {
    // Tested without truncation: 0.5 is true although its intValue is 0.
    return isReal() ? real_ != 0 : integer_ != 0;
}

int32_t NSNumber::intValue() const {
    // 4294967297 (2^32 + 1) gives 1.
    if (!isReal()) return static_cast<int32_t>(integer_);
    if (std::isnan(real_)) return 0;
    if (real_ >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (real_ <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(real_);
}

int64_t NSNumber::longLongValue() const {
    return isReal() ? truncated(real_) : integer_;
}

float NSNumber::floatValue() const {
    return isReal() ? static_cast<float>(real_) : static_cast<float>(integer_);
}

double NSNumber::doubleValue() const {
    return isReal() ? real_ : static_cast<double>(integer_);
}

std::string NSNumber::description() const {
    char text[40];
    switch (kind_) {
    case Kind::Float:
        // Seven digits hide the widening to double: a float 0.1 prints as "0.1", where 16 digits
        // would give "0.1000000014901161".
        std::snprintf(text, sizeof text, "%0.7g", real_);
        break;
    case Kind::Double:
        std::snprintf(text, sizeof text, "%0.16g", real_);
        break;
    default:
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(integer_));
    }
    return text;
}

} // namespace platform
