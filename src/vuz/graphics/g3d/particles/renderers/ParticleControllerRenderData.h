#pragma once
// What a renderer hands its batch each frame: the controller and the channels the batch reads.

#include "vuz/graphics/g3d/particles/ParallelArray.h"

namespace vuz::particles {

class ParticleController;

class ParticleControllerRenderData : public Object {
public:
    ParticleController *controller = nullptr;
    Ref<ParallelArray::FloatChannel> positionChannel;
};

} // namespace vuz::particles
