/*
 * Holds one shared object per kind of ground and dresses tile sprites from it. Each kind has a raw
 * accessor, which just returns the object, and a public one, which first makes sure the art is
 * loaded. Loading goes through values() and the raw accessors, then resize() fetches the frames
 * that setRegions() and setBase() later put on sprites.
 */
#include "engine/tile/Terrain.h"

#include "engine/common/C.h"
#include "engine/managers/MM.h"
#include "vuz/math/MathUtils.h"

namespace zerel {

namespace {
using AnimationMode = TileSprite::AnimationMode;
bool artLoaded = false;

// Builds a new frame list on each call, so replacing a terrain's frames leaves the list held by MM
// untouched.
vuz::Ref<TileSprite::Frames> framesOf(const std::string &name) {
    auto regions = MM::INSTANCE().getTextureRegions(name);
    auto frames = vuz::make<TileSprite::Frames>(true, regions->size);
    for (auto &region : *regions)
        frames->add(region);
    return frames;
}
} // namespace

Terrain::Terrain(std::string key, std::optional<std::string> textureString, int height, AnimationMode mode,
                 vuz::Color color, bool walkable, bool flyable, bool transparent)
    : key(std::move(key)), textureString(std::move(textureString)), walkable(walkable), flyable(flyable),
      transparent(transparent), height(height), animationMode(mode), color(color) {}

// Each kind is made on first use; its art is loaded, for every kind at once, on the first use of any.
#define ZEREL_TERRAIN(NAME, ...)                                                                                       \
    static Terrain &raw##NAME() {                                                                                      \
        static Terrain terrain(__VA_ARGS__);                                                                           \
        return terrain;                                                                                                \
    }                                                                                                                  \
    Terrain &Terrain::NAME() {                                                                                         \
        ensureArt();                                                                                                   \
        return raw##NAME();                                                                                            \
    }
// The numbers are heights: 1 raises the tile's ground sprites by one tileDZ step, -1 sinks them.
// The last three flags are walkable, flyable and transparent; REEDS, for one, can be walked
// through but not seen through.
ZEREL_TERRAIN(NULL_, "void", std::nullopt, 0, AnimationMode::NONE, C::white(), false, false, false)
ZEREL_TERRAIN(FLOOR, "ground", "floor", 0, AnimationMode::RANDOM_STATIC, C::white(), true, true, true)
ZEREL_TERRAIN(GRASS, "grass", "grass", 0, AnimationMode::RANDOM_STATIC, C::hColor(120), true, true, true)
ZEREL_TERRAIN(REEDS, "reeds", "reeds", 0, AnimationMode::RANDOM_STATIC, C::hColor(90), true, true, false)
ZEREL_TERRAIN(ROCK, "rock", "wall", 1, AnimationMode::NONE, C::white(), false, false, false)
ZEREL_TERRAIN(BRICK, "wall", "brick", 1, AnimationMode::NONE, C::white(), false, false, false)
ZEREL_TERRAIN(WATER, "water", "liquid", -1, AnimationMode::RANDOM, C::hColor(240), false, true, true)
ZEREL_TERRAIN(LAVA, "zerel", "liquid", -1, AnimationMode::RANDOM, C::hColor(0), false, true, true)
ZEREL_TERRAIN(ICE, "ice", "ice", 0, AnimationMode::NONE, C::hColor(180), true, true, true)
#undef ZEREL_TERRAIN

const std::vector<Terrain *> &Terrain::values() {
    // The raw accessors matter here: a public one would call ensureArt(), which calls values()
    // again while this list is still being initialised.
    static const std::vector<Terrain *> all = {&rawNULL_(), &rawFLOOR(), &rawGRASS(), &rawREEDS(), &rawROCK(),
                                               &rawBRICK(), &rawWATER(), &rawLAVA(),  &rawICE()};
    return all;
}

void Terrain::ensureArt() {
    if (artLoaded) return;
    artLoaded = true;
    for (Terrain *terrain : values())
        terrain->resize(false);
}

// The terrain objects stay, so pointers to them remain valid; just their frames are dropped until
// a public accessor loads them again.
void Terrain::resetArt() {
    artLoaded = false;
    for (Terrain *terrain : values()) {
        terrain->regions = nullptr;
        terrain->base = nullptr;
    }
}

// FLOOR gives "tile_floor", or "tile_floor_large" when large; the base has a single size. Sprites
// dressed earlier are not updated here, so tiles have to call setRegions() again, as
// Tile::resize() does.
void Terrain::resize(bool large) {
    this->large = large;
    base = framesOf("tile_base");
    if (textureString) regions = framesOf("tile_" + *textureString + (large ? "_large" : ""));
}

void Terrain::setRegions(TileSprite &sprite) {
    // A tile that showed the large art before a resize keeps its sprite: the size goes back with the art.
    if (large)
        sprite.overrideDimensions(40, 34, 20, 17);
    else
        sprite.useArtDimensions();
    // NULL_ has no texture and so no regions; its sprite gets an empty frame list instead of a
    // null one.
    sprite.set(regions ? regions : vuz::make<TileSprite::Frames>(), animationMode);
    sprite.set(color);
    if (this == &rawGRASS()) sprite.setFlipX(vuz::MathUtils::randomBoolean());
}

void Terrain::setBase(TileSprite &sprite) {
    sprite.set(base, AnimationMode::NONE);
    sprite.set(color);
}

std::string Terrain::getName() const {
    return MM::format(walkable ? "ENTITY_FLOOR_NAME" : "ENTITY_LAVA_NAME");
}

std::string Terrain::getInfo() const {
    return MM::format(walkable ? "ENTITY_FLOOR_DESC" : "ENTITY_LAVA_DESC");
}

} // namespace zerel
