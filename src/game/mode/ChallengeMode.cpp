/*
 * Runs the challenge way of playing: a descent whose warrior gets a fixed set of upgrades worked
 * out from a seed. The lobby or a number picker gives the seed; beginning a game makes the
 * warrior, zone and first level from it and hands him the build. Exits then deepen the zone until
 * a portal or a death ends the run, and the result is stored under the seed. Only seed and depth
 * are saved, so the build must come out the same each time it is drawn.
 */
#include "game/mode/ChallengeMode.h"

#include <algorithm>
#include <ctime>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/HUD/HUD.h"
#include "engine/Hint.h"
#include "engine/ZerelGame.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/entity/Exit.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/managers/Manager.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "engine/world/World.h"
#include "game/features/Portal.h"
#include "game/mode/HardChallengeMode.h"
#include "game/mode/Lobbies.h"
#include "game/mode/NormalChallengeMode.h"
#include "game/mode/Tapped.h"
#include "game/upgrades/Choice.h"
#include "game/zone/ChallengeZone.h"
#include "vuz/Preferences.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

ZEREL_SAVE_TAG("MODE_CHALLENGE", zerel::ChallengeMode)
ZEREL_SAVE_TAG("MODE_CHALLENGE_NORMAL", zerel::NormalChallengeMode)
ZEREL_SAVE_TAG("MODE_CHALLENGE_HARD", zerel::HardChallengeMode)

namespace zerel {

namespace {

// Also the preference key under which a seed's progress is stored.
std::string decimal(int64_t value) {
    return vuz::toText(value);
}

} // namespace

// One event shared by all callers, made on first use.
const vuz::Ref<MenuEvent> &ChallengeMode::RESTART_CHALLENGE() {
    static const vuz::Ref<MenuEvent> event =
        vuz::make<MenuEvent::ModeEvent>("MENU_CHALLENGE_RESTART", USER_REQUESTED_RESTART);
    return event;
}

// The build is drawn from this list with a seeded generator, so adding, removing or reordering
// entries changes what existing seeds give. The fortitude and fleece regeneration choices are left
// out because the build adds them in a step of its own.
const std::vector<vuz::Ref<Choice>> &ChallengeMode::originalChallengeChoices() {
    static const std::vector<vuz::Ref<Choice>> pool = {
        Choice::agilityChoice(),
        Choice::regenerationChoice(),
        Choice::surgeChoice(),
        Choice::lungeDepthChoice(),
        Choice::lungeSwordChoice(),
        Choice::lungeWidthChoice(),
        Choice::throwBeamChoice(),
        Choice::throwDist(),
        Choice::throwDist2(),
        Choice::throwDist3(),
        Choice::throwFollowChoice(),
        Choice::throwRecallChoice(),
        Choice::throwStandardChoice(),
        Choice::leapEnergyRegen(),
        Choice::leapEnergyRegen2(),
        Choice::leapEnergyRegen3(),
        Choice::leapEnergyRegen4(),
        Choice::leapDistChoice(),
        Choice::leapMaxEnergy(),
        Choice::leapMaxEnergy2(),
        Choice::leapMaxEnergy3(),
        Choice::leapMaxEnergy4(),
        Choice::leapStrikeChoice(),
        Choice::leapStunChoice(),
        Choice::leapSwiftnessChoice(),
        Choice::bashCD(),
        Choice::bashCD2(),
        Choice::bashCone(),
        Choice::bashCone2(),
        Choice::bashForce(),
        Choice::bashForce2(),
        Choice::bashShielding(),
        Choice::bashShielding2(),
        Choice::bashRing(),
        Choice::bashSelfKnock(),
    };
    return pool;
}

// Month counts from 0. Year 2000, month 2, day 1 gives 800000 + 62 + 1 = 800063. Month and day
// together reach at most 11 * 31 + 31 = 372, below the 400 between years, so no two days share a
// seed.
int64_t ChallengeMode::dailySeed(int32_t year, int32_t month, int32_t dayOfMonth) {
    return vuz::wrapAdd(vuz::wrapAdd(vuz::wrapMul(year, 400), vuz::wrapMul(month, 31)), dayOfMonth);
}

// Uses the player's local time, so the daily changes at local midnight. The year is counted from
// 1900 and must be shifted; the month already starts at 0, as the seed wants it.
int64_t ChallengeMode::todaysSeed() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dailySeed(local.tm_year + 1900, local.tm_mon, local.tm_mday);
}

