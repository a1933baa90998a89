/*
 * Passes lifecycle, movement, drawing and resource calls on to an effect's controllers in list
 * order. The effect's own state is that list and an optional box, which stays unset until it is
 * computed or read. Completion, name lookup and the box are worked out from the controllers on
 * request. In JSON, both the list and the box may be absent, but what is present must be whole.
 * Controllers are dereferenced without a check, so the list must not hold null.
 */
#include "vuz/graphics/g3d/particles/ParticleEffect.h"

#include <limits>

#include "vuz/graphics/g3d/particles/ParticleJson.h"
#include "vuz/graphics/g3d/particles/batches/ParticleBatch.h"

// The registered default constructor yields an empty effect, which read can then fill.
VUZ_TYPE(vuz::particles::ParticleEffect) {
    type.constructor();
}

namespace vuz::particles {
namespace {

void writeVector(Json &json, std::string_view name, const Vector3 &v) {
    json.writeObjectStart(name);
    json.writeValue("x", Value(v.x));
    json.writeValue("y", Value(v.y));
    json.writeValue("z", Value(v.z));
    json.writeObjectEnd();
}

// All three coordinates are required. An object with only x and y throws "Missing key: z".
Vector3 readVector(const Ref<JsonValue> &data, std::string_view name) {
    Ref<JsonValue> v = json::required(data, name);
    return {json::readFloat(v, "x"), json::readFloat(v, "y"), json::readFloat(v, "z")};
}

} // namespace

// The effect shares the given controllers with the caller; nothing is copied here.
ParticleEffect::ParticleEffect(std::initializer_list<Ref<ParticleController>> list) {
    for (const Ref<ParticleController> &controller : list)
        controllers.add(controller);
}

// Each controller is copied, so changing one effect's list or controllers leaves the other's
// alone. The box is not taken over: the copy has none until getBoundingBox or read sets it.
ParticleEffect::ParticleEffect(const ParticleEffect &other) : Object(), controllers(true, other.controllers.size) {
    for (const Ref<ParticleController> &controller : other.controllers)
        controllers.add(controller->copy());
}

// The count is taken when each loop starts.
#define VUZ_EACH_CONTROLLER(call)                                                                                      \
    for (int32_t i = 0, n = controllers.size; i < n; i++)                                                              \
    controllers.items[static_cast<size_t>(i)]->call

// Because the count is fixed beforehand, a controller added during the pass waits for the next
// one. A call must not shrink the list, or the loop would index past its new end.
void ParticleEffect::init() { VUZ_EACH_CONTROLLER(init()); }
void ParticleEffect::start() { VUZ_EACH_CONTROLLER(start()); }
void ParticleEffect::end() { VUZ_EACH_CONTROLLER(end()); }
void ParticleEffect::reset() { VUZ_EACH_CONTROLLER(reset()); }
void ParticleEffect::update() { VUZ_EACH_CONTROLLER(update()); }
void ParticleEffect::update(float deltaTime) { VUZ_EACH_CONTROLLER(update(deltaTime)); }
void ParticleEffect::draw() { VUZ_EACH_CONTROLLER(draw()); }
// The disposed controllers stay in the list.
void ParticleEffect::dispose() { VUZ_EACH_CONTROLLER(dispose()); }
void ParticleEffect::setTransform(const Matrix4 &transform) { VUZ_EACH_CONTROLLER(setTransform(transform)); }
void ParticleEffect::rotate(const Quaternion &rotation) { VUZ_EACH_CONTROLLER(rotate(rotation)); }
void ParticleEffect::rotate(const Vector3 &axis, float angle) { VUZ_EACH_CONTROLLER(rotate(axis, angle)); }
void ParticleEffect::translate(const Vector3 &translation) { VUZ_EACH_CONTROLLER(translate(translation)); }
void ParticleEffect::scale(float x, float y, float z) { VUZ_EACH_CONTROLLER(scale(x, y, z)); }
void ParticleEffect::save(AssetManager &manager, ResourceData &data) { VUZ_EACH_CONTROLLER(save(manager, data)); }
void ParticleEffect::load(AssetManager &manager, ResourceData &data) { VUZ_EACH_CONTROLLER(load(manager, data)); }

#undef VUZ_EACH_CONTROLLER

bool ParticleEffect::isComplete() const {
    for (const Ref<ParticleController> &controller : controllers)
        if (!controller->isComplete()) return false;
    return true;
}

Ref<ParticleController> ParticleEffect::findController(const std::string &name) const {
    for (const Ref<ParticleController> &controller : controllers)
        if (controller->name == name) return controller;
    return nullptr;
}

BoundingBox &ParticleEffect::getBoundingBox() {
    // The box is created on first request, and from then on write includes it in the file.
    if (!bounds) bounds.emplace();
    // Emptying the box first lets it shrink again. If it spanned 0 to 5 on an axis and the
    // controllers now span 0 to 2, the result is 0 to 2; extending the old box would keep 5.
    bounds->inf();
    for (const Ref<ParticleController> &controller : controllers)
        bounds->ext(controller->getBoundingBox());
    // The reference is to the effect's own member, so the next call overwrites what the caller
    // holds.
    return *bounds;
}

// The order of the batches decides: with A before B, a renderer that accepts both gets A. The
// break leaves only the inner loop, so the next controller starts again from the first batch. A
// renderer that refuses them all is passed over without an error.
void ParticleEffect::setBatch(const Array<Ref<ParticleBatch>> &batches) {
    for (const Ref<ParticleController> &controller : controllers)
        for (const Ref<ParticleBatch> &batch : batches)
            if (controller->renderer->setBatch(batch)) break;
}

void ParticleEffect::write(Json &json) {
    if (controllers.size > 0) {
        json.writeArrayStart("controllers");
        for (const Ref<ParticleController> &controller : controllers)
            json.writeValue(box(controller), Class::of<ParticleController>(), nullptr);
        json.writeArrayEnd();
    }
    if (bounds) {
        json.writeObjectStart("bounds");
        writeVector(json, "min", bounds->min);
        writeVector(json, "max", bounds->max);
        json.writeObjectEnd();
    }
}

// Controllers are appended to those already in the list, so reading normally starts from an empty
// effect. A missing "controllers" key adds nothing, matching write, which omits the key for an
// empty list.
void ParticleEffect::read(Json &json, const Ref<JsonValue> &jsonData) {
    if (Ref<JsonValue> list = jsonData->get("controllers")) {
        for (const Ref<JsonValue> &child : *list) {
            auto controller =
                unbox<Ref<ParticleController>>(json.readValue(Class::of<ParticleController>(), nullptr, child));
            // A null entry is refused here because the other methods call through every element
            // unchecked.
            if (!controller) throw SerializationException("A controller expected");
            controllers.add(controller);
        }
    }
    // Both corners are read before the box is replaced, so a missing key throws with the old box
    // intact. Without "bounds" the box stays as it was.
    if (Ref<JsonValue> box = jsonData->get("bounds")) bounds.emplace(readVector(box, "min"), readVector(box, "max"));
}

} // namespace vuz::particles
