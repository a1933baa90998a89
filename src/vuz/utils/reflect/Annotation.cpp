/*
 * Searches and wraps lists of annotation functions, calling an entry to get its type and matching
 * types by pointer, which relies on one Class per type.
 */
#include "vuz/utils/reflect/Annotation.h"

namespace vuz {

bool Annotation::isPresent(const List &annotations, const Class *annotationType) {
    for (auto annotation : annotations)
        if (annotation() == annotationType) return true;
    return false;
}

std::vector<Ref<Annotation>> Annotation::wrap(const List &annotations) {
    std::vector<Ref<Annotation>> wrapped;
    for (auto annotation : annotations)
        wrapped.push_back(make<Annotation>(annotation()));
    return wrapped;
}

Ref<Annotation> Annotation::find(const List &annotations, const Class *annotationType) {
    // An annotation has no values, so a new wrapper around the type says as much as the list entry
    // does.
    return isPresent(annotations, annotationType) ? make<Annotation>(annotationType) : nullptr;
}

} // namespace vuz
