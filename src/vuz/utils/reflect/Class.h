#pragma once
// The description of one type, as the type registry keeps it: full and simple name, bases, kind, a
// no-argument factory, fields, methods and enumeration constants. Types are registered in their own .cpp with
// VUZ_TYPE (see the end of this header); every other type gets a bare description on first use.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/reflect/Value.h"

namespace vuz {

template <class T> struct TypeDescription;
template <class T> class Array;
template <class T> class Queue;
template <class T> class ObjectSet;
template <class K, class V> class ObjectMap;

class Class final {
public:
    // Modifiers of members; PUBLIC is the default.
    enum Modifier : uint32_t {
        PUBLIC = 0,
        PRIVATE = 1u << 0,
        PROTECTED = 1u << 1,
        PACKAGE = 1u << 2, // neither private, protected nor public
        STATIC = 1u << 3,
        TRANSIENT = 1u << 4, // not written by the JSON mapper
        FINAL = 1u << 5,
        VOLATILE = 1u << 6,
        SYNTHETIC = 1u << 7,
        ABSTRACT = 1u << 8,
        NATIVE = 1u << 9,
        VARARGS = 1u << 10,
    };
    using TypeThunk = const Class *(*)();

    struct ConstructorInfo {
        uint32_t modifiers;
        std::function<Ref<Object>()> make;
    };
    struct FieldInfo {
        std::string name;
        uint32_t modifiers;
        TypeThunk type;
        std::vector<TypeThunk> elementTypes;
        std::vector<TypeThunk> annotations;
        std::function<Value(Object *)> get;               // obj is ignored for static fields
        std::function<void(Object *, const Value &)> set; // raises ArgumentException for an unfit value
    };
    struct MethodInfo {
        std::string name;
        uint32_t modifiers;
        TypeThunk returnType;
        std::vector<TypeThunk> parameterTypes;
        std::vector<TypeThunk> annotations;
        // Raises ArgumentException for unfit arguments (before the call); the method's own errors pass.
        std::function<Value(Object *, const std::vector<Value> &)> invoke;
    };
    struct Constant {
        std::string name;
        int64_t value;
    };
    // How the JSON mapper walks and fills an engine container: an Array or a Queue (sequences), an ObjectSet or
    // an IntSet, or a map of the ObjectMap family. Filled in for every such instantiation on first use, so
    // containers need no registration.
    struct ContainerInfo {
        enum class Kind { ARRAY, QUEUE, OBJECT_SET, INT_SET, MAP };
        Kind kind;
        // A type derived from the Array, Queue, ObjectSet or ObjectMap template rather than an instantiation of it.
        bool subtype;
        // The element type of a sequence, the value type of a map.
        TypeThunk elementType;
        // Calls visit with each key (none for a sequence) and value, in the container's order.
        std::function<void(Object *, const std::function<void(const Value &, const Value &)> &)> forEach;
        // Appends the value, or puts it under the key (given as text and read as the key type).
        std::function<void(Object *, const std::string &, const Value &)> add;
    };

    template <class T> class Builder;

    Class(const Class &) = delete;
    Class &operator=(const Class &) = delete;

    const std::string &getName() const { return name_; }
    const std::string &getSimpleName() const { return simpleName_; }
    // "class " or "interface " followed by the full name; a primitive type is its name alone.
    std::string toString() const;

    // The first base, or null (vuz::Object and the primitive types have none).
    const Class *getSuperclass() const;
    // The further bases, in registration order.
    std::vector<const Class *> getInterfaces() const;
    // Whether the object is of this type or of a type derived from it (null: false).
    bool isInstance(const Object *object) const;
    // Whether other is this type or derives from it (through registered bases).
    bool isAssignableFrom(const Class *other) const;

    bool isRegistered() const { return registered_; }
    bool isPrimitive() const { return primitive_; }
    bool isArray() const { return component_ != nullptr; }
    bool isEnum() const { return enum_; }
    bool isInterface() const { return interface_; }
    bool isAbstract() const { return abstract_; }
    bool isAnnotation() const { return annotation_; }
    bool isMemberClass() const { return member_; }
    const Class *getComponentType() const { return component_; }

