#pragma once
// A siege engine that cannot move: it faces one of the six directions, turns one step a turn toward the
// warrior, loads when he stands in its line and then fires a bolt that hurts everything along that line.

#include <cstdint>
#include <string>

#include "engine/ability/Ability.h"
#include "engine/entity/Monster.h"

namespace zerel {

class Ballista : public Monster {
public:
    // A ray of five tiles that always starts beside the ballista in its facing, wherever it is aimed; the
    // mind fires it at the facing tile.
    class DirectionalAbility : public Ability {
    public:
        explicit DirectionalAbility(Ballista *ballista);
        TileList getAffectedTiles(Tile *target) override;
        // Aimed at the tile the ballista faces (none at the board's edge: not used).
        bool useSelfTargeting(Entity *by) override;

        Ballista *ballista;
    };
    class Fire : public DirectionalAbility {
    public:
        using DirectionalAbility::DirectionalAbility;
        float getScore(Tile *) override;
        bool doUse(Tile *target) override;
    };
    class Load : public DirectionalAbility {
    public:
        explicit Load(Ballista *ballista);
        // The base score (the warrior in the line) while unloaded.
        float getScore(Tile *target) override;
        bool doUse(Tile *target) override;
    };
    class Rotate : public Ability {
    public:
        explicit Rotate(Ballista *ballista);
        float getScore(Tile *) override { return 1.0f; }
        bool doUse(Tile *target) override;

        Ballista *ballista;
    };

    Ballista();
    static vuz::Ref<Ballista> create(Tile *tile);

    void setDir(int32_t dir);
    void setLoaded(bool loaded);
    // Turns one step clockwise, one step anticlockwise, or by n steps.
    void rr() { setDir((dir + 1) % 6); }
    void rl() { setDir((dir + 5) % 6); }
    void rotate(int32_t n) { setDir((dir + n + 6) % 6); }
    void updateGraphics();
    void setupMind();
    std::string getInfo() override { return ""; }

    int32_t dir = 0;
    bool loaded = false;
    // The abilities, in the order the mind tries them (the turn is named apart from rotate()).
    vuz::Ref<Ability> fire, load, rotate_;
};

} // namespace zerel
