#pragma once
// A titled, otherwise empty menu screen that a way to play fills with its lobby; its parent is the main menu.

#include <string>

#include "game/screens/BaseMenuScreen.h"

namespace zerel {

class LobbyScreen : public BaseMenuScreen {
public:
    // title: localised text.
    LobbyScreen(ZerelGame *game, const std::string &title) : BaseMenuScreen(game, title, false) {}
};

} // namespace zerel
