// The billboard, point-sprite, model-instance and nested-controller renderers.

#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/ModelInstance.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/batches/BillboardParticleBatch.h"
#include "vuz/graphics/g3d/particles/batches/ModelInstanceParticleBatch.h"
#include "vuz/graphics/g3d/particles/batches/PointSpriteParticleBatch.h"
#include "vuz/graphics/g3d/particles/renderers/BillboardControllerRenderData.h"
#include "vuz/graphics/g3d/particles/renderers/BillboardRenderer.h"
#include "vuz/graphics/g3d/particles/renderers/ModelInstanceRenderer.h"
#include "vuz/graphics/g3d/particles/renderers/ParticleControllerControllerRenderer.h"
#include "vuz/graphics/g3d/particles/renderers/PointSpriteControllerRenderData.h"
#include "vuz/graphics/g3d/particles/renderers/PointSpriteRenderer.h"
#include "vuz/utils/VuzRuntimeException.h"

// Registered with the constructor that takes no arguments, so a renderer made this way has its
// render data but no batch, and needs setBatch before it can draw.
VUZ_TYPE(vuz::particles::BillboardRenderer) {
    type.base<vuz::particles::ParticleControllerRenderer>().constructor();
}
VUZ_TYPE(vuz::particles::PointSpriteRenderer) {
    type.base<vuz::particles::ParticleControllerRenderer>().constructor();
}
VUZ_TYPE(vuz::particles::ModelInstanceRenderer) {
    type.base<vuz::particles::ParticleControllerRenderer>().constructor();
}
VUZ_TYPE(vuz::particles::ParticleControllerControllerRenderer) {
    type.base<vuz::particles::ParticleControllerRenderer>().constructor();
}

