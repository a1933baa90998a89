// The catalogue of upgrades: the one instance of every registered kind, built once on first use in a fixed
// order, which fixes the key map's slots and so the order of every walk over it.

#include <array>
#include <map>

#include "game/upgrades/Bloodlust.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/Choices.h"
#include "game/upgrades/Fortitude.h"
#include "game/upgrades/Healing.h"
#include "game/upgrades/Wait.h"
#include "game/upgrades/buckler/BashCD.h"
#include "game/upgrades/buckler/BashCD2.h"
#include "game/upgrades/buckler/BashCone.h"
#include "game/upgrades/buckler/BashCone2.h"
#include "game/upgrades/buckler/BashForce.h"
#include "game/upgrades/buckler/BashForce2.h"
#include "game/upgrades/buckler/BashRing.h"
#include "game/upgrades/buckler/BashSelfKnock.h"
#include "game/upgrades/buckler/BashShielding.h"
#include "game/upgrades/buckler/BashShielding2.h"
#include "game/upgrades/boots/LeapDist.h"
#include "game/upgrades/boots/LeapEnergy.h"
#include "game/upgrades/boots/LeapEnergy2.h"
#include "game/upgrades/boots/LeapEnergy3.h"
#include "game/upgrades/boots/LeapEnergy4.h"
#include "game/upgrades/boots/LeapStrike.h"
#include "game/upgrades/boots/LeapStun.h"
#include "game/upgrades/boots/LeapSwift.h"
#include "game/upgrades/spear/LungeDepth.h"
#include "game/upgrades/spear/LungeSword.h"
#include "game/upgrades/spear/LungeWidth.h"
#include "game/upgrades/spear/ThrowBeam.h"
#include "game/upgrades/spear/ThrowDist.h"
#include "game/upgrades/spear/ThrowDist2.h"
#include "game/upgrades/spear/ThrowDist3.h"
#include "game/upgrades/spear/ThrowFollow.h"
#include "game/upgrades/spear/ThrowRecall.h"
#include "game/upgrades/spear/ThrowStandard.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/TimeUtils.h"

