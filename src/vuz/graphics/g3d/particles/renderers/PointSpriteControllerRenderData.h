#pragma once
// The channels a point-sprite batch reads.

#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderData.h"

namespace vuz::particles {

class PointSpriteControllerRenderData : public ParticleControllerRenderData {
public:
    Ref<ParallelArray::FloatChannel> regionChannel, colorChannel, scaleChannel, rotationChannel;
};

} // namespace vuz::particles
