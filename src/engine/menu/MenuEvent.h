#pragma once
// The action behind a menu button, kept as a plain object so game rules can put it into a menu description:
// close the menu, run an entity's interaction, send a code to the running mode, or send a game-level event.

#include <cstdint>
#include <string>

#include "engine/ZerelGame.h"
#include "vuz/utils/Object.h"

namespace zerel {

class Entity;
class Interaction;

class MenuEvent : public vuz::Object {
public:
    class DismissEvent;
    class InteractEvent;
    class ModeEvent;
    class SystemEvent;

    // Carries the action out.
    virtual void select() = 0;
    // The button's text.
    virtual std::string getLabel() = 0;

    // The shared buttons: OK closes the menu (and makes it dismissable), ACCEPT_GAMEOVER ends the game,
    // EXIT_TO_MAIN_MENU leaves to the main menu, ABANDON_GAME abandons the run.
    static const vuz::Ref<MenuEvent> &OK();
    static const vuz::Ref<MenuEvent> &ACCEPT_GAMEOVER();
    static const vuz::Ref<MenuEvent> &EXIT_TO_MAIN_MENU();
    static const vuz::Ref<MenuEvent> &ABANDON_GAME();
};

// An event as an entry of a menu builder, which holds its entries as plain objects.
inline vuz::Ref<vuz::Object> menuEntry(const vuz::Ref<MenuEvent> &event) {
    return std::static_pointer_cast<vuz::Object>(event);
}

class MenuEvent::DismissEvent : public MenuEvent {
public:
    explicit DismissEvent(std::string labelKey) : labelKey(std::move(labelKey)) {}
    void select() override {}
    std::string getLabel() override;
    const std::string labelKey;
};

class MenuEvent::InteractEvent : public MenuEvent {
public:
    InteractEvent(const vuz::Ref<Entity> &owner, const vuz::Ref<Interaction> &interaction)
        : interaction(interaction), owner(owner) {}
    // Without a user the world's player becomes the user, for good.
    void select() override;
    std::string getLabel() override;
    vuz::Ref<Interaction> interaction;
    vuz::Ref<Entity> owner;
    vuz::Ref<Entity> user;
};

class MenuEvent::ModeEvent : public MenuEvent {
public:
    ModeEvent(std::string labelKey, int32_t eventID) : labelKey(std::move(labelKey)), eventID(eventID) {}
    // The running mode handles the code; the result is ignored.
    void select() override;
    std::string getLabel() override;
    const std::string labelKey;
    const int32_t eventID;
};

class MenuEvent::SystemEvent : public MenuEvent {
public:
    SystemEvent(std::string labelKey, ZerelGame::ZerelGameEvent se) : labelKey(std::move(labelKey)), se(se) {}
    void select() override;
    std::string getLabel() override;
    const std::string labelKey;
    const ZerelGame::ZerelGameEvent se;
};

} // namespace zerel