    const ConstructorInfo *getConstructor() const { return constructor_ ? &*constructor_ : nullptr; }
    const std::deque<FieldInfo> &getFields() const { return fields_; }
    const std::deque<MethodInfo> &getMethods() const { return methods_; }
    const std::vector<Constant> &getConstants() const { return constants_; }
    const ContainerInfo *getContainer() const { return container_ ? &*container_ : nullptr; }
    std::vector<const Class *> getAnnotations() const;
    // The constant's name, or its number's text when it has none.
    std::string constantName(int64_t value) const;

    // The description of T (for Ref<T>, std::vector<T> and std::optional<T> that of the declared
    // type: T, an array of T, the string type), made bare on first use when T was never registered.
    template <class T> static const Class *of();
    // The description of the object's exact runtime type (the boxed type for a box).
    static const Class *of(const Object &object);
    // The array type of the component, made on first use; its name is the component's + "[]".
    static const Class *arrayOf(const Class *component);
    // A registered type of that full name (array names "T[]" of registered types too), or null.
    static const Class *find(const std::string &name);

    // Registers T under its full name and lets describe fill it; the work behind VUZ_TYPE.
    template <class T> static bool define(const char *name, void (*describe)(Builder<T> &));

private:
    friend class Value;
    struct Traits {
        const std::type_info *type;
        bool primitive, enumeration, interface, abstract;
        bool (*isInstance)(const Object *);
        TypeThunk base;
    };
    explicit Class(std::string name);
    template <class T> static Traits traitsOf();
    static Class &describe(const Traits &traits);
    static void registerName(Class &type, const char *name);
    [[noreturn]] static void unfit(const std::string &what);

    std::string name_;
    std::string simpleName_;
    bool registered_ = false;
    bool primitive_ = false;
    bool enum_ = false;
    bool interface_ = false;
    bool abstract_ = false;
    bool annotation_ = false;
    bool member_ = false;
    const Class *component_ = nullptr;
    bool (*isInstance_)(const Object *) = nullptr;
    std::vector<TypeThunk> bases_;
    std::vector<TypeThunk> annotations_;
    std::optional<ConstructorInfo> constructor_;
    std::deque<FieldInfo> fields_;
    std::deque<MethodInfo> methods_;
    std::vector<Constant> constants_;
    std::optional<ContainerInfo> container_;

    template <class T> static void describeContainer(Class &type);
};

namespace reflect_detail {
// A value or object that does not fit where it was handed (raised before anything changes).
class UnfitValue : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};
// Carries an error raised by the called code itself out of a field, method or constructor call, so that it is
// told apart from an unfit argument.
struct InvocationFailure {
    std::exception_ptr cause;
};
template <class T> struct IsVector : std::false_type {};
template <class E> struct IsVector<std::vector<E>> : std::true_type { using Element = E; };
template <class T> struct IsRef : std::false_type {};
template <class E> struct IsRef<std::shared_ptr<E>> : std::true_type { using Element = E; };
// A value that may be absent (a colour that may be null) is described as its declared type.
template <class T> struct IsOptional : std::false_type {};
template <class E> struct IsOptional<std::optional<E>> : std::true_type { using Element = E; };
template <class T>
inline constexpr bool IsPrimitive =
    std::is_same_v<T, bool> || std::is_same_v<T, int8_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, char16_t>;
} // namespace reflect_detail

template <class T> const Class *Class::of() {
    using namespace reflect_detail;
    if constexpr (IsRef<T>::value)
        return of<typename IsRef<T>::Element>();
    else if constexpr (IsVector<T>::value)
        return arrayOf(of<typename IsVector<T>::Element>());
    else if constexpr (IsOptional<T>::value)
        return of<typename IsOptional<T>::Element>();
    else if constexpr (std::is_same_v<T, Value>)
        return of<Object>();
    else {
        static const Class *const described = [] {
            Class &type = describe(traitsOf<T>());
            describeContainer<T>(type);
            return &type;
        }();
        return described;
    }
}

