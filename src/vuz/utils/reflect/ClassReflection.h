/*
 * Declares static functions that work on Class pointers, usually obtained from forName, and hand
 * out new Constructor, Method, Field and Annotation handles. A null type raises
 * NullReferenceException in each function that takes one. For methods and fields, the plain
 * variants see public members of the type and its bases, while the Declared variants see all
 * members of the type itself, whatever their access.
 */
#pragma once
// The facade through which the engine and the game look types up by name, test and instantiate them, and
// list their constructors, fields, methods and annotations; lookup failures raise ReflectionException.

#include <optional>
#include <string>
#include <vector>

#include "vuz/utils/reflect/Annotation.h"
#include "vuz/utils/reflect/Constructor.h"
#include "vuz/utils/reflect/Field.h"
#include "vuz/utils/reflect/Method.h"

namespace vuz {

// Has no state and cannot be constructed; it serves only as a scope for its static functions.
class ClassReflection {
public:
    ClassReflection() = delete;

    static const Class *forName(const std::string &name);
    static std::string getSimpleName(const Class *type);
    static bool isInstance(const Class *type, const Object *object);
    static bool isAssignableFrom(const Class *a, const Class *b);
    static bool isMemberClass(const Class *type);
    static bool isStaticClass(const Class *type);
    static bool isArray(const Class *type);
    static bool isPrimitive(const Class *type);
    static bool isEnum(const Class *type);
    static bool isAnnotation(const Class *type);
    static bool isInterface(const Class *type);
    static bool isAbstract(const Class *type);
    // Needs a public constructor without parameters; for another one, take getDeclaredConstructor
    // and call setAccessible(true) on the handle.
    static Ref<Object> newInstance(const Class *type);
    static const Class *getComponentType(const Class *type);
    static std::vector<Ref<Constructor>> getConstructors(const Class *type);
    static Ref<Constructor> getConstructor(const Class *type, const std::vector<const Class *> &parameterTypes = {});
    // Finds a non-public constructor too, but finding it does not open it: the new handle starts
    // as not accessible.
    static Ref<Constructor> getDeclaredConstructor(const Class *type,
                                                   const std::vector<const Class *> &parameterTypes = {});
    // The constants in declaration order; none for a type that is no enumeration.
    static std::optional<std::vector<Value>> getEnumConstants(const Class *type);
    static std::vector<Ref<Method>> getMethods(const Class *type);
    static Ref<Method> getMethod(const Class *type, const std::string &name,
                                 const std::vector<const Class *> &parameterTypes = {});
    static std::vector<Ref<Method>> getDeclaredMethods(const Class *type);
    // Each lookup makes a fresh handle, so setAccessible on one has no effect on handles fetched
    // earlier or later.
    static Ref<Method> getDeclaredMethod(const Class *type, const std::string &name,
                                         const std::vector<const Class *> &parameterTypes = {});
    static std::vector<Ref<Field>> getFields(const Class *type);
    static Ref<Field> getField(const Class *type, const std::string &name);
    static std::vector<Ref<Field>> getDeclaredFields(const Class *type);
    static Ref<Field> getDeclaredField(const Class *type, const std::string &name);
    static bool isAnnotationPresent(const Class *type, const Class *annotationType);
    static std::vector<Ref<Annotation>> getAnnotations(const Class *type);
    static std::vector<Ref<Annotation>> getDeclaredAnnotations(const Class *type);
    // Gives null when the annotation is absent, unlike the member lookups, which throw.
    static Ref<Annotation> getAnnotation(const Class *type, const Class *annotationType);
    static Ref<Annotation> getDeclaredAnnotation(const Class *type, const Class *annotationType);
    static std::vector<const Class *> getInterfaces(const Class *type);
};

} // namespace vuz
