#pragma once
// A one-time hint: a menu explaining a situation the first time the player meets it, remembered in the
// store "hints.save" under its key across runs. Hints are class-wide objects, some made before the
// application exists, so the store is read when a hint is first asked about.
//
//     static const auto NO_WAITING = vuz::make<Hint>("NO_WAITING");
//     NO_WAITING->showIfUnseen();

#include <optional>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {
class Preferences;
}

namespace zerel {

class Hint : public vuz::Object {
public:
    static constexpr const char *STORE_NAME = "hints.save";

    explicit Hint(std::string key) : key(std::move(key)) {}
    virtual void showIfUnseen() { showIfUnseen(false); }
    // Shows the hint when it was never shown, except in a challenge-only build.
    virtual void showIfUnseen(bool immediate);
    // Shows it whether or not it was shown before.
    virtual void showAlways();
    virtual bool isShown();
    // The text of "HINT_" + key.
    virtual std::string getMessage();
    virtual void setShown(bool shown);
    // Queues the menu on the running mode (immediate hands it to the mode's delayed menus) and remembers it
    // as shown; nothing when the world has no mode.
    void show(bool immediate);

    // The shared store (opened on first use); reset forgets it (tests).
    static vuz::Preferences &store();
    static void resetStore();

    const std::string key;

private:
    std::optional<bool> shown_;
};

} // namespace zerel
