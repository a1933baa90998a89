#pragma once
// One candidate action of a monster in the monsters' turn: do nothing, step to a tile, or use an ability on a
// tile. It scores itself through its mind when it is made; higher is better.

#include <cstdint>
#include <string>

#include "vuz/utils/Object.h"

namespace zerel {

class Ability;
class SmartMind;
class Tile;

class Turn : public vuz::Object {
public:
    enum class TurnType { DO_NOTHING, MOVE, USE_ABILITY };

    explicit Turn(SmartMind &mind);
    Turn(SmartMind &mind, Tile *destination);
    // The ability's user must already be the mind's owner.
    Turn(SmartMind &mind, const vuz::Ref<Ability> &ability, Tile *target);

    virtual bool consumesTurn() { return true; }
    // -1 when this scores higher, +1 when lower, 0 when equal or either is not a number: best first.
    virtual int compareTo(const Turn &other) const;
    std::string toString() const override;

    TurnType type;
    Tile *newLocation = nullptr;
    vuz::Ref<Ability> ability;
    Tile *abilityTarget = nullptr;
    float score = 0;

    static const char *nameOf(TurnType type);
};

} // namespace zerel
