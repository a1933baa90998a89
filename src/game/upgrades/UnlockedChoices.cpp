/*
 * Looks up the upgrade an achievement unlocks in a fixed table of key and accessor pairs, scanned
 * from the top. A file-level constant runs install() during static initialisation, which puts of()
 * in the achievements' resolver slot, so whoever calls through that slot ends in this table.
 */
#include "game/upgrades/UnlockedChoices.h"

#include "engine/Achievements.h"
#include "game/upgrades/Choice.h"

namespace zerel {

vuz::Ref<Choice> UnlockedChoices::of(const std::string &achievementKey) {
    struct Row {
        const char *achievement;
        const vuz::Ref<Choice> &(*choice)();
    };
    // Rows hold accessor functions instead of choices, so setting up the table fetches no upgrade;
    // only the matching row's accessor is called.
    static const Row rows[] = {
        {"ACH_WIN_NEW", Choice::throwStandardChoice},
        {"ACH_DEPTH_27_NEW", Choice::leapStrikeChoice},
        {"ACH_NO_PRAY_NEW", Choice::bashCone2},
        {"ACH_TURNS_NEW", Choice::leapSwiftnessChoice},
        {"ACH_NO_DAMANGE_NEW", Choice::bashShielding2},
        {"ACH_NO_WIZ_DEM_KILL_NEW", Choice::throwBeamChoice},
        {"ACH_WIN_STREAK_3", Choice::lungeSwordChoice},
        {"ACH_NO_KILL_AFTER_FLEECE", Choice::lungeWidthChoice},
        {"ACH_DEPTH_10", Choice::throwRecallChoice},
        {"ACH_MULTI_KILL", Choice::agilityChoice},
        {"ACH_CONSEC_KILLS", Choice::throwFollowChoice},
        {"ACH_COMBO_BASH", Choice::bashSelfKnock},
        {"ACH_MAX_RESTO", Choice::bashShielding},
        {"ACH_LEAP_STAB_KILLS", Choice::leapMaxEnergy3},
        {"ACH_LEAP_LUNGE_KILLS", Choice::throwDist3},
        {"ACH_BOMB_KILLS", Choice::bashForce2},
        {"ACH_ZEREL_KILLS", Choice::bashCD2},
        {"ACH_CRUSH_KILLS", Choice::leapEnergyRegen2},
    };
    for (auto &row : rows)
        if (achievementKey == row.achievement) return row.choice();
    return nullptr;
}

void UnlockedChoices::install() {
    // Plain assignment, so calling this again simply puts of() back over whatever replaced it.
    Achievements::unlockedChoices() = of;
}

namespace {

// The comma expression runs install() for its effect and yields true, which gives the constant
// something to hold.
const bool unlockedChoicesInstalled = (UnlockedChoices::install(), true);

} // namespace

} // namespace zerel
