/*
 * Runs the tutorial puzzles: setPuzzle rebuilds the world for one puzzle and setupCurrentPhase
 * highlights its first step. A tap on the highlight arrives in handleInternal, which completes the
 * step at once or leaves that to playerTurnComplete. Reaching the exit ends the run as won, stores
 * the progress and moves on to the next puzzle, while a death shows a hint and offers a restart.
 * currentPuzzle, currentPhase and timesFailedLevel decide what is shown, and currentPuzzle is null
 * while no puzzle is played, so methods that can run then check it first.
 */
#include "game/mode/PuzzleMode.h"

#include "engine/HUD/HUD.h"
#include "engine/HUD/Resource.h"
#include "engine/ZerelGame.h"
#include "engine/ai/Mind.h"
#include "engine/common/L.h"
#include "engine/component/Status.h"
#include "engine/entity/Exit.h"
#include "engine/entity/Item.h"
#include "engine/entity/Ladder.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/managers/Manager.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/mode/Lobbies.h"
#include "game/mode/Tapped.h"
#include "game/zone/Demons.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/Text.h"

ZEREL_SAVE_TAG("MODE_PUZZLE", zerel::PuzzleMode)

namespace zerel {

// One shared event, made on first use. Its code is the one handleInternal answers with
// setPuzzle(currentPuzzle, true), so a restart chosen here counts as a failure.
const vuz::Ref<MenuEvent> &PuzzleMode::RESTART_PUZZLE() {
    static const vuz::Ref<MenuEvent> event =
        vuz::make<MenuEvent::ModeEvent>("MENU_PUZZLE_RESTART", USER_REQUESTED_RESTART);
    return event;
}

// Mode

void PuzzleMode::restore(World *) {
    auto exit = Entity::M.findSingleOrNull<Exit>();
    exitTile = exit && exit->hasTile() ? std::static_pointer_cast<Tile>(exit->getTile()->shared_from_this()) : nullptr;
    // The puzzle begins again rather than resuming: setPuzzle makes a new board and sets the phase
    // and the fail count to 0, so only the choice of puzzle carries over. With none chosen, the
    // first is played.
    setPuzzle(currentPuzzle ? currentPuzzle : &PuzzleEnum::BASIC_MOVE(), false);
}

// Makes the demon for a letter on a puzzle board; an unknown letter gives null. A capital 'S' is
// the same footman as 's', but asleep.
vuz::Ref<Entity> PuzzleMode::getEntity(char c) {
    switch (c) {
    case 'S': {
        auto footman = Demons::make(Demons::Kind::FOOTMAN);
        footman->addStatus(Status::Type::SLEEPING, -1);
        return footman;
    }
    case 's':
        return Demons::make(Demons::Kind::FOOTMAN);
    case 'a':
        return Demons::make(Demons::Kind::ARCHER);
    case 'w':
        return Demons::make(Demons::Kind::WIZARD);
    case 'd': {
        auto bomber = Demons::make(Demons::Kind::DEMOLITIONIST);
        // Changes the first ability of this bomber only if it has a mind with at least one
        // ability; indexing an empty list would be undefined.
        if (bomber->mind && !bomber->mind->abilities.empty()) bomber->mind->abilities[0]->maxCooldown = 9;
        return bomber;
    }
    default:
        return nullptr;
    }
}

// Standing on the exit is not enough: the warrior must also have the spear, so one that was thrown
// has to be fetched first.
bool PuzzleMode::readyToExit() {
    return world->player->isAtExit() && world->player->hasSpear();
}

bool PuzzleMode::handleInternal(int32_t code) {
    switch (code) {
    case USER_REQUESTED_RESTART:
        setPuzzle(currentPuzzle, true);
        return true;
    case FIRST_PLAY:
        firstPlay();
        return true;
    case TAPPY_TAPPED: {
        L::debug(this, "inc current phase");
        TutorialPhase *phase = getCurrentPhase();
        // Only a set-up phase has a highlight to tap; a stray tap past the last phase changes nothing.
        if (!phase) return true;
        // A delayed step only loses its highlight here and is marked; playerTurnComplete finishes
        // it once the turn's outcome is known. Other steps complete now, and the next one is set
        // up in the same call.
        if (phase->delayCompletion) {
            clearTappy();
            phaseCompletedThisTurn = true;
        } else {
            phaseCompleted();
            setupCurrentPhase();
        }
        return true;
    }
    case START_TARGETING_INSPECT:
        clearTappy();
        return true;
    case STOP_TARGETING_INSPECT:
        // currentPhase did not change while inspecting, so this brings back the highlight that was
        // cleared when it started.
        setupCurrentPhase();
        return true;
    default:
        return false;
    }
}

bool PuzzleMode::atLevelExit(int) {
    L::debug(this, "at level exit");
    // Must come before setPuzzle below, because recordEnd and gameOver read currentPuzzle and have
    // to see the puzzle just won, not the next one.
    world->gameOver(true, "puzzle complete");
    if (!currentPuzzle) {
        L::error(this, "Completed puzzle but currentPuzzle is null");
        game->handle(ZerelGame::ZerelGameEvent::EXIT_TO_MAIN_MENU);
        return true;
    }
    // For the first puzzle this reports "PUZZLE_BASIC_MOVE_complete".
    reportEvent(currentPuzzle->progressKey + "_complete");
    if (const PuzzleEnum *next = currentPuzzle->next()) {
        setPuzzle(next, false);
        showPuzzleMessage(next);
        return true;
    }
    L::debug(this, "no levels left, returning to lobby");
    // After the last puzzle there are two endings: with challengeModeOnly the player goes back to
    // the main menu, otherwise a menu offers to embark on the descent.
    if (game->challengeModeOnly) {
        game->handle(ZerelGame::ZerelGameEvent::EXIT_TO_MAIN_MENU);
        return true;
    }
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_PUZZLE_COMPLETE_TITLE"));
    builder->add(MM::format("MENU_PUZZLE_COMPLETE_DESC"));
    builder->add(
        menuEntry(vuz::make<MenuEvent::SystemEvent>("MENU_FLEECE_EMBARK", ZerelGame::ZerelGameEvent::TUTORIAL_EMBARK)));
    showMenu(builder);
    return true;
}

void PuzzleMode::playerTurnComplete() {
    Mode::playerTurnComplete();
    TutorialPhase *phase = getCurrentPhase();
    // The mark outlasts a turn in which the phase is not yet complete, so a tapped move that takes
    // several turns finishes on the turn that fulfils it.
    if (phase && phaseCompletedThisTurn && phase->isPhaseComplete()) {
        phaseCompletedThisTurn = false;
        phaseCompleted();
        setupCurrentPhase();
    }
}

// A loss stores nothing. Winning the puzzle with ordinal 2 completes it and opens 3; winning 5
// opens nothing, as next() is null.
void PuzzleMode::recordEnd(bool victory, const std::string &) {
    if (!victory || !currentPuzzle) return;
    setProgress(currentPuzzle->progressKey, PROG_COMPLETE);
    if (const PuzzleEnum *next = currentPuzzle->next()) setProgress(next->progressKey, PROG_AVALIABLE);
}

// Handles only the loss; after a win atLevelExit decides what is shown.
void PuzzleMode::gameOver(bool victory, const std::string &) {
    if (victory || !currentPuzzle) return;
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_PUZZLE_HINT_TITLE"));
    builder->add(MM::format(currentPuzzle->hintKey));
    builder->add(menuEntry(RESTART_PUZZLE()));
    showMenu(builder);
}

std::string PuzzleMode::getStatus() {
    return MM::format("MENU_PUZZLE_TITLE");
}

void PuzzleMode::showLobby() {
    L::debug(this, "show lobby");
    // Done before the buttons are made, so at least the first puzzle can be chosen even with an
    // empty progress store.
    openFirstPuzzle();
    currentPuzzle = nullptr;
    if (!Lobbies::lobbyScreen) return;
    // The callback holds a counted reference, so the mode lives as long as the lobby screen may
    // still call it.
    auto self = std::static_pointer_cast<PuzzleMode>(shared_from_this());
    game->switchScreen(
        Lobbies::lobbyScreen(MM::format("MENU_PUZZLE_TITLE"), [self](BaseMenu &menu) { self->fillLobby(menu); }),
        false);
}

void PuzzleMode::fillLobby(BaseMenu &menu) {
    auto self = std::static_pointer_cast<PuzzleMode>(shared_from_this());
    for (const PuzzleEnum *puzzle : PuzzleEnum::values()) {
        auto button = menu.addIconButton(getUnlockDrawable(puzzle->progressKey), MM::format(puzzle->nameKey));
        if (isLocked(puzzle->progressKey)) {
            // A locked puzzle's button gets no listener at all, besides being disabled.
            button->setDisabled(true);
            continue;
        }
        // The captured puzzle pointer stays valid because the puzzle table is kept until the
        // program ends. The world is rebuilt before the game screen is asked for.
        button->addListener(vuz::make<Tapped>([self, puzzle] {
            self->setPuzzle(puzzle, false);
            self->showGameScreen();
            self->showPuzzleMessage(puzzle);
        }));
    }
}

// Warns when the warrior can neither leap nor find a path to the exit. BASIC_BASH is exempt
// whatever its board looks like, and a missing exit tile counts as no path.
void PuzzleMode::requestStalemateCheck() {
    Player &player = *world->player;
    if (currentPuzzle == &PuzzleEnum::BASIC_BASH() || player.isLeapAvailable() ||
        (exitTile && player.isPathPossible(exitTile.get())))
        setWarning(nullptr);
    else
        possibleStalemate(MM::format("MENU_STALEMATE_ISLAND"), false);
}

void PuzzleMode::addStalemateResolutions(GameMenu::SimpleBuilder &builder, bool) {
    builder.add(menuEntry(RESTART_PUZZLE()));
}

// Uses the same code as RESTART_PUZZLE, so restarting from this menu also adds a failure and can
// bring out further steps.
std::vector<vuz::Ref<MenuEvent>> PuzzleMode::getMenuOptions() {
    return {vuz::make<MenuEvent::ModeEvent>("MENU_PUZZLE_REQUEST_RESTART", USER_REQUESTED_RESTART)};
}

void PuzzleMode::onAbandon() {
    Mode::onAbandon();
    // With no current puzzle, recordEnd and gameOver return early, so an abandoned puzzle stores
    // no progress and shows no hint.
    currentPuzzle = nullptr;
}

void PuzzleMode::write(vuz::Json &json) {
    // No current puzzle is written as 0, which reads back as the first puzzle.
    json.writeValue("puzzle", vuz::box(currentPuzzle ? currentPuzzle->ordinal : int32_t{0}));
    json.writeValue("phase", vuz::box(currentPhase));
    json.writeValue("fails", vuz::box(timesFailedLevel));
}

void PuzzleMode::read(vuz::Json &, const vuz::Ref<vuz::JsonValue> &jsonData) {
    int32_t ordinal = jsonData->getInt("puzzle");
    currentPuzzle = PuzzleEnum::ofOrdinal(ordinal);
    // Ordinals outside 0 to 5 have no puzzle; a saved 6, for example, is rejected here.
    if (!currentPuzzle) throw vuz::SerializationException("no puzzle with ordinal " + vuz::toText(ordinal));
    currentPhase = jsonData->getInt("phase");
    timesFailedLevel = jsonData->getInt("fails");
}

// Puzzles and their steps

void PuzzleMode::openFirstPuzzle() {
    const PuzzleEnum &first = *PuzzleEnum::values().front();
    // Only a locked puzzle is opened, so one already completed is not set back to merely open.
    if (isLocked(first.progressKey)) setProgress(first.progressKey, PROG_AVALIABLE);
}

void PuzzleMode::firstPlay() {
    openFirstPuzzle();
    setPuzzle(PuzzleEnum::values().front(), false);
    showGameScreen();
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_PUZZLE_WELCOME_TITLE"));
    builder->addCenter(MM::format("MENU_PUZZLE_WELCOME_DESC"));
    builder->add(menuEntry(MenuEvent::OK()));
    showMenu(builder);
}

void PuzzleMode::showGameScreen() {
    // Without a factory the puzzle is still set up, but the screen stays as it is.
    if (gameScreenFactory) game->switchScreen(gameScreenFactory(), false);
}

// The puzzle must not be null. The order matters: currentPuzzle is set before setupPlayerForPuzzle
// reads its flags, the new player is in the world before the level is made, and the exit tile is
// known before the ladder is put on it. The player is new each time, so hidden items and lost
// health do not carry over from the last attempt.
void PuzzleMode::setPuzzle(const PuzzleEnum *puzzle, bool retry) {
    currentPuzzle = puzzle;
    if (retry) {
        timesFailedLevel++;
    } else {
        L::debug(this, "resetting fail counter");
        timesFailedLevel = 0;
    }
    world->reset();
    world->player = vuz::make<Player>();
    world->player->tavrinoify();
    world->player->clearTargeting();
    setupPlayerForPuzzle();
    world->level = Level::createAndSetLayout(world, puzzle->layout.get());
    exitTile = world->level->exitTile;
    vuz::make<Ladder>()->setAndMoveToTile(exitTile.get());
    world->onNewLevel();
    // Comparing addresses works because each accessor returns the same object on every call. From
    // BASIC_STAB on, the warrior keeps the intrinsics.
    if (puzzle == &PuzzleEnum::BASIC_MOVE() || puzzle == &PuzzleEnum::BASIC_JUMP() ||
        puzzle == &PuzzleEnum::BASIC_INSPECT())
        world->player->clearIntrinsics();
    currentPhase = 0;
    setupCurrentPhase();
}

void PuzzleMode::setupPlayerForPuzzle() {
    Player &player = *world->player;
    int32_t flags = currentPuzzle->hideFlags;
    // Each flag is one bit, tested on its own: 5 = 1 + 4 hides shield and spear and leaves the
    // sandals visible. An item the player lacks is passed over.
    if ((flags & HIDE_SHIELD) && player.shield) player.shield->hidden = true;
    if ((flags & HIDE_BOOTS) && player.sandals) player.sandals->hidden = true;
    if ((flags & HIDE_SPEAR) && player.spear) player.spear->hidden = true;
    player.dollDirty = true;
    // There may be no HUD yet, since firstPlay sets the puzzle up before it asks for the game
    // screen.
    if (auto *hud = HUD::getInstanceOrNull()) hud->updateInventory(&player);
    player.health->setValue(1);
    player.clearBarResources();
}

// The returned pointer belongs to the puzzle. BASIC_MOVE has one phase, so index 0 gives it and
// index 1, reached once it is completed, gives null.
TutorialPhase *PuzzleMode::getCurrentPhase() {
    if (!currentPuzzle || currentPhase >= static_cast<int32_t>(currentPuzzle->phases.size())) return nullptr;
    return currentPuzzle->phases[currentPhase].get();
}

void PuzzleMode::setupCurrentPhase() {
    L::debug(this, "setting up current phase:" + vuz::toText(currentPhase) + " for puzzle " +
                       (currentPuzzle ? currentPuzzle->name : std::string("none")));
    // Cleared before the checks below, so no old highlight remains when there is nothing to show,
    // and a mark left by one step cannot complete another.
    clearTappy();
    phaseCompletedThisTurn = false;
    TutorialPhase *phase = getCurrentPhase();
    if (!phase) {
        L::debug(this, "no phase to set up");
        return;
    }
    // A phase that asks for 2 deaths shows nothing after 1. currentPhase stays on it, so the
    // phases behind it wait as well.
    if (phase->showAfterNumberOfDeaths > timesFailedLevel) {
        L::debug(this, "skipping phase " + vuz::toText(currentPhase) + " as player only died " +
                           vuz::toText(timesFailedLevel) + " times");
        return;
    }
    phase->setup();
}

// Shows the finished phase's text, if it has one, and only then moves the index, since
// getCurrentPhase would otherwise return the next phase. Callers follow with setupCurrentPhase to
// highlight the new step.
void PuzzleMode::phaseCompleted() {
    L::debug(this, "phase complete");
    TutorialPhase *phase = getCurrentPhase();
    if (phase && phase->completionTextKey) {
        auto builder = vuz::make<GameMenu::SimpleBuilder>();
        builder->title(MM::format("MENU_PUZZLE_HINT_TITLE"));
        builder->add(MM::format(*phase->completionTextKey));
        builder->add(menuEntry(MenuEvent::OK()));
        showMenu(builder);
    }
    currentPhase++;
}

} // namespace zerel
