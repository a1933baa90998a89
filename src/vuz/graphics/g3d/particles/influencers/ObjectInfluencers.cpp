// The model, nested-controller and finalizer influencers.

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/graphics/g3d/ModelInstance.h"
#include "vuz/graphics/g3d/model/Model.h"
#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/ParticleEffect.h"
#include "vuz/graphics/g3d/particles/influencers/ModelInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/ParticleControllerFinalizerInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/ParticleControllerInfluencer.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/VuzRuntimeException.h"

// Gives particles an object each, either a model instance or a whole nested particle controller,
// and passes particle position, rotation and scale on to nested controllers. The fixed kinds fill
// the object channel once in init, while the random kinds take objects from a pool at birth and
// return them at death. Channels must be allocated before init, and the finalizer's init
// additionally needs the controller channel that a nested-controller influencer adds. Models and
// templates are stored as asset references through save and load, which rebuild the lists that
// init draws from.
VUZ_TYPE(vuz::particles::ModelInfluencer) {
    type.base<vuz::particles::Influencer>();
}
VUZ_TYPE(vuz::particles::ModelInfluencer::Single) {
    type.base<vuz::particles::ModelInfluencer>().nested().constructor();
}
VUZ_TYPE(vuz::particles::ModelInfluencer::Random) {
    type.base<vuz::particles::ModelInfluencer>().nested().constructor();
}
VUZ_TYPE(vuz::particles::ParticleControllerInfluencer) {
    type.base<vuz::particles::Influencer>();
}
VUZ_TYPE(vuz::particles::ParticleControllerInfluencer::Single) {
    type.base<vuz::particles::ParticleControllerInfluencer>().nested().constructor();
}
VUZ_TYPE(vuz::particles::ParticleControllerInfluencer::Random) {
    type.base<vuz::particles::ParticleControllerInfluencer>().nested().constructor();
}
VUZ_TYPE(vuz::particles::ParticleControllerFinalizerInfluencer) {
    type.base<vuz::particles::Influencer>().constructor();
}

