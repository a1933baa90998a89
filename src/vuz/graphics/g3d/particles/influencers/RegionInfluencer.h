#pragma once
// The texture region of each particle: one for all, one at random at birth, or one chosen by the life
// percent. Regions that came from an atlas keep their image name so that a loaded effect finds them again in
// the atlas it names.

#include <optional>
#include <string>

#include "vuz/graphics/g3d/particles/ParallelArray.h"
#include "vuz/graphics/g3d/particles/influencers/Influencer.h"

namespace vuz {
class Texture;
class TextureAtlas;
class TextureRegion;
} // namespace vuz

namespace vuz::particles {

class RegionInfluencer : public Influencer {
public:
    class AspectTextureRegion;
    class Single;
    class Random;
    class Animated;

    static inline const std::string ASSET_DATA = "atlasAssetData";

    Array<Ref<AspectTextureRegion>> regions;
    Ref<ParallelArray::FloatChannel> regionChannel;
    std::optional<std::string> atlasName;

    // One region covering the whole texture.
    RegionInfluencer();
    explicit RegionInfluencer(int32_t regionsCount);
    explicit RegionInfluencer(const std::vector<Ref<TextureRegion>> &textureRegions);
    explicit RegionInfluencer(const Ref<Texture> &texture);
    // Copies of the other's regions; the atlas name stays behind.
    explicit RegionInfluencer(const RegionInfluencer &other);

    virtual void setAtlasName(std::optional<std::string> name) { atlasName = std::move(name); }
    virtual void add(const std::vector<Ref<TextureRegion>> &textureRegions);
    virtual void clear();

    void allocateChannels() override;
    void save(AssetManager &manager, ResourceData &data) override;
    // Only an influencer that recorded an atlas takes one back.
    void load(AssetManager &manager, ResourceData &data) override;
    void write(Json &json) override;
    void read(Json &json, const Ref<JsonValue> &jsonData) override;

protected:
    // Writes the region into the six floats of the particle's run.
    void put(const AspectTextureRegion &region, size_t base);

private:
    int32_t ordinal(ResourceData &data) const;
};

class RegionInfluencer::AspectTextureRegion : public Object {
public:
    float u = 0, v = 0, u2 = 0, v2 = 0;
    float halfInvAspectRatio = 0;
    std::optional<std::string> imageName;

    AspectTextureRegion() = default;
    explicit AspectTextureRegion(const TextureRegion &region) { set(region); }
    explicit AspectTextureRegion(const AspectTextureRegion &other) : Object() { set(other); }
    void set(const TextureRegion &region);
    void set(const AspectTextureRegion &other);
    // Takes the coordinates of the atlas region of the image name; a name the atlas lacks changes nothing.
    void updateUV(const TextureAtlas &atlas);
};

// Every slot shows the first region, written once at init.
class RegionInfluencer::Single : public RegionInfluencer {
public:
    using RegionInfluencer::RegionInfluencer;
    Single() = default;
    explicit Single(const Single &other) : RegionInfluencer(other) {}
    void init() override;
    Ref<ParticleControllerComponent> copy() override { return make<Single>(*this); }
};

class RegionInfluencer::Random : public RegionInfluencer {
public:
    using RegionInfluencer::RegionInfluencer;
    Random() = default;
    explicit Random(const Random &other) : RegionInfluencer(other) {}
    void activateParticles(int32_t startIndex, int32_t count) override;
    Ref<ParticleControllerComponent> copy() override { return make<Random>(*this); }
};

class RegionInfluencer::Animated : public RegionInfluencer {
public:
    Ref<ParallelArray::FloatChannel> lifeChannel;
    using RegionInfluencer::RegionInfluencer;
    Animated() = default;
    explicit Animated(const Animated &other) : RegionInfluencer(other) {}
    void allocateChannels() override;
    void update() override;
    Ref<ParticleControllerComponent> copy() override { return make<Animated>(*this); }
};

} // namespace vuz::particles
