#pragma once
// Registers the game's screens with the game object, which makes them for its events and its start-up
// without knowing their classes. Done once as the program starts; tests that replaced them register again.

namespace zerel {

void registerScreens();

} // namespace zerel
