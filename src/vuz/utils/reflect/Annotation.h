#pragma once
// One annotation that a type, field or method carries, as the facade hands it out. Annotations are markers:
// they have a type and no values.

#include "vuz/utils/Object.h"

namespace vuz {

class Class;

class Annotation : public Object {
public:
    explicit Annotation(const Class *annotation) : annotation(annotation) {}
    // The annotation itself (its type) when it is of annotationType, else null.
    const Class *getAnnotation(const Class *annotationType) const {
        return annotationType == annotation ? annotation : nullptr;
    }
    const Class *getAnnotationType() const { return annotation; }

private:
    const Class *const annotation;
};

} // namespace vuz
