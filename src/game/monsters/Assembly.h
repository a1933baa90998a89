#pragma once
// Internal to the monster factories: the parts most monsters share, fitted in the factories' order.

#include <string>
#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class Ability;
class Locomotion;
class Monster;
class Mortality;
class SmartMind;

namespace assembly {

// The art region in a hue.
void art(Monster &monster, const std::string &region, int hue);
// The locomotion and mortality given (either may be none), a blocking body that is not knocked over pits,
// and a planning mind over the abilities.
SmartMind &fitOut(Monster &monster, vuz::Ref<Locomotion> locomotion, vuz::Ref<Mortality> mortality,
                  const std::vector<vuz::Ref<Ability>> &abilities);

} // namespace assembly
} // namespace zerel
