#pragma once
// The warrior's passive powers that belong to no item: energy on every kill (bloodlust), a reward for killing
// on three turns in a row (an extra turn, a heal, or a refill of every item), a heal on each descent while
// carrying the fleece, a turn of invulnerability after taking damage, and energy for standing beside the
// warrior. The upgrades create and level them; the fleece gives the descent passive.

#include <cstdint>
#include <string>

#include "engine/component/Passive.h"
#include "vuz/graphics/Color.h"

namespace zerel {

class Player;

class Passives {
public:
    Passives() = delete;

    // Energy on every kill: three more per level, six at the first.
    class BloodlustPassive : public KillPassive {
    public:
        static constexpr int32_t ENERGY_PER_LEVEL = 3;
        using Passive::getLevelDescription;
        std::string getName() override;
        std::string getLevelDescription() override;
        bool onKill(Entity &owner, Entity &victim) override;
        virtual int32_t getEnergyRestored();
    };

    // A reward once the warrior has killed on killRequired turns in a row, at most once a turn: at the kill,
    // or (delayEffect) after the rest of the turn.
    class ConsecutiveKillsPassive : public KillPassive {
    public:
        ConsecutiveKillsPassive();
        // Puts the streak on the resource bar, emptied, with this passive's colour.
        void onPassiveGained(Entity &owner) override;
        vuz::Ref<vuz::Drawable> getDrawable() override;
        bool onKill(Entity &owner, Entity &victim) override;
        // The warrior's turn ended: a delayed reward is given, and the turn's flags clear.
        virtual void onTurnComplete();
        // The reward; false when it could do nothing (it may then fire again at the next kill). The plain
        // streak rewards nothing.
        virtual bool doEffect(Player &) { return true; }

        int32_t killRequired = 3;
        vuz::Color color;
        // What the warrior calls at the end of his turn (his consecPassive): forwards to onTurnComplete().
        vuz::Ref<TurnCompletePassive> turnEnd;
        bool delayEffect = false;
        bool doEffectAtTurnComplete = false;
        bool effectDoneThisTurn = false;
        bool oncePerDepth = false;
    };

    // An extra turn, in which the sandals may leap again.
    class AgilityPassive : public ConsecutiveKillsPassive {
    public:
        AgilityPassive();
        bool doEffect(Player &player) override;
    };

    // One health, once a depth, never at full health.
    class RegenerationPassive : public ConsecutiveKillsPassive {
    public:
        RegenerationPassive();
        bool doEffect(Player &player) override;
    };

    // After the turn: full energy, the buckler's and the spear's cool-downs over, a thrown spear back in hand.
    class SurgePassive : public ConsecutiveKillsPassive {
    public:
        SurgePassive();
        bool doEffect(Player &player) override;
    };

    // One health at each new level while the warrior carries the fleece.
    class FleeceDescendPassive : public ManualPassive {
    public:
        FleeceDescendPassive();
        bool trigger(Entity &owner) override;
    };

    // A turn of invulnerability after each damaging hit.
    class ProtectionPassive : public ManualPassive {
    public:
        using Passive::getLevelDescription;
        void onPassiveGained(Entity &owner) override;
        std::string getName() override { return "Protection"; }
        std::string getLevelDescription() override { return "Become temporarily invulnerable after taking damage."; }
        vuz::Ref<vuz::Drawable> getDrawable() override;
        bool trigger(Entity &owner) override;
    };

    // Energy for the warrior whenever the owner moves next to him.
    class CouragePassive : public MovePassive {
    public:
        bool onMove(Entity &owner, Entity &mover, Tile *from, Tile *to) override;
        int32_t amount = 0;
    };
};

} // namespace zerel
