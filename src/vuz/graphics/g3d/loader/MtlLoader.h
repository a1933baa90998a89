#pragma once
// Reads the MTL material files that OBJ models name into model material descriptions: colours, opacity,
// shininess and texture maps, with "default" before the first named material.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {

class FileHandle;
class ModelMaterial;

class MtlLoader : public Object {
public:
    // The material being read.
    class ObjMaterial {
    public:
        std::string materialName = "default";
        std::optional<Color> ambientColor;
        Color diffuseColor = Color::WHITE;
        Color specularColor = Color::WHITE;
        float opacity = 1;
        float shininess = 0;
        std::optional<std::string> alphaTexFilename, ambientTexFilename, diffuseTexFilename, shininessTexFilename,
            specularTexFilename;

        virtual ~ObjMaterial() = default;
        virtual Ref<ModelMaterial> build() const;
        // Every field but the name back to its default.
        virtual void reset();
    };

    std::vector<Ref<ModelMaterial>> materials;

    // Appends the file's materials; a missing file adds nothing. A missing token or a number that does not
    // parse fails the read.
    virtual void load(const Ref<FileHandle> &file);
    // The material of that id, or a new white one appended under it.
    virtual Ref<ModelMaterial> getMaterial(const std::string &name);

    // Tokens 1 to 3 (and 4 as alpha when present), clamped to 0..1.
    static Color parseColor(const std::vector<std::string> &tokens);

private:
    // Where the first material of each id sits in materials, kept up with what was appended since, so that a
    // model naming many materials finds them in linear time.
    std::unordered_map<std::string, size_t> materialAt_;
    size_t indexed_ = 0;
};

} // namespace vuz
