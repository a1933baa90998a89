#pragma once
// Puts desktop input events (SDL's) into the application's event queue, as the user's mouse and keyboard
// would; the next frame's event pass routes them.

#include <cstdint>
#include <string>

namespace vuz::test::desktop {

// The left button, at a window position in pixels.
void mouseButton(bool down, int x, int y);
void mouseMotion(int x, int y);
// Finger phases.
constexpr int DOWN = 0, MOTION = 1, UP = 2;
// A finger of a touch screen, at a position in parts of the window (0 to 1).
void finger(int phase, int64_t finger, float x, float y);
// A key by its keyboard usage (SDL's scancode) and its key symbol (the character without modifiers, or 0).
void key(bool down, int usage, int symbol = 0);
// Text the keyboard typed, UTF-8.
void text(const std::string &utf8);

} // namespace vuz::test::desktop
