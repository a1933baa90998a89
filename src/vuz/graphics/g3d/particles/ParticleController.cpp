/*
 * Drives a particle system by passing each life-cycle call on to its emitter, influencers and
 * renderer in a fixed order. init() binds the components to the controller, creates the store and
 * lets them claim channels before initialising them; start() then begins a run. Each update sets
 * the time step the components share and advances the emitter and influencers, while draw() alone
 * reaches the renderer. Components meet through the controller's store, time step and transform,
 * so init() must come before updating or drawing. Writing and reading cover the configuration
 * only, not the live particles.
 */
#include "vuz/graphics/g3d/particles/ParticleController.h"

#include <new>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g3d/particles/ParticleJson.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

// Registers the constructor without arguments, which leaves emitter and renderer null until read()
// or the caller sets them.
VUZ_TYPE(vuz::particles::ParticleController) {
    type.constructor();
}

namespace vuz::particles {

ParticleController::ParticleController() {
    // Gives deltaTime and its square usable values for code that runs before the first update.
    setTimeStep(DEFAULT_TIME_STEP);
}

ParticleController::ParticleController(std::string name, Ref<Emitter> emitter, Ref<ParticleControllerRenderer> renderer,
                                       std::initializer_list<Ref<Influencer>> influencers)
    : ParticleController(std::move(name), std::move(emitter), std::move(renderer),
                         std::vector<Ref<Influencer>>(influencers)) {}

// Delegates to the plain constructor for the time step, then only stores the components. They do
// not know this controller until bind() runs, usually through init().
ParticleController::ParticleController(std::string name, Ref<Emitter> emitter, Ref<ParticleControllerRenderer> renderer,
                                       const std::vector<Ref<Influencer>> &list)
    : ParticleController() {
    this->name = std::move(name);
    this->emitter = std::move(emitter);
    this->renderer = std::move(renderer);
    influencers.ensureCapacity(static_cast<int32_t>(list.size()));
    for (const Ref<Influencer> &influencer : list)
        influencers.add(influencer);
}

void ParticleController::setTransform(const Matrix4 &m) {
    transform.set(m);
    // scale_ is a cached copy, so each change that can alter the scale has to refresh it.
    transform.getScale(scale_);
}

void ParticleController::setTransform(float x, float y, float z, float qx, float qy, float qz, float qw, float s) {
    transform.set(x, y, z, qx, qy, qz, qw, s, s, s);
    // One factor serves all three axes, so the cache can be set directly instead of being
    // extracted from the matrix.
    scale_.set(s, s, s);
}

// Neither rotating nor translating changes the scale factors, so scale_ needs no refresh in these
// four methods.
void ParticleController::rotate(const Quaternion &rotation) {
    transform.rotate(rotation);
}
void ParticleController::rotate(const Vector3 &axis, float angle) {
    transform.rotate(axis, angle);
}
void ParticleController::translate(const Vector3 &translation) {
    transform.translate(translation);
}
void ParticleController::setTranslation(const Vector3 &translation) {
    transform.setTranslation(translation);
}

void ParticleController::scale(float x, float y, float z) {
    transform.scale(x, y, z);
    transform.getScale(scale_);
}

void ParticleController::mul(const Matrix4 &m) {
    transform.mul(m);
    // The other matrix may carry a scale of its own, so the factors are read back from the
    // product.
    transform.getScale(scale_);
}

void ParticleController::init() {
    // A count set in code is checked as one read from a file, before anything changes.
    emitter->checkParticleCounts();
    // Comes before end() and the allocation, so that components replaced since the last init
    // already know this controller when they are called.
    bind();
    // An existing store means an earlier init. The components end that run while their old store
    // is still in place, and private channel ids restart so that repeated inits hand out the same
    // ids again.
    if (particles) {
        end();
        particleChannels.resetIds();
    }
    try {
        // Channels must exist before the components' init() calls, which may fill them.
        allocateChannels(emitter->maxParticleCount);
        emitter->init();
        for (const Ref<Influencer> &influencer : influencers)
            influencer->init();
        renderer->init();
    } catch (const std::bad_alloc &) {
        // Turns a failed allocation anywhere in the block into an error that names the count and
        // the controller. Other exceptions pass through unchanged.
        throw VuzRuntimeException("Out of memory for " + toText(emitter->maxParticleCount) + " particles of " + name);
    }
}

// Replaces the store, so channel references from the previous one no longer belong to this
// controller. When several components ask for the same id, the first creates and initialises the
// channel and the later ones share it, which makes the call order matter.
void ParticleController::allocateChannels(int32_t maxParticleCount) {
    particles = make<ParallelArray>(maxParticleCount);
    emitter->allocateChannels();
    for (const Ref<Influencer> &influencer : influencers)
        influencer->allocateChannels();
    renderer->allocateChannels();
}

// Has to run again after a component is added or replaced; init() does so.
void ParticleController::bind() {
    emitter->set(*this);
    for (const Ref<Influencer> &influencer : influencers)
        influencer->set(*this);
    renderer->set(*this);
}

void ParticleController::start() {
    emitter->start();
    for (const Ref<Influencer> &influencer : influencers)
        influencer->start();
}

// Restarts the run on the existing store and channels, whereas init() builds new ones.
void ParticleController::reset() {
    end();
    start();
}

// The influencers end before the emitter, the reverse of start().
void ParticleController::end() {
    for (const Ref<Influencer> &influencer : influencers)
        influencer->end();
    emitter->end();
}

// Covers particles startIndex to startIndex + count - 1. The emitter goes first and the
// influencers follow in list order, so a later influencer can build on or overwrite what earlier
// ones wrote.
void ParticleController::activateParticles(int32_t startIndex, int32_t count) {
    emitter->activateParticles(startIndex, count);
    for (const Ref<Influencer> &influencer : influencers)
        influencer->activateParticles(startIndex, count);
}

void ParticleController::killParticles(int32_t startIndex, int32_t count) {
    emitter->killParticles(startIndex, count);
    for (const Ref<Influencer> &influencer : influencers)
        influencer->killParticles(startIndex, count);
}

void ParticleController::update() {
    // Without a graphics object the step is 0, so the components are still updated but no time
    // passes.
    update(Vuz::graphics ? Vuz::graphics->getDeltaTime() : 0.0f);
}

void ParticleController::update(float dt) {
    // Must come first, since the components' update() takes no argument and the step reaches them
    // through the controller.
    setTimeStep(dt);
    emitter->update();
    for (const Ref<Influencer> &influencer : influencers)
        influencer->update();
}

void ParticleController::draw() {
    // Needs a store, so allocateChannels must have run, normally through init().
    if (particles->size > 0) renderer->update();
}

// Each component is copied through its own copy(), so the new controller does not share this one's
// component list. The result has to go through init() before it can be updated or drawn.
Ref<ParticleController> ParticleController::copy() {
    auto emitterCopy = std::static_pointer_cast<Emitter>(emitter->copy());
    std::vector<Ref<Influencer>> influencerCopies;
    influencerCopies.reserve(static_cast<size_t>(influencers.size));
    for (const Ref<Influencer> &influencer : influencers)
        influencerCopies.push_back(std::static_pointer_cast<Influencer>(influencer->copy()));
    auto rendererCopy = std::static_pointer_cast<ParticleControllerRenderer>(renderer->copy());
    return make<ParticleController>(name, emitterCopy, rendererCopy, influencerCopies);
}

void ParticleController::dispose() {
    emitter->dispose();
    for (const Ref<Influencer> &influencer : influencers)
        influencer->dispose();
}

// Recomputed on every call, which costs a pass over the live particles and overwrites the box
// returned earlier. Copy the result to keep it.
BoundingBox &ParticleController::getBoundingBox() {
    if (!boundingBox) boundingBox.emplace();
    calculateBoundingBox();
    return *boundingBox;
}

void ParticleController::calculateBoundingBox() {
    if (!boundingBox) boundingBox.emplace();
    boundingBox->clr();
    auto position =
        particles ? particles->getChannel<ParallelArray::FloatChannel>(ParticleChannels::Position) : nullptr;
    // Without a store or a position channel the box stays as cleared.
    if (!position) return;
    const auto &data = position->data;
    const size_t stride = static_cast<size_t>(position->strideSize);
    // Stops at the live particles and ignores unused capacity. Extending the cleared box keeps the
    // origin inside: x positions 2 and 5 give a range of 0 to 5, not 2 to 5. Positions are taken
    // as stored, without applying transform.
    for (size_t k = 0, c = stride * static_cast<size_t>(particles->size); k < c; k += stride)
        boundingBox->ext(data[k + ParticleChannels::XOffset], data[k + ParticleChannels::YOffset],
                         data[k + ParticleChannels::ZOffset]);
}

// Saves the name and the components. The transform, time step and store are left out, so a
// controller read back starts with its defaults for these.
void ParticleController::write(Json &json) {
    json.writeValue("name", Value(name));
    json.writeValue("emitter", box(emitter), Class::of<Emitter>());
    json.writeArrayStart("influencers");
    for (const Ref<Influencer> &influencer : influencers)
        json.writeValue(box(influencer), Class::of<Influencer>(), nullptr);
    json.writeArrayEnd();
    json.writeValue("renderer", box(renderer), Class::of<ParticleControllerRenderer>());
}

void ParticleController::read(Json &json, const Ref<JsonValue> &jsonData) {
    // A null name in the data becomes an empty string.
    name = json::required(jsonData, "name")->asString().value_or("");
    emitter = json::readObject<Emitter>(json, jsonData, "emitter");
    // Entries are appended in file order, which is also their call order. The list is not emptied
    // first, so reading is meant for a controller without influencers.
    for (const Ref<JsonValue> &child : *json::required(jsonData, "influencers")) {
        auto influencer = unbox<Ref<Influencer>>(json.readValue(Class::of<Influencer>(), nullptr, child));
        if (!influencer) throw SerializationException("An influencer expected");
        influencers.add(influencer);
    }
    renderer = json::readObject<ParticleControllerRenderer>(json, jsonData, "renderer");
}

void ParticleController::save(AssetManager &manager, ResourceData &data) {
    emitter->save(manager, data);
    for (const Ref<Influencer> &influencer : influencers)
        influencer->save(manager, data);
    renderer->save(manager, data);
}

// Visits the components in the same order as save(); keep the two in step when changing either.
void ParticleController::load(AssetManager &manager, ResourceData &data) {
    emitter->load(manager, data);
    for (const Ref<Influencer> &influencer : influencers)
        influencer->load(manager, data);
    renderer->load(manager, data);
}

} // namespace vuz::particles
