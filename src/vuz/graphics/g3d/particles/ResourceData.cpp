/*
 * Stores which assets an effect uses and restores them. While saving, each component's save data
 * puts its assets into one shared list and keeps only their positions; writing then emits the save
 * data, the list and the effect. Reading rebuilds the save data and the list, links them together,
 * checks the positions and reads the effect last. Taking things back moves cursors forward, so
 * loading must ask in the order in which saving registered.
 */
#include "vuz/graphics/g3d/particles/ResourceData.h"

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/graphics/g3d/particles/ParticleJson.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"
#include "vuz/utils/reflect/ClassReflection.h"

VUZ_TYPE(vuz::particles::ResourceData) {
    type.constructor();
}
VUZ_TYPE(vuz::particles::ResourceData::AssetData) {
    type.nested().constructor();
}
VUZ_TYPE(vuz::particles::ResourceData::SaveData) {
    type.nested().constructor();
}

namespace vuz::particles {

void ResourceData::AssetData::write(Json &json) {
    json.writeValue("filename", Value(filename));
    json.writeValue("type", Value(type ? type->getName() : std::string()));
}

void ResourceData::AssetData::read(Json &, const Ref<JsonValue> &jsonData) {
    filename = json::required(jsonData, "filename")->asString().value_or("");
    const std::string name = json::required(jsonData, "type")->asString().value_or("");
    try {
        type = ClassReflection::forName(name);
    } catch (...) {
        // Whatever forName throws is replaced by this message, with the original exception passed
        // along.
        throw VuzRuntimeException("Class not found: " + name, std::current_exception());
    }
}

// Assets are shared by file name and type: if a second component saves a texture already at
// position 2, only another 2 is recorded. The same asset saved twice by one component is recorded
// twice, so loadAsset also yields it twice.
void ResourceData::SaveData::saveAsset(const std::string &filename, const Class *type) {
    int32_t index = resources->getAssetData(filename, type);
    if (index == -1) {
        resources->sharedAssets.add(make<AssetData>(filename, type));
        index = resources->sharedAssets.size - 1;
    }
    assets.add(index);
}

void ResourceData::SaveData::save(const std::string &key, const Value &value) {
    for (auto &entry : data)
        if (entry.first == key) {
            // An existing key keeps its place in the list and only its value changes.
            entry.second = value;
            return;
        }
    data.emplace_back(key, value);
}

Ref<AssetDescriptor> ResourceData::SaveData::loadAsset() {
    if (loadIndex == assets.size) return nullptr;
    // The cursor is not rewound here, so each recorded asset is handed out once.
    const int32_t position = assets.get(loadIndex++);
    const Ref<AssetData> &asset = resources->sharedAssets.get(position);
    return make<AssetDescriptor>(asset->filename, asset->type);
}

Value ResourceData::SaveData::load(const std::string &key) const {
    for (const auto &entry : data)
        if (entry.first == key) return entry.second;
    return Value();
}

void ResourceData::SaveData::write(Json &json) {
    json.writeObjectStart("data");
    for (const auto &entry : data)
        json::writeUntyped(json, entry.first, entry.second);
    json.writeObjectEnd();
    json.writeArrayStart("indices");
    for (int32_t i = 0; i < assets.size; i++)
        json.writeValue(Value(assets.get(i)));
    json.writeArrayEnd();
}

void ResourceData::SaveData::read(Json &json, const Ref<JsonValue> &jsonData) {
    // The entries are appended to what is already there, so this expects fresh save data. The link
    // to the owning document is not part of the JSON; ResourceData::read sets it afterwards.
    for (const Ref<JsonValue> &child : *json::required(jsonData, "data"))
        data.emplace_back(std::string(child->name().value_or("")), json.readValue(nullptr, nullptr, child));
    for (const Ref<JsonValue> &child : *json::required(jsonData, "indices"))
        assets.add(child->asInt());
}

int32_t ResourceData::getAssetData(const std::string &filename, const Class *type) const {
    for (int32_t i = 0; i < sharedAssets.size; i++) {
        const AssetData &asset = *sharedAssets.get(i);
        // Both must match, so one file used under two types takes two positions.
        if (asset.filename == filename && asset.type == type) return i;
    }
    return -1;
}

std::vector<Ref<AssetDescriptor>> ResourceData::getAssetDescriptors() const {
    std::vector<Ref<AssetDescriptor>> descriptors;
    for (const Ref<AssetData> &asset : sharedAssets)
        descriptors.push_back(make<AssetDescriptor>(asset->filename, asset->type));
    return descriptors;
}

Ref<ResourceData::SaveData> ResourceData::createSaveData() {
    auto saveData = make<SaveData>(*this);
    data.add(saveData);
    return saveData;
}

Ref<ResourceData::SaveData> ResourceData::createSaveData(const std::string &key) {
    // Keyed save data is found by its key alone, so a duplicate could never be reached by
    // getSaveData.
    if (getSaveData(key)) throw RuntimeException("Key already used, data must be unique, use a different key");
    auto saveData = make<SaveData>(*this);
    uniqueData.emplace_back(key, saveData);
    return saveData;
}

Ref<ResourceData::SaveData> ResourceData::getSaveData() {
    return data.get(currentLoadIndex++);
}

Ref<ResourceData::SaveData> ResourceData::getSaveData(const std::string &key) const {
    for (const auto &entry : uniqueData)
        if (entry.first == key) return entry.second;
    return nullptr;
}

void ResourceData::write(Json &json) {
    json.writeObjectStart("unique");
    for (const auto &entry : uniqueData)
        json::writeUntyped(json, entry.first, Value(entry.second));
    json.writeObjectEnd();
    json.writeArrayStart("data");
    // The array order matters, because getSaveData without a key hands the entries out by
    // position.
    for (const Ref<SaveData> &saveData : data)
        json.writeValue(Value(saveData), Class::of<SaveData>(), nullptr);
    json.writeArrayEnd();
    json.writeArrayStart("assets");
    for (const Ref<AssetData> &asset : sharedAssets)
        json.writeValue(Value(asset), Class::of<AssetData>(), nullptr);
    json.writeArrayEnd();
    json::writeUntyped(json, "resource", Value(resource));
}

void ResourceData::read(Json &json, const Ref<JsonValue> &jsonData) {
    for (const Ref<JsonValue> &child : *json::required(jsonData, "unique")) {
        auto saveData = unbox<Ref<SaveData>>(json.readValue(Class::of<SaveData>(), nullptr, child));
        if (!saveData) throw SerializationException("Save data expected: " + std::string(child->name().value_or("")));
        // A plain back pointer that loadAsset follows to the shared list, so the save data must
        // not be used after this document is gone.
        saveData->resources = this;
        uniqueData.emplace_back(std::string(child->name().value_or("")), saveData);
    }
    for (const Ref<JsonValue> &child : *json::required(jsonData, "data")) {
        auto saveData = unbox<Ref<SaveData>>(json.readValue(Class::of<SaveData>(), nullptr, child));
        if (!saveData) throw SerializationException("Save data expected");
        saveData->resources = this;
        data.add(saveData);
    }
    for (const Ref<JsonValue> &child : *json::required(jsonData, "assets")) {
        auto asset = unbox<Ref<AssetData>>(json.readValue(Class::of<AssetData>(), nullptr, child));
        if (!asset) throw SerializationException("Asset expected");
        sharedAssets.add(asset);
    }
    // Checked before the effect is read: a component would take an asset the document does not list.
    auto checkAssets = [&](const SaveData &saveData) {
        // With three assets listed, 0 to 2 pass, while -1 and 3 throw.
        for (int32_t i = 0; i < saveData.assets.size; i++)
            if (int32_t index = saveData.assets.get(i); index < 0 || index >= sharedAssets.size)
                throw SerializationException("Asset index " + toText(index) + " out of range: the document lists " +
                                             toText(sharedAssets.size) + " assets");
    };
    // This has to wait until the asset list is filled; in the loops that read the save data its
    // size is not yet known.
    for (const auto &entry : uniqueData)
        checkAssets(*entry.second);
    for (const Ref<SaveData> &saveData : data)
        checkAssets(*saveData);
    resource = unbox<Ref<Object>>(json.readValue(nullptr, nullptr, json::required(jsonData, "resource")));
}

} // namespace vuz::particles
