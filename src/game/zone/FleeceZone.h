#pragma once
// Builds every level of the descent and keeps the part of the run that belongs to its levels: the depth, the
// choices taken, how often each choice was offered, and the level's altar, ladder, exit and fleece. Its draws
// come from the shared generator without reseeding, except an altar's offers, which are drawn from the seed
// the altar keeps so that they stay the same across a save and a restore.

#include <cstdint>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/utility/Array.h"
#include "engine/world/Zone.h"
#include "game/zone/Demons.h"
#include "vuz/utils/Comparator.h"

namespace zerel {

class Altar;
class Choice;
class God;
class Ladder;
class Level;
class Monster;
class Tile;

class FleeceZone : public Zone {
public:
    // Fewest offers first.
    class ChoiceComparator : public vuz::Comparator<vuz::Ref<Choice>> {
    public:
        explicit ChoiceComparator(FleeceZone *hz) : hz(hz) {}
        int compare(const vuz::Ref<Choice> &a, const vuz::Ref<Choice> &b) const override;
        FleeceZone *hz;
    };

    // Depths with an altar; the fleece and the first portal lie one deeper.
    static constexpr int32_t LAST_ALTAR_DEPTH = 15;
    static constexpr int32_t FLEECE_DEPTH = 16;

    FleeceZone() : choiceComparator(this) {}

    bool attemptGeneration() override;
    virtual vuz::Ref<Tile> addSpawn(Level &level);
    virtual vuz::Ref<Tile> addLadder(Level &level);
    virtual void addMonsters(std::vector<vuz::Ref<Tile>> &tiles);
    virtual vuz::Ref<Monster> addRandomMonster(Tile *tile, int32_t index);
    // The kind for the index at this depth; from depth 39 on one draw decides footman or not.
    Demons::Kind monsterKind(bool connectedToExit, int32_t index);
    // The altar, or from the fleece depth on the portal (and at it the fleece); null when no tile was left.
    virtual vuz::Ref<Tile> addAltar(std::vector<vuz::Ref<Tile>> &tiles);
    virtual vuz::Ref<Altar> makeAltar(Tile *tile);
    // Draws the altar's offers from its seed.
    virtual void createChoices(Altar &altar);
    virtual void createDebugChoices(Altar &altar);
    // Counts one offer for every offer of the altar that is not disabled.
    virtual void recordChoicesOffered();
    virtual bool isChoiceTypeTaken(std::type_index type);
    // Repeatable choices never; others when taken, too deep, locked, missing a requirement or in conflict.
    virtual bool isChoiceHidden(Choice &choice);
    virtual void addFillers(Altar &altar, int32_t count);
    virtual God &pickGod();
    void incChoiceOffered(const vuz::Ref<Choice> &choice);
    // The offer count of a choice, 0 when never offered.
    int32_t offerCount(const vuz::Ref<Choice> &choice) const;
    void setOfferCount(const vuz::Ref<Choice> &choice, int32_t count);

    int32_t depth = 1;
    utility::Array<vuz::Ref<Choice>> choicesTaken;
    // Offer counts in the order the choices were first counted, so a save lists them the same way each time.
    std::vector<std::pair<vuz::Ref<Choice>, int32_t>> choicesPassed;
    vuz::Ref<Tile> exitTile;
    vuz::Ref<Altar> currentAltar;
    vuz::Ref<Ladder> currentLadder;
    ChoiceComparator choiceComparator;
    vuz::Ref<Tile> fleeceTile;

private:
    // The maximum of the warrior's health.
    int32_t maxHealth();
};

} // namespace zerel