template <class T> Class::Traits Class::traitsOf() {
    Traits traits{&typeid(T), reflect_detail::IsPrimitive<T>, std::is_enum_v<T>, false, false, nullptr, nullptr};
    if constexpr (std::is_class_v<T>) {
        traits.abstract = std::is_abstract_v<T>;
        traits.interface = std::is_abstract_v<T> && !std::is_base_of_v<Object, T>;
        if constexpr (std::is_base_of_v<Object, T>) {
            traits.isInstance = [](const Object *object) { return dynamic_cast<const T *>(object) != nullptr; };
            if constexpr (!std::is_same_v<T, Object>) traits.base = &of<Object>;
        } else if constexpr (std::is_polymorphic_v<T>) {
            traits.isInstance = [](const Object *object) { return dynamic_cast<const T *>(object) != nullptr; };
        } else {
            traits.isInstance = [](const Object *object) {
                return dynamic_cast<const Value::Of<T> *>(object) != nullptr;
            };
        }
    }
    return traits;
}

// Boxing of a C++ value into a Value, and unboxing with the widening of numbers that an assignment allows.
// Unfit values raise ArgumentException.
template <class T> Value box(const T &value);
template <class T> T unbox(const Value &value);

template <class T> Value box(const T &value) {
    using namespace reflect_detail;
    if constexpr (std::is_same_v<T, Value>)
        return value;
    else if constexpr (IsPrimitive<T> || std::is_same_v<T, std::string>)
        return Value(value);
    else if constexpr (IsOptional<T>::value)
        return value ? box<typename IsOptional<T>::Element>(*value) : Value();
    else if constexpr (IsRef<T>::value) {
        using E = typename IsRef<T>::Element;
        if constexpr (std::is_base_of_v<Object, E>)
            return Value(value);
        else
            return Value(std::dynamic_pointer_cast<Object>(value));
    } else if constexpr (IsVector<T>::value) {
        std::vector<Value> items;
        items.reserve(value.size());
        for (const auto &item : value)
            items.push_back(box(item));
        return Value(make<Value::Array>(Class::of<typename IsVector<T>::Element>(), std::move(items)));
    } else if constexpr (std::is_enum_v<T>) {
        return Value(Value::EnumConstant{Class::of<T>(), static_cast<int64_t>(value)});
    } else {
        return Value(make<Value::Of<T>>(value));
    }
}

namespace reflect_detail {
// 0 byte, 1 short, 2 char, 3 int, 4 long, 5 float, 6 double; -1 for what is no number.
int numberKind(const Value &value);
bool widens(int from, int to);
template <class T> constexpr int kindOf() {
    if constexpr (std::is_same_v<T, int8_t>)
        return 0;
    else if constexpr (std::is_same_v<T, int16_t>)
        return 1;
    else if constexpr (std::is_same_v<T, char16_t>)
        return 2;
    else if constexpr (std::is_same_v<T, int32_t>)
        return 3;
    else if constexpr (std::is_same_v<T, int64_t>)
        return 4;
    else if constexpr (std::is_same_v<T, float>)
        return 5;
    else
        return 6;
}
template <class T> T numberAs(const Value &value) {
    if (value.holds<int8_t>()) return static_cast<T>(value.get<int8_t>());
    if (value.holds<int16_t>()) return static_cast<T>(value.get<int16_t>());
    if (value.holds<char16_t>()) return static_cast<T>(value.get<char16_t>());
    if (value.holds<int32_t>()) return static_cast<T>(value.get<int32_t>());
    if (value.holds<int64_t>()) return static_cast<T>(value.get<int64_t>());
    if (value.holds<float>()) return static_cast<T>(value.get<float>());
    return static_cast<T>(value.get<double>());
}
[[noreturn]] void unfit(const Value &value, const Class *type);
} // namespace reflect_detail

