#include "game/Install.h"

#include <typeindex>
#include <utility>

#include "engine/Achievements.h"
#include "engine/HUD/Slot.h"
#include "engine/Hint.h"
#include "engine/Mode.h"
#include "engine/entity/Player.h"
#include "game/features/Altar.h"
#include "game/items/Boots.h"
#include "game/items/Buckler.h"
#include "game/items/WarriorKit.h"
#include "game/upgrades/Bloodlust.h"
#include "game/upgrades/Choices.h"
#include "game/upgrades/Wait.h"
#include "game/upgrades/boots/LeapEnergy3.h"
#include "game/upgrades/boots/LeapStrike.h"
#include "game/upgrades/boots/LeapSwift.h"
#include "game/upgrades/buckler/BashCD2.h"
#include "game/upgrades/buckler/BashCone2.h"
#include "game/upgrades/buckler/BashForce2.h"
#include "game/upgrades/buckler/BashSelfKnock.h"
#include "game/upgrades/buckler/BashShielding.h"
#include "game/upgrades/buckler/BashShielding2.h"
#include "game/upgrades/spear/LungeSword.h"
#include "game/upgrades/spear/LungeWidth.h"
#include "game/upgrades/spear/ThrowBeam.h"
#include "game/upgrades/spear/ThrowDist3.h"
#include "game/upgrades/spear/ThrowFollow.h"
#include "game/upgrades/spear/ThrowRecall.h"
#include "game/upgrades/spear/ThrowStandard.h"

namespace zerel {

namespace {

void hint(vuz::Ref<Hint> &slot, const char *key) {
    if (!slot) slot = vuz::make<Hint>(key);
}

// The upgrade each achievement unlocks; the last two unlock none.
vuz::Ref<Choice> unlockedBy(const std::string &key) {
    static const std::pair<const char *, std::type_index> unlocks[] = {
        {"ACH_MAX_RESTO", typeid(BashShielding)},
        {"ACH_COMBO_BASH", typeid(BashSelfKnock)},
        {"ACH_MULTI_KILL", typeid(Choices::AgilityChoice)},
        {"ACH_CONSEC_KILLS", typeid(ThrowFollow)},
        {"ACH_LEAP_STAB_KILLS", typeid(LeapEnergy3)},
        {"ACH_LEAP_LUNGE_KILLS", typeid(ThrowDist3)},
        {"ACH_BOMB_KILLS", typeid(BashForce2)},
        {"ACH_ZEREL_KILLS", typeid(BashCD2)},
        {"ACH_CRUSH_KILLS", typeid(Bloodlust2)},
        {"ACH_DEPTH_10", typeid(ThrowRecall)},
        {"ACH_WIN_NEW", typeid(ThrowStandard)},
        {"ACH_DEPTH_27_NEW", typeid(LeapStrike)},
        {"ACH_NO_DAMANGE_NEW", typeid(BashShielding2)},
        {"ACH_TURNS_NEW", typeid(LeapSwift)},
        {"ACH_NO_PRAY_NEW", typeid(BashCone2)},
        {"ACH_NO_WIZ_DEM_KILL_NEW", typeid(ThrowBeam)},
        {"ACH_WIN_STREAK_3", typeid(LungeSword)},
        {"ACH_NO_KILL_AFTER_FLEECE", typeid(LungeWidth)},
    };
    for (const auto &[achievement, type] : unlocks)
        if (key == achievement) return Choice::of(type);
    return nullptr;
}

} // namespace

void installContent() {
    WarriorKit::install();

    hint(Slot::NO_ITEM_HINT, "EMPTY_ITEM_SLOT");
    hint(Mode::NULL_BUMP_HINT, "NULL_BUMP");
    hint(Mode::NO_SPEAR_EXIT_HINT, "NO_SPEAR_EXIT");
    hint(Mode::WARNING_HINT, "NEW_WARNING");
    hint(Player::WAIT_HINT, "NO_WAITING");
    hint(Altar::PRAY_HINT, "PRAY_HINT");
    hint(Boots::UNAVALIBLE_HINT, "BOOTS_UNAVALIBLE");
    hint(Buckler::UNAVALIBLE_HINT, "SHIELD_UNAVALIBLE");
    hint(Wait::GET_WAIT_HINT, "GET_WAIT");

    Achievements::unlockedChoices() = unlockedBy;
}

} // namespace zerel
