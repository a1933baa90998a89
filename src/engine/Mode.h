#pragma once
// The rules of one way to play as the HUD and the menus reach them: the queue of modal menus, the event codes
// menu buttons send, the pause menu, the pending warning and the status line.

#include <cstdint>
#include <string>

#include "engine/menu/GameMenu.h"
#include "vuz/utils/Object.h"

namespace zerel {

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
};

} // namespace zerel