template <class T> T unbox(const Value &value) {
    using namespace reflect_detail;
    if constexpr (std::is_same_v<T, Value>)
        return value;
    else if constexpr (std::is_same_v<T, bool>) {
        if (value.holds<bool>()) return value.get<bool>();
    } else if constexpr (IsPrimitive<T>) {
        int from = numberKind(value);
        if (from >= 0 && widens(from, kindOf<T>())) return numberAs<T>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.isNull()) return std::string();
        if (value.holds<std::string>()) return value.get<std::string>();
    } else if constexpr (IsOptional<T>::value) {
        if (value.isNull()) return std::nullopt;
        return T(unbox<typename IsOptional<T>::Element>(value));
    } else if constexpr (IsRef<T>::value) {
        if (value.isNull()) return nullptr;
        if (value.holds<Ref<Object>>()) {
            if (auto cast = std::dynamic_pointer_cast<typename IsRef<T>::Element>(value.get<Ref<Object>>()))
                return cast;
        }
    } else if constexpr (IsVector<T>::value) {
        if (value.isNull()) return T();
        if (auto array = std::dynamic_pointer_cast<Value::Array>(value.object())) {
            T items;
            items.reserve(array->items.size());
            for (const Value &item : array->items)
                items.push_back(unbox<typename IsVector<T>::Element>(item));
            return items;
        }
    } else if constexpr (std::is_enum_v<T>) {
        if (value.holds<Value::EnumConstant>() && value.get<Value::EnumConstant>().type == Class::of<T>())
            return static_cast<T>(value.get<Value::EnumConstant>().value);
    } else {
        if (auto held = std::dynamic_pointer_cast<Value::Of<T>>(value.object())) return held->value;
    }
    unfit(value, Class::of<T>());
}

namespace reflect_detail {
// An engine Array: public items and size, and add.
template <class T>
concept EngineSequence = std::is_base_of_v<Object, T> && requires(T &t) {
    t.items;
    t.size;
    t.ordered;
    t.add(t.items[0]);
};
// A queue: items added at the back, read by position from the front.
template <class T>
concept EngineQueue = std::is_base_of_v<Object, T> && requires(T &t) {
    t.size;
    t.addLast(t.get(0));
    t.removeFirst();
};
// A hash set of objects (ObjectSet and the sets derived from it).
template <class T>
concept EngineObjectSet = std::is_base_of_v<Object, T> && requires {
    typename T::ObjectSetIterator;
};
// The hash set of unboxed ints, walked through its own iterator.
template <class T>
concept EngineIntSet = std::is_base_of_v<Object, T> && requires(T &t) {
    typename T::IntSetIterator;
    t.add(int32_t{});
};
// A map of the ObjectMap family: entries with key and value, and put.
template <class T>
concept EngineMap = std::is_base_of_v<Object, T> && requires(T &t, typename T::Entry &e) {
    t.put(e.key, e.value);
};
// Derived from Root<E> without being it.
template <template <class> class Root, class E, class T>
inline constexpr bool DerivedFrom = std::is_base_of_v<Root<E>, T> && !std::is_same_v<Root<E>, T>;
} // namespace reflect_detail

