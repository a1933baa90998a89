/*
 * Creates an object through a constructor handle, checking arguments first and access second, so
 * that make() runs only when both pass.
 */
#include "vuz/utils/reflect/Constructor.h"

#include "vuz/utils/reflect/ReflectionException.h"

namespace vuz {

Ref<Object> Constructor::newInstance(const std::vector<Value> &arguments) const {
    const std::string &name = declaringClass->getName();
    if (!arguments.empty())
        throw ReflectionException("Illegal argument(s) supplied to constructor for class: " + name,
                                  std::make_exception_ptr(ArgumentException("wrong number of arguments")));
    if (constructor->modifiers != Class::PUBLIC && !accessible)
        throw ReflectionException("Could not instantiate instance of class: " + name,
                                  std::make_exception_ptr(StateException("Access to a non-public constructor.")));
    // Catches everything, whatever its type, so a caller has one error to handle;
    // current_exception keeps the original failure as the cause.
    try {
        return constructor->make();
    } catch (...) {
        throw ReflectionException("Exception occurred in constructor for class: " + name, std::current_exception());
    }
}

} // namespace vuz
