#pragma once
// The warrior's kit: his spear, sandals and buckler, given to every warrior the ways to play equip
// (Player::tavrinoify); installed as the player's kit seam as the program starts.

namespace zerel {

class Player;

class WarriorKit {
public:
    WarriorKit() = delete;
    // Makes the three items, held by the warrior and set in his item fields.
    static void give(Player &player);
    // Every warrior equipped from now on gets the kit (done at start-up; tests that replaced it call it again).
    static void install();
};

} // namespace zerel
