#pragma once
// The running game: one per run, reached through World::I. It holds the way to play, the warrior, the board,
// the camera and a sprite batch, and the turn machine that alternates the player's turn and the monsters'
// turn. render() is called once per frame: it draws the board and advances the machine by at most one step,
// when the tweens, effects and menus of the previous step have finished. Nothing waits inside a call.
//
//     auto world = World::create([] { return vuz::make<MyMode>(); });
//     world->level = ...; world->player = ...; world->onNewLevel();
//     world->render(delta); // every frame

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/utils/Object.h"

namespace vuz {
class SpriteBatch;
class TextureRegion;
} // namespace vuz

namespace zerel {

class Effect;
class Level;
class Mind;
class Mode;
class Player;
class Tile;
class WorldCamera;
class ZerelGame;
namespace utility {
class GestureDetector;
}

class World : public vuz::Object {
public:
    enum class TurnState {
        RESET,
        WAITING_FOR_PLAYER,
        DRAWING_PLAYERS_TURN,
        WAITING_FOR_PLAYER_INTERACTION,
        POST_PLAYER_INTERACTION,
        CALCULATE_MONSTERS_TURN,
        DRAWING_MONSTERS_TURN,
        GAMEOVER,
        ABANDONED
    };
    // Turns touches on the board into the player's selections and actions.
    class BoardGestureHandler;

    // The current world, or none.
    static inline vuz::Ref<World> I;
    static inline bool VERBOSE = false;

    // Empties the entity and mind registries; needs the game object, the media manager and GL.
    World();
    ~World() override;

    // Statics
    // A state error "world does not exist" while none exists.
    static World &getNotNullInstance();
    static World *getInstance() { return I.get(); }
    static bool isInstanceMidGame();
    static bool isDirty();
    static void abandonInstance();
    // A new current world whose mode the factory makes; a failing factory is logged
    // ("Failed to create instance of Mode: ") and the world stays without a mode.
    static vuz::Ref<World> create(const std::function<vuz::Ref<Mode>()> &modeFactory);
    // Rebuilds a run from its save text aside and makes it the current world, waiting for the player; a
    // serialization error naming the member leaves the current world as it was.
    static vuz::Ref<World> load(const std::string &text);

    // Queries
    // The save text of the run (see SaveText).
    virtual std::string saveToString();
    virtual bool isMidGame() const;
    virtual TurnState getState() const { return turn; }
    // The swipe setting is on and no ability is armed; asked afresh at every touch callback.
    bool allowSwipe();

    // Changes
    virtual void reset();
    // Frees every entity but the player and what it holds, and forgets every mind (before a level attempt).
    virtual void clearNonPlayerEntities();
    virtual void setDirty() { dirty = true; }
    // The frame: draws, then at most one step of the turn machine.
    virtual void render(float delta);
    virtual void startNextEffect();
    virtual void checkPlayerTurnComplete();
    virtual void checkDrawingComplete(bool playerTurn);
    virtual bool finaliseTurn(bool playerTurn);
    virtual void playerTurnComplete();
    virtual void monsterTurnComplete();
    virtual void playerInteractionComplete();
    // A menu's chosen action runs after the menu hid, which may already have ended the warrior's interaction;
    // between these two calls the run that the end of the interaction writes waits, and it is written at the
    // release (while this world still plays), so it holds what the action changed. Release without writing
    // when the action failed.
    void holdInteractionSave();
    void releaseInteractionSave(bool write = true);
    // Ends the run once: later calls while the run is over do nothing. The end is recorded at once
    // (ZerelGame::endRun); the mode shows it after the fade, or at finishGameOver when that comes first.
    virtual void gameOver(bool victory, const std::string &cause);
    // Tells the mode of the run's end now, when gameOver left it to a fade that has not ended (the game is
    // closing); nothing otherwise, or once told.
    void finishGameOver();
    virtual void setState(TurnState s);
    virtual void onNewLevel();
    virtual void placePlayer(Tile *tile);
    // Lays every tile out again after the tile metrics changed, and the tutorial's hand on its tile.
    virtual void resize();

    // Fields
    TurnState turn = TurnState::RESET;
    vuz::Ref<Mode> mode;
    vuz::Ref<Player> player;
    ZerelGame *game;
    vuz::Ref<vuz::SpriteBatch> batch;
    vuz::Ref<WorldCamera> camera;
    bool debugCrash = false;
    bool dirty = true;
    vuz::Ref<Level> level;
    std::vector<vuz::Ref<Mind>> bonusTurnMinds;
    // The monsters' effects, played one after another.
    std::deque<vuz::Ref<Effect>> queuedEffects;
    // Something still moves this frame; raised by tweens and playing sprites.
    bool activeEntity = false;
    // The player's queued moves are dropped at the start of its next turn.
    bool interruptQueue = false;
    vuz::Ref<vuz::TextureRegion> backgroundRegion;
    vuz::Color backgroundColor;
    float time = 2.0f;
    float targetingAlpha = 0;
    // Where the current touch began, kept in the swiping style only.
    float startX = 0, startY = 0;
    // The board's touch handling; the game screen puts the detector after the HUD stage in its input chain.
    vuz::Ref<BoardGestureHandler> gestureListener;
    vuz::Ref<utility::GestureDetector> gestureDector;

private:
    void popEffect();
    void clearEffects();

    // The end of the run that waits for the fade after gameOver.
    std::function<void()> pendingEnd_;
    bool interactionSaveHeld_ = false;
    bool interactionSavePending_ = false;
};

} // namespace zerel