namespace vuz::particles {
namespace {

using Float = ParallelArray::FloatChannel;
using PC = ParticleChannels;

// The five channels the billboard and point-sprite batches read, with their neutral values.
template <class Data> void addSpriteChannels(ParticleController &controller, Data &data) {
    ParallelArray &particles = *controller.particles;
    // Position gets no initializer, unlike the four channels below, so its values have to be
    // written by something else, such as a spawn influencer.
    data.positionChannel = particles.addChannel<Float>(PC::Position);
    data.regionChannel = particles.addChannel<Float>(PC::TextureRegion, &PC::TextureRegionInitializer::get());
    data.colorChannel = particles.addChannel<Float>(PC::Color, &PC::ColorInitializer::get());
    data.scaleChannel = particles.addChannel<Float>(PC::Scale, &PC::ScaleInitializer::get());
    data.rotationChannel = particles.addChannel<Float>(PC::Rotation2D, &PC::Rotation2dInitializer::get());
}

} // namespace

BillboardRenderer::BillboardRenderer() : ParticleControllerRenderer(make<BillboardControllerRenderData>()) {}
// Delegating first creates the render data. The virtual isCompatible that setBatch calls already
// resolves to this class here; a null or refused batch leaves the renderer without one, and update
// then throws.
BillboardRenderer::BillboardRenderer(const Ref<BillboardParticleBatch> &batch) : BillboardRenderer() {
    setBatch(batch);
}
void BillboardRenderer::allocateChannels() {
    // The cast relies on the constructor having stored a BillboardControllerRenderData; putting
    // another type into the public renderData field would make it undefined behaviour.
    addSpriteChannels(*controller, static_cast<BillboardControllerRenderData &>(*renderData));
}
// The copy shares the batch but gets a fresh record, whose controller and channels stay unset
// until it is attached to a controller and allocates. Copying a renderer without a batch gives
// another without one, since the cast of null is null.
Ref<ParticleControllerComponent> BillboardRenderer::copy() {
    return make<BillboardRenderer>(std::dynamic_pointer_cast<BillboardParticleBatch>(batch));
}
// A null candidate also answers false, because dynamic_cast of a null pointer yields null;
// setBatch(nullptr) therefore keeps the current batch instead of clearing it.
bool BillboardRenderer::isCompatible(const ParticleBatch *candidate) const {
    return dynamic_cast<const BillboardParticleBatch *>(candidate) != nullptr;
}

PointSpriteRenderer::PointSpriteRenderer() : ParticleControllerRenderer(make<PointSpriteControllerRenderData>()) {}
PointSpriteRenderer::PointSpriteRenderer(const Ref<PointSpriteParticleBatch> &batch) : PointSpriteRenderer() {
    setBatch(batch);
}
// Shares its channel set with the billboard renderer, through a template because the common base
// record declares only the position channel.
void PointSpriteRenderer::allocateChannels() {
    addSpriteChannels(*controller, static_cast<PointSpriteControllerRenderData &>(*renderData));
}
Ref<ParticleControllerComponent> PointSpriteRenderer::copy() {
    return make<PointSpriteRenderer>(std::dynamic_pointer_cast<PointSpriteParticleBatch>(batch));
}
bool PointSpriteRenderer::isCompatible(const ParticleBatch *candidate) const {
    return dynamic_cast<const PointSpriteParticleBatch *>(candidate) != nullptr;
}

ModelInstanceRenderer::ModelInstanceRenderer()
    : ParticleControllerRenderer(make<ModelInstanceControllerRenderData>()) {}
ModelInstanceRenderer::ModelInstanceRenderer(const Ref<ModelInstanceParticleBatch> &batch) : ModelInstanceRenderer() {
    setBatch(batch);
}
// Only position is added here. The instance, colour, scale and rotation channels are looked up in
// init, so they exist only if another component allocated them.
void ModelInstanceRenderer::allocateChannels() {
    renderData->positionChannel = controller->particles->addChannel<Float>(PC::Position);
}
// Has to run after all components have allocated their channels, since it only looks channels up
// and never adds them. The instance channel is required; the other three may be null.
void ModelInstanceRenderer::init() {
    auto &data = static_cast<ModelInstanceControllerRenderData &>(*renderData);
    ParallelArray &particles = *controller->particles;
    data.modelInstanceChannel = particles.getChannel<ParallelArray::ObjectChannel>(PC::ModelInstance);
    // Without it the first draw would find no instance to place.
    if (!data.modelInstanceChannel)
        throw VuzRuntimeException(
            "ModelInstance channel not found, specify an influencer which will allocate it please.");
    data.colorChannel = particles.getChannel<Float>(PC::Color);
    data.scaleChannel = particles.getChannel<Float>(PC::Scale);
    data.rotationChannel = particles.getChannel<Float>(PC::Rotation3D);
    // The flags are what update tests before touching an optional channel, so they must be
    // refreshed together with the references; a channel added after init stays unused until init
    // runs again.
    hasColor = data.colorChannel != nullptr;
    hasScale = data.scaleChannel != nullptr;
    hasRotation = data.rotationChannel != nullptr;
}
// Writes each live particle's state into its model instance and then lets the base class draw.
// Every live slot must already hold an instance, as the pointer is used without a check.
void ModelInstanceRenderer::update() {
    auto &data = static_cast<ModelInstanceControllerRenderData &>(*renderData);
    for (int32_t i = 0, size = controller->particles->size; i < size; i++) {
        Ref<ModelInstance> instance = data.modelInstanceChannel->get<ModelInstance>(i);
        // A particle's run starts at its index times the stride: with a stride of 4, particle 2
        // starts at element 8. Without a scale channel the factor is 1.
        const float scale =
            hasScale ? data.scaleChannel->data[static_cast<size_t>(i * data.scaleChannel->strideSize)] : 1;
        // The identity quaternion, which leaves the instance unturned when there is no rotation
        // channel.
        float qx = 0, qy = 0, qz = 0, qw = 1;
        if (hasRotation) {
            const float *q = &data.rotationChannel->data[static_cast<size_t>(i * data.rotationChannel->strideSize)];
            qx = q[PC::XOffset];
            qy = q[PC::YOffset];
            qz = q[PC::ZOffset];
            qw = q[PC::WOffset];
        }
        const float *position = &data.positionChannel->data[static_cast<size_t>(i * data.positionChannel->strideSize)];
        // One scale serves all three axes, so an instance grows evenly and cannot be stretched
        // along one of them.
        instance->transform->set(position[PC::XOffset], position[PC::YOffset], position[PC::ZOffset], qx, qy, qz, qw,
                                 scale, scale, scale);
        if (hasColor) {
            const float *color = &data.colorChannel->data[static_cast<size_t>(i * data.colorChannel->strideSize)];
            // Only the first material is tinted; a model with several keeps the colours of the
            // rest.
            Material &material = *instance->materials.get(0);
            auto diffuse = material.get<ColorAttribute>(ColorAttribute::Diffuse);
            // Thrown in the middle of the loop, so earlier instances are already updated but
            // nothing has reached the batch for this draw.
            if (!diffuse) throw VuzRuntimeException("The model instance's first material needs a diffuse colour");
            diffuse->color.r = color[PC::RedOffset];
            diffuse->color.g = color[PC::GreenOffset];
            diffuse->color.b = color[PC::BlueOffset];
            // Alpha goes to the blending opacity and not to the diffuse colour. A material without
            // a blending attribute ignores it, so its particles do not fade.
            if (auto blending = material.get<BlendingAttribute>(BlendingAttribute::Type))
                blending->opacity = color[PC::AlphaOffset];
        }
    }
    // Comes last so that the batch receives instances already carrying this update's transforms
    // and colours. Without a batch this throws, after the loop has changed the instances.
    ParticleControllerRenderer::update();
}
Ref<ParticleControllerComponent> ModelInstanceRenderer::copy() {
    return make<ModelInstanceRenderer>(std::dynamic_pointer_cast<ModelInstanceParticleBatch>(batch));
}
bool ModelInstanceRenderer::isCompatible(const ParticleBatch *candidate) const {
    return dynamic_cast<const ModelInstanceParticleBatch *>(candidate) != nullptr;
}

// Looks up the channel another component allocated, so it too must follow channel allocation;
// failing here keeps update from dereferencing a null channel.
void ParticleControllerControllerRenderer::init() {
    controllerChannel = controller->particles->getChannel<ParallelArray::ObjectChannel>(PC::ParticleController);
    if (!controllerChannel)
        throw VuzRuntimeException(
            "ParticleController channel not found, specify an influencer which will allocate it please.");
}
// Does not call the base update, which would throw: isCompatible refuses every batch, so setBatch
// never stores one. Each nested controller draws itself instead, and every live slot must hold
// one.
void ParticleControllerControllerRenderer::update() {
    for (int32_t i = 0, size = controller->particles->size; i < size; i++)
        controllerChannel->get<ParticleController>(i)->draw();
}

} // namespace vuz::particles
