#pragma once
// The rules of one way to play as the world reaches them: the queue of menus it shows the player and the
// hooks the world, the entities and the bodies call at fixed points of a turn. The ways to play extend it.

#include <string>

#include "engine/menu/GameMenu.h"
#include "vuz/utils/Object.h"

namespace zerel {

class Entity;

class Mode : public vuz::Object {
public:
    // Queues the menu; the HUD shows it when no other menu is open.
    virtual void showMenu(const vuz::Ref<GameMenu::Builder> &builder) = 0;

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
