#pragma once
// The base of every front-end screen: its own stage holding one column made of a title bar, one scrolling
// menu and, where the platform wants it, a bottom bar with a back button, plus the safe-area spacers. It
// fades the column in when shown and out before a switch, and goes up to its parent screen on the back key,
// key 30, the title bar or the back button. Screens fill the menu through getMenu().

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/AnimatedScreen.h"
#include "vuz/scenes/scene2d/Stage.h"

namespace vuz {
class Cell;
class Table;
} // namespace vuz

namespace zerel {

class BaseMenu;
class ZerelGame;

class BaseMenuScreen : public AnimatedScreen {
public:
    // The stage of a menu screen: the back key and key 30 go up; no other key reaches an actor.
    class BackKeyStage : public vuz::Stage {
    public:
        explicit BackKeyStage(BaseMenuScreen *screen) : screen_(screen) {}
        bool keyDown(int keycode) override;

    private:
        BaseMenuScreen *screen_;
    };

    // A root screen without a title (the main menu).
    explicit BaseMenuScreen(ZerelGame *game);
    // title: localised text or none; a root screen has no way up.
    BaseMenuScreen(ZerelGame *game, const std::optional<std::string> &title, bool root);

    // Screen
    void startHiding(vuz::Runnable then) override;
    void render(float delta) override;
    void resize(int width, int height) override;
    void show() override;
    void hide() override;
    void dispose() override;
    // The same screen made with the new HUD's scales, from remake; none when the screen cannot be made again.
    vuz::Ref<vuz::Screen> remadeForNewHud() override;
    // No fade-in over the screen it replaces, and the menu keeps its scroll position.
    void replaces(vuz::Screen &old) override;

    // Going up: to a new parent screen, with the fade.
    virtual void goUp();
    // A new main menu unless a screen says otherwise.
    virtual vuz::Ref<vuz::Screen> getParentScreen();
    virtual BaseMenu &getMenu() { return *menu; }

    ZerelGame *game;
    vuz::Ref<BackKeyStage> stage;
    vuz::Ref<BaseMenu> menu;
    vuz::Ref<vuz::Table> screenTable;
    float screenWidth;
    // The localised title, none for the main menu.
    const std::optional<std::string> title;

protected:
    // A new screen showing what this one shows; none in the base.
    virtual vuz::Ref<BaseMenuScreen> remake() { return nullptr; }
    virtual void addActionBar(const std::optional<std::string> &title, float barHeight);

private:
    // Cells as wide as the screen less a fixed part, widened or narrowed with the window.
    std::vector<std::pair<vuz::Cell *, float>> screenWideCells_;
};

} // namespace zerel
