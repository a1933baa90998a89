#include "engine/world/World.h"

#include "engine/HUD/HUD.h"
#include "engine/Mode.h"
#include "engine/WorldCamera.h"
#include "engine/ZerelGame.h"
#include "engine/ability/Ability.h"
#include "engine/ability/Effect.h"
#include "engine/ai/Mind.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Player.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/BoardGestureHandler.h"
#include "engine/world/Level.h"
#include "engine/world/SaveText.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

using vuz::Ref;
using TS = World::TurnState;

namespace {
const char *turnStateName(TS state) {
    static const char *const names[] = {"RESET",
                                        "WAITING_FOR_PLAYER",
                                        "DRAWING_PLAYERS_TURN",
                                        "WAITING_FOR_PLAYER_INTERACTION",
                                        "POST_PLAYER_INTERACTION",
                                        "CALCULATE_MONSTERS_TURN",
                                        "DRAWING_MONSTERS_TURN",
                                        "GAMEOVER",
                                        "ABANDONED"};
    return names[static_cast<int>(state)];
}
} // namespace

World::World()
    : game(&ZerelGame::getInstance()), batch(vuz::make<vuz::SpriteBatch>()), backgroundColor(C::vGrey(0.1f)) {
    Entity::world = this;
    Ability::world = this;
    Entity::M.clear();
    Mind::M.clear();
    backgroundRegion = MM::INSTANCE().getTexture("1x1");
    camera = vuz::make<WorldCamera>(this);
    gestureListener = vuz::make<BoardGestureHandler>(this);
    gestureDector = vuz::make<utility::GestureDetector>(20, 0.4f, 0.5f, 0.15f, gestureListener);
}

World::~World() {
    // Queued effects hold their abilities and users; letting them go breaks those links.
    clearEffects();
    bonusTurnMinds.clear();
    if (Entity::world == this) Entity::world = nullptr;
    if (Ability::world == this) Ability::world = nullptr;
    batch->dispose();
}

World &World::getNotNullInstance() {
    if (!I) throw vuz::StateException("world does not exist");
    return *I;
}

bool World::isInstanceMidGame() {
    return I && I->isMidGame();
}

bool World::isDirty() {
    return I && I->dirty;
}

void World::abandonInstance() {
    if (I) I->setState(TS::ABANDONED);
}

Ref<World> World::create(const std::function<Ref<Mode>()> &modeFactory) {
    I = nullptr;
    I = vuz::make<World>();
    try {
        I->mode = modeFactory();
    } catch (const std::exception &e) {
        L::error(I.get(), std::string("Failed to create instance of Mode: ") + e.what());
    }
    return I;
}

Ref<World> World::load(const std::string &text) {
    return SaveText::read(text);
}

std::string World::saveToString() {
    return SaveText::write(*this);
}

bool World::allowSwipe() {
    return game->isSwipeEnabled() && !(player && player->isTargetingAbility());
}

bool World::isMidGame() const {
    return turn != TS::RESET && turn != TS::GAMEOVER && turn != TS::ABANDONED;
}

void World::reset() {
    Entity::M.clear();
    Mind::M.clear();
    setState(TS::RESET);
}

void World::clearNonPlayerEntities() {
    Entity::M.each([&](const Ref<Entity> &entity) {
        if (entity.get() == player.get()) return;
        if (player && entity->getOwner() == static_cast<EntityOwner *>(player.get())) return;
        entity->free();
    });
    Mind::M.clear();
}

// The machine