// Mode

void ChallengeMode::restore(World *) {
    // Neither the upgrade icons nor the exit tile is written by this mode, so both are found again
    // after loading.
    showPrayerIcons();
    if (zone) zone->exitTile = findExitTile();
}

// Null when the level has no exit or the exit stands on no tile.
vuz::Ref<Tile> ChallengeMode::findExitTile() {
    auto exit = Entity::M.findSingleOrNull<Exit>();
    if (!exit || !exit->hasTile()) return nullptr;
    return std::static_pointer_cast<Tile>(exit->getTile()->shared_from_this());
}

void ChallengeMode::showPrayerIcons() {
    for (auto &choice : getVisibleChoices(zone ? zone->seed_ : 0))
        choice->updateHUD();
}

// A portal is enough by itself. An ordinary exit also needs the spear, in hand or lying on the
// same tile, so that it is not left behind.
bool ChallengeMode::readyToExit() {
    Player &player = *world->player;
    Tile *tile = player.getTile();
    if (!tile) return false;
    for (auto &entity : tile->getEntities())
        if (dynamic_cast<Portal *>(entity.get())) return true;
    return player.isAtExit() && (player.hasSpear() || tile->hasSpear());
}

bool ChallengeMode::handleInternal(int32_t code) {
    switch (code) {
    case AT_PORTAL:
        world->player->crown();
        world->gameOver(true, MM::format("MENU_CHALLENGE_WIN"));
        return true;
    case VIEW_CHOICES:
        viewGifts();
        return true;
    case USER_REQUESTED_RESTART: {
        // Copied first, because beginning the game replaces the zone. A restart counts as a loss:
        // a daily is marked failed and the win streak ends.
        int64_t seed = zone->seed_;
        onFailed(seed);
        beginGame(seed);
        return true;
    }
    default:
        return false;
    }
}

// Refuses without the spear in hand. A negative value makes the level anew at the same depth; zero
// or more goes one deeper.
bool ChallengeMode::atLevelExit(int how) {
    if (!world->player->hasSpear()) {
        if (NO_SPEAR_EXIT_HINT) NO_SPEAR_EXIT_HINT->showIfUnseen();
        return false;
    }
    if (how >= 0) zone->depth++;
    // The fade holds on to this zone by its own reference, so the level is made in the zone that
    // was left even if the mode has moved to another.
    auto target = zone;
    World *running = world;
    HUD::getInstance().fadeOutWorld(
        [target, running] {
            target->generateLevel();
            running->setDirty();
        },
        0);
    return true;
}

// Stores the result and reports it. A daily won without an earlier failure is an ace and lengthens
// the streak; one won after a failure is a plain victory and sets the streak to 0. Numbered seeds
// leave the streak alone.
void ChallengeMode::recordEnd(bool victory, const std::string &) {
    endRecorded_ = true;
    int64_t seed = zone->seed_;
    std::string key = decimal(seed);
    if (!victory) {
        onFailed(seed);
        reportEvent("death");
    } else if (!isDaily(seed)) {
        // The old progress has to be read before the win is stored below, or no win would count as
        // a first attempt.
        reportEvent("victory");
    } else if (seedProgress(seed) == PROG_NEVER_ATTEMPTED) {
        reportEvent("ace");
        // A negative stored value counts as no streak. With 2 stored, this win makes 3 and
        // completes the achievement.
        int32_t streak = std::max(0, getProgress(WIN_STREAK_KEY)) + 1;
        forceProgress(WIN_STREAK_KEY, streak);
        if (streak >= 3)
            if (auto achievement = Achievements::getAchievement(std::string(DAILY_ACHIEVEMENT)))
                achievement->complete();
    } else {
        reportEvent("victory");
        forceProgress(WIN_STREAK_KEY, 0);
    }
    if (victory) {
        forceProgress(key, PROG_COMPLETE);
        game->submitChallengeProgress(seed);
    }
}

