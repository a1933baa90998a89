/*
 * Hands out the stored name and description, and throws a StateException when the one asked for
 * was not set.
 */
#include "engine/common/Info.h"

#include "vuz/utils/Exceptions.h"

namespace zerel {

std::string Info::getName(bool, int32_t) {
    if (!name) throw vuz::StateException("field 'name' should never be null");
    return *name;
}

std::string Info::getDescription() {
    if (!desc) throw vuz::StateException("field 'desc' should never be null");
    return *desc;
}

} // namespace zerel
