#pragma once
// Internal to the ways to play: how a mode shows its lobby. The lobby and challenge picker screens belong to
// the screens, which install these makers; the mode fills the lobby's menu. Without a maker nothing is shown.

#include <cstdint>
#include <functional>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {
class Screen;
}

namespace zerel {

class BaseMenu;

class Lobbies {
public:
    using Fill = std::function<void(BaseMenu &)>;
    Lobbies() = delete;
    // A titled menu screen whose menu fill fills.
    static inline std::function<vuz::Ref<vuz::Screen>(const std::string &title, const Fill &fill)> lobbyScreen;
    // The list of numbered challenges from the first seed on.
    static inline std::function<vuz::Ref<vuz::Screen>(const std::string &title, int64_t firstSeed)> pickerScreen;
};

} // namespace zerel
