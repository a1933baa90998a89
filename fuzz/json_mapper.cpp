// Reads arbitrary text as a save would be read: into a registered type through a tagged mapper. Any engine
// error is an accepted refusal; anything else (a crash, a sanitizer report, a foreign exception) is a find.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vuz/utils/Array.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/OrderedMap.h"

namespace fuzzing {

enum class Kind { WALKER, ARCHER };

struct Item : vuz::Object, vuz::Json::Serializable {
    std::string name;
    void write(vuz::Json &json) override { json.writeValue("n", vuz::Value(name)); }
    void read(vuz::Json &, const vuz::Ref<vuz::JsonValue> &data) override {
        name = data->getString("n", "").value_or("");
    }
};

struct Entity : vuz::Object {
    int32_t hp = 0;
    double x = 0;
    std::string label;
    Kind kind = Kind::WALKER;
    std::vector<int32_t> tiles;
    vuz::Ref<Entity> target;
    vuz::Ref<vuz::Array<vuz::Ref<Item>>> items;
    vuz::Ref<vuz::OrderedMap<std::string, int64_t>> counts;
    vuz::Value anything;
};

struct Monster : Entity {
    bool awake = false;
};

} // namespace fuzzing

VUZ_TYPE(fuzzing::Kind) {
    type.constant("WALKER", fuzzing::Kind::WALKER).constant("ARCHER", fuzzing::Kind::ARCHER);
}
VUZ_TYPE(fuzzing::Item) {
    type.constructor();
}
VUZ_TYPE(fuzzing::Entity) {
    type.constructor()
        .field("hp", &fuzzing::Entity::hp)
        .field("x", &fuzzing::Entity::x)
        .field("label", &fuzzing::Entity::label)
        .field("kind", &fuzzing::Entity::kind)
        .field("tiles", &fuzzing::Entity::tiles)
        .field("target", &fuzzing::Entity::target)
        .field("items", &fuzzing::Entity::items)
        .field("counts", &fuzzing::Entity::counts)
        .field("anything", &fuzzing::Entity::anything);
}
VUZ_TYPE(fuzzing::Monster) {
    type.base<fuzzing::Entity>().constructor().field("awake", &fuzzing::Monster::awake);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    vuz::Json json;
    json.addClassTag("MONSTER", vuz::Class::of<fuzzing::Monster>());
    json.addClassTag("ITEM", vuz::Class::of<fuzzing::Item>());
    try {
        vuz::Value value = json.fromJson(vuz::Class::of<fuzzing::Entity>(), text);
        // What was read writes out again.
        json.toJson(value, vuz::Class::of<fuzzing::Entity>(), nullptr);
    } catch (const vuz::Exception &) {
    }
    return 0;
}
