#pragma once
// Internal to the 3D particle classes: reading the keys of an effect file's objects, where every key a class
// writes is required when it reads, so a file missing one is refused at once rather than failing later.

#include <string>
#include <string_view>
#include <vector>

#include "vuz/utils/Json.h"
#include "vuz/utils/SerializationException.h"

namespace vuz::particles::json {

// Writes the member with no known type, so an object carries its type key and a boxed number its type.
inline void writeUntyped(Json &json, std::string_view name, const Value &value) {
    json.getWriter()->name(name);
    json.writeValue(value, nullptr, nullptr);
}

// The member, or "Missing key: <key>".
inline Ref<JsonValue> required(const Ref<JsonValue> &data, std::string_view key) {
    Ref<JsonValue> child = data ? data->get(key) : nullptr;
    if (!child) throw SerializationException("Missing key: " + std::string(key));
    return child;
}
inline float readFloat(const Ref<JsonValue> &data, std::string_view key) {
    return required(data, key)->asFloat();
}
inline int32_t readInt(const Ref<JsonValue> &data, std::string_view key) {
    return required(data, key)->asInt();
}
inline bool readBool(const Ref<JsonValue> &data, std::string_view key) {
    return required(data, key)->asBoolean();
}
inline std::vector<float> readFloats(const Ref<JsonValue> &data, std::string_view key) {
    return required(data, key)->asFloatArray();
}
// A nested object of the declared class T (or a subclass its type key names).
template <class T> Ref<T> readObject(Json &json, const Ref<JsonValue> &data, std::string_view key) {
    Value value = json.readValue(Class::of<T>(), nullptr, required(data, key));
    auto object = unbox<Ref<T>>(value);
    if (!object) throw SerializationException("Missing value: " + std::string(key));
    return object;
}

} // namespace vuz::particles::json
