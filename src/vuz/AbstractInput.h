#pragma once
// The base of the platform's input service: the tables of held and just-pressed keys behind the key queries,
// the set of keys kept from the operating system, and the bookkeeping that keeps those tables right as the
// platform reports and delivers key events.

#include <array>

#include "vuz/Input.h"
#include "vuz/utils/Object.h"

namespace vuz {

class IntSet;

class AbstractInput : public Object, public Input {
public:
    AbstractInput();
    ~AbstractInput() override;

    // Key -1: whether any key is held; a code outside 0..255: false.
    bool isKeyPressed(int key) override;
    // Key -1: whether any key went down in the current frame; a code outside 0..255: false.
    bool isKeyJustPressed(int key) override;
    bool isCatchBackKey() override;
    void setCatchBackKey(bool catchBack) override;
    bool isCatchMenuKey() override;
    void setCatchMenuKey(bool catchMenu) override;
    void setCatchKey(int keycode, bool catchKey) override;
    bool isCatchKey(int keycode) override;

protected:
    // Bookkeeping for the platform subclass, which queues the events itself.
    // The operating system reported a press: the key counts as held. Returns whether to report the key as
    // consumed to the operating system (it is caught). A key without a code (0) is neither queued nor counted.
    bool keyPressed(int keycode);
    // The operating system reported a release.
    void keyReleased(int keycode);
    // Before a frame delivers its key events: the previous frame's keys stop being just pressed.
    void startKeyDelivery();
    // A key-down event is being delivered.
    void keyDownDelivered(int keycode);

    std::array<bool, 256> pressedKeys{};
    std::array<bool, 256> justPressedKeys{};
    const Ref<IntSet> keysToCatch;
    int pressedKeyCount = 0;
    bool keyJustPressed = false;
};

} // namespace vuz
