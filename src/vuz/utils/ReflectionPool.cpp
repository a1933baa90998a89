/*
 * Looks the constructor up once, when the pool is built, and calls it for each new object; a type
 * without one is refused there, so newObject can use the pointer unchecked.
 */
#include "vuz/utils/ReflectionPool.h"

#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/reflect/ClassReflection.h"
#include "vuz/utils/reflect/ReflectionException.h"

namespace vuz {

ReflectionPool::ReflectionPool(const Class *type, int32_t initialCapacity, int32_t max)
    : Pool(initialCapacity, max), constructor(findConstructor(type)) {
    if (!constructor)
        throw RuntimeException("Class cannot be created (missing no-arg constructor): " + type->getName());
}

Ref<Constructor> ReflectionPool::findConstructor(const Class *type) {
    try {
        return ClassReflection::getConstructor(type);
    } catch (...) {
        // Any failure of the first lookup leads to the declared one; a ReflectionException there
        // means none was found, and other errors pass through.
        try {
            Ref<Constructor> declared = ClassReflection::getDeclaredConstructor(type);
            declared->setAccessible(true);
            return declared;
        } catch (const ReflectionException &) {
            return nullptr;
        }
    }
}

Ref<Object> ReflectionPool::newObject() {
    try {
        return constructor->newInstance();
    } catch (...) {
        throw VuzRuntimeException("Unable to create new instance: " + constructor->getDeclaringClass()->getName(),
                                  std::current_exception());
    }
}

} // namespace vuz