template <class T> void Class::describeContainer(Class &type) {
    using namespace reflect_detail;
    using Kind = ContainerInfo::Kind;
    using Visit = std::function<void(const Value &, const Value &)>;
    if constexpr (EngineSequence<T>) {
        using E = std::remove_cvref_t<decltype(std::declval<T &>().items[0])>;
        type.container_ = ContainerInfo{Kind::ARRAY, DerivedFrom<Array, E, T>, &Class::of<E>,
                                        [](Object *object, const Visit &visit) {
                                            T &sequence = static_cast<T &>(*object);
                                            for (int32_t i = 0; i < sequence.size; i++)
                                                visit(Value(), box<E>(sequence.items[i]));
                                        },
                                        [](Object *object, const std::string &, const Value &value) {
                                            static_cast<T &>(*object).add(unbox<E>(value));
                                        }};
    } else if constexpr (EngineQueue<T>) {
        using E = std::remove_cvref_t<decltype(std::declval<T &>().get(0))>;
        type.container_ = ContainerInfo{Kind::QUEUE, DerivedFrom<Queue, E, T>, &Class::of<E>,
                                        [](Object *object, const Visit &visit) {
                                            T &queue = static_cast<T &>(*object);
                                            for (int32_t i = 0; i < queue.size; i++)
                                                visit(Value(), box<E>(queue.get(i)));
                                        },
                                        [](Object *object, const std::string &, const Value &value) {
                                            static_cast<T &>(*object).addLast(unbox<E>(value));
                                        }};
    } else if constexpr (EngineObjectSet<T>) {
        using E = std::remove_cvref_t<decltype(*std::declval<const T &>().begin())>;
        type.container_ = ContainerInfo{Kind::OBJECT_SET, DerivedFrom<ObjectSet, E, T>, &Class::of<E>,
                                        [](Object *object, const Visit &visit) {
                                            for (const E &item : static_cast<const T &>(*object))
                                                visit(Value(), box<E>(item));
                                        },
                                        [](Object *object, const std::string &, const Value &value) {
                                            static_cast<T &>(*object).add(unbox<E>(value));
                                        }};
    } else if constexpr (EngineIntSet<T>) {
        type.container_ = ContainerInfo{Kind::INT_SET, false, &Class::of<int32_t>,
                                        [](Object *object, const Visit &visit) {
                                            auto walk = make<typename T::IntSetIterator>(static_cast<T *>(object));
                                            walk->reset();
                                            while (walk->hasNext_)
                                                visit(Value(), Value(walk->next()));
                                        },
                                        [](Object *object, const std::string &, const Value &value) {
                                            static_cast<T &>(*object).add(unbox<int32_t>(value));
                                        }};
    } else if constexpr (EngineMap<T>) {
        using K = decltype(std::declval<typename T::Entry &>().key);
        using V = decltype(std::declval<typename T::Entry &>().value);
        constexpr bool subtype = std::is_base_of_v<ObjectMap<K, V>, T> && !std::is_same_v<ObjectMap<K, V>, T>;
        type.container_ = ContainerInfo{Kind::MAP, subtype, &Class::of<V>,
                                        [](Object *object, const Visit &visit) {
                                            for (auto &entry : static_cast<T &>(*object))
                                                visit(box<K>(entry.key), box<V>(entry.value));
                                        },
                                        [](Object *object, const std::string &key, const Value &value) {
                                            K converted;
                                            if constexpr (std::is_same_v<K, std::string>)
                                                converted = key;
                                            else if constexpr (std::is_same_v<K, int32_t>)
                                                converted = parseInt(key);
                                            else if constexpr (std::is_integral_v<K>)
                                                converted = static_cast<K>(parseLong(key));
                                            else
                                                converted = unbox<K>(Value(key));
                                            static_cast<T &>(*object).put(converted, unbox<V>(value));
                                        }};
    }
    if constexpr ((EngineSequence<T> || EngineQueue<T> || EngineObjectSet<T> || EngineIntSet<T> ||
                   EngineMap<T>)&&std::is_default_constructible_v<T>)
        type.constructor_ = ConstructorInfo{PUBLIC, [] { return Ref<Object>(make<T>()); }};
}

template <class T> const Class *Value::Of<T>::getBoxedType() const {
    return Class::of<T>();
}

template <class T> bool Value::Of<T>::equals(const Object *other) const {
    auto *that = dynamic_cast<const Of<T> *>(other);
    if (!that) return false;
    if constexpr (requires(const T &a) { a.equals(a); })
        return value.equals(that->value);
    else if constexpr (std::equality_comparable<T>)
        return value == that->value;
    else
        return this == other;
}

template <class T> std::string Value::Of<T>::toString() const {
    if constexpr (requires(const T &a) { a.toString(); })
        return value.toString();
    else
        return Object::toString();
}

