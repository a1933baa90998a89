#pragma once
// The rules of one way to play as the world, the HUD and the menus reach them: the queue of modal menus, the
// event codes menu buttons send, the pause menu, the pending warning, the status line, and the hooks the
// world, the entities and the bodies call at fixed points of a turn. The ways to play extend it.

#include <cstdint>
#include <string>

#include "engine/menu/GameMenu.h"
#include "vuz/utils/Object.h"

namespace zerel {

class Entity;

class Mode : public vuz::Object {
public:
    // The common code every mode understands: abandon the run and show the lobby.
    static constexpr int32_t ABANDON_GAME = 0;

    // The menu queue: showMenu appends (or, delayed, puts the builder aside) and asks the HUD to show the
    // head; removeMenu drops the head; pushMenu puts a builder in front and closes the open menu at once;
    // clearMenus empties both lists and closes the open menu at once.
    virtual void showMenu(const vuz::Ref<GameMenu::Builder> &builder) = 0;
    virtual void showMenu(const vuz::Ref<GameMenu::Builder> &builder, bool delayed) = 0;
    virtual vuz::Ref<GameMenu::Builder> getNextMenu() = 0;
    virtual void removeMenu(const GameMenu::Builder *builder) = 0;
    virtual void pushMenu(const vuz::Ref<GameMenu::Builder> &builder) = 0;
    virtual void clearMenus() = 0;

    // Passes an event code to the mode; true when handled.
    virtual bool handle(int32_t code) = 0;
    virtual void showPauseMenu() = 0;
    // The pending warning menu, or null.
    virtual vuz::Ref<GameMenu::Builder> getWarning() = 0;
    virtual std::string getStatus() = 0;
    // The entity a letter of a fixed level layout stands for; none in the base.
    virtual vuz::Ref<Entity> getEntity(char) { return nullptr; }

    // Turn hooks, in the order of a cycle of turns
    virtual void playerTurnComplete() {}
    // Before the statuses count down; the base releases the menus held back until now.
    virtual void monsterTurnComplete() {}
    // After the player was placed on a new level.
    virtual void onLevelChanged() {}
    // True when the level is being left; the world then skips the entities' turn completion.
    virtual bool readyToExit() = 0;
    // Once, after the world faded out at the end of the run.
    virtual void gameOver(bool victory, const std::string &cause) = 0;
    // The player asks to leave the level (the ladder passes 0); true when it is being left.
    virtual bool atLevelExit(int how) = 0;
    // An entity was marked dead (once per entity).
    virtual void onEntityDead(Entity *, Entity *) {}

    // What the descent counts of the board's rules: the warrior hurt, a body knocked into another, a monster
    // crushed by a knock, a monster fallen into lava or water. Nothing in the other ways to play.
    virtual void onPlayerDamaged() {}
    virtual void onComboKnock() {}
    virtual void onMonsterCrushed() {}
    virtual void onMonsterIncinerated() {}
};

} // namespace zerel
