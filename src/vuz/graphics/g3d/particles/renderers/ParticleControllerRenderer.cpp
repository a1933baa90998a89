#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderer.h"

VUZ_TYPE(vuz::particles::ParticleControllerRenderer) {
    type.base<vuz::particles::ParticleControllerComponent>();
}

namespace vuz::particles {

void ParticleControllerRenderer::set(ParticleController &particleController) {
    ParticleControllerComponent::set(particleController);
    if (renderData) renderData->controller = &particleController;
}

} // namespace vuz::particles
