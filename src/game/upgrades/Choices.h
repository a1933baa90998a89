#pragma once
// The COMBO god's three kill-streak rewards, the fleece's regeneration, the dummy the descent's streak
// bookkeeping uses, and a protection upgrade that is never registered.

#include "game/upgrades/Kill3Choice.h"

namespace zerel {

class Choices {
public:
    Choices() = delete;

    // One health at a kill that completes the streak, once a depth.
    class RegenerationChoice : public Kill3Choice {
    public:
        RegenerationChoice();
        int32_t getSortOrder() override { return 6; }
    };

    // Full energy and every cool-down over, after a turn that completes the streak.
    class SurgeChoice : public Kill3Choice {
    public:
        SurgeChoice();
        int32_t getSortOrder() override { return 6; }
    };

    // An extra turn at a kill that completes the streak.
    class AgilityChoice : public Kill3Choice {
    public:
        AgilityChoice();
        int32_t getSortOrder() override { return 6; }
    };

    // One health at each descent while carrying the fleece.
    class FleeceRegenChoice : public PassiveChoice {
    public:
        FleeceRegenChoice();
        // The fortitude picture.
        vuz::Ref<vuz::Drawable> getDrawable(bool forceEnabled) override;
    };

    class ProtectionChoice : public PassiveChoice {
    public:
        ProtectionChoice();
    };

    // Stands for "no prayer" in the descent's bookkeeping; no altar offers it and it has no effect.
    class DummyChoice : public Choice {
    public:
        DummyChoice();
    };
};

} // namespace zerel
