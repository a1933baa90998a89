#pragma once
// The HUD's fixture for the game's screens: the HUD is built (its scales and styles are what every screen
// draws with), the game object switches screens for real, and a screen's stage can be tapped, keyed, run and
// photographed. Texts of a menu's rows are read back in order.
//
//     ScreenFixture fixture;
//     auto screen = fixture.show(vuz::make<OptionsScreen>(&fixture.game()));
//     fixture.tapText(*screen->stage, "Sound");

#include <string>
#include <vector>

#include "support/game/HudFixture.h"

namespace vuz {
class Actor;
class Group;
class Screen;
class Stage;
} // namespace vuz

namespace zerel {
class BaseMenu;
}

namespace zerel::test {

class ScreenFixture : public HudFixture {
public:
    // The screen is as large as the GL frame, 256 by 320, with those insets (top, bottom).
    explicit ScreenFixture(bool saTiles = true, std::array<float, 2> insets = {0, 0});

    FakeGame &game() { return base.game; }
    // Makes the screen current at once (as the first switch of a run does) and lays its stage out.
    template <class S> vuz::Ref<S> show(const vuz::Ref<S> &screen) {
        showNow(screen);
        return screen;
    }
    void showNow(const vuz::Ref<vuz::Screen> &screen);
    // The current screen.
    vuz::Ref<vuz::Screen> current();
    // Steps the stage in frames of 1/60 s.
    static void runStage(vuz::Stage &stage, float seconds);
    // Draws the stage (which lays it out) and taps the middle of the actor (screen coordinates, y down, as the platform sends).
    void tapOn(vuz::Stage &stage, vuz::Actor &actor);
    // Taps the first actor under the stage's root whose label reads text; fails the test when there is none.
    void tapText(vuz::Stage &stage, const std::string &text);
    // The actor (a button, or the label itself) holding the first label that reads text, or null.
    static vuz::Actor *findText(vuz::Group &root, const std::string &text);
    // Every label's text under the actor, in drawing order.
    static std::vector<std::string> texts(vuz::Actor &actor);
    // One line per row of the menu: the texts of the row joined by " | ".
    static std::vector<std::string> rows(BaseMenu &menu);
    // Draws the stage over a cleared frame and keeps the picture under the screenshot folder.
    std::vector<uint32_t> photograph(vuz::Stage &stage, const std::string &name);
};

} // namespace zerel::test
