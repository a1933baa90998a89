#pragma once
// The fixed kinds of ground, each with its art, flags and height. Every terrain loads its normal art the
// first time the kinds are used; afterwards only FLOOR and LAVA switch to the large art.

#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/TileSprite.h"
#include "vuz/graphics/Color.h"

namespace zerel {

class Terrain {
public:
    Terrain(const Terrain &) = delete;
    Terrain &operator=(const Terrain &) = delete;

    // The kinds, in order. NULL_ marks grid cells outside the playing area ("void").
    static Terrain &NULL_();
    static Terrain &FLOOR();
    static Terrain &GRASS();
    static Terrain &REEDS();
    static Terrain &ROCK();
    static Terrain &BRICK();
    static Terrain &WATER();
    static Terrain &LAVA();
    static Terrain &ICE();
    static const std::vector<Terrain *> &values();
    // Forgets the loaded art, so the next use loads it again (for tests, whose atlases end with them).
    static void resetArt();

    // "tile_base" frames, and "tile_" + art (+ "_large") frames.
    void resize(bool large);
    // Dresses a sprite in the terrain's art; each grass tile dressed makes one random draw for its mirror.
    void setRegions(TileSprite &sprite);
    void setBase(TileSprite &sprite);
    // The texts of the floor for walkable ground and of lava for everything else.
    std::string getName() const;
    std::string getInfo() const;

    const std::string key;
    const std::optional<std::string> textureString;
    const bool walkable, flyable, transparent;
    const int height;
    bool large = false;
    const TileSprite::AnimationMode animationMode;
    const vuz::Color color;
    vuz::Ref<TileSprite::Frames> regions;
    vuz::Ref<TileSprite::Frames> base;

    // Only the kinds above are made (once each, on first use).
    Terrain(std::string key, std::optional<std::string> textureString, int height, TileSprite::AnimationMode mode,
            vuz::Color color, bool walkable, bool flyable, bool transparent);

private:
    static void ensureArt();
};

} // namespace zerel
