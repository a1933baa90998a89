/*
 * Builds the single-unit read on the checked block read and gives marking a default that refuses.
 */
#include "vuz/utils/Reader.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ReadCount.h"

namespace vuz {

int32_t Reader::read() {
    char16_t unit;
    return readChecked(*this, std::span<char16_t>(&unit, 1)) < 0 ? -1 : unit;
}

void Reader::mark(int32_t) {
    throw IOException("mark() not supported");
}

void Reader::reset() {
    throw IOException("reset() not supported");
}

} // namespace vuz
