#pragma once
// The document of a 3D effect file: the effect itself plus a resource section listing the asset files it
// needs and the save data through which each component or batch records which of them it uses. Components
// register assets when the effect is saved and take them back, loaded, in the same order when it is loaded.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vuz/utils/Array.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/Json.h"

namespace vuz {
class AssetDescriptor;
class AssetManager;
} // namespace vuz

namespace vuz::particles {

class ResourceData : public Object, public Json::Serializable {
public:
    // Takes part in saving and loading an effect's assets.
    class Configurable {
    public:
        virtual ~Configurable() = default;
        virtual void save(AssetManager &manager, ResourceData &data) = 0;
        virtual void load(AssetManager &manager, ResourceData &data) = 0;
    };

    // One asset file and its type.
    class AssetData : public Object, public Json::Serializable {
    public:
        std::string filename;
        const Class *type = nullptr;
        AssetData() = default;
        AssetData(std::string filename, const Class *type) : filename(std::move(filename)), type(type) {}
        void write(Json &json) override;
        // "Class not found: <name>" for a type name no registered type has.
        void read(Json &json, const Ref<JsonValue> &jsonData) override;
    };

    // What one component stored: values by key and the positions of its assets in the document's list.
    class SaveData : public Object, public Json::Serializable {
    public:
        std::vector<std::pair<std::string, Value>> data;
        IntArray assets;
        int32_t loadIndex = 0;
        ResourceData *resources = nullptr;

        SaveData() = default;
        explicit SaveData(ResourceData &resources) : resources(&resources) {}
        virtual void saveAsset(const std::string &filename, const Class *type);
        virtual void save(const std::string &key, const Value &value);
        // The next registered asset, or null once all were taken.
        virtual Ref<AssetDescriptor> loadAsset();
        // The stored value, or none.
        virtual Value load(const std::string &key) const;
        void write(Json &json) override;
        void read(Json &json, const Ref<JsonValue> &jsonData) override;
    };

    std::vector<std::pair<std::string, Ref<SaveData>>> uniqueData;
    Array<Ref<SaveData>> data{true, 3};
    Array<Ref<AssetData>> sharedAssets;
    int32_t currentLoadIndex = 0;
    Ref<Object> resource;

    ResourceData() = default;
    explicit ResourceData(Ref<Object> resource) : resource(std::move(resource)) {}

    // Position of the asset of that name and type, or -1.
    virtual int32_t getAssetData(const std::string &filename, const Class *type) const;
    virtual std::vector<Ref<AssetDescriptor>> getAssetDescriptors() const;
    virtual Array<Ref<AssetData>> &getAssets() { return sharedAssets; }
    virtual Ref<SaveData> createSaveData();
    // "Key already used, data must be unique, use a different key" for a key in use.
    virtual Ref<SaveData> createSaveData(const std::string &key);
    // The anonymous save data in creation order; an index error past the last.
    virtual Ref<SaveData> getSaveData();
    virtual Ref<SaveData> getSaveData(const std::string &key) const;

    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;
};

} // namespace vuz::particles
