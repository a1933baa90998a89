#pragma once
// The rules of one way to play as the board reaches them: the queue of menus it shows the player.

#include "engine/menu/GameMenu.h"
#include "vuz/utils/Object.h"

namespace zerel {

class Mode : public vuz::Object {
public:
    // Queues the menu; the HUD shows it when no other menu is open.
    virtual void showMenu(const vuz::Ref<GameMenu::Builder> &builder) = 0;
};

} // namespace zerel
