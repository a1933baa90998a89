#pragma once
// The facade's handle of a type's no-argument constructor: makes new objects, also through a non-public
// constructor once setAccessible(true) was called.

#include <vector>

#include "vuz/utils/reflect/Class.h"

namespace vuz {

class Constructor : public Object {
public:
    Constructor(const Class *declaringClass, const Class::ConstructorInfo *constructor)
        : declaringClass(declaringClass), constructor(constructor) {}

    std::vector<const Class *> getParameterTypes() const { return {}; }
    const Class *getDeclaringClass() const { return declaringClass; }
    bool isAccessible() const { return accessible; }
    void setAccessible(bool flag) { accessible = flag; }
    // A new object; ReflectionException when the arguments do not fit, access is refused, or the
    // constructor itself fails.
    Ref<Object> newInstance(const std::vector<Value> &arguments = {}) const;

private:
    const Class *const declaringClass;
    const Class::ConstructorInfo *const constructor;
    bool accessible = false;
};

} // namespace vuz
