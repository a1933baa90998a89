#pragma once
// The base of the four demons the levels are populated with: one hit point, walking, blocking, a planning
// mind over a single attack, and "mon_" art (tinted "mon_goblin_" art in the legacy tile art) that switches
// to a cooling-down look while an art-changing attack cools down. The kinds set only their attack and a
// few settings; the factories here make and place them.

#include <optional>
#include <string>

#include "engine/ability/Ability.h"
#include "engine/entity/Monster.h"
#include "vuz/graphics/Color.h"

namespace zerel {

class TavrinoDemon : public Monster {
public:
    // The blunt blow a disarmed demon keeps: it knocks back or stuns instead of wounding.
    class DisarmedAttack : public Ability {
    public:
        using Ability::Ability;
        void init() override;
        bool doUse(Tile *target) override;
    };

    TavrinoDemon();

    // Drops its attack for a blunt blow, and looks like a plain goblin.
    void disarm() override;
    void setGraphicCooldown(bool cooling) override;
    // Save text: the entity's members, then "cd", the attack's cool-down when one is running. A restored demon
    // is awake and shows its cooling-down look at once.
    void write(vuz::Json &json) override;
    void read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &value) override;

    // The factories: each makes the kind and places it on the tile (a failed placement is not reported).
    static vuz::Ref<TavrinoDemon> createSword(Tile *tile);
    static vuz::Ref<TavrinoDemon> createBow(Tile *tile);
    static vuz::Ref<TavrinoDemon> createBomb(Tile *tile);
    static vuz::Ref<TavrinoDemon> createWizard(Tile *tile);
    static void setBaseColor(TavrinoDemon &demon, const vuz::Color &color) { demon.baseColor = color; }
    static void setBaseTexture(TavrinoDemon &demon, const std::string &name) { demon.baseTexture = name; }
    // "mon_" + name untinted in the current art, "mon_goblin_" + name in the base colour in the legacy art.
    static void setGraphic(TavrinoDemon &demon, const std::string &name);

    // The art name of the cooling-down look, for kinds whose attack changes the art.
    std::optional<std::string> baseTexture;
    vuz::Color baseColor = vuz::Color::WHITE;

protected:
    // Gives the mind its one attack and the kind's range and boldness.
    void arm(const vuz::Ref<Ability> &attack, int32_t preferedRange, float cowardice);
};

} // namespace zerel
