// The colour, scale, region and spawn influencers.

#include <algorithm>

#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/ParticleEffect.h"
#include "vuz/graphics/g3d/particles/ParticleJson.h"
#include "vuz/graphics/g3d/particles/influencers/ColorInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/InfluencerChannels.h"
#include "vuz/graphics/g3d/particles/influencers/RegionInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/ScaleInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/SpawnInfluencer.h"
#include "vuz/graphics/g3d/particles/values/PrimitiveSpawnShapeValue.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/Numbers.h"

// Fills per-particle channels with colour, size, texture coordinates, position and rotation, and
// registers the influencer types that do so. allocateChannels has to run first, because the later
// steps write through the channel references it stores. Values that change over a particle's life
// are split in two: activateParticles draws a start and a difference into a private interpolation
// channel, and update blends them by the life percentage. Settings travel through write and read
// as JSON, while save and load handle the asset side: the atlas of a region influencer and
// whatever the spawn shape keeps.
VUZ_TYPE(vuz::particles::Influencer) {
    type.base<vuz::particles::ParticleControllerComponent>();
}
// The base kinds are registered without a constructor entry; the concrete kinds add one.
VUZ_TYPE(vuz::particles::ColorInfluencer) {
    type.base<vuz::particles::Influencer>();
}
VUZ_TYPE(vuz::particles::ColorInfluencer::Random) {
    type.base<vuz::particles::ColorInfluencer>().nested().constructor();
}
VUZ_TYPE(vuz::particles::ColorInfluencer::Single) {
    type.base<vuz::particles::ColorInfluencer>().nested().constructor();
}
VUZ_TYPE(vuz::particles::SimpleInfluencer) {
    type.base<vuz::particles::Influencer>();
}
VUZ_TYPE(vuz::particles::ScaleInfluencer) {
    type.base<vuz::particles::SimpleInfluencer>().constructor();
}
VUZ_TYPE(vuz::particles::RegionInfluencer) {
    type.base<vuz::particles::Influencer>();
}
VUZ_TYPE(vuz::particles::RegionInfluencer::AspectTextureRegion) {
    using R = vuz::particles::RegionInfluencer::AspectTextureRegion;
    // Region influencers write and read their regions as values of this type, so the field names
    // listed here are part of the stored format.
    type.nested()
        .constructor()
        .field("u", &R::u)
        .field("v", &R::v)
        .field("u2", &R::u2)
        .field("v2", &R::v2)
        .field("halfInvAspectRatio", &R::halfInvAspectRatio)
        .field("imageName", &R::imageName);
}
VUZ_TYPE(vuz::particles::RegionInfluencer::Single) {
    type.base<vuz::particles::RegionInfluencer>().nested().constructor();
}
VUZ_TYPE(vuz::particles::RegionInfluencer::Random) {
    type.base<vuz::particles::RegionInfluencer>().nested().constructor();
}
VUZ_TYPE(vuz::particles::RegionInfluencer::Animated) {
    type.base<vuz::particles::RegionInfluencer>().nested().constructor();
}
VUZ_TYPE(vuz::particles::SpawnInfluencer) {
    type.base<vuz::particles::Influencer>().constructor();
}

