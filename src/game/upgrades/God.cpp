/*
 * Keeps the gods and the upgrade classes each may offer. The six gods are built together on first
 * use, and each enters itself in the key map from its constructor. Their lists are filled from the
 * catalogue's getters, so building the gods builds the catalogue first. Only the classes are
 * stored; getChoices looks the instances up afresh at each call.
 */
#include "game/upgrades/God.h"

#include <map>
#include <memory>

#include "engine/common/L.h"
#include "game/upgrades/Choice.h"

namespace zerel {

namespace {

// Looked up by key only; never walked.
std::map<std::string, God *> &db() {
    // First used by a God constructor inside Pantheon, so it is complete before the Pantheon is
    // and destroyed after it; the gods' destructors can still reach it at exit.
    static std::map<std::string, God *> gods;
    return gods;
}

struct Pantheon {
    // God::of goes by the quoted key, not the member name: artemis is found under "LUNGE", zeus
    // under "COMBO".
    God filler{"FILLER"}, artemis{"LUNGE"}, zeus{"COMBO"}, athena{"SPEAR"}, boots{"BOOTS"}, buckler{"BUCKLER"};

    Pantheon() {
        filler.setChoices({Choice::wait(),
                           Choice::throwStandardChoice(),
                           Choice::bashCone(),
                           Choice::bashCone2(),
                           Choice::bashRing(),
                           Choice::bashShielding(),
                           Choice::bashShielding2(),
                           Choice::bashSelfKnock(),
                           Choice::bashCD(),
                           Choice::bashCD2(),
                           Choice::leapMaxEnergy(),
                           Choice::leapMaxEnergy2(),
                           Choice::leapMaxEnergy3(),
                           Choice::leapMaxEnergy4(),
                           Choice::throwDist(),
                           Choice::throwDist2(),
                           Choice::throwDist3(),
                           Choice::bashForce(),
                           Choice::bashForce2(),
                           Choice::leapEnergyRegen(),
                           Choice::leapEnergyRegen2(),
                           Choice::leapEnergyRegen3(),
                           Choice::leapEnergyRegen4()});
        artemis.setChoices({Choice::lungeDepthChoice(), Choice::lungeWidthChoice(), Choice::lungeSwordChoice()});
        zeus.setChoices({Choice::surgeChoice(), Choice::regenerationChoice(), Choice::agilityChoice()});
        athena.setChoices({Choice::throwRecallChoice(), Choice::throwFollowChoice(), Choice::throwBeamChoice()});
        boots.setChoices({Choice::leapDistChoice(), Choice::leapStunChoice(), Choice::leapSwiftnessChoice(),
                          Choice::leapStrikeChoice()});
        // All four are in the filler list too; a class may belong to several gods.
        buckler.setChoices({Choice::bashShielding(), Choice::bashCone(), Choice::bashCD(), Choice::bashForce()});
    }
};

Pantheon &pantheon() {
    static Pantheon gods;
    return gods;
}

} // namespace

God::God(std::string key) : key(std::move(key)) {
    // The map holds a bare address, so a god must stay where it was built.
    db()[this->key] = this;
}

God::~God() {
    auto found = db().find(key);
    if (found != db().end() && found->second == this) db().erase(found);
}

void God::setChoices(const std::vector<vuz::Ref<Choice>> &choices) {
    choiceTypes.clear();
    // Null choices are skipped, so the list can be shorter than the argument.
    for (auto &choice : choices)
        if (choice) choiceTypes.emplace_back(typeid(*choice));
}

// A class no longer in the catalogue gives a null entry, so positions still match choiceTypes.
std::vector<vuz::Ref<Choice>> God::getChoices() const {
    std::vector<vuz::Ref<Choice>> out;
    out.reserve(choiceTypes.size());
    for (auto &type : choiceTypes)
        out.push_back(Choice::of(type));
    return out;
}

God *God::of(const std::string &key) {
    // Called for its side effect: without it an early lookup would find the map empty.
    pantheon();
    auto found = db().find(key);
    if (found != db().end()) return found->second;
    L::error("missing god: " + key);
    return nullptr;
}

God &God::filler() {
    return pantheon().filler;
}
God &God::artemis() {
    return pantheon().artemis;
}
God &God::zeus() {
    return pantheon().zeus;
}
God &God::athena() {
    return pantheon().athena;
}
God &God::hermes() {
    return pantheon().boots;
}
God &God::hephaestus() {
    return pantheon().buckler;
}

} // namespace zerel
