#pragma once
// The base of everything a controller keeps in its influencer list and writes under "influencers".

#include "vuz/graphics/g3d/particles/ParticleControllerComponent.h"

namespace vuz::particles {

class Influencer : public ParticleControllerComponent {};

} // namespace vuz::particles
