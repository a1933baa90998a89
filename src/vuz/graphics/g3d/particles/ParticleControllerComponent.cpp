/*
 * Registers the component base without a constructor, since it is abstract.
 */
#include "vuz/graphics/g3d/particles/ParticleControllerComponent.h"

VUZ_TYPE(vuz::particles::ParticleControllerComponent) {}
