#pragma once
// The warrior's kit: his spear, sandals and buckler, given to every new warrior once installed as the player's
// kit seam at start-up.

namespace zerel {

class Player;

class WarriorKit {
public:
    WarriorKit() = delete;
    // Makes the three items, held by the warrior and set in his item fields.
    static void give(Player &player);
    // Every warrior made from now on gets the kit.
    static void install();
};

} // namespace zerel
