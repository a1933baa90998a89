#pragma once
// The exit down to the next level: it stands on floor, shows a ladder (a locked variant in the legacy art) and
// carries an automatic interaction that asks the mode to leave the level.

#include <string>

#include "engine/component/Interaction.h"
#include "engine/entity/Exit.h"

namespace zerel {

class Ladder : public Exit {
public:
    // Stepping onto the ladder uses it: the mode decides whether the level is left.
    class UseLadder : public Interaction {
    public:
        UseLadder() { automatic = true; }
        std::string getName() override { return "Descend"; }
        bool activate(vuz::Object *target, Entity *user) override;
    };

    Ladder();
    void constructed() override;
    static std::string getDisplayName();

    std::string getName() override { return getDisplayName(); }
    // The description names the locked state in either art.
    std::string getInfo() override;
    vuz::Color getColor() override;
    virtual void setLocked(bool locked);
};

} // namespace zerel
