#pragma once
// Bloodlust in four steps, each raising the warrior's one shared bloodlust passive by a level; each step
// requires the one before, which keeps the passive's level in step with the choice's.

#include "game/upgrades/PassiveChoice.h"

namespace zerel {

class Bloodlust : public PassiveChoice {
public:
    Bloodlust();
};

class Bloodlust2 : public PassiveChoice {
public:
    Bloodlust2();
};

class Bloodlust3 : public PassiveChoice {
public:
    Bloodlust3();
};

class Bloodlust4 : public PassiveChoice {
public:
    Bloodlust4();
};

} // namespace zerel
