#pragma once
// The channels a model-instance batch reads: each particle's model instance, and optional colour, scale and
// rotation.

#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderData.h"

namespace vuz::particles {

class ModelInstanceControllerRenderData : public ParticleControllerRenderData {
public:
    Ref<ParallelArray::ObjectChannel> modelInstanceChannel;
    Ref<ParallelArray::FloatChannel> colorChannel, scaleChannel, rotationChannel;
};

} // namespace vuz::particles
