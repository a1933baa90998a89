#pragma once
// The facade's handle of one field of a registered type: its name, declared type, type arguments and
// modifiers, and boxed reading and writing of its value.

#include <cstdint>
#include <string>
#include <vector>

#include "vuz/utils/reflect/Annotation.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

class Field : public Object {
public:
    Field(const Class *declaringClass, const Class::FieldInfo *field) : declaringClass(declaringClass), field(field) {}

    const std::string &getName() const { return field->name; }
    const Class *getType() const { return field->type(); }
    const Class *getDeclaringClass() const { return declaringClass; }
    bool isAccessible() const { return accessible; }
    void setAccessible(bool flag) { accessible = flag; }
    bool isDefaultAccess() const { return has(Class::PACKAGE); }
    bool isFinal() const { return has(Class::FINAL); }
    bool isPrivate() const { return has(Class::PRIVATE); }
    bool isProtected() const { return has(Class::PROTECTED); }
    bool isPublic() const { return (field->modifiers & (Class::PRIVATE | Class::PROTECTED | Class::PACKAGE)) == 0; }
    bool isStatic() const { return has(Class::STATIC); }
    bool isTransient() const { return has(Class::TRANSIENT); }
    bool isVolatile() const { return has(Class::VOLATILE); }
    bool isSynthetic() const { return has(Class::SYNTHETIC); }
    // The index-th type argument of the declared type, or null past the last one (or for a plain type); a
    // negative index is an index error.
    const Class *getElementType(int32_t index) const;
    bool isAnnotationPresent(const Class *annotationType) const {
        return Annotation::isPresent(field->annotations, annotationType);
    }
    std::vector<Ref<Annotation>> getDeclaredAnnotations() const { return Annotation::wrap(field->annotations); }
    Ref<Annotation> getDeclaredAnnotation(const Class *annotationType) const {
        return Annotation::find(field->annotations, annotationType);
    }
    // The value in object (ignored for static fields); ReflectionException for an object of another type or
    // refused access.
    Value get(Object *object) const;
    // Stores value (numbers widened as an assignment would); ReflectionException when it does not fit or
    // access is refused.
    void set(Object *object, const Value &value) const;

private:
    bool has(uint32_t modifier) const { return (field->modifiers & modifier) != 0; }
    void checkObject(Object *object, bool writing) const;

    const Class *const declaringClass;
    const Class::FieldInfo *const field;
    bool accessible = false;
};

} // namespace vuz
