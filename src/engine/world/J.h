#pragma once
// The save text's class tags and its one JSON mapper. Only registered tags are ever constructed when a save
// is read. A kind registers itself with one line at global scope in its own .cpp:
//
//     ZEREL_SAVE_TAG("FOOTMAN", zerel::Swordman);
//
// The registered type needs a public no-argument constructor; made with vuz::make, like every entity.

#include <functional>
#include <map>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {
class Class;
class Json;
class JsonValue;
} // namespace vuz

namespace zerel {

class Level;
class Tile;

class J {
public:
    using Factory = std::function<vuz::Ref<vuz::Object>()>;
    struct Kind {
        const vuz::Class *type;
        Factory make;
    };

    J() = default;

    // The tags and their kinds; a later registration of a tag replaces the earlier one.
    static std::map<std::string, Kind> &db();
    // The mapper the save text is written with: type key "class", the minimal dialect.
    static vuz::Json &json();

    static void add(const std::string &tag, const vuz::Class *type, Factory make);
    template <class T> static bool add(const std::string &tag);
    // The kind's class, or null after the error line "missing value for key: " + tag.
    static const vuz::Class *get(const std::string &tag);
    // A new object of the tag's kind, or null for a tag never registered.
    static vuz::Ref<vuz::Object> create(const std::string &tag);
    // The tag of the object's exact type, or empty.
    static std::string tagOf(const vuz::Object &object);

    // Reading members; each failure is a serialization error naming the member.
    // The integer member; "Missing member: " + name when absent.
    static int32_t requireInt(const vuz::JsonValue &object, const std::string &name);
    // The integer member, which must be a whole number from min to max (a value no run reaches, or one that
    // would wrap on reading, makes the save unusable); "Missing member: " + name when absent.
    static int32_t requireIntIn(const vuz::JsonValue &object, const std::string &name, int32_t min, int32_t max);
    // The integer member, or the fallback when absent.
    static int32_t optInt(const vuz::JsonValue &object, const std::string &name, int32_t fallback);
    // The playing tile of the level whose save index the node holds.
    static Tile *requireTile(Level &level, const vuz::JsonValue &index, const std::string &name);
};

} // namespace zerel

#include "vuz/utils/reflect/Class.h"

template <class T> bool zerel::J::add(const std::string &tag) {
    add(tag, vuz::Class::of<T>(), [] { return std::static_pointer_cast<vuz::Object>(vuz::make<T>()); });
    return true;
}

#define ZEREL_SAVE_TAG_CONCAT2(a, b) a##b
#define ZEREL_SAVE_TAG_CONCAT(a, b) ZEREL_SAVE_TAG_CONCAT2(a, b)
// Registers a kind under its save tag, at global scope in the kind's .cpp.
#define ZEREL_SAVE_TAG(TAG, ...)                                                                                       \
    namespace {                                                                                                        \
    [[maybe_unused]] const bool ZEREL_SAVE_TAG_CONCAT(zerelSaveTag, __COUNTER__) = ::zerel::J::add<__VA_ARGS__>(TAG);  \
    }
