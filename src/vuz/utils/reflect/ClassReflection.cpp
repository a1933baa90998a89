/*
 * Implements the static lookups over Class descriptions. Each entry point first rejects a null
 * type through require, then either forwards the question to Class or collects member handles
 * through the helpers above it. Method and field queries share one path: methodsOf or fieldsOf
 * builds the handles for the type alone or for its whole lineage, and findMethod or findField
 * picks the first match from that list. Failed lookups by name or signature become
 * ReflectionException with a NoElementException as the cause, while annotation lookups answer with
 * null.
 */
#include "vuz/utils/reflect/ClassReflection.h"

#include <algorithm>

#include "vuz/utils/reflect/ReflectionException.h"

namespace vuz {

namespace {

// Turns the pointer of the public functions into a reference, so the helpers behind it need no
// null check of their own.
const Class &require(const Class *type) {
    if (!type) throw NullReferenceException("type cannot be null.");
    return *type;
}

// The type and its bases, each once, the type first.
std::vector<const Class *> lineage(const Class &type) {
    std::vector<const Class *> types{&type};
    // Walks by index because push_back may reallocate the vector, which would invalidate
    // iterators. The size is read anew on each round to reach the appended bases.
    for (size_t i = 0; i < types.size(); i++) {
        std::vector<const Class *> bases = types[i]->getInterfaces();
        // The superclass goes in front of the interfaces, so its members come earlier in the
        // lineage and win a lookup by name.
        if (const Class *super = types[i]->getSuperclass()) bases.insert(bases.begin(), super);
        for (const Class *base : bases)
            if (std::find(types.begin(), types.end(), base) == types.end()) types.push_back(base);
    }
    return types;
}

// Public means that none of the three restricting bits is set, so modifiers of 0, or of STATIC
// alone, count as public.
bool isPublic(uint32_t modifiers) {
    return (modifiers & (Class::PRIVATE | Class::PROTECTED | Class::PACKAGE)) == 0;
}

// With inherited set, gives the public methods of the type and its bases; without it, the type's
// own methods whatever their access. An overridden method appears once for each owner that lists
// it, the most derived first. The handles point at the owner's MethodInfo, which must therefore
// outlive them.
std::vector<Ref<Method>> methodsOf(const Class &type, bool inherited) {
    std::vector<Ref<Method>> methods;
    for (const Class *owner : inherited ? lineage(type) : std::vector<const Class *>{&type})
        for (const auto &info : owner->getMethods())
            if (!inherited || isPublic(info.modifiers)) methods.push_back(make<Method>(owner, &info));
    return methods;
}

// Follows the same rule as methodsOf. A non-public field of the type is left out when inherited is
// set, so a public base field of the same name can then be the one found.
std::vector<Ref<Field>> fieldsOf(const Class &type, bool inherited) {
    std::vector<Ref<Field>> fields;
    for (const Class *owner : inherited ? lineage(type) : std::vector<const Class *>{&type})
        for (const auto &info : owner->getFields())
            if (!inherited || isPublic(info.modifiers)) fields.push_back(make<Field>(owner, &info));
    return fields;
}

// Parameter types must match exactly in number, order and identity; nothing is widened, so a
// search with the int64_t type misses a method that takes int32_t. As the type leads the lineage,
// its own public method is found before a base's with the same signature.
Ref<Method> findMethod(const Class &type, const std::string &name, const std::vector<const Class *> &parameters,
                       bool inherited) {
    for (auto &method : methodsOf(type, inherited))
        if (method->getName() == name && method->getParameterTypes() == parameters) return method;
    throw ReflectionException("Method not found: " + name + ", for class: " + type.getName(),
                              std::make_exception_ptr(NoElementException(name)));
}

Ref<Field> findField(const Class &type, const std::string &name, bool inherited) {
    for (auto &field : fieldsOf(type, inherited))
        if (field->getName() == name) return field;
    throw ReflectionException("Field not found: " + name + ", for class: " + type.getName(),
                              std::make_exception_ptr(NoElementException(name)));
}

// A type describes at most one constructor, and that one takes no parameters, so a non-empty
// parameter list always fails. The declared flag only lifts the demand that it be public.
Ref<Constructor> findConstructor(const Class &type, const std::vector<const Class *> &parameters, bool declared) {
    const Class::ConstructorInfo *info = type.getConstructor();
    if (info && parameters.empty() && (declared || isPublic(info->modifiers))) return make<Constructor>(&type, info);
    throw ReflectionException("Constructor not found for class: " + type.getName(),
                              std::make_exception_ptr(NoElementException("no such constructor")));
}

} // namespace

// Class::find answers null for an unknown name; here that becomes an exception, so callers get a
// usable pointer or none at all.
const Class *ClassReflection::forName(const std::string &name) {
    if (const Class *type = Class::find(name)) return type;
    throw ReflectionException("Class not found: " + name, std::make_exception_ptr(NoElementException(name)));
}

std::string ClassReflection::getSimpleName(const Class *type) {
    return require(type).getSimpleName();
}
// Only type is checked here; object is handed on as it is, null included.
bool ClassReflection::isInstance(const Class *type, const Object *object) {
    return require(type).isInstance(object);
}
bool ClassReflection::isAssignableFrom(const Class *a, const Class *b) {
    return require(a).isAssignableFrom(b);
}
bool ClassReflection::isMemberClass(const Class *type) {
    return require(type).isMemberClass();
}
// Nested C++ types never need an enclosing instance.
bool ClassReflection::isStaticClass(const Class *type) {
    return require(type).isMemberClass();
}
bool ClassReflection::isArray(const Class *type) {
    return require(type).isArray();
}
bool ClassReflection::isPrimitive(const Class *type) {
    return require(type).isPrimitive();
}
bool ClassReflection::isEnum(const Class *type) {
    return require(type).isEnum();
}
bool ClassReflection::isAnnotation(const Class *type) {
    return require(type).isAnnotation();
}
bool ClassReflection::isInterface(const Class *type) {
    return require(type).isInterface();
}
bool ClassReflection::isAbstract(const Class *type) {
    return require(type).isAbstract();
}
const Class *ClassReflection::getComponentType(const Class *type) {
    return require(type).getComponentType();
}
std::vector<const Class *> ClassReflection::getInterfaces(const Class *type) {
    return require(type).getInterfaces();
}

// Creates the object directly, without a Constructor handle, so there is no setAccessible to open
// a non-public constructor. Whatever make() throws leaves unchanged, whereas
// Constructor::newInstance wraps it.
Ref<Object> ClassReflection::newInstance(const Class *type) {
    const Class &described = require(type);
    const Class::ConstructorInfo *info = described.getConstructor();
    if (!info || !isPublic(info->modifiers))
        throw ReflectionException("Could not instantiate instance of class: " + described.getName(),
                                  std::make_exception_ptr(UnsupportedException(info ? "The constructor is not public."
                                                                                    : "No no-argument constructor.")));
    return info->make();
}

// The result holds one handle or none; a non-public constructor is left out and can be had through
// getDeclaredConstructor.
std::vector<Ref<Constructor>> ClassReflection::getConstructors(const Class *type) {
    const Class::ConstructorInfo *info = require(type).getConstructor();
    if (info && isPublic(info->modifiers)) return {make<Constructor>(type, info)};
    return {};
}

Ref<Constructor> ClassReflection::getConstructor(const Class *type, const std::vector<const Class *> &parameterTypes) {
    return findConstructor(require(type), parameterTypes, false);
}

Ref<Constructor> ClassReflection::getDeclaredConstructor(const Class *type,
                                                         const std::vector<const Class *> &parameterTypes) {
    return findConstructor(require(type), parameterTypes, true);
}

// An enumeration without constants gives an empty list, which differs from the nullopt of other
// types. Each constant is boxed together with its type, so equal numbers of two enumerations stay
// unequal in Value::equals.
std::optional<std::vector<Value>> ClassReflection::getEnumConstants(const Class *type) {
    if (!require(type).isEnum()) return std::nullopt;
    std::vector<Value> constants;
    for (const auto &constant : type->getConstants())
        constants.emplace_back(Value::EnumConstant{type, constant.value});
    return constants;
}

std::vector<Ref<Method>> ClassReflection::getMethods(const Class *type) {
    return methodsOf(require(type), true);
}
std::vector<Ref<Method>> ClassReflection::getDeclaredMethods(const Class *type) {
    return methodsOf(require(type), false);
}
Ref<Method> ClassReflection::getMethod(const Class *type, const std::string &name,
                                       const std::vector<const Class *> &parameterTypes) {
    return findMethod(require(type), name, parameterTypes, true);
}
Ref<Method> ClassReflection::getDeclaredMethod(const Class *type, const std::string &name,
                                               const std::vector<const Class *> &parameterTypes) {
    return findMethod(require(type), name, parameterTypes, false);
}

std::vector<Ref<Field>> ClassReflection::getFields(const Class *type) {
    return fieldsOf(require(type), true);
}
std::vector<Ref<Field>> ClassReflection::getDeclaredFields(const Class *type) {
    return fieldsOf(require(type), false);
}
Ref<Field> ClassReflection::getField(const Class *type, const std::string &name) {
    return findField(require(type), name, true);
}
Ref<Field> ClassReflection::getDeclaredField(const Class *type, const std::string &name) {
    return findField(require(type), name, false);
}

// Annotation types are compared by pointer, which relies on one Class object for each type.
bool ClassReflection::isAnnotationPresent(const Class *type, const Class *annotationType) {
    for (const Class *annotation : require(type).getAnnotations())
        if (annotation == annotationType) return true;
    return false;
}

std::vector<Ref<Annotation>> ClassReflection::getDeclaredAnnotations(const Class *type) {
    std::vector<Ref<Annotation>> annotations;
    for (const Class *annotation : require(type).getAnnotations())
        annotations.push_back(make<Annotation>(annotation));
    return annotations;
}

// Annotations are not inherited, so a type's annotations are the ones it declares.
std::vector<Ref<Annotation>> ClassReflection::getAnnotations(const Class *type) {
    return getDeclaredAnnotations(type);
}

// An annotation is represented by its type alone, so the handle is made from annotationType once
// its presence is known.
Ref<Annotation> ClassReflection::getDeclaredAnnotation(const Class *type, const Class *annotationType) {
    return isAnnotationPresent(type, annotationType) ? make<Annotation>(annotationType) : nullptr;
}

Ref<Annotation> ClassReflection::getAnnotation(const Class *type, const Class *annotationType) {
    return getDeclaredAnnotation(type, annotationType);
}

} // namespace vuz
