#pragma once
// A levelled, named effect an entity runs at fixed moments: when it kills, moves or ends its turn, or when
// game code triggers it. The families KillPassive, MovePassive, TurnCompletePassive and ManualPassive add
// their trigger; content supplies the concrete passives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {
class Drawable;
}

namespace zerel {

class Entity;
class Tile;

class Passive : public vuz::Object {
public:
    virtual void clear() { level = 1; }
    virtual void upgrade() { level += 1; }
    // Called each time the passive is given to an entity.
    virtual void onPassiveGained(Entity &) {}
    virtual std::string getName();
    // The empty text without a key; subclasses describe the current level.
    virtual std::string getLevelDescription();
    virtual std::string getDescription() { return level != 0 ? getLevelDescription() : ""; }
    virtual vuz::Ref<vuz::Drawable> getDrawable() { return nullptr; }
    // The description one level up; the level is left as it was.
    virtual std::string getUpgradeDescription();
    virtual std::string getLevelDescription(int32_t n);

    // Names the passive's texts ("CHOICE_" + key + "_NAME"); none for passives without texts.
    std::optional<std::string> key;
    int32_t level = 1;
};

class KillPassive : public Passive {
public:
    // The owner killed the victim.
    virtual bool onKill(Entity &owner, Entity &victim) = 0;
};

class ManualPassive : public Passive {
public:
    virtual bool trigger(Entity &owner) = 0;
};

class MovePassive : public Passive {
public:
    // The mover went from one tile to the other.
    virtual bool onMove(Entity &owner, Entity &mover, Tile *from, Tile *to) = 0;
    // The tiles such a move would act on, for the player's preview.
    virtual std::vector<vuz::Ref<Tile>> getAffectedTiles(Entity &, Entity &, Tile *, Tile *) { return {}; }
};

class TurnCompletePassive : public Passive {
public:
    virtual bool onTurnComplete(Entity &owner) = 0;
};

} // namespace zerel
