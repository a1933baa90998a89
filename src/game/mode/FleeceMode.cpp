/*
 * Runs the descent from its lobby to its summary: it starts or restores a run, turns menu and
 * level events into changes of depth, and scores the end. The zone holds the depth, the prayers
 * taken and the offer counts, while the mode counts turns, kills and conducts and keeps its
 * streaks in the preferences. For a saved run, read must come first, since it makes the zone that
 * restore and restoreUpgrades work on. Kills and turns leave per-turn marks that
 * playerTurnComplete turns into achievements and then clears. At the end recordEnd stores the
 * result and gameOver shows it, recording it first if that has not been done.
 */
#include "game/mode/FleeceMode.h"

#include <cmath>

#include "engine/Achievement.h"
#include "engine/Achievements.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/Resource.h"
#include "engine/Hint.h"
#include "engine/Leaderboards.h"
#include "engine/Score.h"
#include "engine/ZerelGame.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/common/U.h"
#include "engine/entity/Item.h"
#include "engine/entity/Ladder.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/FittedLabel.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "engine/world/RunEnd.h"
#include "engine/world/World.h"
#include "game/features/Altar.h"
#include "game/features/Portal.h"
#include "game/mode/Lobbies.h"
#include "game/mode/ScoreList.h"
#include "game/mode/Tapped.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/God.h"
#include "game/zone/FleeceZone.h"
#include "vuz/Files.h"
#include "vuz/Preferences.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/Text.h"

ZEREL_SAVE_TAG("MODE_FLEECE", zerel::FleeceMode)

