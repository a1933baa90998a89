#pragma once
// What the game object asks of the game's own screens beyond a plain Screen: the animated screens fade out
// before a switch replaces them, the board's screen keeps the device awake, and the options screen refreshes
// its online line when the sign-in state changes. The game's screens implement it; other screens are
// switched at once.

#include "vuz/Application.h"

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
};

} // namespace zerel
