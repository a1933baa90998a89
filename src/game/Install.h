#pragma once
// Joins the game's content to the engine's seams as the program starts: the warrior's kit, the one-time
// hints and the upgrades the achievements unlock. The launcher calls it before it makes the game object.

namespace zerel {

void installContent();

} // namespace zerel
