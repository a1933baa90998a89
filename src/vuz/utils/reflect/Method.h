#pragma once
// The facade's handle of one method of a registered type, callable by name with boxed arguments.

#include <cstdint>
#include <string>
#include <vector>

#include "vuz/utils/reflect/Annotation.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

class Method : public Object {
public:
    Method(const Class *declaringClass, const Class::MethodInfo *method)
        : declaringClass(declaringClass), method(method) {}

    const std::string &getName() const { return method->name; }
    // The result type, null for a method without result.
    const Class *getReturnType() const { return method->returnType ? method->returnType() : nullptr; }
    std::vector<const Class *> getParameterTypes() const;
    const Class *getDeclaringClass() const { return declaringClass; }
    bool isAccessible() const { return accessible; }
    void setAccessible(bool flag) { accessible = flag; }
    bool isAbstract() const { return has(Class::ABSTRACT); }
    bool isDefaultAccess() const { return has(Class::PACKAGE); }
    bool isFinal() const { return has(Class::FINAL); }
    bool isPrivate() const { return has(Class::PRIVATE); }
    bool isProtected() const { return has(Class::PROTECTED); }
    bool isPublic() const { return (method->modifiers & (Class::PRIVATE | Class::PROTECTED | Class::PACKAGE)) == 0; }
    bool isNative() const { return has(Class::NATIVE); }
    bool isStatic() const { return has(Class::STATIC); }
    bool isVarArgs() const { return has(Class::VARARGS); }
    bool isAnnotationPresent(const Class *annotationType) const {
        return Annotation::isPresent(method->annotations, annotationType);
    }
    std::vector<Ref<Annotation>> getDeclaredAnnotations() const { return Annotation::wrap(method->annotations); }
    Ref<Annotation> getDeclaredAnnotation(const Class *annotationType) const {
        return Annotation::find(method->annotations, annotationType);
    }
    // Calls the method on object and returns its boxed result (null for none); ReflectionException for
    // unfit arguments, refused access, or a failure inside the method (the cause).
    Value invoke(Object *object, const std::vector<Value> &arguments = {}) const;

private:
    bool has(uint32_t modifier) const { return (method->modifiers & modifier) != 0; }

    const Class *const declaringClass;
    const Class::MethodInfo *const method;
    bool accessible = false;
};

} // namespace vuz