// Fills the description of T; VUZ_TYPE hands one to the block that follows it.
template <class T> class Class::Builder {
public:
    explicit Builder(Class &type) : type_(type) {}

    // A base type (the superclass first, then implemented interfaces).
    // Naming the root first keeps it as the superclass of a type that only adds interfaces.
    template <class B> Builder &base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "not a base of the described type");
        bool impliedRoot = type_.bases_.size() == 1 && type_.bases_[0] == &Class::of<Object> && !rootNamed_;
        if constexpr (std::is_same_v<B, Object>) {
            if (impliedRoot) {
                rootNamed_ = true;
                return *this;
            }
        } else if (impliedRoot) {
            type_.bases_.clear(); // the implied root gives way to the first real base
        }
        type_.bases_.push_back(&Class::of<B>);
        return *this;
    }
    // The type is an annotation (a marker that fields, methods and types may carry).
    Builder &annotation() {
        type_.annotation_ = true;
        return *this;
    }
    // Declared inside another type (every nested C++ type needs no enclosing instance).
    Builder &nested() {
        type_.member_ = true;
        return *this;
    }
    // The public no-argument constructor, made with vuz::make.
    Builder &constructor() {
        static_assert(!std::is_abstract_v<T>, "an abstract type has no constructor");
        if constexpr (std::is_base_of_v<Object, T>) {
            return constructor(PUBLIC, [] { return make<T>(); });
        } else {
            return constructor(PUBLIC, [] { return T(); });
        }
    }
    // A no-argument constructor with the given access, made by factory (which may call a private constructor
    // from a describe block that T befriends through TypeDescription<T>).
    template <class F> Builder &constructor(uint32_t modifiers, F factory) {
        if constexpr (std::is_base_of_v<Object, T>) {
            type_.constructor_ = ConstructorInfo{modifiers, [factory] { return Ref<Object>(factory()); }};
        } else {
            type_.constructor_ =
                ConstructorInfo{modifiers, [factory] { return Ref<Object>(make<Value::Of<T>>(factory())); }};
        }
        return *this;
    }
    // An instance field of T or of one of its bases.
    template <class C, class D> Builder &field(std::string name, D C::*member, uint32_t modifiers = PUBLIC) {
        static_assert(std::is_base_of_v<C, T>, "not a member of the described type");
        using M = std::remove_cv_t<D>;
        if constexpr (std::is_const_v<D>) modifiers |= FINAL;
        FieldInfo info{std::move(name), modifiers & ~uint32_t(STATIC), &Class::of<M>, {}, {}, nullptr, nullptr};
        info.get = [member](Object *object) { return box<M>(self(object)->*member); };
        if constexpr (!std::is_const_v<D>)
            info.set = [member](Object *object, const Value &value) { self(object)->*member = unbox<M>(value); };
        else
            info.set = [](Object *, const Value &) { unfit("a constant field"); };
        type_.fields_.push_back(std::move(info));
        lastWasMethod_ = false;
        return *this;
    }
    // A static field.
    template <class D> Builder &field(std::string name, D *variable, uint32_t modifiers = PUBLIC) {
        using M = std::remove_cv_t<D>;
        if constexpr (std::is_const_v<D>) modifiers |= FINAL;
        FieldInfo info{std::move(name), modifiers | STATIC, &Class::of<M>, {}, {}, nullptr, nullptr};
        info.get = [variable](Object *) { return box<M>(*variable); };
        if constexpr (!std::is_const_v<D>)
            info.set = [variable](Object *, const Value &value) { *variable = unbox<M>(value); };
        else
            info.set = [](Object *, const Value &) { unfit("a constant field"); };
        type_.fields_.push_back(std::move(info));
        lastWasMethod_ = false;
        return *this;
    }
    // The type arguments of the last field's declared type (a container's element, a map's key and value).
    template <class... E> Builder &elements() {
        type_.fields_.back().elementTypes = {&Class::of<E>...};
        return *this;
    }
    // An annotation of the last field or method added, or of the type itself when none was added yet.
    template <class A> Builder &annotate() {
        lastAnnotations().push_back(&Class::of<A>);
        return *this;
    }
    // A method of T or of one of its bases, callable by name.
    template <class C, class R, class... P>
    Builder &method(std::string name, R (C::*function)(P...), uint32_t modifiers = PUBLIC) {
        return addMethod<C, R, P...>(std::move(name), function, modifiers);
    }
    template <class C, class R, class... P>
    Builder &method(std::string name, R (C::*function)(P...) const, uint32_t modifiers = PUBLIC) {
        return addMethod<C, R, P...>(std::move(name), function, modifiers);
    }
    // A constant of an enumeration, in declaration order.
    Builder &constant(std::string name, T value) {
        static_assert(std::is_enum_v<T>, "constants belong to enumerations");
        type_.constants_.push_back({std::move(name), static_cast<int64_t>(value)});
        return *this;
    }

