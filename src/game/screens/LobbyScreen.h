#pragma once
// A titled menu screen that a way to play fills with its lobby; its parent is the main menu.

#include <functional>
#include <string>

#include "game/screens/BaseMenuScreen.h"

namespace zerel {

class LobbyScreen : public BaseMenuScreen {
public:
    using Fill = std::function<void(BaseMenu &)>;

    // title: localised text; fill, when given, adds the lobby's rows to the menu.
    LobbyScreen(ZerelGame *game, const std::string &title, Fill fill = nullptr)
        : BaseMenuScreen(game, title, false), fill_(std::move(fill)) {
        if (fill_) fill_(getMenu());
    }

protected:
    vuz::Ref<BaseMenuScreen> remake() override { return vuz::make<LobbyScreen>(game, title.value_or(""), fill_); }

private:
    const Fill fill_;
};

} // namespace zerel
