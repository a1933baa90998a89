// A type that only registers itself: nothing else in the probe program refers to this file, which a plain
// static link would therefore drop.

#include "vuz/utils/Object.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz::test {
class RegisteredProbe : public Object {};
} // namespace vuz::test

VUZ_TYPE(vuz::test::RegisteredProbe) {
    type.constructor();
}
