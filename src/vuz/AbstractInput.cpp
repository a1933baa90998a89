/*
 * Keeps two views of the keyboard: keys held, changed as presses and releases are reported, and
 * keys just pressed, changed as events are delivered. For each frame startKeyDelivery has to come
 * before the keyDownDelivered calls, or it would wipe the keys they mark.
 */
#include "vuz/AbstractInput.h"

#include "vuz/utils/IntSet.h"

namespace vuz {

namespace {

bool isKeyCode(int key) {
    return key >= 0 && key < 256;
}

} // namespace

AbstractInput::AbstractInput() : keysToCatch(make<IntSet>()) {}

AbstractInput::~AbstractInput() = default;

bool AbstractInput::isKeyPressed(int key) {
    // Answered before the range check, which would reject this code.
    if (key == Keys::ANY_KEY) return pressedKeyCount > 0;
    return isKeyCode(key) && pressedKeys[key];
}

bool AbstractInput::isKeyJustPressed(int key) {
    if (key == Keys::ANY_KEY) return keyJustPressed;
    return isKeyCode(key) && justPressedKeys[key];
}

bool AbstractInput::isCatchBackKey() {
    return isCatchKey(Keys::BACK);
}

void AbstractInput::setCatchBackKey(bool catchBack) {
    setCatchKey(Keys::BACK, catchBack);
}

bool AbstractInput::isCatchMenuKey() {
    return isCatchKey(Keys::MENU);
}

void AbstractInput::setCatchMenuKey(bool catchMenu) {
    setCatchKey(Keys::MENU, catchMenu);
}

void AbstractInput::setCatchKey(int keycode, bool catchKey) {
    if (catchKey)
        keysToCatch->add(keycode);
    else
        keysToCatch->remove(keycode);
}

bool AbstractInput::isCatchKey(int keycode) {
    return keysToCatch->contains(keycode);
}

bool AbstractInput::keyPressed(int keycode) {
    if (keycode == Keys::UNKNOWN || !isKeyCode(keycode)) return false;
    // A repeated press of a held key is not counted again, so a single release brings the count
    // back down.
    if (!pressedKeys[keycode]) {
        pressedKeys[keycode] = true;
        pressedKeyCount++;
    }
    return isCatchKey(keycode);
}

void AbstractInput::keyReleased(int keycode) {
    // A release without a recorded press is ignored, which keeps the count equal to the number of
    // held keys.
    if (!isKeyCode(keycode) || !pressedKeys[keycode]) return;
    pressedKeys[keycode] = false;
    pressedKeyCount--;
}

void AbstractInput::startKeyDelivery() {
    // The flag is set with every table entry, so while it is false the table is already clear.
    if (!keyJustPressed) return;
    keyJustPressed = false;
    justPressedKeys.fill(false);
}

void AbstractInput::keyDownDelivered(int keycode) {
    // Set even for a code outside the table, so the any-key query still notices it.
    keyJustPressed = true;
    if (isKeyCode(keycode)) justPressedKeys[keycode] = true;
}

} // namespace vuz
