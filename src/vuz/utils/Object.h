#pragma once
// The root of every reference type: identity equality, identity hash and a "Type@hex" text form by default,
// plus the shared-ownership helpers every reference goes through.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace vuz {

template <class T> using Ref = std::shared_ptr<T>;

class Object : public std::enable_shared_from_this<Object> {
public:
    // Out of line: every reference type's constructor and destructor would otherwise repeat the ownership
    // bookkeeping's code in every file.
    Object();
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;
    virtual ~Object();

    virtual bool equals(const Object *other) const { return this == other; }
    virtual int32_t hashCode() const;
    virtual std::string toString() const;

    // Called by make() once the object is fully built, so a constructor step may rely on subclass overrides.
    virtual void constructed() {}

    // The identity hash of any object, whatever hashCode() is overridden to.
    static int32_t identityHashCode(const void *object);
};

// The readable name of an object's dynamic type, e.g. "vuz::Array<int>".
std::string typeNameOf(const std::type_info &type);
template <class T> std::string typeNameOf(const T &object) {
    return typeNameOf(typeid(object));
}

template <class T, class... Args> Ref<T> make(Args &&...args) {
    Ref<T> made = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Object, T>) static_cast<Object &>(*made).constructed();
    return made;
}

} // namespace vuz
