#pragma once
// The board screen's last input processor: in debug mode, keyboard shortcuts for developers that change the
// board, spawn monsters, adjust the warrior and log what lies under the mouse. Outside debug mode it lets
// every key pass (only a shift release is consumed).

#include <memory>

#include "vuz/InputAdapter.h"

namespace zerel {

class Player;
class Tile;
class ZerelGame;

class KeyHandler : public vuz::InputAdapter {
public:
    explicit KeyHandler(ZerelGame *game) : game(game) {}

    bool keyDown(int keycode) override;
    bool keyUp(int keycode) override;
    bool mouseMoved(int x, int y) override;
    // The tile under the last mouse position, or none.
    virtual std::shared_ptr<Tile> cursorTile();

    ZerelGame *game;
    float mouseX = 0, mouseY = 0;
    bool shiftDown = false;

private:
    // The keys that act without shift (and a few that are taken and do nothing).
    static bool isBound(int keycode);
    void plainKey(int keycode, Tile *tile);
    void logTile(Tile *tile);
};

} // namespace zerel
