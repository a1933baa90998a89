#pragma once
// Puts desktop input events (SDL's) into the application's event queue, as the user's mouse and keyboard
// would; the next frame's event pass routes them.

#include <cstdint>
#include <string>

namespace vuz::test::desktop {

// The left button, at a position in pixels of the window of that SDL id (0: the application's).
void mouseButton(bool down, int x, int y, uint32_t window = 0);
void mouseMotion(int x, int y);
// A turn of the mouse wheel, in notches as SDL counts them: positive y away from the user, positive x to the
// right; flipped says the desktop reports a "natural" touchpad (both axes turned).
void wheel(float x, float y, bool flipped = false);
// Finger phases.
constexpr int DOWN = 0, MOTION = 1, UP = 2;
// A finger of a touch screen, at a position in parts of the window (0 to 1).
void finger(int phase, int64_t finger, float x, float y);
// A key by its keyboard usage (SDL's scancode) and its key symbol (the character without modifiers, or 0), with
// the modifier keys held (SDL's KMOD_ bits).
void key(bool down, int usage, int symbol = 0, uint16_t modifiers = 0);
// A press and release of the key.
void keyStroke(int usage, uint16_t modifiers = 0);
// The close button of the window of that SDL id.
void closeWindow(uint32_t window);
// Text the keyboard typed, UTF-8; in several events when long, as SDL sends it.
void text(const std::string &utf8);

} // namespace vuz::test::desktop
