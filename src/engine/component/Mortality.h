#pragma once
// What damage does to an entity: the warrior loses one point per damaging hit (PlayerMortality), a demon dies
// from any hit (GlassMortality), and a plain hit-point count exists for content (HitPointMortality).

#include <cstdint>

#include "engine/component/Component.h"

namespace zerel {

class Entity;
class ManualPassive;
class Resource;

class Mortality : public Component {
public:
    Mortality() = default;
    explicit Mortality(Entity *owner) : owner(owner) {}
    virtual void takeDamage(int32_t amount, Entity *attacker) = 0;
    virtual void regen(int32_t amount) = 0;

    Entity *owner = nullptr;
};

class PlayerMortality : public Mortality {
public:
    // Shares the player's health resource, so the HUD shows it.
    PlayerMortality(Entity *owner, vuz::Ref<Resource> health);
    void takeDamage(int32_t amount, Entity *attacker) override;
    void regen(int32_t amount) override;
    virtual int32_t getDefense() { return 0; }
    virtual void setHP(int32_t hp);

    vuz::Ref<Resource> health;
    // Triggered after every damaging hit the player survives.
    vuz::Ref<ManualPassive> onTakeDamagePassive;
};

class GlassMortality : public Mortality {
public:
    using Mortality::Mortality;
    // The owner dies, whatever the amount.
    void takeDamage(int32_t amount, Entity *attacker) override;
    void regen(int32_t) override {}
    virtual vuz::Ref<Resource> getResource() { return nullptr; }
};

class HitPointMortality : public Mortality {
public:
    HitPointMortality(Entity *owner, int32_t hitPoints);
    void takeDamage(int32_t amount, Entity *attacker) override;
    void regen(int32_t amount) override;
    virtual int32_t getDefense() { return 0; }
    virtual void setHP(int32_t hp);

    vuz::Ref<Resource> health;
};

} // namespace zerel
