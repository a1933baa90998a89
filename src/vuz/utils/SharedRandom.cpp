/*
 * Forwards both draws to MathUtils, so this is where the math header is included.
 */
#include "vuz/utils/SharedRandom.h"

#include "vuz/math/MathUtils.h"

namespace vuz {

int32_t SharedRandom::upTo(int32_t range) {
    return MathUtils::random(range);
}

int32_t SharedRandom::between(int32_t start, int32_t end) {
    return MathUtils::random(start, end);
}

} // namespace vuz
