/*
 * Calls a method through its MethodInfo with boxed arguments. The checks run in a fixed order:
 * access, null object, then object type; the fit of the arguments is left to the stored invoke
 * function, whose errors are translated here.
 */
#include "vuz/utils/reflect/Method.h"

#include "vuz/utils/reflect/ReflectionException.h"

namespace vuz {

// The description stores functions that yield the types, so each is called here, in declaration
// order; findMethod compares this list with the wanted one.
std::vector<const Class *> Method::getParameterTypes() const {
    std::vector<const Class *> types;
    for (auto type : method->parameterTypes)
        types.push_back(type());
    return types;
}

Value Method::invoke(Object *object, const std::vector<Value> &arguments) const {
    if (!isPublic() && !accessible)
        throw ReflectionException("Illegal access to method: " + method->name,
                                  std::make_exception_ptr(StateException("Access to a non-public method.")));
    if (!object) throw NullReferenceException("The object of an instance method is null.");
    if (!declaringClass->isInstance(object))
        throw ReflectionException("Illegal argument(s) supplied to method: " + method->name,
                                  std::make_exception_ptr(ArgumentException("Object of another type.")));
    // The two failures differ in their cause: UnfitValue is itself the cause, while
    // InvocationFailure only carries the exception thrown inside the method, so that inner
    // exception is passed on.
    try {
        return method->invoke(object, arguments);
    } catch (const reflect_detail::UnfitValue &) {
        throw ReflectionException("Illegal argument(s) supplied to method: " + method->name, std::current_exception());
    } catch (const reflect_detail::InvocationFailure &failure) {
        throw ReflectionException("Exception occurred in method: " + method->name, failure.cause);
    }
}

} // namespace vuz