namespace zerel {

namespace {

std::string text(int32_t n) {
    return vuz::toText(n);
}

void showHint(const vuz::Ref<Hint> &hint) {
    if (hint) hint->showIfUnseen();
}

void showHintAlways(const vuz::Ref<Hint> &hint) {
    if (hint) hint->showAlways();
}

// A missing hint counts as shown. Callers that test this first can then dereference the hint, as
// onPlayerMovedPreCheck does, and no exit is held back for a hint that does not exist.
bool hintShown(const vuz::Ref<Hint> &hint) {
    return !hint || hint->isShown();
}

} // namespace

vuz::Color FleeceMode::FLEECE_COLOR() {
    return C::hColor(30);
}

const vuz::Ref<MenuEvent> &FleeceMode::VIEW_SCORE_EVENT() {
    // Built at the first call and shared from then on, so getMenuOptions hands out this same event
    // while its other entries are new objects each time.
    static const vuz::Ref<MenuEvent> event = vuz::make<MenuEvent::ModeEvent>("MENU_MISC_SCORE", VIEW_SCORE);
    return event;
}

// Beginning, restoring and resuming a run

void FleeceMode::beginGame(int64_t) {
    // The seed is ignored, which is why the lobby can pass -1.
    world->reset();
    world->player = vuz::make<Player>();
    world->player->tavrinoify();
    turnCount = 0;
    monstersKilled = 0;
    endRecorded_ = false;
    flawlessConduct = true;
    partisanConduct = true;
    HUD::getInstance().clearFadeActions();
    clearMenus();
    clearTappy();
    // A fresh zone drops the last run's depth, prayers and offer counts together, so none of them
    // needs a reset of its own.
    hz = vuz::make<FleeceZone>();
    hz->generateLevel();
    // Only choices with a starting count above zero get an entry here. A restored run takes its
    // counts from the save's "offered" object instead.
    for (auto &choice : God::filler().getChoices())
        if (choice && choice->initialCount > 0) hz->setOfferCount(choice, choice->initialCount);
    // The clamp keeps a negative stored value from starting the count below zero: -1 becomes 0,
    // and the next win then makes it 1.
    winStreak = std::max(0, getProgress(STREAK_KEY));
    showWorld();
    world->player->clearTargeting();
    reportEvent("embark");
    if (!isComplete(FIRST_GAME_KEY)) {
        reportEvent("first");
        forceProgress(FIRST_GAME_KEY, 1);
    }
}

void FleeceMode::read(vuz::Json &, const vuz::Ref<vuz::JsonValue> &jsonData) {
    // The save holds only the zone's values, so a new zone must exist before any of them can be
    // put back.
    hz = vuz::make<FleeceZone>();
    hz->depth = J::requireIntIn(*jsonData, "depth", 1, DEEPEST_DEPTH);
    // The lower bound matters to calcVictoryBonus, which divides by the root of turns + 1: a count
    // of -1 would divide by zero, and a lower one has no real root.
    turnCount = J::requireIntIn(*jsonData, "turns", 0, MOST_COUNTED);
    monstersKilled = J::requireIntIn(*jsonData, "kills", 0, MOST_COUNTED);
    // Conducts are read by presence alone, so even a member holding false would count as kept.
    // That is why write leaves a broken conduct out altogether.
    flawlessConduct = jsonData->has("flawless");
    partisanConduct = jsonData->has("partisan");
    pacifistConduct = jsonData->has("pacifist");
    // A key no choice has any more makes the whole save unusable rather than a missing prayer later.
    if (auto taken = jsonData->get("taken"))
        for (auto key = taken->child(); key; key = key->next()) {
            std::string name = key->asString().value_or("");
            auto choice = Choice::of(name);
            if (!choice) throw vuz::SerializationException("unknown choice in taken: " + name);
            hz->choicesTaken.add(choice);
        }
    // Here the choice's key is the member's name and the count its value, unlike "taken", whose
    // elements are the keys themselves. Either member may be absent, which leaves its list empty.
    if (auto offered = jsonData->get("offered"))
        for (auto count = offered->child(); count; count = count->next()) {
            std::string name(count->name().value_or(""));
            auto choice = Choice::of(name);
            if (!choice) throw vuz::SerializationException("unknown choice in offered: " + name);
            hz->setOfferCount(choice, count->asInt());
        }
}

void FleeceMode::restore(World *) {
    updateLadder();
    // The run cannot go on without a ladder, as the exit tile that requestStalemateCheck looks for
    // is taken from it. An altar may be missing.
    if (!hz->currentLadder) throw vuz::RuntimeException("missing ladder");
    // getTile gives a bare pointer, so the tile's own shared handle is fetched for the zone to
    // hold.
    hz->exitTile = std::static_pointer_cast<Tile>(hz->currentLadder->getTile()->shared_from_this());
    hz->currentAltar = Entity::M.findSingleOrNull<Altar>();
    if (hz->currentAltar) hz->currentAltar->god = &hz->pickGod();
    showPrayerIcons();
    winStreak = std::max(0, getProgress(STREAK_KEY));
}

void FleeceMode::restoreUpgrades(Player &player) {
    // Replays the prayers that read has already put in choicesTaken, so nothing is added to the
    // list here. The cost comes off the maximum alone, whereas onChoiceMade lowers the current
    // health along with it.
    for (int32_t i = 0; i < hz->choicesTaken.size; i++) {
        Choice &choice = *hz->choicesTaken.items[i];
        choice.doEffect();
        player.health->incMax(-choice.getCost());
    }
}

void FleeceMode::write(vuz::Json &json) {
    json.writeValue("depth", vuz::box(hz->depth));
    json.writeValue("turns", vuz::box(turnCount));
    json.writeValue("kills", vuz::box(monstersKilled));
    if (flawlessConduct) json.writeValue("flawless", vuz::box(true));
    if (partisanConduct) json.writeValue("partisan", vuz::box(true));
    if (pacifistConduct) json.writeValue("pacifist", vuz::box(true));
    // The order of the list is kept, since restoreUpgrades applies the prayers from first to last.
    json.writeArrayStart("taken");
    for (int32_t i = 0; i < hz->choicesTaken.size; i++)
        json.writeValue(vuz::box(hz->choicesTaken.items[i]->getKey()));
    json.writeArrayEnd();
    json.writeObjectStart("offered");
    for (auto &[choice, count] : hz->choicesPassed)
        json.writeValue(choice->getKey(), vuz::box(count));
    json.writeObjectEnd();
}

void FleeceMode::updateLadder() {
    // A ladder the zone already knows is kept; the search among the entities runs only when there
    // is none.
    if (!hz->currentLadder) hz->currentLadder = Entity::M.findSingleOrNull<Ladder>();
}

void FleeceMode::resume() {
    // The zone exists only after beginGame or read. Without it the game leaves for the main menu
    // before updateLadder would dereference null.
    if (!hz) {
        L::error(this, "attempted to resume fleece mode with null zone");
        game->handle(ZerelGame::ZerelGameEvent::EXIT_TO_MAIN_MENU);
        return;
    }
    updateLadder();
    HUD::getInstance().updateStatus();
}

void FleeceMode::showPrayerIcons() {
    for (int32_t i = 0; i < hz->choicesTaken.size; i++)
        hz->choicesTaken.items[i]->updateHUD();
}

// Events

bool FleeceMode::handleInternal(int32_t code) {
    switch (code) {
    case NULL_BUMP:
        showHint(NULL_BUMP_HINT);
        return true;
    case SELECTED_EXIT:
        // The hint holds the exit back once: with an unused altar the first selection shows it and
        // returns true. When the hint counts as shown, the next selection returns false, just as
        // on a level without an altar.
        if (unusedAltarOnLevel() && !hintShown(UNUSED_ALTAR_HINT)) {
            showHintAlways(UNUSED_ALTAR_HINT);
            return true;
        }
        return false;
    case AT_PORTAL:
        if (!world->player->hasFleece) {
            showHintAlways(NO_FLEECE_EXIT_HINT);
            return false;
        }
        // The crowning comes before the end of the run because gameOver puts this same player
        // object into the victory summary.
        world->player->crown();
        world->gameOver(true, "Escaped with the Fleece");
        return true;
    case VIEW_CHOICES:
        showPrayersMenu();
        return true;
    case PICKUP_FLEECE:
        showHint(FLEECE_PICKUP_HINT);
        // This conduct starts at the pickup, not at the start of the run: earlier kills are
        // forgiven, and the first kill from here on clears it in onPlayerKill.
        pacifistConduct = true;
        world->player->gainFleece();
        return true;
    case VIEW_CONDUCT:
        showConductMenu();
        return true;
    case VIEW_SCORE:
        showScoreMenu();
        return true;
    case DEBUG_SKIP_TO_16:
        // One short of the target, because atLevelExit adds 1: 15 becomes 16. The conditions of
        // atLevelExit still apply, so without the spear in hand no new level is made, though the
        // depth stays changed.
        hz->depth = 15;
        exitLevel();
        return true;
    case DEBUG_SKIP_ONE:
        exitLevel();
        return true;
    case DEBUG_SKIP_TEN:
        // Nine here and one in atLevelExit make ten levels: from depth 3 to 12, then 13.
        hz->depth += 9;
        exitLevel();
        return true;
    case DEBUG_VIEW_OFFERS: {
        auto builder = vuz::make<GameMenu::SimpleBuilder>();
        builder->title("Offers");
        for (auto &choice : God::filler().getChoices())
            builder->add(choice->getName() + ": " + text(hz->offerCount(choice)));
        builder->add(menuEntry(MenuEvent::OK()));
        showMenu(builder);
        return true;
    }
    case DEBUG_SKIP_TO_66:
        hz->depth = 65;
        exitLevel();
        return true;
    case DEBUG_CHOICE:
        showDebugChoiceMenu();
        return true;
    default:
        // The build codes form one range, so the distance from DEBUG_BUILD_A is the index that
        // debugBuild switches on: DEBUG_BUILD_A itself gives 0.
        if (code >= DEBUG_BUILD_A && code <= DEBUG_BUILD_E) {
            debugBuild(code - DEBUG_BUILD_A);
            return true;
        }
        L::debug(this, "unhandled event: " + text(code));
        return false;
    }
}

void FleeceMode::exitLevel() {
    // Zero counts as a descent, since atLevelExit raises the depth for any value that is not
    // negative.
    World::getNotNullInstance().mode->atLevelExit(0);
}

// Levels

bool FleeceMode::readyToExit() {
    Player &player = *world->player;
    Tile *tile = player.getTile();
    if (!tile) return false;
    bool atExit = player.isAtExit();
    bool spearAtHand = player.hasSpear() || tile->hasSpear();
    // Before the fleece's depth a spear lying on the exit tile is as good as one in hand. From
    // that depth on the fleece is needed as well: the ladder asks for it and the spear in hand,
    // the portal for the fleece alone.
    if (hz->depth < FLEECE_DEPTH) return atExit && spearAtHand;
    bool atPortal = false;
    // The portal may share its tile with other entities, the player among them, so the whole list
    // is searched.
    for (auto &entity : tile->getEntities())
        atPortal |= dynamic_cast<Portal *>(entity.get()) != nullptr;
    return (atPortal && player.hasFleece) || (atExit && player.hasSpear() && player.hasFleece);
}

// Returning false keeps the player on the level, with a hint that says what is missing. Returning
// true means the next level is on its way, not that it is already there: it is generated during
// the fade.
bool FleeceMode::atLevelExit(int how) {
    Player &player = *world->player;
    if (!player.hasSpear()) {
        showHint(NO_SPEAR_EXIT_HINT);
        return false;
    }
    if (hz->depth == FLEECE_DEPTH && !player.hasFleece) {
        showHint(NO_FLEECE_EXIT_HINT);
        return false;
    }
    // A negative value generates a level again at the same depth. The depth changes before the
    // fade starts, so getStatus already gives the new number while the old level is still drawn.
    if (how >= 0) hz->depth++;
    // The callback takes its own handle on the zone, which keeps that zone alive and in use even
    // if a new run replaces hz before the callback is called. The world is captured as a bare
    // pointer and must outlive the fade.
    auto zone = hz;
    World *running = world;
    HUD::getInstance().fadeOutWorld(
        [zone, running] {
            zone->generateLevel();
            running->setDirty();
        },
        0);
    return true;
}

void FleeceMode::onLevelChanged() {
    // These are tests for equality, so each fires on reaching exactly that depth; a jump past it,
    // such as the ten-level skip can make, misses it.
    if (hz->depth == 10) completeAchievement("ACH_DEPTH_10");
    if (hz->depth == pacifistDepth && pacifistConduct) completeAchievement("ACH_NO_KILL_AFTER_FLEECE");
    if (hz->depth == FLEECE_REGEN_MAX_DEPTH) {
        auto builder = vuz::make<GameMenu::SimpleBuilder>();
        builder->title(MM::format("MENU_FLEECE_66_TITLE"));
        builder->add(MM::format("MENU_FLEECE_66_BODY"));
        builder->add(menuEntry(MenuEvent::OK()));
        showMenu(builder);
    }
}

void FleeceMode::onPlayerMovedPreCheck(Tile *from, Tile *to) {
    if (!from || !to) return;
    // The direction of the step is carried on from the new tile to find the one straight ahead.
    // With no direction or no tile there, neither hint can apply.
    int32_t d = from->getDirOfTile(to);
    if (d < 0) return;
    Tile *ahead = to->getTileInDir(d).get();
    if (!ahead) return;
    // There are six directions, and d + 5 and d + 1 modulo 6 are the neighbours on either side of
    // d: for d = 0 they are 5 and 1. Adding 5 instead of subtracting 1 keeps the number from going
    // negative. The hint is for a step that left a monster to one side with none straight ahead.
    if (!hintShown(MISSED_LUNGE_HINT) && !tileHasMonster(ahead) &&
        (tileHasMonster(to->getTileInDir((d + 5) % 6).get()) || tileHasMonster(to->getTileInDir((d + 1) % 6).get())))
        MISSED_LUNGE_HINT->showIfUnseen(true);
    if (!hintShown(NO_SPEAR_LUNGE_HINT) && tileHasMonster(ahead) && !world->player->hasSpear())
        NO_SPEAR_LUNGE_HINT->showIfUnseen(true);
}

bool FleeceMode::tileHasMonster(Tile *tile) {
    return tile && dynamic_cast<Monster *>(tile->getBlocker().get()) != nullptr;
}

// The end of a run

int32_t FleeceMode::totalScore(bool victory) {
    // A loss earns the progress score alone. For a win with a progress score of 100 after 24
    // turns, the bonus is 10 / 5 + 1 = 3 and the total 300.
    float bonus = victory ? calcVictoryBonus() : 1.0f;
    return vuz::MathUtils::roundHalfUp(static_cast<float>(calcProgressScore()) * bonus);
}

void FleeceMode::recordEnd(bool victory, const std::string &cause) {
    // Tells gameOver that this end is already stored, so that it does not count the same run
    // twice.
    endRecorded_ = true;
    int32_t depth = hz->depth;
    if (victory) {
        reportEvent("victory");
        winStreak++;
        // Must be read before incPrayerCounters raises the counters, as the test below expects the
        // number of wins before this one.
        int32_t streak = getUniquePrayerStreak();
        // The depths of the last two wins are read before they move along. If the store holds 28
        // and 27 and this win is at 30, it then holds 30 and 28, while u1 and u2 keep 28 and 27
        // for the test below.
        int32_t u1 = std::max(0, getProgress(UNIQUE_KEY)), u2 = std::max(0, getProgress(UNIQUE2_KEY));
        forceProgress(UNIQUE_KEY, depth);
        forceProgress(UNIQUE2_KEY, u1);
        incPrayerCounters();
        completeAchievement("ACH_WIN_NEW");
        if (depth >= 27) completeAchievement("ACH_DEPTH_27_NEW");
        // Asks for three wins in a row at depth 27 or more: this one and the two in u1 and u2. A
        // streak of 2 means that a special prayer's counter has already been raised by two earlier
        // wins.
        if (streak >= 2 && depth >= 27 && u1 >= 27 && u2 >= 27) completeAchievement("ACH_UNIQUE_PRAYER_STREAK");
        if (flawlessConduct) completeAchievement("ACH_NO_DAMANGE_NEW");
        if (isAtheist()) completeAchievement("ACH_NO_PRAY_NEW");
        if (turnCount <= speedRunTurns) completeAchievement("ACH_TURNS_NEW");
        if (partisanConduct) completeAchievement("ACH_NO_WIZ_DEM_KILL_NEW");
        if (winStreak >= 3) completeAchievement("ACH_WIN_STREAK_3");
    } else {
        reportEvent("loss");
        winStreak = 0;
        resetUniqueStreak();
    }
    // Written after a win and a loss alike, since beginGame takes the streak from the store again.
    forceProgress(STREAK_KEY, winStreak);

    int32_t total = totalScore(victory);
    auto score = Score::create();
    score->putInteger("total", total);
    score->putInteger("turns", turnCount);
    score->putInteger("depth", depth);
    score->putInteger("altars", getAltarsSkipped());
    score->putInteger("portals", getPortalsSkipped());
    score->putBoolean("victory", victory);
    score->putString("cause", cause);

    game->submitScoreOnline(total, Leaderboards::CLASSIC_SCORE);
    // Kills and total are sent however the run ended. The boards for depth and turns take wins
    // only, or a quick death would count as a short run.
    game->submitScoreOnline(monstersKilled, Leaderboards::MAX_MONSTER_KILLS);
    if (victory) {
        game->submitScoreOnline(depth, Leaderboards::MAX_DEPTH_VICTORY);
        game->submitScoreOnline(turnCount, Leaderboards::MIN_TURN_VICTORY);
    }
    addScore(score);
}

void FleeceMode::gameOver(bool victory, const std::string &cause) {
    // A second recording would raise the win streak again and add the score twice. The flag is
    // cleared straight after, so that the next run is recorded in its turn.
    if (!endRecorded_) recordEnd(victory, cause);
    endRecorded_ = false;
    int32_t depth = hz->depth;
    std::string title = MM::format(victory ? "MENU_FLEECE_GAMEOVER_TITLE_WIN" : "MENU_FLEECE_GAMEOVER_TITLE_LOSS");
    int32_t total = totalScore(victory);
    std::vector<std::vector<std::string>> stats = {
        {MM::format("MENU_MISC_DEPTH"), text(depth), ""},
        {MM::format("MENU_FLEECE_GAMEOVER_TURNS"), text(turnCount), ""},
        {MM::format("MENU_FLEECE_GAMEOVER_KILLS"), text(monstersKilled), ""},
        {MM::format("MENU_MISC_SCORE"), text(total), "?"},
    };

    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(title);
    if (victory) {
        builder->add(std::static_pointer_cast<vuz::Object>(world->player));
        builder->setSound(std::string("portal"));
        builder->add(MM::format("MENU_FLEECE_GAMEOVER_WIN"));
    } else {
        builder->add(ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder(
            Tile::isSA_TILES() ? "ui_dead" : "dung_tombstone", C::white()));
        // The conditional spans the whole sum: one tile set shows the cause alone, the other the
        // general text with the cause on a line below it.
        builder->addCenter(Tile::isSA_TILES() ? cause : MM::format("MENU_FLEECE_GAMEOVER_LOSS") + "\n" + cause);
    }
    builder->add(std::monostate{});
    builder->add(stats);
    builder->add(menuEntry(MenuEvent::ACCEPT_GAMEOVER()));
    showMenu(builder);
}

void FleeceMode::recordAbandon() {
    // Giving up ends both streaks just as a loss does, but adds no score to the list and sends
    // none online.
    winStreak = 0;
    forceProgress(STREAK_KEY, 0);
    resetUniqueStreak();
}

// Status, pause menu and stalemate

std::string FleeceMode::getStatus() {
    // A no-break space keeps the number with its word when the status line wraps.
    return MM::format("MENU_MISC_DEPTH") + "\u00A0" + text(hz ? hz->depth : 1);
}

std::vector<vuz::Ref<MenuEvent>> FleeceMode::getMenuOptions() {
    std::vector<vuz::Ref<MenuEvent>> options = {
        vuz::make<MenuEvent::ModeEvent>("MENU_FLEECE_PRAYERS", VIEW_CHOICES),
        vuz::make<MenuEvent::ModeEvent>("MENU_CONDUCT_TITLE", VIEW_CONDUCT),
        VIEW_SCORE_EVENT(),
    };
    if (game && game->debug) {
        const std::pair<const char *, int32_t> debug[] = {
            {"LEVELS", DEBUG_LEVELS},          {"CHOICE", DEBUG_CHOICE},         {"Skip", DEBUG_SKIP_ONE},
            {"Skip 10", DEBUG_SKIP_TEN},       {"Skip to 16", DEBUG_SKIP_TO_16}, {"Skip to 66", DEBUG_SKIP_TO_66},
            {"View offers", DEBUG_VIEW_OFFERS}};
        for (auto &[label, code] : debug)
            options.push_back(vuz::make<MenuEvent::ModeEvent>(label, code));
        // The bound is inclusive, so the last build is listed too. The letter and the code advance
        // together: i = 2 gives "Debug build C" with DEBUG_BUILD_A + 2.
        for (int32_t i = 0; i <= DEBUG_BUILD_E - DEBUG_BUILD_A; i++)
            options.push_back(
                vuz::make<MenuEvent::ModeEvent>(std::string("Debug build ") + char('A' + i), DEBUG_BUILD_A + i));
    }
    return options;
}

void FleeceMode::requestStalemateCheck() {
    Player &player = *world->player;
    Item *spear = player.spear.get();
    // A spear without an owner lies on the board. This comes before the test of the exit because a
    // reachable exit does not help a player who cannot fetch the spear: atLevelExit refuses to go
    // on without it.
    if (spear && !spear->getOwner() && !player.isLeapAvailable() && !player.isPathPossible(spear->getTile())) {
        possibleStalemate(MM::format("MENU_STALEMATE_SPEAR"), false);
        return;
    }
    // An available leap or a path to the exit clears the warning. While no exit tile is known,
    // only the leap can do so.
    if (player.isLeapAvailable() || (hz->exitTile && player.isPathPossible(hz->exitTile.get())))
        setWarning(nullptr);
    else
        possibleStalemate(MM::format("MENU_STALEMATE_ISLAND"), false);
}

void FleeceMode::addStalemateResolutions(GameMenu::SimpleBuilder &builder, bool flag) {
    if (flag) builder.add(menuEntry(SKIP_TURN_EVENT()));
    builder.add(menuEntry(FORFEIT_GAME_EVENT()));
}

void FleeceMode::debugBuild(int32_t index) {
    using C = Choice;
    // The same choice may stand in a build several times and is then activated that often: case 0
    // takes fortitude five times and ten other choices once each.
    auto times = [](std::vector<vuz::Ref<Choice>> &list, const vuz::Ref<Choice> &choice, int n) {
        for (int i = 0; i < n; i++)
            list.push_back(choice);
    };
    std::vector<vuz::Ref<Choice>> build;
    switch (index) {
    case 0:
        times(build, C::fortitude(), 5);
        build.insert(build.end(), {C::bashForce(), C::bashForce2(), C::bashSelfKnock(), C::bashCone(), C::bashCone2(),
                                   C::bashShielding(), C::bashShielding2(), C::lungeWidthChoice(), C::surgeChoice(),
                                   C::leapSwiftnessChoice()});
        break;
    case 1:
    case 2:
        times(build, C::fortitude(), 4);
        // The two builds that share this list differ in this one leap choice.
        build.insert(build.end(), {C::agilityChoice(), index == 1 ? C::leapSwiftnessChoice() : C::leapStrikeChoice(),
                                   C::lungeWidthChoice(), C::bashCD(), C::bashCD2(), C::bashForce(), C::bashShielding(),
                                   C::bashCone(), C::bashCone2(), C::bashSelfKnock(), C::leapMaxEnergy()});
        break;
    case 3:
        times(build, C::fortitude(), 8);
        build.insert(build.end(), {C::leapDistChoice(), C::bashShielding(), C::bashShielding2(), C::throwBeamChoice(),
                                   C::regenerationChoice(), C::lungeWidthChoice()});
        break;
    case 4:
        times(build, C::fortitude(), 7);
        build.insert(build.end(), {C::leapSwiftnessChoice(), C::throwDist(), C::throwDist(), C::bashShielding(),
                                   C::bashShielding2(), C::throwBeamChoice(), C::surgeChoice(), C::leapMaxEnergy()});
        break;
    case 5:
        times(build, C::fortitude(), 7);
        build.insert(build.end(),
                     {C::leapSwiftnessChoice(), C::bashShielding(), C::bashShielding2(), C::leapMaxEnergy(),
                      C::leapMaxEnergy(), C::surgeChoice(), C::bashCD(), C::bashCD2()});
        break;
    case 6:
        times(build, C::fortitude(), 9);
        build.insert(build.end(), {C::leapSwiftnessChoice(), C::lungeWidthChoice(), C::agilityChoice(),
                                   C::leapEnergyRegen(), C::leapEnergyRegen2(), C::leapEnergyRegen2()});
        break;
    default:
        return;
    }
    // The order of the list counts: first stages such as bashForce stand before their second
    // stages such as bashForce2.
    for (auto &choice : build)
        choice->activate(nullptr, nullptr);
}

// Prayer

void FleeceMode::populateAltar(Entity &entity) {
    if (auto *altar = dynamic_cast<Altar *>(&entity)) hz->createChoices(*altar);
}

bool FleeceMode::unusedAltarOnLevel() {
    return hz && hz->currentAltar && !hz->currentAltar->isUsed();
}

void FleeceMode::onChoiceMade(Choice &choice) {
    // Compares the objects and not their keys, which works because fortitude() stands for one
    // shared choice.
    if (&choice == Choice::fortitude().get()) hz->recordChoicesOffered();
    Player &player = *world->player;
    player.setTurnTaken();
    MM::INSTANCE().playSound("powerup");
    int32_t cost = choice.getCost();
    // The cost comes off both the current health and the maximum: 3 of 4 with a cost of 1 becomes
    // 2 of 3.
    player.health->set(player.health->getValue() - cost, player.health->getMax() - cost);
    hz->choicesTaken.add(std::static_pointer_cast<Choice>(choice.shared_from_this()));
    if (hz->currentAltar) hz->currentAltar->setUsed();
    // The order here is essential. The test reads the choice's counter, and setting it to 0 first
    // would hide a repeat. After a broken streak, which can put the counter at -1, the 0 makes
    // this choice the start of the new one.
    if (isChoiceFromCurrentAltarSpecial(choice)) {
        if (isChoiceTakenInStreak(choice)) onUniqueStreakBroken();
        forceProgress(choice.getKey(), 0);
    }
}

void FleeceMode::showPrayersMenu() {
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_PRAYERS_TITLE"));
    if (hz->choicesTaken.isEmpty())
        builder->add(MM::format("MENU_PRAYERS_NONE"));
    else
        for (int32_t i = 0; i < hz->choicesTaken.size; i++)
            builder->addChoiceDetails(*hz->choicesTaken.items[i]);
    // Above zero means that some special prayer has been carried through at least one win. A
    // counter of 0, taken in this run only, does not open the section.
    if (getUniquePrayerStreak() > 0) {
        builder->add(
            std::static_pointer_cast<vuz::Object>(vuz::make<GameMenu::TitleString>(MM::format("MENU_PRAYERS_UNIQUE"))));
        // The start dummy can have a counter in the store too, as resetUniqueStreak writes one,
        // but it is no prayer to warn about.
        for (auto &choice : Choice::values())
            if (choice != Choice::startDummyChoice() && isChoiceTakenInStreak(*choice))
                builder->addChoiceDetails(*choice);
    }
    builder->add(menuEntry(MenuEvent::OK()));
    showMenu(builder);
}

// Conducts, streaks and feats

void FleeceMode::onPlayerKill(Entity *victim, bool indirect) {
    monstersKilled++;
    pacifistConduct = false;
    // A null victim still counts as a kill and ends the pacifist conduct, but leaves this one as
    // it was.
    if (victim && (victim->key == "WIZARD" || victim->key == "DEMOLITIONIST")) partisanConduct = false;
    if (indirect) indirectKillThisTurn = true;
}

void FleeceMode::onPlayerTurnCounted(bool killed) {
    incTurnCount();
    // One turn without a kill starts the row over: kill, kill, none, kill gives 1, 2, 0, 1.
    consectKillTurns = killed ? consectKillTurns + 1 : 0;
}

void FleeceMode::onMonsterCrushed() {
    incrementAchievement("ACH_CRUSH_KILLS", 1);
}

void FleeceMode::playerTurnComplete() {
    Mode::playerTurnComplete();
    if (lungedThisTurn && stabCountThisTurn == 2) completeAchievement("ACH_MULTI_KILL");
    if (consectKillTurns >= 7) completeAchievement("ACH_CONSEC_KILLS");
    if (indirectKillThisTurn && comboKnock && monstersIncinerated >= 1) completeAchievement("ACH_COMBO_BASH");
    if (playerLeapedThisTurn) {
        if (archerLungedThisTurn) incrementAchievement("ACH_LEAP_LUNGE_KILLS", 1);
        // The count may be 0 after a leap that stabbed no footman; incrementAchievement then does
        // nothing.
        incrementAchievement("ACH_LEAP_STAB_KILLS", footmanStabbedThisTurn);
    }
    incrementAchievement("ACH_ZEREL_KILLS", monstersIncinerated);
    // Cleared only after all the tests above, and on each turn, or a feat of this turn could
    // combine with one of the next. consectKillTurns is left alone because it spans turns.
    lungedThisTurn = indirectKillThisTurn = comboKnock = playerLeapedThisTurn = archerLungedThisTurn = false;
    stabCountThisTurn = monstersIncinerated = footmanStabbedThisTurn = 0;
}

bool FleeceMode::isAtheist() {
    return !hz || hz->choicesTaken.isEmpty();
}

std::vector<vuz::Ref<Choice>> FleeceMode::specialChoices() {
    std::vector<vuz::Ref<Choice>> special;
    for (auto &choice : Choice::values())
        if (choice->isSpecial()) special.push_back(choice);
    return special;
}

int32_t FleeceMode::getUniquePrayerStreak() {
    // The result is the highest counter among the special choices, and -1 if none of them has been
    // taken in the current streak.
    int32_t longest = -1;
    for (auto &choice : specialChoices())
        longest = std::max(longest, getProgress(choice->getKey()));
    return longest;
}

bool FleeceMode::isChoiceTakenInStreak(Choice &choice) {
    if (!choice.isSpecial()) return false;
    if (!choice.key) throw vuz::StateException("No base name for " + choice.toString());
    if (DEBUG_FORCE_SHOW_WARNING) return true;
    int32_t value = getProgress(*choice.key);
    // A counter of 0 means taken in this run, and -1 not taken. So 1 and 2 mark a prayer last
    // taken one or two wins ago, which breaks the streak if taken again; at 3 it is free once
    // more.
    return value == 1 || value == 2;
}

bool FleeceMode::isChoiceFromCurrentAltarSpecial(Choice &choice) {
    return choice.isSpecial();
}

void FleeceMode::incPrayerCounters() {
    auto &store = *getPreferences();
    for (auto &choice : specialChoices()) {
        int32_t value = store.getInteger(choice->getKey(), -1);
        // Only prayers in the streak age with a win: 0 becomes 1 and 1 becomes 2, while -1 stays
        // as it is.
        if (value >= 0) store.putInteger(choice->getKey(), value + 1);
    }
    store.flush();
}

void FleeceMode::resetUniqueStreak() {
    auto &store = *getPreferences();
    store.putInteger(UNIQUE_KEY, 0);
    store.putInteger(UNIQUE2_KEY, 0);
    for (auto &choice : specialChoices())
        store.putInteger(choice->getKey(), -1);
    // Written after the loop, so that this 0 stands even if the loop has just put -1 under the
    // same key.
    store.putInteger(Choice::startDummyChoice()->getKey(), 0);
    store.flush();
}

void FleeceMode::onUniqueStreakBroken() {
    auto &store = *getPreferences();
    store.putInteger(UNIQUE_KEY, 0);
    store.putInteger(UNIQUE2_KEY, 0);
    // Unlike a full reset, this spares the counters at 0, which belong to prayers of the present
    // run and open the new streak: 0, 1 and 2 become 0, -1 and -1. The two stored depths are
    // dropped, so earlier wins no longer count.
    for (auto &choice : specialChoices())
        if (store.getInteger(choice->getKey(), -1) != 0) store.putInteger(choice->getKey(), -1);
    store.putInteger(Choice::startDummyChoice()->getKey(), 0);
    store.flush();
}

void FleeceMode::showConductMenu() {
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_CONDUCT_TITLE"));
    int32_t streak = getUniquePrayerStreak();
    if (winStreak > 0) builder->add(MM::format("MENU_CONDUCT_STREAK", {vuz::box(winStreak)}));
    if (streak == 1) builder->add(MM::format("MENU_CONDUCT_UNIQUE_1"));
    if (streak > 1) builder->add(MM::format("MENU_CONDUCT_UNIQUE_2"));
    // Shown only with the fleece in hand, since the conduct begins with its pickup.
    if (world->player && world->player->hasFleece && pacifistConduct) builder->add(MM::format("MENU_CONDUCT_PACIFIST"));
    if (flawlessConduct) builder->add(MM::format("MENU_CONDUCT_FLAWLESS"));
    if (isAtheist()) builder->add(MM::format("MENU_CONDUCT_ATHEIST"));
    if (partisanConduct) builder->add(MM::format("MENU_CONDUCT_PARTISAN"));
    if (consectKillTurns > 0) builder->add(MM::format("MENU_CONDUCT_CONSECT", {vuz::box(consectKillTurns)}));
    builder->add(MM::format("MENU_CONDUCT_TURNS", {vuz::box(turnCount)}));
    builder->add(MM::format("MENU_CONDUCT_KILLS", {vuz::box(monstersKilled)}));
    builder->add(menuEntry(MenuEvent::OK()));
    showMenu(builder);
}

void FleeceMode::completeAchievement(const char *key) {
    if (auto achievement = Achievements::getAchievement(std::string(key))) achievement->complete();
}

void FleeceMode::incrementAchievement(const char *key, int32_t n) {
    // Lets callers pass their turn counters without a test: zero never reaches the achievement.
    if (n <= 0) return;
    if (auto achievement = Achievements::getAchievement(std::string(key))) achievement->increment(n);
}

// Scores

int32_t FleeceMode::getAltarsSkipped() {
    // No more than 15 altars are counted, however deep the run goes: depth 20 with 9 prayers gives
    // 15 - 9 = 6, and depth 4 with 1 prayer gives 3.
    return std::min(hz->depth, 15) - hz->choicesTaken.size;
}

int32_t FleeceMode::getPortalsSkipped() {
    // Past the fleece's depth the count is the depth less 17, so 20 gives 3; up to that depth it
    // is 0.
    return hz->depth > FLEECE_DEPTH ? hz->depth - 17 : 0;
}

int32_t FleeceMode::calcProgressScore() {
    // A skipped altar weighs as much as a level: depth 10 with 4 prayers has 6 altars skipped,
    // which makes 16 times SCORE_PER_DEPTH.
    return (hz->depth + getAltarsSkipped()) * SCORE_PER_DEPTH + getPortalsSkipped() * SCORE_PER_PORTAL_SKIPPED;
}

float FleeceMode::calcVictoryBonus() {
    // The added 1 keeps a run of 0 turns from dividing by zero, and adding it as a double cannot
    // overflow the counter. The bonus falls from 11 at 0 turns to 2 at 99, and stays above 1.
    float s = static_cast<float>(std::sqrt(static_cast<double>(turnCount) + 1.0));
    return 10.0f / s + 1.0f;
}

std::vector<vuz::Ref<Score>> FleeceMode::loadScores(vuz::Reader &reader) {
    return ScoreList::parse(reader);
}

std::string FleeceMode::scoreFileName() {
    return ScoreList::DESCENT_FILE;
}

std::vector<vuz::Ref<Score>> FleeceMode::loadScores() {
    return ScoreList(vuz::Vuz::files->local(scoreFileName())).load();
}

void FleeceMode::addScore(const vuz::Ref<Score> &score) {
    // Kept even if the list cannot be written: scoreTable uses it to colour the latest run, and
    // showScoreMenu to tell a lost run from one still going on.
    recentScore = score;
    // Recorded with the rest of the run's end, which carries it into the list.
    if (ending_) {
        ending_->scoreFile = scoreFileName();
        ending_->score = score;
        return;
    }
    // The end of a run goes on to its summary whatever the disk does: a list that cannot be written (a full
    // disk) keeps its old records, and the run's score is only logged.
    try {
        ScoreList(vuz::Vuz::files->local(scoreFileName())).add(score);
    } catch (const std::exception &e) {
        L::error(this, std::string("could not record the score: ") + e.what());
    }
}

void FleeceMode::saveScores(const std::vector<vuz::Ref<Score>> &scores) {
    ScoreList(vuz::Vuz::files->local(scoreFileName())).save(scores);
}

void FleeceMode::showScoreMenu() {
    int32_t depth = hz->depth, altars = getAltarsSkipped(), portals = getPortalsSkipped();
    int32_t progress = calcProgressScore();
    // Mid-run the breakdown shows what a win would earn; after a lost run it adds up to the recorded total.
    bool lost = world && world->getState() == World::TurnState::GAMEOVER && recentScore && !recentScore->isVictory();
    // Must agree with the flag given to totalScore below, or the rows would not multiply out to
    // the total shown.
    float bonus = lost ? 1.0f : calcVictoryBonus();
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_MISC_SCORE"));
    // A row's value and the value's share of the score stay on one line (the space between them does not
    // break), and a value alone stays with its label; a row too long for one line breaks after its label, which
    // then reads whole.
    auto row = [](const char *key, const std::string &value, const std::string &share) {
        return MM::format(key) + ":" + (share.empty() ? "\u00A0" + value : " " + value + "\u00A0(" + share + ")");
    };
    builder->add(row("MENU_MISC_DEPTH", text(depth), "+" + text(depth * SCORE_PER_DEPTH)));
    builder->add(row("MENU_SCORE_ALTARS", text(altars), "+" + text(altars * SCORE_PER_ALTAR_SKIPPED)));
    builder->add(row("MENU_SCORE_PORTALS", text(portals), "+" + text(portals * SCORE_PER_PORTAL_SKIPPED)));
    builder->add(row("MENU_SCORE_BASE", text(progress), ""));
    builder->add("\n" + row("MENU_SCORE_TURNS", text(turnCount), "x" + U::valueOf(bonus)));
    builder->add("\n" + row("MENU_SCORE_TOTAL", text(totalScore(!lost)), ""));
    builder->add(menuEntry(MenuEvent::OK()));
    showMenu(builder);
}

void FleeceMode::showLobby() {
    // The lobby screen is a hook that may be unset, and then the call does nothing.
    if (!Lobbies::lobbyScreen) return;
    // The screen's callback holds a shared handle, so this mode lives as long as the lobby may
    // call it.
    auto self = std::static_pointer_cast<FleeceMode>(shared_from_this());
    game->switchScreen(
        Lobbies::lobbyScreen(MM::format("MENU_FLEECE_TITLE"), [self](BaseMenu &menu) { self->fillLobby(menu); }),
        false);
}

void FleeceMode::fillLobby(BaseMenu &menu) {
    menu.addSpace();
    menu.addText(MM::format("MENU_FLEECE_QUEST"));
    auto self = std::static_pointer_cast<FleeceMode>(shared_from_this());
    menu.addButton(MM::format("MENU_FLEECE_EMBARK"))->addListener(vuz::make<Tapped>([self] { self->beginGame(-1); }));
    auto scores = loadScores();
    // Until a first score is recorded, the lobby shows neither the leaderboards button nor the
    // table.
    if (!scores.empty()) {
        if (game->isOnlineGameServiceReady()) {
            ZerelGame *owner = game;
            menu.addCenterIconButton(game->isAndroid ? HUD::gameServiceDrawable : nullptr,
                                     MM::format("MENU_FLEECE_LEADERBOARDS"))
                ->addListener(vuz::make<Tapped>([owner] { owner->viewAllLeaderboards(); }));
        }
        // Clear of the screen's sides, as every text of the menus.
        const auto sp = static_cast<float>(HUD::spacing);
        menu.addInNewRow(scoreTable(scores, menu)).padLeft(sp).padRight(sp);
    }
    menu.addSpace();
}

vuz::Ref<vuz::Table> FleeceMode::scoreTable(const std::vector<vuz::Ref<Score>> &scores, BaseMenu &menu) {
    auto table = vuz::make<vuz::Table>();
    if (HUD::debugTables) table->setDebug(true);
    int32_t best = 0;
    // Runs over the whole list, not just the rows drawn, and decides the width of the number
    // columns: a best of 99 measures two digits, one of 100 three.
    for (auto &score : scores)
        best = std::max(best, score->getInteger("total"));
    auto measure = vuz::make<vuz::Label>(best >= 100 ? "999" : "99", HUD::bodyStyle);
    float w = measure->getPrefWidth();
    table->defaults().pad(static_cast<float>(HUD::spacing));
    bool legacy = !Tile::isSA_TILES();
    if (legacy) {
        table->defaults().right().expand();
        menu.addTitleText(MM::format("MENU_FLEECE_SCORES"));
    } else {
        // The columns are spaced by their expanding share alone, so that the headers have the whole width: long
        // ones (Portuguese) still fit side by side at the body's scale. Headers too wide even so draw smaller
        // rather than widen the menu.
        table->defaults().center().padLeft(0).padRight(0);
        // This layout has five columns: a spacer, the score, a gap for the win mark, the depth and
        // a spacer. The rows below must add five cells each to stay under their headers.
        table->add().expand();
        auto header = [](const char *key) {
            auto made = vuz::make<FittedLabel>(MM::format(key), HUD::bodyStyle);
            made->setAlignment(vuz::Cell::CENTER);
            return made;
        };
        table->add(header("MENU_MISC_SCORE")).expand().fillX();
        table->add().minWidth(static_cast<float>(HUD::spacing));
        table->add(header("MENU_MISC_DEPTH")).expand().fillX();
        table->add().expand();
    }
    auto label = [](const std::string &value, const vuz::Color &color) {
        auto made = vuz::make<vuz::Label>(value, HUD::bodyStyle);
        made->setColor(color);
        made->setAlignment(vuz::Cell::RIGHT);
        return made;
    };
    // Draws at most the first five scores in the order received; nothing is sorted here.
    for (size_t i = 0; i < scores.size() && i < 5; i++) {
        auto &score = scores[i];
        // Compared by content, because scores read back from the file are other objects than the
        // one kept in recentScore.
        vuz::Color color = recentScore && score->equals(recentScore.get()) ? FLEECE_COLOR() : C::white();
        bool won = score->isVictory();
        table->row();
        table->add();
        if (legacy) {
            table->add(label(text(score->getInteger("total")), color)).expand(false, false);
            table->add(vuz::make<BaseMenu::TextImage>(text(score->getInteger("depth")),
                                                      MM::INSTANCE().getTexture("menu_depth"), color));
            table->add(vuz::make<PixelImage>(won ? MM::INSTANCE().getDrawableForcedColor("menu_win", FLEECE_COLOR())
                                                 : MM::INSTANCE().getDrawableForcedColor("menu_loss", color),
                                             HUD::textScale));
        } else {
            table->add(label(text(score->getInteger("total")), color)).center().width(w);
            // A lost run gets an empty cell in place of the mark, or its depth would slide into
            // the middle column.
            if (won)
                table->add(vuz::make<PixelImage>(MM::INSTANCE().getDrawableForcedColor("menu_win", FLEECE_COLOR()),
                                                 HUD::textScale));
            else
                table->add();
            table->add(label(text(score->getInteger("depth")), color)).center().width(w);
        }
        table->add();
    }
    return table;
}

} // namespace zerel
