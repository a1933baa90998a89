#pragma once
// A named animation of a model description: one set of tracks per animated node.

#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g3d/model/data/ModelNodeAnimation.h"

namespace vuz {

class ModelAnimation : public Object {
public:
    std::optional<std::string> id;
    std::vector<Ref<ModelNodeAnimation>> nodeAnimations;
};

} // namespace vuz