namespace zerel {

namespace {

// The named instances, in registration order.
enum Named {
    // Each value is an index into Catalogue::named. The values follow the order of the put calls
    // below, but it is the calls, not the numbers, that decide the order in which the key map is
    // filled.
    RESTORATION,
    FORTITUDE,
    WAIT,
    BASH_CONE,
    BASH_RING,
    BASH_CONE2,
    BASH_SELF_KNOCK,
    BASH_CD,
    BASH_CD2,
    BASH_SHIELDING,
    BASH_SHIELDING2,
    BASH_FORCE,
    BASH_FORCE2,
    LEAP_DIST,
    LEAP_STUN,
    LEAP_ENERGY_REGEN,
    LEAP_ENERGY_REGEN2,
    LEAP_ENERGY_REGEN3,
    LEAP_ENERGY_REGEN4,
    LEAP_MAX_ENERGY,
    LEAP_MAX_ENERGY2,
    LEAP_MAX_ENERGY3,
    LEAP_MAX_ENERGY4,
    LEAP_STRIKE,
    LEAP_SWIFTNESS,
    LUNGE_DEPTH,
    LUNGE_WIDTH,
    LUNGE_SWORD,
    THROW_DIST,
    THROW_DIST2,
    THROW_DIST3,
    THROW_RECALL,
    THROW_FOLLOW,
    THROW_STANDARD,
    THROW_BEAM,
    REGENERATION,
    SURGE,
    AGILITY,
    START_DUMMY,
    FLEECE_REGEN,
    FORTITUDE2,
    FORTITUDE3,
    // Must stay last: it sizes the array of named instances. The kinds above run from 0 to 41, so
    // it is 42.
    NAMED_COUNT
};

// Three ways to reach the same instances: by key, by concrete class and by fixed slot. Choice::add
// and Choice::remove change the two maps only, so an instance that was removed or replaced there
// can still be reached through its slot.
struct Catalogue {
    vuz::ObjectMap<std::string, vuz::Ref<Choice>> keyMap;
    // Looked up only, never walked, so the order of type_index does not matter.
    std::map<std::type_index, vuz::Ref<Choice>> typeMap;
    std::array<vuz::Ref<Choice>, NAMED_COUNT> named;
};

// The bare storage, without starting the build. Code that runs during the build (put and
// Choice::add) has to use this one, because catalogue() would enter the initialiser of its own
// static a second time, which C++ leaves undefined.
Catalogue &storage() {
    static Catalogue catalogue;
    return catalogue;
}

// Registers the choice in both maps through Choice::add and keeps the same reference in its slot,
// so a kind built here needs no second registration. The array is indexed unchecked, so slot must
// be below NAMED_COUNT.
void put(Named slot, const vuz::Ref<Choice> &choice) {
    storage().named[slot] = Choice::add(choice);
}

// The shared random generator runs from seed 0 while the maps fill, so anything that draws from it
// during the build draws the same numbers in every run. Adding, dropping or moving a put call
// changes the order of insertion and may change the order of Choice::values().
void buildChoices() {
    vuz::MathUtils::random_().setSeed(0);
    // An instance must already carry its key when it reaches put, since the key map files it at
    // once. Kinds made with vuz::make set theirs in the constructor; the others come from their
    // own create().
    put(RESTORATION, vuz::make<Healing>());
    put(FORTITUDE, vuz::make<Fortitude>());
    put(WAIT, Wait::create());
    put(BASH_CONE, BashCone::create());
    put(BASH_RING, BashRing::create());
    put(BASH_CONE2, BashCone2::create());
    put(BASH_SELF_KNOCK, BashSelfKnock::create());
    put(BASH_CD, BashCD::create());
    put(BASH_CD2, BashCD2::create());
    put(BASH_SHIELDING, BashShielding::create());
    put(BASH_SHIELDING2, BashShielding2::create());
    put(BASH_FORCE, BashForce::create());
    put(BASH_FORCE2, BashForce2::create());
    put(LEAP_DIST, LeapDist::create());
    put(LEAP_STUN, LeapStun::create());
    // The four regeneration slots hold the Bloodlust classes, so a lookup by type needs
    // typeid(Bloodlust) and its successors, while the maximum energy slots after them hold the
    // LeapEnergy classes.
    put(LEAP_ENERGY_REGEN, vuz::make<Bloodlust>());
    put(LEAP_ENERGY_REGEN2, vuz::make<Bloodlust2>());
    put(LEAP_ENERGY_REGEN3, vuz::make<Bloodlust3>());
    put(LEAP_ENERGY_REGEN4, vuz::make<Bloodlust4>());
    put(LEAP_MAX_ENERGY, LeapEnergy::create());
    put(LEAP_MAX_ENERGY2, LeapEnergy2::create());
    put(LEAP_MAX_ENERGY3, LeapEnergy3::create());
    put(LEAP_MAX_ENERGY4, LeapEnergy4::create());
    put(LEAP_STRIKE, LeapStrike::create());
    put(LEAP_SWIFTNESS, LeapSwift::create());
    put(LUNGE_DEPTH, LungeDepth::create());
    put(LUNGE_WIDTH, LungeWidth::create());
    put(LUNGE_SWORD, LungeSword::create());
    put(THROW_DIST, ThrowDist::create());
    put(THROW_DIST2, ThrowDist2::create());
    put(THROW_DIST3, ThrowDist3::create());
    put(THROW_RECALL, ThrowRecall::create());
    put(THROW_FOLLOW, ThrowFollow::create());
    put(THROW_STANDARD, ThrowStandard::create());
    put(THROW_BEAM, ThrowBeam::create());
    // These three conflict with one another, but their constructors name the others by typeid
    // only. A constructor that asked for Choice::surgeChoice() here would re-enter the build.
    put(REGENERATION, vuz::make<Choices::RegenerationChoice>());
    put(SURGE, vuz::make<Choices::SurgeChoice>());
    put(AGILITY, vuz::make<Choices::AgilityChoice>());
    // Registered like a real upgrade, so Choice::of("DUMMY") finds it and Choice::values()
    // includes it; a caller that wants real upgrades only has to leave it out.
    put(START_DUMMY, vuz::make<Choices::DummyChoice>());
    put(FLEECE_REGEN, vuz::make<Choices::FleeceRegenChoice>());
    // The second and third steps are registered at the end, far from FORTITUDE. Moving them up
    // beside it would change the order in which the key map is filled.
    put(FORTITUDE2, vuz::make<Fortitude2>());
    put(FORTITUDE3, vuz::make<Fortitude3>());
    // Back to a varying seed, or every run would go on with the same numbers after the build. As
    // the build happens at the first lookup, a seed set on this generator before that lookup does
    // not survive it.
    vuz::MathUtils::random_().setSeed(vuz::TimeUtils::nanoTime());
}

// The entry point for every reader: it makes sure the build has run before handing out the
// storage. Constructors and create() functions called by buildChoices must not come through here,
// directly or through a named getter.
Catalogue &catalogue() {
    // The initialiser of a local static runs once, and a second thread arriving meanwhile waits
    // for it, so no reader gets past this line with a half-filled catalogue.
    static bool built = [] {
        buildChoices();
        return true;
    }();
    (void)built;
    return storage();
}

} // namespace

vuz::Ref<Choice> Choice::of(const std::string &key) {
    return catalogue().keyMap.get(key);
}

// Matches the exact class only, never a base: typeid(Kill3Choice) does not find SurgeChoice,
// although it derives from it. A class with no registered instance gives nullptr.
vuz::Ref<Choice> Choice::of(std::type_index type) {
    auto &types = catalogue().typeMap;
    auto found = types.find(type);
    return found == types.end() ? nullptr : found->second;
}

// A copy of the references in the key map's order, so the caller may add or remove choices while
// walking the result without disturbing the walk.
std::vector<vuz::Ref<Choice>> Choice::values() {
    std::vector<vuz::Ref<Choice>> out;
    for (auto entry : catalogue().keyMap)
        out.push_back(entry.value);
    return out;
}

// Files the choice under its concrete class and its key; c must not be null. A second instance of
// the same class takes over the type entry. This works on the bare storage because the build
// itself calls it, so a call from elsewhere before the first lookup does not start the build, and
// a kind built later takes over the type entry of its class.
vuz::Ref<Choice> Choice::add(const vuz::Ref<Choice> &c) {
    auto &registry = storage();
    registry.typeMap[std::type_index(typeid(*c))] = c;
    // The key is read at this moment. Changing it afterwards leaves the entry under the old key,
    // where Choice::remove, which asks for the key again, will not look.
    registry.keyMap.put(c->getKey(), c);
    return c;
}

// Each map is checked on its own, and an entry goes only if it still holds this very instance. If
// A was added and then B of the same class and key, removing A leaves B in place, and removing B
// does not bring A back.
void Choice::remove(const vuz::Ref<Choice> &c) {
    auto &registry = catalogue();
    auto found = registry.typeMap.find(std::type_index(typeid(*c)));
    if (found != registry.typeMap.end() && found->second == c) registry.typeMap.erase(found);
    if (registry.keyMap.get(c->getKey()) == c) registry.keyMap.remove(c->getKey());
}

// This and the getters below return a reference into the static array, which stays in place for
// the rest of the program. The first call to whichever comes first builds the whole catalogue.
// Later calls to Choice::add or Choice::remove do not change what they return.
const vuz::Ref<Choice> &Choice::restoration() {
    return catalogue().named[RESTORATION];
}
const vuz::Ref<Choice> &Choice::fortitude() {
    return catalogue().named[FORTITUDE];
}
const vuz::Ref<Choice> &Choice::wait() {
    return catalogue().named[WAIT];
}
const vuz::Ref<Choice> &Choice::bashCone() {
    return catalogue().named[BASH_CONE];
}
const vuz::Ref<Choice> &Choice::bashRing() {
    return catalogue().named[BASH_RING];
}
const vuz::Ref<Choice> &Choice::bashCone2() {
    return catalogue().named[BASH_CONE2];
}
const vuz::Ref<Choice> &Choice::bashSelfKnock() {
    return catalogue().named[BASH_SELF_KNOCK];
}
const vuz::Ref<Choice> &Choice::bashCD() {
    return catalogue().named[BASH_CD];
}
const vuz::Ref<Choice> &Choice::bashCD2() {
    return catalogue().named[BASH_CD2];
}
const vuz::Ref<Choice> &Choice::bashShielding() {
    return catalogue().named[BASH_SHIELDING];
}
const vuz::Ref<Choice> &Choice::bashShielding2() {
    return catalogue().named[BASH_SHIELDING2];
}
const vuz::Ref<Choice> &Choice::bashForce() {
    return catalogue().named[BASH_FORCE];
}
const vuz::Ref<Choice> &Choice::bashForce2() {
    return catalogue().named[BASH_FORCE2];
}
const vuz::Ref<Choice> &Choice::leapDistChoice() {
    return catalogue().named[LEAP_DIST];
}
const vuz::Ref<Choice> &Choice::leapStunChoice() {
    return catalogue().named[LEAP_STUN];
}
const vuz::Ref<Choice> &Choice::leapEnergyRegen() {
    return catalogue().named[LEAP_ENERGY_REGEN];
}
const vuz::Ref<Choice> &Choice::leapEnergyRegen2() {
    return catalogue().named[LEAP_ENERGY_REGEN2];
}
const vuz::Ref<Choice> &Choice::leapEnergyRegen3() {
    return catalogue().named[LEAP_ENERGY_REGEN3];
}
const vuz::Ref<Choice> &Choice::leapEnergyRegen4() {
    return catalogue().named[LEAP_ENERGY_REGEN4];
}
const vuz::Ref<Choice> &Choice::leapMaxEnergy() {
    return catalogue().named[LEAP_MAX_ENERGY];
}
const vuz::Ref<Choice> &Choice::leapMaxEnergy2() {
    return catalogue().named[LEAP_MAX_ENERGY2];
}
const vuz::Ref<Choice> &Choice::leapMaxEnergy3() {
    return catalogue().named[LEAP_MAX_ENERGY3];
}
const vuz::Ref<Choice> &Choice::leapMaxEnergy4() {
    return catalogue().named[LEAP_MAX_ENERGY4];
}
const vuz::Ref<Choice> &Choice::leapStrikeChoice() {
    return catalogue().named[LEAP_STRIKE];
}
const vuz::Ref<Choice> &Choice::leapSwiftnessChoice() {
    return catalogue().named[LEAP_SWIFTNESS];
}
const vuz::Ref<Choice> &Choice::lungeDepthChoice() {
    return catalogue().named[LUNGE_DEPTH];
}
const vuz::Ref<Choice> &Choice::lungeWidthChoice() {
    return catalogue().named[LUNGE_WIDTH];
}
const vuz::Ref<Choice> &Choice::lungeSwordChoice() {
    return catalogue().named[LUNGE_SWORD];
}
const vuz::Ref<Choice> &Choice::throwDist() {
    return catalogue().named[THROW_DIST];
}
const vuz::Ref<Choice> &Choice::throwDist2() {
    return catalogue().named[THROW_DIST2];
}
const vuz::Ref<Choice> &Choice::throwDist3() {
    return catalogue().named[THROW_DIST3];
}
const vuz::Ref<Choice> &Choice::throwRecallChoice() {
    return catalogue().named[THROW_RECALL];
}
const vuz::Ref<Choice> &Choice::throwFollowChoice() {
    return catalogue().named[THROW_FOLLOW];
}
const vuz::Ref<Choice> &Choice::throwStandardChoice() {
    return catalogue().named[THROW_STANDARD];
}
const vuz::Ref<Choice> &Choice::throwBeamChoice() {
    return catalogue().named[THROW_BEAM];
}
const vuz::Ref<Choice> &Choice::regenerationChoice() {
    return catalogue().named[REGENERATION];
}
const vuz::Ref<Choice> &Choice::surgeChoice() {
    return catalogue().named[SURGE];
}
const vuz::Ref<Choice> &Choice::agilityChoice() {
    return catalogue().named[AGILITY];
}
// None of the lists in God.cpp's Pantheon names this one, nor the fleece, restoration and
// fortitude kinds.
const vuz::Ref<Choice> &Choice::startDummyChoice() {
    return catalogue().named[START_DUMMY];
}
const vuz::Ref<Choice> &Choice::fleeceRegenChoice() {
    return catalogue().named[FLEECE_REGEN];
}
const vuz::Ref<Choice> &Choice::fortitude2() {
    return catalogue().named[FORTITUDE2];
}
const vuz::Ref<Choice> &Choice::fortitude3() {
    return catalogue().named[FORTITUDE3];
}

} // namespace zerel
