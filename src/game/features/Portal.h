#pragma once
// A portal out of the run: stepping into it asks the mode, which may end the run as a victory.

#include "engine/component/Interaction.h"
#include "engine/entity/Exit.h"

namespace zerel {

class Portal : public Exit {
public:
    // Runs as soon as the warrior steps in; the mode's answer is the result.
    class UsePortal : public Interaction {
    public:
        UsePortal() { automatic = true; }
        bool activate(vuz::Object *owner, Entity *user) override;
    };

    // The mode event sent when the warrior stands in a portal.
    static constexpr int32_t AT_PORTAL = 102;

    Portal();
    void constructed() override;
};

} // namespace zerel
