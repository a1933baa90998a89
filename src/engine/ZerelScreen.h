#pragma once
// What the game object asks of the game's own screens beyond a plain Screen: the animated screens fade out
// before a switch replaces them, the board's screen keeps the device awake, and the options screen refreshes
// its online line when the sign-in state changes, and a screen whose widgets took the HUD's scales is made
// again when the HUD is rebuilt for another window size. The game's screens implement it; other screens are
// switched at once.

#include "vuz/Application.h"

namespace vuz {
class Screen;
}

namespace zerel {

class ZerelScreen {
public:
    virtual ~ZerelScreen() = default;
    // Starts the fade-out and runs then once when it has finished.
    virtual void startHiding(vuz::Runnable then) = 0;
    // True for the board's screen: the wake lock follows it (with the option on).
    virtual bool keepsAwake() const { return false; }
    // The online service's sign-in state changed, or the player asked to change it.
    virtual void signInChanged() {}
    // The HUD was built anew for the window's new size. A screen whose widgets took the old HUD's scales
    // returns a fresh one showing the same, to be shown in its place; one that goes on with the new HUD
    // returns none.
    virtual vuz::Ref<vuz::Screen> remadeForNewHud() { return nullptr; }
    // Shown in place of old, the same screen made for the old HUD: it appears at once, as old was.
    virtual void replaces(vuz::Screen &) {}
};

} // namespace zerel