namespace vuz::particles {
namespace {

using influencer_detail::lifePercent;
using influencer_detail::privateChannel;

using Float = ParallelArray::FloatChannel;

// Dereferences the controller and its particle store, so the component must already be attached to
// a controller whose store exists.
ParallelArray &store(const ParticleControllerComponent &component) {
    return *component.controller->particles;
}

} // namespace

// Colour

void ColorInfluencer::allocateChannels() {
    colorChannel = store(*this).addChannel<Float>(ParticleChannels::Color);
}

void ColorInfluencer::Random::activateParticles(int32_t startIndex, int32_t count) {
    auto &data = colorChannel->data;
    const int32_t stride = colorChannel->strideSize;
    // The loop runs over float offsets, not particle numbers: with a stride of 4, startIndex 3 and
    // count 2 give the offsets 12 and 16, and 20 ends it.
    for (int32_t i = startIndex * stride, c = i + count * stride; i < c; i += stride) {
        const size_t k = static_cast<size_t>(i);
        data[k + ParticleChannels::RedOffset] = MathUtils::random();
        data[k + ParticleChannels::GreenOffset] = MathUtils::random();
        data[k + ParticleChannels::BlueOffset] = MathUtils::random();
        data[k + ParticleChannels::AlphaOffset] = MathUtils::random();
    }
}

void ColorInfluencer::Single::allocateChannels() {
    // The base call sets colorChannel, which both activateParticles and update dereference.
    ColorInfluencer::allocateChannels();
    // The fresh id keeps this start and difference apart from those of other influencers on the
    // same controller. The shared descriptor's id changes again with the next such call, so the
    // channel must be reached through this reference, not looked up by the descriptor.
    alphaInterpolationChannel = privateChannel(*controller, ParticleChannels::Interpolation);
    lifeChannel = store(*this).addChannel<Float>(ParticleChannels::Life);
}

// Draws the alpha range once per birth and stores it, so that update can replay the same range for
// this particle instead of drawing new random values each frame.
void ColorInfluencer::Single::activateParticles(int32_t startIndex, int32_t count) {
    auto &color = colorChannel->data;
    auto &alpha = alphaInterpolationChannel->data;
    for (int32_t p = startIndex, end = startIndex + count; p < end; p++) {
        const size_t c = static_cast<size_t>(p * colorChannel->strideSize);
        const size_t a = static_cast<size_t>(p * alphaInterpolationChannel->strideSize);
        const float alphaStart = alphaValue->newLowValue();
        // The high value is the end point of the alpha curve: a low of 0.2 and a high of 1 give a
        // difference of 0.8, so a scale of 0.5 yields 0.2 + 0.8 * 0.5 = 0.6.
        const float alphaDiff = alphaValue->newHighValue() - alphaStart;
        colorValue->getColor(0, color.data(), static_cast<int32_t>(c));
        // Alpha goes in after getColor because it comes from its own value, not from the gradient.
        // The life percentage is read from the channel, so it is whatever the life channel holds
        // for this slot at that moment.
        color[c + ParticleChannels::AlphaOffset] =
            alphaStart + alphaDiff * alphaValue->getScale(lifePercent(*lifeChannel, p));
        alpha[a + ParticleChannels::InterpolationStartOffset] = alphaStart;
        alpha[a + ParticleChannels::InterpolationDiffOffset] = alphaDiff;
    }
}

// Recomputes the colour of the live particles, slots 0 to size - 1, from the gradient and the
// alpha range stored at birth. Nothing accumulates between frames, so the result depends only on
// the current life percentage.
void ColorInfluencer::Single::update() {
    auto &color = colorChannel->data;
    const auto &alpha = alphaInterpolationChannel->data;
    for (int32_t p = 0, end = store(*this).size; p < end; p++) {
        const size_t c = static_cast<size_t>(p * colorChannel->strideSize);
        const size_t a = static_cast<size_t>(p * alphaInterpolationChannel->strideSize);
        const float percent = lifePercent(*lifeChannel, p);
        colorValue->getColor(percent, color.data(), static_cast<int32_t>(c));
        color[c + ParticleChannels::AlphaOffset] =
            alpha[a + ParticleChannels::InterpolationStartOffset] +
            alpha[a + ParticleChannels::InterpolationDiffOffset] * alphaValue->getScale(percent);
    }
}

void ColorInfluencer::Single::write(Json &json) {
    json.writeValue("alpha", box(alphaValue), Class::of<ScaledNumericValue>());
    json.writeValue("color", box(colorValue), Class::of<GradientColorValue>());
}

// The keys must match those in write; both values are replaced as a whole.
void ColorInfluencer::Single::read(Json &json, const Ref<JsonValue> &jsonData) {
    alphaValue = json::readObject<ScaledNumericValue>(json, jsonData, "alpha");
    colorValue = json::readObject<GradientColorValue>(json, jsonData, "color");
}

// One number over the life

void SimpleInfluencer::allocateChannels() {
    // The descriptor decides which particle property is driven, so a subclass has to set it before
    // this runs, as ScaleInfluencer does in its constructor.
    valueChannel = store(*this).addChannel<Float>(valueChannelDescriptor);
    interpolationChannel = privateChannel(*controller, ParticleChannels::Interpolation);
    lifeChannel = store(*this).addChannel<Float>(ParticleChannels::Life);
}

// Stores start and difference for update and writes the value at life 0 at once, so that a newborn
// particle has a valid value before the next update.
void SimpleInfluencer::activateParticles(int32_t startIndex, int32_t count) {
    for (int32_t p = startIndex, end = startIndex + count; p < end; p++) {
        const float start = value->newLowValue();
        float diff = value->newHighValue();
        // A relative high value is an offset from the start, otherwise it is the end point. With
        // low 2, high 10 and a scale of 0.5, the absolute case gives 2 + 8 * 0.5 = 6 and the
        // relative case 2 + 10 * 0.5 = 7.
        if (!value->isRelative()) diff -= start;
        const size_t k = static_cast<size_t>(p * interpolationChannel->strideSize);
        interpolationChannel->data[k + ParticleChannels::InterpolationStartOffset] = start;
        interpolationChannel->data[k + ParticleChannels::InterpolationDiffOffset] = diff;
        valueChannel->data[static_cast<size_t>(p * valueChannel->strideSize)] = start + diff * value->getScale(0);
    }
}

// Uses the same formula as the birth step, but with the stored pair and the current life
// percentage; only the curve is evaluated anew, and no random value is drawn.
void SimpleInfluencer::update() {
    for (int32_t p = 0, end = store(*this).size; p < end; p++) {
        const size_t k = static_cast<size_t>(p * interpolationChannel->strideSize);
        valueChannel->data[static_cast<size_t>(p * valueChannel->strideSize)] =
            interpolationChannel->data[k + ParticleChannels::InterpolationStartOffset] +
            interpolationChannel->data[k + ParticleChannels::InterpolationDiffOffset] *
                value->getScale(lifePercent(*lifeChannel, p));
    }
}

void SimpleInfluencer::write(Json &json) {
    json.writeValue("value", box(value), Class::of<ScaledNumericValue>());
}

void SimpleInfluencer::read(Json &json, const Ref<JsonValue> &jsonData) {
    value = json::readObject<ScaledNumericValue>(json, jsonData, "value");
}

ScaleInfluencer::ScaleInfluencer() {
    valueChannelDescriptor = ParticleChannels::Scale;
}

// Same steps as the base version, with the controller's x scale multiplied into both drawn values.
// The inherited update then needs no scale of its own, and a later change of the controller's
// scale reaches only particles born after it.
void ScaleInfluencer::activateParticles(int32_t startIndex, int32_t count) {
    const float scaleX = controller->scale_.x;
    for (int32_t p = startIndex, end = startIndex + count; p < end; p++) {
        const float start = value->newLowValue() * scaleX;
        float diff = value->newHighValue() * scaleX;
        // With low 1, high 3 and a controller scale of 2, start is 2 and the drawn high is 6: the
        // absolute difference is 4 and ends at 6, the relative one stays 6 and ends at 8.
        if (!value->isRelative()) diff -= start;
        const size_t k = static_cast<size_t>(p * interpolationChannel->strideSize);
        interpolationChannel->data[k + ParticleChannels::InterpolationStartOffset] = start;
        interpolationChannel->data[k + ParticleChannels::InterpolationDiffOffset] = diff;
        valueChannel->data[static_cast<size_t>(p * valueChannel->strideSize)] = start + diff * value->getScale(0);
    }
}

// Texture regions

void RegionInfluencer::AspectTextureRegion::set(const TextureRegion &region) {
    u = region.getU();
    v = region.getV();
    u2 = region.getU2();
    v2 = region.getV2();
    // Half the height of a quad that is one unit wide: a region 64 wide and 32 high gives 0.5 * 32
    // / 64 = 0.25. The casts prevent an integer division, which would give 0 here. The region's
    // width must not be 0.
    halfInvAspectRatio =
        0.5f * (static_cast<float>(region.getRegionHeight()) / static_cast<float>(region.getRegionWidth()));
    // Only an atlas region carries a name. For a plain region the previous imageName stays as it
    // was.
    if (auto *atlasRegion = dynamic_cast<const TextureAtlas::AtlasRegion *>(&region)) imageName = atlasRegion->name;
}

void RegionInfluencer::AspectTextureRegion::set(const AspectTextureRegion &other) {
    u = other.u;
    v = other.v;
    u2 = other.u2;
    v2 = other.v2;
    halfInvAspectRatio = other.halfInvAspectRatio;
    imageName = other.imageName;
}

// Looks the region up again by name in the given atlas. A region without a name, or one whose name
// the atlas lacks, keeps its present coordinates.
void RegionInfluencer::AspectTextureRegion::updateUV(const TextureAtlas &atlas) {
    if (!imageName) return;
    if (Ref<TextureAtlas::AtlasRegion> region = atlas.findRegion(*imageName)) set(*region);
}

// Adds no region itself; the constructors that delegate here fill the list afterwards.
RegionInfluencer::RegionInfluencer(int32_t regionsCount) : regions(false, regionsCount) {}

RegionInfluencer::RegionInfluencer() : RegionInfluencer(1) {
    auto region = make<AspectTextureRegion>();
    // With the half width of 0.5 that put writes, this half height makes the default region a
    // square.
    region->u2 = region->v2 = 1;
    region->halfInvAspectRatio = 0.5f;
    regions.add(region);
}

RegionInfluencer::RegionInfluencer(const std::vector<Ref<TextureRegion>> &textureRegions)
    : RegionInfluencer(static_cast<int32_t>(textureRegions.size())) {
    setAtlasName(std::nullopt);
    add(textureRegions);
}

RegionInfluencer::RegionInfluencer(const Ref<Texture> &texture)
    : RegionInfluencer(std::vector<Ref<TextureRegion>>{make<TextureRegion>(texture)}) {}

// Copies the region objects themselves, so that updateUV on one influencer does not alter the
// other. The channel reference is not taken over, so the copy needs its own allocateChannels.
RegionInfluencer::RegionInfluencer(const RegionInfluencer &other) : RegionInfluencer(other.regions.size) {
    for (const Ref<AspectTextureRegion> &region : other.regions)
        regions.add(make<AspectTextureRegion>(*region));
}

// Appends to the regions already present; call clear first to replace them.
void RegionInfluencer::add(const std::vector<Ref<TextureRegion>> &textureRegions) {
    regions.ensureCapacity(static_cast<int32_t>(textureRegions.size()));
    for (const Ref<TextureRegion> &region : textureRegions)
        regions.add(make<AspectTextureRegion>(*region));
}

// Dropping the atlas name as well makes a following save record nothing, until a new name is set.
void RegionInfluencer::clear() {
    atlasName.reset();
    regions.clear();
}

void RegionInfluencer::allocateChannels() {
    regionChannel = store(*this).addChannel<Float>(ParticleChannels::TextureRegion);
}

// The base is a float offset, already multiplied by the stride. The half width is always 0.5, so
// the aspect ratio is carried by the half height alone.
void RegionInfluencer::put(const AspectTextureRegion &region, size_t base) {
    auto &data = regionChannel->data;
    data[base + ParticleChannels::UOffset] = region.u;
    data[base + ParticleChannels::VOffset] = region.v;
    data[base + ParticleChannels::U2Offset] = region.u2;
    data[base + ParticleChannels::V2Offset] = region.v2;
    data[base + ParticleChannels::HalfWidthOffset] = 0.5f;
    data[base + ParticleChannels::HalfHeightOffset] = region.halfInvAspectRatio;
}

// Position of this influencer among the region influencers of the document's effect, or -1 outside an effect.
int32_t RegionInfluencer::ordinal(ResourceData &data) const {
    auto *effect = dynamic_cast<ParticleEffect *>(data.resource.get());
    if (!effect) return -1;
    int32_t seen = 0;
    for (const Ref<ParticleController> &c : effect->getControllers())
        for (const Ref<Influencer> &influencer : c->influencers) {
            // The identity test comes before the count, so the result starts at 0 and excludes
            // this influencer. If the first controller holds a colour and a region influencer and
            // the second a region influencer, the last one gets 1.
            if (influencer.get() == this) return seen;
            if (dynamic_cast<RegionInfluencer *>(influencer.get())) seen++;
        }
    return -1;
}

void RegionInfluencer::save(AssetManager &, ResourceData &data) {
    if (!atlasName) return;
    // The entry under this key is shared by the region influencers of one document, so it is
    // created only when an earlier one has not done so.
    Ref<ResourceData::SaveData> saveData = data.getSaveData(ASSET_DATA);
    if (!saveData) saveData = data.createSaveData(ASSET_DATA);
    saveData->saveAsset(*atlasName, Class::of<TextureAtlas>());
    // Which region influencers recorded an atlas, so that only those take one back on load.
    std::vector<int32_t> owners;
    if (Value saved = saveData->load("owners"); !saved.isNull())
        for (const Value &item : unbox<std::vector<Value>>(saved))
            owners.push_back(toInt(unbox<double>(item)));
    // The owners read back above are kept and this one is appended, since the whole list is stored
    // again under the same key.
    owners.push_back(ordinal(data));
    saveData->save("owners", box(owners));
}

void RegionInfluencer::load(AssetManager &manager, ResourceData &data) {
    Ref<ResourceData::SaveData> saveData = data.getSaveData(ASSET_DATA);
    if (!saveData) return;
    // With an owners list, only the recorded influencers go on: for 0 and 2, the one with ordinal
    // 1 returns and keeps its regions. Without the list no such filter applies.
    if (Value saved = saveData->load("owners"); !saved.isNull()) {
        const int32_t self = ordinal(data);
        bool owner = false;
        for (const Value &item : unbox<std::vector<Value>>(saved))
            owner = owner || toInt(unbox<double>(item)) == self;
        if (!owner) return;
    }
    Ref<AssetDescriptor> descriptor = saveData->loadAsset();
    if (!descriptor) return;
    atlasName = descriptor->fileName;
    // The stored regions carry only coordinates and a name, so the coordinates are refreshed from
    // the atlas as it is now loaded.
    Ref<TextureAtlas> atlas = manager.get(*descriptor).as<TextureAtlas>();
    for (const Ref<AspectTextureRegion> &region : regions)
        region->updateUV(*atlas);
}

void RegionInfluencer::write(Json &json) {
    json.writeArrayStart("regions");
    for (const Ref<AspectTextureRegion> &region : regions)
        json.writeValue(box(region), Class::of<AspectTextureRegion>(), nullptr);
    json.writeArrayEnd();
}

void RegionInfluencer::read(Json &json, const Ref<JsonValue> &jsonData) {
    Ref<JsonValue> list = json::required(jsonData, "regions");
    // The default constructor puts one full region in the list; without this the regions read
    // would be appended behind it.
    regions.clear();
    for (const Ref<JsonValue> &child : *list) {
        auto region = unbox<Ref<AspectTextureRegion>>(json.readValue(Class::of<AspectTextureRegion>(), nullptr, child));
        if (!region) throw SerializationException("A region expected");
        regions.add(region);
    }
}

// Fills the slots up to the emitter's maximum once, since they all show the first region and
// births need no further write. The channel must be allocated by then, and an empty list leaves it
// untouched.
void RegionInfluencer::Single::init() {
    if (regions.size == 0) return;
    const AspectTextureRegion &region = *regions.items[0];
    const int32_t stride = regionChannel->strideSize;
    for (int32_t i = 0, c = controller->emitter->maxParticleCount * stride; i < c; i += stride)
        put(region, static_cast<size_t>(i));
}

// Picks a region for each newborn particle separately; the particle's slot keeps it until
// something writes there again.
void RegionInfluencer::Random::activateParticles(int32_t startIndex, int32_t count) {
    if (regions.size == 0) return;
    const int32_t stride = regionChannel->strideSize;
    for (int32_t i = startIndex * stride, c = i + count * stride; i < c; i += stride)
        put(*regions.random(), static_cast<size_t>(i));
}

void RegionInfluencer::Animated::allocateChannels() {
    RegionInfluencer::allocateChannels();
    lifeChannel = store(*this).addChannel<Float>(ParticleChannels::Life);
}

void RegionInfluencer::Animated::update() {
    if (regions.size == 0) return;
    const int32_t stride = regionChannel->strideSize;
    for (int32_t p = 0, end = store(*this).size; p < end; p++) {
        // Spreads the regions over the life: with 5 regions, a percentage of 0.5 gives 0.5 * 4 =
        // 2, the middle one, and 1 gives 4, the last. The clamp below keeps the index valid if the
        // percentage leaves the range 0 to 1.
        const int32_t index = toInt(lifePercent(*lifeChannel, p) * static_cast<float>(regions.size - 1));
        put(*regions.get(std::clamp(index, 0, regions.size - 1)), static_cast<size_t>(p * stride));
    }
}

// Spawn

SpawnInfluencer::SpawnInfluencer() : spawnShapeValue(make<PointSpawnShapeValue>()) {}

// The shape is duplicated through its own copy, which keeps its concrete kind, so the two
// influencers can be changed independently. The source must have a shape.
SpawnInfluencer::SpawnInfluencer(const SpawnInfluencer &other)
    : spawnShapeValue(std::static_pointer_cast<SpawnShapeValue>(other.spawnShapeValue->copy())) {}

void SpawnInfluencer::init() {
    spawnShapeValue->init();
}

void SpawnInfluencer::allocateChannels() {
    positionChannel = store(*this).addChannel<Float>(ParticleChannels::Position);
    rotationChannel = store(*this).addChannel<Float>(ParticleChannels::Rotation3D);
}

void SpawnInfluencer::start() {
    spawnShapeValue->start();
}

void SpawnInfluencer::activateParticles(int32_t startIndex, int32_t count) {
    auto &position = positionChannel->data;
    const int32_t stride = positionChannel->strideSize;
    for (int32_t i = startIndex * stride, c = i + count * stride; i < c; i += stride) {
        // The shape yields a point in the controller's local space, and the transform moves it
        // into the space the controller is placed in. TMP_V1 is reused on each pass, so its parts
        // are copied out before the next particle.
        spawnShapeValue->spawn(TMP_V1, controller->emitter->percent);
        TMP_V1.mul(controller->transform);
        const size_t k = static_cast<size_t>(i);
        position[k + ParticleChannels::XOffset] = TMP_V1.x;
        position[k + ParticleChannels::YOffset] = TMP_V1.y;
        position[k + ParticleChannels::ZOffset] = TMP_V1.z;
    }
    auto &rotation = rotationChannel->data;
    const int32_t rotationStride = rotationChannel->strideSize;
    // A separate loop, because the rotation channel has its own stride. The newborn particles all
    // take the controller's current rotation; later turns of the controller do not reach them from
    // here.
    for (int32_t i = startIndex * rotationStride, c = i + count * rotationStride; i < c; i += rotationStride) {
        controller->transform.getRotation(TMP_Q, true);
        const size_t k = static_cast<size_t>(i);
        rotation[k + ParticleChannels::XOffset] = TMP_Q.x;
        rotation[k + ParticleChannels::YOffset] = TMP_Q.y;
        rotation[k + ParticleChannels::ZOffset] = TMP_Q.z;
        rotation[k + ParticleChannels::WOffset] = TMP_Q.w;
    }
}

void SpawnInfluencer::write(Json &json) {
    json.writeValue("spawnShape", box(spawnShapeValue), Class::of<SpawnShapeValue>());
}

void SpawnInfluencer::read(Json &json, const Ref<JsonValue> &jsonData) {
    spawnShapeValue = json::readObject<SpawnShapeValue>(json, jsonData, "spawnShape");
}

// The influencer has no assets of its own; saving and loading them is left to the shape.
void SpawnInfluencer::save(AssetManager &manager, ResourceData &data) {
    spawnShapeValue->save(manager, data);
}
void SpawnInfluencer::load(AssetManager &manager, ResourceData &data) {
    spawnShapeValue->load(manager, data);
}

} // namespace vuz::particles