void ChallengeMode::gameOver(bool victory, const std::string &cause) {
    // The end may have been recorded before the menu is due; recording it twice would find the
    // seed already complete and turn an ace into a streak of 0. The flag is cleared for the next
    // run.
    if (!endRecorded_) recordEnd(victory, cause);
    endRecorded_ = false;
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    if (!victory) {
        builder->title(MM::format("MENU_CHALLENGE_GAMEOVER_LOSS"));
        builder->add(ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder(
            Tile::isSA_TILES() ? "ui_dead" : "dung_tombstone", C::white()));
        builder->addCenter(Tile::isSA_TILES() ? cause : "R.I.P.\n" + cause);
        builder->add(std::static_pointer_cast<vuz::Object>(RESTART_CHALLENGE()));
    } else {
        builder->title(MM::format("MENU_CHALLENGE_GAMEOVER_WIN"));
        builder->add(std::static_pointer_cast<vuz::Object>(world->player));
        builder->setSound(std::string("portal"));
        builder->addCenter(MM::format("MENU_CHALLENGE_WIN"));
    }
    builder->add(std::static_pointer_cast<vuz::Object>(MenuEvent::ACCEPT_GAMEOVER()));
    showMenu(builder);
}

// Empty until a game has a zone.
std::string ChallengeMode::getStatus() {
    if (!zone) return "";
    // No-break spaces keep "depth n / max" on one line when the status line wraps.
    return MM::format("MENU_MISC_DEPTH") + "\u00A0" + vuz::toText(zone->depth) + "\u00A0/\u00A0" +
           vuz::toText(ChallengeZone::MAX_DEPTH);
}

void ChallengeMode::showLobby() {
    if (!Lobbies::lobbyScreen) return;
    // The screen's filler holds the mode by reference, so the mode lives as long as the lobby can
    // call it.
    auto self = std::static_pointer_cast<ChallengeMode>(shared_from_this());
    game->switchScreen(
        Lobbies::lobbyScreen(MM::format("MENU_CHALLENGE_TITLE"), [self](BaseMenu &menu) { self->fillLobby(menu); }),
        false);
}

// Stored progress decides the button: a won daily shows a disabled one, a failed one offers a
// restart and an untried one a start. An unknown value is logged and leaves no button, hence the
// check before the listener is added.
void ChallengeMode::fillLobby(BaseMenu &menu) {
    int64_t seed = todaysSeed();
    int32_t progress = seedProgress(seed);
    menu.addSpace();
    menu.addText(MM::format("MENU_CHALLENGE_DAILY"));
    vuz::Ref<vuz::Button> button;
    if (progress == PROG_COMPLETE) {
        button = menu.addButton(MM::format("MENU_CHALLENGE_COMPLETED"));
        button->setDisabled(true);
    } else if (progress == PROG_FAILED) {
        button = menu.addButton(MM::format("MENU_CHALLENGE_RESTART"));
    } else if (progress == PROG_NEVER_ATTEMPTED) {
        button = menu.addButton(MM::format("MENU_FLEECE_EMBARK"));
    } else {
        L::error(this, "invalid progress for daily: " + vuz::toText(progress));
    }
    auto self = std::static_pointer_cast<ChallengeMode>(shared_from_this());
    // The lobby still takes taps while it fades out after a difficulty's lobby replaced its world: a mode whose
    // world is gone begins nothing.
    if (button)
        button->addListener(vuz::make<Changed>([self, seed] {
            if (World::I && World::I->mode == self) self->beginGame(seed);
        }));
    menu.addSpace();
    menu.addText(MM::format("MENU_CHALLENGE_MORE"));
    // The listeners take the game and not this mode, which they may outlive once another lobby has
    // replaced it.
    ZerelGame *owner = game;
    menu.addButton(MM::format("MENU_CHALLENGE_DIFFICULTY_0"))->addListener(vuz::make<Tapped>([owner] {
        owner->goToLobby<NormalChallengeMode>();
    }));
    menu.addButton(MM::format("MENU_CHALLENGE_DIFFICULTY_1"))->addListener(vuz::make<Tapped>([owner] {
        owner->goToLobby<HardChallengeMode>();
    }));
    menu.addSpace();
}