void World::setState(TS s) {
    if (turn == TS::GAMEOVER && s != TS::RESET) return;
    // A new run on this world: the old run's end is over.
    if (s == TS::RESET) pendingEnd_ = nullptr;
    turn = s;
    switch (s) {
    case TS::WAITING_FOR_PLAYER:
        if (interruptQueue) player->clearQueue();
        player->onTurnStart();
        break;
    case TS::DRAWING_PLAYERS_TURN:
        dirty = true;
        break;
    case TS::WAITING_FOR_PLAYER_INTERACTION:
        // An interaction menu keeps the machine here until playerInteractionComplete.
        if (!player->skipTileInteraction && player->interactWithCurrentTile()) break;
        setState(TS::POST_PLAYER_INTERACTION);
        break;
    case TS::POST_PLAYER_INTERACTION:
        // With no monster mind left the monsters' turn saves nothing, so the warrior's turn writes the run:
        // otherwise every step on a cleared level would be lost when the game is closed.
        if (Mind::M.isEmpty()) {
            if (interactionSaveHeld_)
                interactionSavePending_ = true;
            else
                game->saveWorldToFile();
        }
        if (player->bonusTurn) {
            player->bonusTurn = false;
            setState(TS::WAITING_FOR_PLAYER);
        } else {
            setState(TS::CALCULATE_MONSTERS_TURN);
        }
        break;
    case TS::CALCULATE_MONSTERS_TURN: {
        bonusTurnMinds.clear();
        clearEffects();
        Mind::M.each([](const Ref<Mind> &mind) { mind->planTurn(); });
        for (int32_t phase = 1; phase <= 2; phase++)
            Mind::M.each([&](const Ref<Mind> &mind) {
                if (mind->executeTurn(phase, false)) bonusTurnMinds.push_back(mind);
            });
        // The list is walked by index: nothing adds to it during these passes.
        for (auto &mind : bonusTurnMinds)
            mind->planTurn();
        for (auto &mind : bonusTurnMinds)
            mind->executeTurn(2, true);
        startNextEffect();
        turn = TS::DRAWING_MONSTERS_TURN;
        break;
    }
    default:
        break;
    }
}

void World::render(float delta) {
    if (turn == TS::RESET) {
        L::error(this, "render called before initialise complete");
        return;
    }
    if (!level) throw vuz::StateException(std::string("render called will null level. turn = ") + turnStateName(turn));
    if (ZerelGame::debug) {
        time += delta;
        if (time > 1) {
            HUD::getInstance().updateFPSLabel();
            time = 0;
        }
    }
    activeEntity = false;
    camera->update(delta);
    batch->setProjectionMatrix(camera->getCombinedMatrix());
    batch->begin();
    batch->setColor(backgroundColor);
    batch->draw(*backgroundRegion, camera->viewportLeft - camera->viewportWidth,
                camera->viewportBot - camera->viewportHeight, 3 * camera->viewportWidth, 3 * camera->viewportHeight);
    Entity::M.each([&](const Ref<Entity> &entity) { entity->update(delta); });
    level->render(*batch, delta);
    // Moving and playing entities again on top of the board.
    Entity::M.each([&](const Ref<Entity> &entity) {
        if (entity->isTweening() || entity->graphic->isRunning()) entity->render(*batch, delta);
    });
    if (player && (player->isTargetingAbility() || player->hasSelection() || player->hasTargetingEntity())) {
        if (targetingAlpha < 0.4f) targetingAlpha += 2 * delta;
    } else {
        targetingAlpha = 0;
    }
    level->renderOverlay(*batch, targetingAlpha);
    if (player) player->renderSelectedOverlay(*batch, HUD::getInstance().gameMenuVisible ? 0 : delta);
    batch->end();
    switch (turn) {
    case TS::WAITING_FOR_PLAYER:
        if (debugCrash) throw vuz::StateException("Debug crash");
        checkPlayerTurnComplete();
        break;
    case TS::DRAWING_PLAYERS_TURN:
        checkDrawingComplete(true);
        break;
    case TS::DRAWING_MONSTERS_TURN:
        if (queuedEffects.empty()) {
            checkDrawingComplete(false);
        } else if (queuedEffects.front()->isComplete()) {
            popEffect();
            startNextEffect();
        }
        break;
    default:
        break;
    }
}

void World::startNextEffect() {
    if (!queuedEffects.empty()) {
        queuedEffects.front()->start();
        return;
    }
    // Tweens held back for the effects play now.
    Entity::M.each([](const Ref<Entity> &entity) { entity->delayTween = false; });
}

void World::checkPlayerTurnComplete() {
    player->executeQueue();
    if (player->isTurnTaken()) setState(TS::DRAWING_PLAYERS_TURN);
}

void World::checkDrawingComplete(bool playerTurn) {
    if (turn == TS::GAMEOVER || activeEntity) return;
    finaliseTurn(playerTurn);
}

