#pragma once
// A boxed value as the type-description facade passes it around: none, a number, a boolean, a character, a
// string, an enumeration constant or an object reference (plain arrays and value classes travel as boxes).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {

class Class;

class Value {
public:
    struct EnumConstant {
        const Class *type;
        int64_t value;
    };

    // An object that holds something that is not itself a reference type; it answers for that thing's type.
    class Boxed : public Object {
    public:
        virtual const Class *getBoxedType() const = 0;
    };

    // A copy of a value class (a vector, a colour, ...) held by reference.
    template <class T> class Of final : public Boxed {
    public:
        explicit Of(T value) : value(std::move(value)) {}
        const Class *getBoxedType() const override;
        bool equals(const Object *other) const override;
        std::string toString() const override;
        T value;
    };

    // A plain array of a runtime element type, as ArrayReflection makes it and as array fields are read.
    class Array final : public Boxed {
    public:
        Array(const Class *componentType, std::vector<Value> items)
            : componentType(componentType), items(std::move(items)) {}
        const Class *getBoxedType() const override;
        const Class *const componentType;
        std::vector<Value> items;
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : data_(value) {}
    Value(int8_t value) : data_(value) {}
    Value(int16_t value) : data_(value) {}
    Value(int32_t value) : data_(value) {}
    Value(int64_t value) : data_(value) {}
    Value(float value) : data_(value) {}
    Value(double value) : data_(value) {}
    Value(char16_t value) : data_(value) {}
    Value(std::string value) : data_(std::move(value)) {}
    Value(const char *value) : data_(std::string(value)) {}
    Value(EnumConstant value) : data_(value) {}
    template <class T, std::enable_if_t<std::is_base_of_v<Object, T>, int> = 0>
    Value(Ref<T> object) : data_(std::static_pointer_cast<Object>(std::move(object))) {
        if (!std::get<Ref<Object>>(data_)) data_ = std::monostate{};
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    template <class T> bool holds() const { return std::holds_alternative<T>(data_); }
    // The held alternative; a failed-cast error when it holds another kind.
    template <class T> const T &get() const {
        if (const T *held = std::get_if<T>(&data_)) return *held;
        throwWrongKind();
    }
    // The object held, or null.
    Ref<Object> object() const;

    // The value's own type: the primitive type of a number, the string type, the enumeration, or the exact
    // runtime type of the object (the boxed type of a box); null for none.
    const Class *getType() const;
    // Equal kind and equal contents; objects compare with their equals.
    bool equals(const Value &other) const;
    // "null", the number's text, the string itself, the constant's name, or the object's text form.
    std::string toString() const;

private:
    [[noreturn]] void throwWrongKind() const;

    std::variant<std::monostate, bool, int8_t, int16_t, int32_t, int64_t, float, double, char16_t, std::string,
                 EnumConstant, Ref<Object>>
        data_;
};

} // namespace vuz