// The order matters. The world is emptied before the new warrior is set; he has his kit before the
// build is taken, as upgrades change those items; and the zone has its seed before the level and
// the build are made from it.
void ChallengeMode::beginGame(int64_t seed) {
    endRecorded_ = false;
    reportEvent("begin");
    clearMenus();
    world->reset();
    world->player = vuz::make<Player>();
    world->player->tavrinoify();
    world->player->clearTargeting();
    zone = vuz::make<ChallengeZone>();
    zone->seed_ = seed;
    zone->generateLevel();
    takeBuild();
    // The new level was saved as it was made, before the build was taken: saved again with what the warrior
    // was given, a challenge closed before its first turn comes back as it began.
    game->saveWorldToFile();
    showWorld();
    viewGifts();
}

// Goes in the order of drawing. A drawn choice enters the build only after all it requires, so an
// upgrade is taken after what it builds on.
void ChallengeMode::takeBuild() {
    auto &build = getBuild();
    for (int32_t i = 0; i < build.size; i++)
        build.items[i]->takeChoice();
}

void ChallengeMode::restoreUpgrades(Player &) {
    // The save holds no upgrades; they are drawn again from the saved seed and given afresh.
    takeBuild();
}

// Looks for two ways to be stuck, both only when the leap is not available: the spear lies where
// no path leads, or no path leads to the exit. The spear comes first, since a level cannot be left
// without it. Otherwise the warning is cleared.
void ChallengeMode::requestStalemateCheck() {
    Player &player = *world->player;
    Item *spear = player.spear.get();
    if (spear && !spear->getOwner() && !player.isLeapAvailable() && !player.isPathPossible(spear->getTile())) {
        possibleStalemate(MM::format("MENU_STALEMATE_SPEAR"), false);
        return;
    }
    if (player.isLeapAvailable() || (zone && zone->exitTile && player.isPathPossible(zone->exitTile.get())))
        setWarning(nullptr);
    else
        possibleStalemate(MM::format("MENU_STALEMATE_ISLAND"), false);
}

// Forfeiting is offered in both cases, skipping a turn only with the flag.
void ChallengeMode::addStalemateResolutions(GameMenu::SimpleBuilder &builder, bool flag) {
    if (flag) builder.add(std::static_pointer_cast<vuz::Object>(SKIP_TURN_EVENT()));
    builder.add(std::static_pointer_cast<vuz::Object>(FORFEIT_GAME_EVENT()));
}

std::vector<vuz::Ref<MenuEvent>> ChallengeMode::getMenuOptions() {
    return {vuz::make<MenuEvent::ModeEvent>("MENU_CHALLENGE_VIEW_GIFTS", VIEW_CHOICES)};
}

void ChallengeMode::recordAbandon() {
    // Leaving a daily counts as failing it. Before a zone exists there is nothing to record.
    if (zone) onFailed(zone->seed_);
}

// Without a zone, seed 1 and depth 1 are written, which keeps the depth inside the range that
// reading asks for.
void ChallengeMode::write(vuz::Json &json) {
    json.writeValue("seed", vuz::box(zone ? zone->seed_ : int64_t{1}));
    json.writeValue("depth", vuz::box(zone ? zone->depth : int32_t{1}));
}

// Makes a bare zone with no level generation; the build follows later from its seed.
void ChallengeMode::read(vuz::Json &, const vuz::Ref<vuz::JsonValue> &jsonData) {
    zone = vuz::make<ChallengeZone>();
    zone->seed_ = jsonData->getLong("seed");
    zone->depth = J::requireIntIn(*jsonData, "depth", 1, ChallengeZone::MAX_DEPTH);
}

