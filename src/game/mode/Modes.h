#pragma once
// Registers the three ways to play with the game object (the first play's tutorial, the descent the tutorial
// embarks on) and with the main menu's buttons, which make them without knowing their classes. Done once as
// the program starts; tests that replaced them register again.

namespace zerel {

void registerModes();

} // namespace zerel
