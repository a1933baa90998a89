#include "vuz/Game.h"

#include "vuz/Graphics.h"
#include "vuz/Screen.h"
#include "vuz/Vuz.h"

namespace vuz {

// Each call holds the screen it calls, since the screen may switch to another one (and so drop the game's
// reference to itself) while it runs.

void Game::dispose() {
    if (Ref<Screen> current = screen) current->hide();
    replaced_.clear();
}

void Game::pause() {
    if (Ref<Screen> current = screen) current->pause();
}

void Game::resume() {
    if (Ref<Screen> current = screen) current->resume();
}

void Game::render() {
    if (Ref<Screen> current = screen) current->render(Vuz::graphics->getDeltaTime());
    // The frame's input and actions are over: nothing runs on the replaced screens any more. Moved out first,
    // since a screen's destructor may switch again.
    std::vector<Ref<Screen>> done = std::move(replaced_);
    replaced_.clear();
}

void Game::resize(int width, int height) {
    if (Ref<Screen> current = screen) current->resize(width, height);
}

void Game::setScreen(const Ref<Screen> &next) {
    // A copy: next may be a reference to the very field being replaced.
    Ref<Screen> shown = next;
    if (Ref<Screen> current = screen) {
        current->hide();
        if (current != shown) replaced_.push_back(current);
    }
    screen = shown;
    if (shown) {
        shown->show();
        int width = Vuz::graphics->getWidth();
        int height = Vuz::graphics->getHeight();
        shown->resize(width, height);
    }
}

Ref<Screen> Game::getScreen() {
    return screen;
}

} // namespace vuz
