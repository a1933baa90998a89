/*
 * Links the render-data record to its controller in set, then passes that record to the batch on
 * each update, so set has to come before the first draw.
 */
#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderer.h"

#include "vuz/utils/VuzRuntimeException.h"

VUZ_TYPE(vuz::particles::ParticleControllerRenderer) {
    type.base<vuz::particles::ParticleControllerComponent>();
}

namespace vuz::particles {

void ParticleControllerRenderer::set(ParticleController &particleController) {
    ParticleControllerComponent::set(particleController);
    // The record is optional: a renderer built without one, such as the nested-controller
    // renderer, skips this.
    if (renderData) renderData->controller = &particleController;
}

void ParticleControllerRenderer::update() {
    if (!batch) throw VuzRuntimeException("The renderer has no batch: give the effect its batches with setBatch");
    batch->draw(renderData);
}

} // namespace vuz::particles
