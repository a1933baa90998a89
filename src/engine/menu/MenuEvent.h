#pragma once
// The action behind a menu button: close the menu, send a code to the mode, or send a game-level event.

#include <cstdint>
#include <string>

#include "engine/ZerelGame.h"
#include "vuz/utils/Object.h"

namespace zerel {

class MenuEvent : public vuz::Object {
public:
    explicit MenuEvent(std::string labelKey) : labelKey(std::move(labelKey)) {}

    class DismissEvent;
    class ModeEvent;
    class SystemEvent;

    // The shared button that abandons the run.
    static const vuz::Ref<MenuEvent> &ABANDON_GAME();

    const std::string labelKey;
};

class MenuEvent::DismissEvent : public MenuEvent {
public:
    using MenuEvent::MenuEvent;
};

class MenuEvent::ModeEvent : public MenuEvent {
public:
    ModeEvent(std::string labelKey, int32_t code) : MenuEvent(std::move(labelKey)), code(code) {}
    const int32_t code;
};

class MenuEvent::SystemEvent : public MenuEvent {
public:
    SystemEvent(std::string labelKey, ZerelGame::ZerelGameEvent event) : MenuEvent(std::move(labelKey)), event(event) {}
    const ZerelGame::ZerelGameEvent event;
};

} // namespace zerel