// Builds

ChallengeMode::Build &ChallengeMode::getBuild() {
    return getBuild(zone->seed_);
}

// Draws the build in four steps: a leap upgrade, choices within a budget, upgrades of those, then
// health. The generator is seeded once and each step goes on from the last, so one more or one
// fewer draw anywhere changes all that follows. Only the latest build is kept, and asking for
// another seed replaces it, so a returned reference should not be held across such a call.
ChallengeMode::Build &ChallengeMode::getBuild(int64_t seed) {
    if (_selectedChoices && _selectedChoicesSeed == seed) return *_selectedChoices;
    L::debug(this, "generating build for seed " + decimal(seed));
    // Seeds below the offset are hard: more choices, 10 against 6, and more upgrade points, 8
    // against 6.
    bool hard = seed < NORMAL_SEED_OFFSET;
    int32_t budget = hard ? 10 : 6;
    int32_t upgradePoints = hard ? 8 : 6;
    _selectedChoices = vuz::make<Build>();
    Build &build = *_selectedChoices;
    Build pool{std::span<const vuz::Ref<Choice>>(originalChallengeChoices())};

    vuz::MathUtils::random_().setSeed(vuz::wrapAdd(seed, int64_t{2}));
    const vuz::Ref<Choice> &first =
        vuz::MathUtils::randomBoolean() ? Choice::leapEnergyRegen() : Choice::leapMaxEnergy();
    // A hard build can still draw the other leap upgrade later; a normal one loses both from the
    // pool and has just the one.
    if (hard) {
        pool.removeValue(first, true);
    } else {
        pool.removeValue(Choice::leapEnergyRegen(), true);
        pool.removeValue(Choice::leapMaxEnergy(), true);
    }
    build.add(first);

    while (budget > 0) {
        // Without any available choice left the draws could never end; no seed reaches this.
        bool anyAvailable = false;
        for (int32_t i = 0; i < pool.size && !anyAvailable; i++)
            anyAvailable = isChoiceAvailable(*pool.items[i], build);
        if (!anyAvailable) break;
        vuz::Ref<Choice> choice;
        // A choice that does not fit yet stays in the pool, as a later pick may meet its
        // requirements. The check above makes sure that this loop can end.
        do
            choice = pool.random();
        while (!isChoiceAvailable(*choice, build));
        pool.removeValue(choice, true);
        build.add(choice);
        // A special choice costs one more than its price: with 6 left, a special one of cost 1
        // leaves 4. The last pick may take the budget below zero.
        budget -= choice->getCost() + (choice->isSpecial() ? 1 : 0);
    }

    int32_t extra = 0;
    for (int32_t i = 0; i < build.size; i++)
        extra += build.items[i]->extraValue;
    // Extra value already in the build lowers the upgrade points: a hard build with 3 extra has 8
    // - 3 = 5 left, and one with 8 or more skips the next loop.
    int32_t points = upgradePoints - extra;
    // Unlike above, a rejected choice is gone for good, so the loop ends at the latest when the
    // pool is empty. An upgrade costs its price plus 1: with 5 points, one of cost 1 leaves 3.
    while (points > 0 && !pool.isEmpty()) {
        vuz::Ref<Choice> choice = pool.random();
        pool.removeValue(choice, true);
        if (!isChoiceUpgrade(*choice, build) || !isChoiceAvailable(*choice, build)) continue;
        build.add(choice);
        points -= choice->getCost() + 1;
    }

    // The roll is 0 or 1, and a build low in extra value gets more: 2 for up to 2, 1 for 3 or 4.
    // Extra 2 with a roll of 1 makes 3 and gives the second fortitude; extra 5 with a roll of 0
    // gives nothing.
    int32_t health = vuz::MathUtils::random(1);
    if (extra <= 4) health += extra <= 2 ? 2 : 1;
    if (health == 3)
        build.add(Choice::fortitude2());
    else if (health == 2)
        build.add(Choice::fortitude());
    else if (health == 1)
        build.add(Choice::fleeceRegenChoice());
    _selectedChoicesSeed = seed;
    return build;
}