private:
    static auto *self(Object *object) {
        if (!object) throw NullReferenceException("The object is null.");
        if constexpr (std::is_base_of_v<Object, T>) {
            T *held = dynamic_cast<T *>(object);
            if (!held) unfit("an object of another type");
            return held;
        } else {
            auto *held = dynamic_cast<Value::Of<T> *>(object);
            if (!held) unfit("an object of another type");
            return &held->value;
        }
    }
    std::vector<TypeThunk> &lastAnnotations() {
        if (lastWasMethod_ && !type_.methods_.empty()) return type_.methods_.back().annotations;
        if (!lastWasMethod_ && !type_.fields_.empty()) return type_.fields_.back().annotations;
        return type_.annotations_;
    }
    template <class C, class R, class... P, class F>
    Builder &addMethod(std::string name, F function, uint32_t modifiers) {
        static_assert(std::is_base_of_v<C, T>, "not a member of the described type");
        MethodInfo info{std::move(name), modifiers, nullptr, {&Class::of<std::decay_t<P>>...}, {}, nullptr};
        if constexpr (std::is_void_v<R>)
            info.returnType = nullptr;
        else
            info.returnType = &Class::of<std::decay_t<R>>;
        info.invoke = [function](Object *object, const std::vector<Value> &arguments) -> Value {
            if (arguments.size() != sizeof...(P)) unfit("a wrong number of arguments");
            return call<R, P...>(self(object), function, arguments, std::index_sequence_for<P...>{});
        };
        type_.methods_.push_back(std::move(info));
        lastWasMethod_ = true;
        return *this;
    }
    template <class R, class... P, class S, class F, size_t... I>
    static Value call(S *target, F function, const std::vector<Value> &arguments, std::index_sequence<I...>) {
        // Every argument is unboxed before the call, so an unfit one calls nothing.
        std::tuple<std::decay_t<P>...> unboxed{unbox<std::decay_t<P>>(arguments[I])...};
        try {
            if constexpr (std::is_void_v<R>) {
                (target->*function)(std::get<I>(unboxed)...);
                return Value();
            } else {
                return box<std::decay_t<R>>((target->*function)(std::get<I>(unboxed)...));
            }
        } catch (...) {
            throw reflect_detail::InvocationFailure{std::current_exception()};
        }
    }

    Class &type_;
    bool lastWasMethod_ = false;
    bool rootNamed_ = false;
};

template <class T> bool Class::define(const char *name, void (*describe)(Builder<T> &)) {
    Class &type = const_cast<Class &>(*of<T>());
    registerName(type, name);
    Builder<T> builder(type);
    describe(builder);
    return true;
}

// The block that a type's .cpp writes to describe it; a type whose private members are described
// befriends TypeDescription<T>.
template <class T> struct TypeDescription { static void describe(Class::Builder<T> &type); };

} // namespace vuz

#define VUZ_TYPE_CONCAT2(a, b) a##b
#define VUZ_TYPE_CONCAT(a, b) VUZ_TYPE_CONCAT2(a, b)

// Registers a type under its full name as written, at global scope in the type's .cpp:
//     VUZ_TYPE(zerel::Player) { type.base<Entity>().constructor().field("health", &zerel::Player::health); }
// Inside the block, `type` is the Class::Builder of the type.
#define VUZ_TYPE(...)                                                                                                  \
    template <> void vuz::TypeDescription<__VA_ARGS__>::describe(vuz::Class::Builder<__VA_ARGS__> &type);              \
    namespace {                                                                                                        \
    const bool VUZ_TYPE_CONCAT(vuzTypeRegistered, __COUNTER__) =                                                       \
        vuz::Class::define<__VA_ARGS__>(#__VA_ARGS__, &vuz::TypeDescription<__VA_ARGS__>::describe);                   \
    }                                                                                                                  \
    template <>                                                                                                        \
    void vuz::TypeDescription<__VA_ARGS__>::describe([[maybe_unused]] vuz::Class::Builder<__VA_ARGS__> &type)