namespace vuz::particles {
namespace {

using Objects = ParallelArray::ObjectChannel;
using PC = ParticleChannels;

// Saved numbers are unboxed as doubles, so an index has to be converted before use.
int32_t asInt(const Value &value) {
    return toInt(unbox<double>(value));
}

} // namespace

// Models

ModelInfluencer::ModelInfluencer(std::initializer_list<Ref<Model>> list)
    : models(true, static_cast<int32_t>(list.size())) {
    for (const Ref<Model> &model : list)
        models.add(model);
}

// The list is copied but the models in it are shared. The channel reference stays empty, so the
// copy needs its own allocateChannels before init.
ModelInfluencer::ModelInfluencer(const ModelInfluencer &other) : Influencer(), models(true, other.models.size) {
    models.addAll(other.models);
}

void ModelInfluencer::allocateChannels() {
    modelChannel = controller->particles->addChannel<Objects>(PC::ModelInstance);
}

void ModelInfluencer::save(AssetManager &manager, ResourceData &data) {
    Ref<ResourceData::SaveData> saveData = data.createSaveData();
    for (const Ref<Model> &model : models) {
        // Only the file name is stored, so a model without one could not be found again on load;
        // saving stops with an exception instead.
        std::optional<std::string> name = manager.getAssetFileName(LoadedAsset(model));
        if (!name)
            throw SerializationException("A model of the model influencer was not loaded through the asset manager");
        saveData->saveAsset(*name, Class::of<Model>());
    }
}

void ModelInfluencer::load(AssetManager &manager, ResourceData &data) {
    Ref<ResourceData::SaveData> saveData = data.getSaveData();
    // Takes assets until none is left and appends them, so models already in the list stay in
    // front.
    while (Ref<AssetDescriptor> descriptor = saveData->loadAsset()) {
        Ref<Model> model = manager.get(*descriptor).as<Model>();
        if (!model) throw VuzRuntimeException("Model is null");
        models.add(model);
    }
}

void ModelInfluencer::Single::init() {
    const Ref<Model> &model = models.first();
    // The slots are filled up to the emitter's maximum, so births and deaths need no allocation
    // and each slot keeps its own instance.
    for (int32_t i = 0, c = controller->emitter->maxParticleCount; i < c; i++)
        modelChannel->data[static_cast<size_t>(i)] = make<ModelInstance>(model);
}

Ref<Object> ModelInfluencer::Random::ModelInstancePool::newObject() {
    // The random choice is made when an instance is created; one that comes back from the pool
    // keeps the model it was made with.
    return make<ModelInstance>(owner_->models.random());
}

void ModelInfluencer::Random::init() {
    if (models.size == 0) throw VuzRuntimeException("The random model influencer has no models");
    // Drops instances left from an earlier run, which may have been made from models no longer in
    // the list.
    pool.clear();
}

void ModelInfluencer::Random::activateParticles(int32_t startIndex, int32_t count) {
    for (int32_t i = startIndex, c = startIndex + count; i < c; i++)
        modelChannel->data[static_cast<size_t>(i)] = pool.obtain();
}

void ModelInfluencer::Random::killParticles(int32_t startIndex, int32_t count) {
    for (int32_t i = startIndex, c = startIndex + count; i < c; i++) {
        auto &slot = modelChannel->data[static_cast<size_t>(i)];
        // A slot without an instance is skipped. Resetting it after the return means that a second
        // kill of the same slot cannot put one instance into the pool twice.
        if (slot) pool.free(slot);
        slot.reset();
    }
}

// Nested controllers

ParticleControllerInfluencer::ParticleControllerInfluencer(std::initializer_list<Ref<ParticleController>> list)
    : templates(true, static_cast<int32_t>(list.size())) {
    for (const Ref<ParticleController> &t : list)
        templates.add(t);
}

// The templates are shared, not cloned; the controllers that run are copies made later, in init or
// by the pool.
ParticleControllerInfluencer::ParticleControllerInfluencer(const ParticleControllerInfluencer &other)
    : Influencer(), templates(true, other.templates.size) {
    templates.addAll(other.templates);
}

void ParticleControllerInfluencer::allocateChannels() {
    particleControllerChannel = controller->particles->addChannel<Objects>(PC::ParticleController);
}

// Ends the nested controllers of the live particles only, so each slot below size must hold one.
void ParticleControllerInfluencer::end() {
    for (int32_t i = 0, c = controller->particles->size; i < c; i++)
        particleControllerChannel->get<ParticleController>(i)->end();
}

void ParticleControllerInfluencer::dispose() {
    // Disposal may come before the influencer was attached or its channel allocated; there is
    // nothing to release then.
    if (!controller || !particleControllerChannel) return;
    for (int32_t i = 0, c = controller->particles->size; i < c; i++) {
        auto &slot = particleControllerChannel->data[static_cast<size_t>(i)];
        if (slot) std::static_pointer_cast<ParticleController>(slot)->dispose();
        // An emptied slot is skipped by a repeated call, so a nested controller is not disposed
        // twice from here.
        slot.reset();
    }
}

void ParticleControllerInfluencer::save(AssetManager &manager, ResourceData &data) {
    Ref<ResourceData::SaveData> saveData = data.createSaveData();
    std::vector<LoadedAsset> effects;
    manager.getAll(Class::of<ParticleEffect>(), effects);
    // A working copy of the template list: each template is removed once an effect is found to
    // hold it, so it is recorded for one effect only.
    std::vector<Ref<ParticleController>> remaining(templates.items.begin(), templates.items.begin() + templates.size);
    std::vector<std::vector<int32_t>> lists;
    for (const LoadedAsset &asset : effects) {
        if (remaining.empty()) break;
        Ref<ParticleEffect> effect = asset.as<ParticleEffect>();
        std::vector<int32_t> indices;
        for (auto it = remaining.begin(); it != remaining.end();) {
            // The position within the effect's controllers is what gets saved, so that order has
            // to be the same when the effect is loaded again.
            const int32_t k = effect->getControllers().indexOf(*it, true);
            if (k < 0) {
                ++it;
                continue;
            }
            indices.push_back(k);
            it = remaining.erase(it);
        }
        // An effect that holds no template is left out of both the assets and the lists, which
        // keeps the two in step. For templates at 2 and 1 in a first effect and 0 in a second, the
        // lists are [[2, 1], [0]].
        if (indices.empty()) continue;
        saveData->saveAsset(*manager.getAssetFileName(asset), Class::of<ParticleEffect>());
        lists.push_back(std::move(indices));
    }
    // A template of no loaded effect could not be found again when the file is loaded.
    if (!remaining.empty())
        throw SerializationException("The template \"" + remaining.front()->name +
                                     "\" of the controller influencer belongs to no loaded effect");
    saveData->save("indices", box(lists));
}

void ParticleControllerInfluencer::load(AssetManager &manager, ResourceData &data) {
    Ref<ResourceData::SaveData> saveData = data.getSaveData();
    Value saved = saveData->load("indices");
    // The index lists are needed to pick templates from the effects, so a missing key is refused
    // before any asset is taken.
    if (saved.isNull()) throw SerializationException("Missing key: indices");
    const auto lists = unbox<std::vector<Value>>(saved);
    size_t next = 0;
    while (Ref<AssetDescriptor> descriptor = saveData->loadAsset()) {
        Ref<ParticleEffect> effect = manager.get(*descriptor).as<ParticleEffect>();
        if (!effect) throw VuzRuntimeException("Template is null");
        // Each asset uses up one list in saved order; running out of lists is reported here rather
        // than read past the end.
        if (next >= lists.size()) throw SerializationException("Missing template indices of " + descriptor->fileName);
        for (const Value &index : unbox<std::vector<Value>>(lists[next++]))
            templates.add(effect->getControllers().get(asInt(index)));
    }
}

// Makes an initialised copy of the first template for each slot of the store. The copies are only
// started when their particle is born, and the template itself never runs.
void ParticleControllerInfluencer::Single::init() {
    const Ref<ParticleController> &first = templates.first();
    for (int32_t i = 0, c = controller->particles->capacity; i < c; i++) {
        Ref<ParticleController> copy = first->copy();
        copy->init();
        particleControllerChannel->data[static_cast<size_t>(i)] = copy;
    }
}

// The slot's controller is started at birth and ended at death but stays in place, so the next
// particle in that slot reuses it.
void ParticleControllerInfluencer::Single::activateParticles(int32_t startIndex, int32_t count) {
    for (int32_t i = startIndex, c = startIndex + count; i < c; i++)
        particleControllerChannel->get<ParticleController>(i)->start();
}

void ParticleControllerInfluencer::Single::killParticles(int32_t startIndex, int32_t count) {
    for (int32_t i = startIndex, c = startIndex + count; i < c; i++)
        particleControllerChannel->get<ParticleController>(i)->end();
}

Ref<Object> ParticleControllerInfluencer::Random::ParticleControllerPool::newObject() {
    // The copy is initialised here, so whoever obtains it only has to start it.
    Ref<ParticleController> copy = owner_->templates.random()->copy();
    copy->init();
    return copy;
}

void ParticleControllerInfluencer::Random::ParticleControllerPool::clear() {
    // Idle controllers are taken out to be disposed before the pool forgets them. The free count
    // is read once because obtain lowers it: rechecked each time, 4 free ones would stop the loop
    // after 2. Controllers held in slots are not touched.
    for (int32_t i = 0, free = getFree(); i < free; i++)
        obtain<ParticleController>()->dispose();
    Pool::clear();
}

void ParticleControllerInfluencer::Random::init() {
    if (templates.size == 0) throw VuzRuntimeException("The random controller influencer has no templates");
    pool.clear();
    // Stocks the pool up front so that births need not copy and initialise controllers. It calls
    // newObject directly, since obtain would hand back the one just freed and the pool would never
    // hold more than one.
    for (int32_t i = 0, c = controller->emitter->maxParticleCount; i < c; i++)
        pool.free(pool.newObject());
}

void ParticleControllerInfluencer::Random::dispose() {
    // The pool disposes the idle controllers and the base call those in live slots. No controller
    // is in both, because killParticles empties a slot when it returns one.
    pool.clear();
    ParticleControllerInfluencer::dispose();
}

void ParticleControllerInfluencer::Random::activateParticles(int32_t startIndex, int32_t count) {
    for (int32_t i = startIndex, c = startIndex + count; i < c; i++) {
        Ref<ParticleController> nested = pool.obtain<ParticleController>();
        nested->start();
        particleControllerChannel->data[static_cast<size_t>(i)] = nested;
    }
}

void ParticleControllerInfluencer::Random::killParticles(int32_t startIndex, int32_t count) {
    for (int32_t i = startIndex, c = startIndex + count; i < c; i++) {
        auto &slot = particleControllerChannel->data[static_cast<size_t>(i)];
        if (!slot) continue;
        auto nested = std::static_pointer_cast<ParticleController>(slot);
        // The controller is ended before it goes back, so that the next birth can obtain and start
        // it afresh.
        nested->end();
        pool.free(nested);
        slot.reset();
    }
}

// Finalizer

void ParticleControllerFinalizerInfluencer::allocateChannels() {
    positionChannel = controller->particles->addChannel<ParallelArray::FloatChannel>(PC::Position);
}

void ParticleControllerFinalizerInfluencer::init() {
    ParallelArray &particles = *controller->particles;
    // This channel is looked up, not added, so the influencer that allocates it must have done so
    // before; otherwise init fails with the message below.
    controllerChannel = particles.getChannel<Objects>(PC::ParticleController);
    if (!controllerChannel)
        throw VuzRuntimeException(
            "ParticleController channel not found, specify an influencer which will allocate it please.");
    // Scale and rotation are optional: the two flags record whether they exist, and update falls
    // back to fixed values without them.
    scaleChannel = particles.getChannel<ParallelArray::FloatChannel>(PC::Scale);
    rotationChannel = particles.getChannel<ParallelArray::FloatChannel>(PC::Rotation3D);
    hasScale = scaleChannel != nullptr;
    hasRotation = rotationChannel != nullptr;
}

// For each live particle, passes its place on to the nested controller and then updates it, so the
// nested particles already see this frame's transform. Each live slot must hold a controller.
void ParticleControllerFinalizerInfluencer::update() {
    for (int32_t i = 0, c = controller->particles->size; i < c; i++) {
        Ref<ParticleController> nested = controllerChannel->get<ParticleController>(i);
        const float scale = hasScale ? scaleChannel->data[static_cast<size_t>(i * scaleChannel->strideSize)] : 1;
        // The identity rotation, used together with a scale of 1 when the channels are absent.
        float qx = 0, qy = 0, qz = 0, qw = 1;
        if (hasRotation) {
            const float *q = &rotationChannel->data[static_cast<size_t>(i * rotationChannel->strideSize)];
            qx = q[PC::XOffset];
            qy = q[PC::YOffset];
            qz = q[PC::ZOffset];
            qw = q[PC::WOffset];
        }
        const float *p = &positionChannel->data[static_cast<size_t>(i * positionChannel->strideSize)];
        nested->setTransform(p[PC::XOffset], p[PC::YOffset], p[PC::ZOffset], qx, qy, qz, qw, scale);
        nested->update();
    }
}

} // namespace vuz::particles
