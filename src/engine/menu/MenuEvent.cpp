/*
 * Gives menu buttons their effects and texts. The four shared events are each built on the first
 * call and returned by reference, so menus showing the same button hold the same object. Selecting
 * an event hands the work on, to an interaction, the running mode or the game, and keeps no
 * result.
 */
#include "engine/menu/MenuEvent.h"

#include "engine/Mode.h"
#include "engine/component/Interaction.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"

namespace zerel {

const vuz::Ref<MenuEvent> &MenuEvent::OK() {
    static const vuz::Ref<MenuEvent> event = vuz::make<DismissEvent>("MENU_MISC_OK");
    return event;
}

const vuz::Ref<MenuEvent> &MenuEvent::ACCEPT_GAMEOVER() {
    static const vuz::Ref<MenuEvent> event =
        vuz::make<SystemEvent>("MENU_MISC_OK", ZerelGame::ZerelGameEvent::END_GAME);
    return event;
}

// Carries the same label as OK and ACCEPT_GAMEOVER; the event inside is what sets it apart.
const vuz::Ref<MenuEvent> &MenuEvent::EXIT_TO_MAIN_MENU() {
    static const vuz::Ref<MenuEvent> event =
        vuz::make<SystemEvent>("MENU_MISC_OK", ZerelGame::ZerelGameEvent::EXIT_TO_MAIN_MENU);
    return event;
}

const vuz::Ref<MenuEvent> &MenuEvent::ABANDON_GAME() {
    static const vuz::Ref<MenuEvent> event = vuz::make<ModeEvent>("MENU_MISC_ABANDON", Mode::ABANDON_GAME);
    return event;
}

// The key is turned into text at each call, not when the event is built.
std::string MenuEvent::DismissEvent::getLabel() {
    return MM::format(labelKey);
}

void MenuEvent::InteractEvent::select() {
    if (!user) user = World::getNotNullInstance().player;
    interaction->activate(owner.get(), user.get());
}

std::string MenuEvent::InteractEvent::getLabel() {
    return interaction->getName();
}

void MenuEvent::ModeEvent::select() {
    World::getNotNullInstance().mode->handle(eventID);
}

std::string MenuEvent::ModeEvent::getLabel() {
    return MM::format(labelKey);
}

void MenuEvent::SystemEvent::select() {
    ZerelGame::getInstance().handle(se);
}

std::string MenuEvent::SystemEvent::getLabel() {
    return MM::format(labelKey);
}

} // namespace zerel
