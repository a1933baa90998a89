#pragma once
// Makes the one-time hints the engine and the altar hold, as the program starts (the items' and upgrades'
// own hints, the warrior's kit and the achievements' upgrades are made where they are defined). The
// launcher calls it before it makes the game object; engine tests run without these hints.

namespace zerel {

void installContent();

} // namespace zerel