bool World::finaliseTurn(bool playerTurn) {
    bool any = false;
    if (!(playerTurn && mode && mode->readyToExit()))
        Entity::M.each([&](const Ref<Entity> &entity) { any = entity->checkTurnComplete(playerTurn) || any; });
    Entity::M.each([](const Ref<Entity> &entity) { entity->deadCheck(); });
    HUD::getInstance().updateStatus();
    if (turn == TS::GAMEOVER) return false;
    if (playerTurn)
        playerTurnComplete();
    else
        monsterTurnComplete();
    player->updateMonsterDistMap();
    return any;
}

void World::playerTurnComplete() {
    player->onTurnComplete();
    if (mode) mode->playerTurnComplete();
    interruptQueue = false;
    setState(TS::WAITING_FOR_PLAYER_INTERACTION);
}

void World::monsterTurnComplete() {
    if (mode) mode->monsterTurnComplete();
    Entity::M.each([](const Ref<Entity> &entity) { entity->updateStatus(); });
    Mind::M.each([](const Ref<Mind> &mind) { mind->onTurnComplete(); });
    if (!Mind::M.isEmpty()) game->saveWorldToFile();
    setState(TS::WAITING_FOR_PLAYER);
}

void World::playerInteractionComplete() {
    if (turn == TS::WAITING_FOR_PLAYER_INTERACTION) setState(TS::POST_PLAYER_INTERACTION);
}

void World::holdInteractionSave() {
    interactionSaveHeld_ = true;
    interactionSavePending_ = false;
}

void World::releaseInteractionSave(bool write) {
    bool pending = interactionSavePending_;
    interactionSaveHeld_ = interactionSavePending_ = false;
    // An action that ended the run (a victory) or left it (an abandon) leaves nothing to write.
    if (write && pending && isMidGame() && I.get() == this) game->saveWorldToFile();
}

void World::gameOver(bool victory, const std::string &cause) {
    // The end of a run is processed once, whoever reports it again.
    if (turn == TS::GAMEOVER) return;
    setState(TS::GAMEOVER);
    // Recorded now, shown after the fade: a kill during the fade must cost neither the run nor its end.
    game->endRun(mode.get(), victory, cause);
    pendingEnd_ = [this, victory, cause] {
        if (mode) mode->gameOver(victory, cause);
    };
    // The fade does not keep the world: one let go before the fade ends has nothing left to show.
    std::weak_ptr<World> me = std::static_pointer_cast<World>(shared_from_this());
    HUD::getInstance().fadeOutWorld(
        [me] {
            if (Ref<World> world = me.lock()) world->finishGameOver();
        },
        1.2f);
}

void World::finishGameOver() {
    std::function<void()> end = std::move(pendingEnd_);
    pendingEnd_ = nullptr;
    if (end) end();
}

void World::onNewLevel() {
    placePlayer(level->startTile.get());
    HUD::getInstance().fadeInWorld();
    player->onLevelChanged();
    if (mode) mode->onLevelChanged();
    Mind::M.each([](const Ref<Mind> &mind) { mind->sleeping = false; });
    // Before the first turn ends: a walk's need for a second touch reads this level's monster distances, and
    // the status line shows the new level (the depth) on arrival.
    player->updateMonsterDistMap();
    HUD::getInstance().updateStatus();
    setState(TS::WAITING_FOR_PLAYER);
    game->saveWorldToFile();
}

void World::placePlayer(Tile *tile) {
    player->setAndMoveToTile(tile);
    interruptQueue = true;
}

void World::resize() {
    for (auto &tile : Level::sortedTileList())
        tile->resize();
    // A walk, a blow or a shot under way ends on its tile's new place, not where the tile was.
    Entity::M.each([](const Ref<Entity> &entity) { entity->followTweenTiles(); });
    // The tutorial's hand and the selection outline, made anew for the tile size, follow their tiles.
    if (player) player->placeSelectedOverlay();
}

void World::popEffect() {
    queuedEffects.front()->dequeued();
    queuedEffects.pop_front();
}

void World::clearEffects() {
    while (!queuedEffects.empty())
        popEffect();
}

} // namespace zerel
