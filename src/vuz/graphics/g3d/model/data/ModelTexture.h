#pragma once
// A texture of a model description's material: the file, what it is used for and its part of the image.

#include <cstdint>
#include <optional>
#include <string>

#include "vuz/math/Vector2.h"
#include "vuz/utils/Object.h"

namespace vuz {

class ModelTexture : public Object {
public:
    static constexpr int32_t USAGE_UNKNOWN = 0;
    static constexpr int32_t USAGE_NONE = 1;
    static constexpr int32_t USAGE_DIFFUSE = 2;
    static constexpr int32_t USAGE_EMISSIVE = 3;
    static constexpr int32_t USAGE_AMBIENT = 4;
    static constexpr int32_t USAGE_SPECULAR = 5;
    static constexpr int32_t USAGE_SHININESS = 6;
    static constexpr int32_t USAGE_NORMAL = 7;
    static constexpr int32_t USAGE_BUMP = 8;
    static constexpr int32_t USAGE_TRANSPARENCY = 9;
    static constexpr int32_t USAGE_REFLECTION = 10;

    std::optional<std::string> id;
    // The name the texture provider loads; one material's textures of one name share a texture.
    std::string fileName;
    // None means (0, 0) and (1, 1).
    std::optional<Vector2> uvTranslation;
    std::optional<Vector2> uvScaling;
    int32_t usage = 0;
};

} // namespace vuz
