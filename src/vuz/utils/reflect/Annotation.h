#pragma once
// One annotation that a type, field or method carries, as the facade hands it out. Annotations are markers:
// they have a type and no values.

#include <vector>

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

    // The annotations a field or method carries, as the type registry lists them.
    using List = std::vector<const Class *(*)()>;
    static bool isPresent(const List &annotations, const Class *annotationType);
    static std::vector<Ref<Annotation>> wrap(const List &annotations);
    static Ref<Annotation> find(const List &annotations, const Class *annotationType);

private:
    const Class *const annotation;
};

} // namespace vuz
