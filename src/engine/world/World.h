#pragma once
// The running game world as the board's parts reach it: the one instance and the flag through which sprites
// and entities tell the turn machine that something still plays.

#include "vuz/utils/Object.h"

namespace zerel {

class Level;
class Mode;
class Player;

class World : public vuz::Object {
public:
    // The turn machine's states; the player may act while WAITING_FOR_PLAYER.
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

    World();
    ~World() override;

    // Raised during a frame by anything the turn must wait for.
    bool activeEntity = false;
    // The rules of the way being played.
    vuz::Ref<Mode> mode;
    // The board being played.
    vuz::Ref<Level> level;
    // The warrior; null before the first level.
    vuz::Ref<Player> player;

    virtual TurnState getState() { return turn; }
    virtual void setState(TurnState s) { turn = s; }
    // The interaction menus are over; the turn goes on.
    virtual void playerInteractionComplete() {}

    // The world; a state error "world does not exist" while none exists.
    static World &getNotNullInstance();
    static World *getInstance() { return instance_; }

protected:
    TurnState turn = TurnState::RESET;

private:
    static inline World *instance_ = nullptr;
};

} // namespace zerel
