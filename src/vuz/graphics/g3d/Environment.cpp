/*
 * Sorts lights by kind into list attributes of the environment and takes them out again. A light
 * given as BaseLight goes through dispatch, which finds its concrete kind and calls the typed
 * overload; that one uses addTo or removeFrom. A kind's attribute is made with its first light and
 * removed with its last, so the environment's mask tells which kinds of light are present.
 */
#include "vuz/graphics/g3d/Environment.h"

#include "vuz/graphics/g3d/attributes/DirectionalLightsAttribute.h"
#include "vuz/graphics/g3d/attributes/PointLightsAttribute.h"
#include "vuz/graphics/g3d/attributes/SpotLightsAttribute.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

// The attribute is held by reference, so a light added to its list afterwards shows in the set.
// Only a new attribute needs set, which records its type in the mask.
template <class Kind, class Light> void addTo(Environment &environment, const Ref<Light> &light) {
    auto attribute = environment.get<Kind>(Kind::Type);
    if (!attribute) {
        attribute = make<Kind>();
        environment.set(attribute);
    }
    attribute->lights.add(light);
}

template <class Kind, class Light> void removeFrom(Environment &environment, const Ref<Light> &light) {
    if (!environment.has(Kind::Type)) return;
    auto attribute = environment.get<Kind>(Kind::Type);
    auto &lights = attribute->lights;
    // Stops at the first match, so a light added twice needs two removals. Stopping also means the
    // loop does not go on over the shifted list.
    for (int32_t i = 0; i < lights.size; i++)
        if (lights.items[i]->equals(light.get())) {
            lights.removeIndex(i);
            break;
        }
    // Dropping the empty list clears the kind's bit, so has(Kind::Type) is false again.
    if (lights.size == 0) environment.remove(Kind::Type);
}

// Checks the kind before anything changes.
template <class Each> void dispatch(const Ref<BaseLight> &light, Each &&each) {
    // A null light fails all three casts and ends in the exception too.
    if (auto directional = std::dynamic_pointer_cast<DirectionalLight>(light))
        each(directional);
    else if (auto point = std::dynamic_pointer_cast<PointLight>(light))
        each(point);
    else if (auto spot = std::dynamic_pointer_cast<SpotLight>(light))
        each(spot);
    else
        throw VuzRuntimeException("Unknown light type");
}

} // namespace

Environment &Environment::add(std::span<const Ref<BaseLight>> lights) {
    // An unknown light stops the loop with an exception; the lights before it stay added.
    for (const auto &light : lights)
        add(light);
    return *this;
}

Environment &Environment::add(const Array<Ref<BaseLight>> &lights) {
    for (int32_t i = 0; i < lights.size; i++)
        add(lights.items[i]);
    return *this;
}

Environment &Environment::add(const Ref<BaseLight> &light) {
    // The lambda is generic, so typed keeps its concrete type and picks the matching overload.
    // Passed as BaseLight it would call this method again without end.
    dispatch(light, [this](const auto &typed) { add(typed); });
    return *this;
}

Environment &Environment::add(const Ref<DirectionalLight> &light) {
    addTo<DirectionalLightsAttribute>(*this, light);
    return *this;
}

Environment &Environment::add(const Ref<PointLight> &light) {
    addTo<PointLightsAttribute>(*this, light);
    return *this;
}

Environment &Environment::add(const Ref<SpotLight> &light) {
    addTo<SpotLightsAttribute>(*this, light);
    return *this;
}

Environment &Environment::remove(std::span<const Ref<BaseLight>> lights) {
    for (const auto &light : lights)
        remove(light);
    return *this;
}

Environment &Environment::remove(const Array<Ref<BaseLight>> &lights) {
    for (int32_t i = 0; i < lights.size; i++)
        remove(lights.items[i]);
    return *this;
}

Environment &Environment::remove(const Ref<BaseLight> &light) {
    // As in add, the concrete type of typed selects the overload that does the work.
    dispatch(light, [this](const auto &typed) { remove(typed); });
    return *this;
}

Environment &Environment::remove(const Ref<DirectionalLight> &light) {
    removeFrom<DirectionalLightsAttribute>(*this, light);
    return *this;
}

Environment &Environment::remove(const Ref<PointLight> &light) {
    removeFrom<PointLightsAttribute>(*this, light);
    return *this;
}

Environment &Environment::remove(const Ref<SpotLight> &light) {
    removeFrom<SpotLightsAttribute>(*this, light);
    return *this;
}

} // namespace vuz
