#pragma once
// A short-lived entity that plays one animation on a tile (a bash, blood, an explosion, a fall, a fireball)
// and then marks itself dead.

#include <string>

#include "engine/entity/Entity.h"

namespace zerel {

class AnimatedEffect : public Entity {
public:
    // In the current tile art the scale is a quarter larger.
    AnimatedEffect(Tile &tile, const std::string &artName, int32_t originX, int32_t originY, float scale);
    void render(vuz::Batch &batch, float delta) override;

    class BashEffect;
    class BloodEffect;
    class ExplosionEffect;
    class FallEffect;
    class FireballEffect;
};

class AnimatedEffect::BashEffect : public AnimatedEffect {
public:
    explicit BashEffect(Tile &tile) : AnimatedEffect(tile, "bash", 24, 24, 1.0f) {}
};

class AnimatedEffect::BloodEffect : public AnimatedEffect {
public:
    explicit BloodEffect(Tile &tile) : AnimatedEffect(tile, "blood", 24, 24, 1.0f) {}
};

class AnimatedEffect::ExplosionEffect : public AnimatedEffect {
public:
    explicit ExplosionEffect(Tile &tile) : AnimatedEffect(tile, "explosion", 24, 24, 1.5f) {}
};

class AnimatedEffect::FallEffect : public AnimatedEffect {
public:
    explicit FallEffect(Tile &tile) : AnimatedEffect(tile, "fall", 24, 16, 1.0f) {}
};

// Waits its delay before playing.
class AnimatedEffect::FireballEffect : public AnimatedEffect {
public:
    FireballEffect(Tile &tile, float scale, float delay);
};

} // namespace zerel
