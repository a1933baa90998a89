/*
 * Reads and writes a field through the accessors in its FieldInfo. Both get and set pass through
 * checkObject first, so an accessor never sees a refused or mismatched object.
 */
#include "vuz/utils/reflect/Field.h"

#include "vuz/utils/reflect/ReflectionException.h"

namespace vuz {

const Class *Field::getElementType(int32_t index) const {
    // Tested before the cast, since -1 as size_t would be huge and would come out as null instead
    // of an error. With two type arguments, index 1 gives the second and index 2 gives null.
    if (index < 0) throw IndexException("Index " + toText(index) + " out of bounds");
    if (static_cast<size_t>(index) >= field->elementTypes.size()) return nullptr;
    return field->elementTypes[index]();
}

void Field::checkObject(Object *object, bool writing) const {
    // A public final field is open for reading but not for writing; writing it needs
    // setAccessible(true).
    bool open = isPublic() && !(writing && isFinal());
    if (!open && !accessible)
        throw ReflectionException("Illegal access to field: " + field->name,
                                  std::make_exception_ptr(StateException("Access to a non-public or final field.")));
    // Static fields have no owner object, so null is fine for them, but the access check above
    // still applies.
    if (isStatic()) return;
    if (!object) throw NullReferenceException("The object of an instance field is null.");
    if (!declaringClass->isInstance(object)) {
        auto cause = std::make_exception_ptr(ArgumentException("Object of another type."));
        if (writing) throw ReflectionException("Argument not valid for field: " + field->name, cause);
        throw ReflectionException("Object is not an instance of " + declaringClass->toString(), cause);
    }
}

Value Field::get(Object *object) const {
    checkObject(object, false);
    return field->get(object);
}

void Field::set(Object *object, const Value &value) const {
    checkObject(object, true);
    // Only a value that does not fit is translated; other exceptions from the accessor pass
    // through unchanged.
    try {
        field->set(object, value);
    } catch (const reflect_detail::UnfitValue &) {
        throw ReflectionException("Argument not valid for field: " + field->name, std::current_exception());
    }
}

} // namespace vuz
