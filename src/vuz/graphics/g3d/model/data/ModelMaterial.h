#pragma once
// The surface of a model description: colours, shininess, opacity and textures; absent values give no
// attribute.

#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/graphics/g3d/model/data/ModelTexture.h"

namespace vuz {

class ModelMaterial : public Object {
public:
    enum class MaterialType { Lambert, Phong };

    std::optional<std::string> id;
    std::optional<MaterialType> type;
    std::optional<Color> ambient, diffuse, specular, emissive, reflection;
    float shininess = 0;
    float opacity = 1;
    std::vector<Ref<ModelTexture>> textures;
};

} // namespace vuz