// All requirements must be in the build and no conflict may be. Conflicts are read from the
// candidate only, so a pair that excludes each other has to name it on both sides.
bool ChallengeMode::isChoiceAvailable(Choice &choice, const Build &build) {
    for (auto &type : choice.requirementTypes)
        if (!containsType(type, build)) return false;
    for (auto &type : choice.conflictTypes)
        if (containsType(type, build)) return false;
    return true;
}

// One requirement in the build is enough. A choice that requires nothing is not an upgrade.
bool ChallengeMode::isChoiceUpgrade(Choice &choice, const Build &build) {
    for (auto &type : choice.requirementTypes)
        if (containsType(type, build)) return true;
    return false;
}

// Compares the exact class of each choice, so a derived class does not count as its base.
bool ChallengeMode::containsType(std::type_index type, const Build &build) {
    for (int32_t i = 0; i < build.size; i++)
        if (std::type_index(typeid(*build.items[i])) == type) return true;
    return false;
}

// A choice counts as outdone when another in the build requires its type.
bool ChallengeMode::hasBetterVersion(Choice &choice, const Build &build) {
    std::type_index type(typeid(choice));
    for (int32_t i = 0; i < build.size; i++) {
        auto &requirements = build.items[i]->requirementTypes;
        if (std::find(requirements.begin(), requirements.end(), type) != requirements.end()) return true;
    }
    return false;
}

// Numbered seeds keep no record of failure; for them this does nothing.
void ChallengeMode::onFailed(int64_t seed) {
    if (!isDaily(seed)) return;
    forceProgress(decimal(seed), PROG_FAILED);
    forceProgress(WIN_STREAK_KEY, 0);
}

// Hides choices that a better one has replaced, in the list only: the build still holds them and
// they are still taken. The stable sort keeps equal choices in drawing order, so the list looks
// the same each time.
std::vector<vuz::Ref<Choice>> ChallengeMode::getVisibleChoices(int64_t seed) {
    Build &build = getBuild(seed);
    std::vector<vuz::Ref<Choice>> visible;
    for (int32_t i = 0; i < build.size; i++)
        if (!hasBetterVersion(*build.items[i], build)) visible.push_back(build.items[i]);
    std::stable_sort(visible.begin(), visible.end(),
                     [](const vuz::Ref<Choice> &a, const vuz::Ref<Choice> &b) { return a->compareTo(*b) < 0; });
    return visible;
}

void ChallengeMode::viewGifts() {
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_CHALLENGE_GIFTS"));
    for (auto &choice : getVisibleChoices(zone->seed_))
        builder->addChoiceDetails(*choice);
    builder->add(std::static_pointer_cast<vuz::Object>(MenuEvent::OK()));
    showMenu(builder);
}

std::string ChallengeMode::getEventLabel(int64_t seed) {
    return isDaily(seed) ? "DAILY" : decimal(seed);
}

// A seed with no stored value counts as never attempted, which is what makes a first daily win an
// ace.
int32_t ChallengeMode::seedProgress(int64_t seed) {
    auto &store = *getPreferences();
    return store.getInteger(decimal(seed), PROG_NEVER_ATTEMPTED);
}

// The numbered lobbies

void NormalChallengeMode::showLobby() {
    // The picker gets the offset as its base here and 0 for the hard mode, matching the split by
    // which the build tells hard seeds from normal ones.
    if (Lobbies::pickerScreen)
        game->switchScreen(Lobbies::pickerScreen(MM::format("MENU_CHALLENGE_DIFFICULTY_0"), NORMAL_SEED_OFFSET), false);
}

void HardChallengeMode::showLobby() {
    if (Lobbies::pickerScreen)
        game->switchScreen(Lobbies::pickerScreen(MM::format("MENU_CHALLENGE_DIFFICULTY_1"), 0), false);
}

} // namespace zerel
