#pragma once
// An upgrade the warrior can take (a prayer): the base of every upgrade kind and, class-wide, the catalogue
// that holds exactly one instance of each, reached by key, by type or through its named static. Choices are
// shared by every altar of every run, so they hold no per-run state: what they change lives in the warrior,
// his items and his passives.
//
//     auto choice = Choice::of("BASH_CD");       // or Choice::of(typeid(BashCD)), or Choice::bashCD()
//     if (!choice->isDisabled()) choice->takeChoice();
//
// An upgrade kind derives from Choice, fills the fields below in a static create() (or its constructor),
// overrides doEffectOnTarget (item upgrades) or doEffect (the rest), and gets one row in the catalogue's
// registration list (ChoiceRegistry.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/component/Interaction.h"

namespace vuz {
class Drawable;
}

namespace zerel {

class Entity;
class Unlock;

class Choice : public Interaction {
public:
    // The item an upgrade changes: the warrior's spear, sandals or buckler.
    enum class ItemType { NONE, SPEAR, BOOTS, BUCKLER };

    // Out of line: every upgrade's constructor and destructor call these rather than repeat them.
    Choice();
    ~Choice() override;

    // Weight of the choice in a seeded challenge build.
    int32_t extraValue = 0;
    // Catalogue key such as "BASH_CD": names the texts; saves and offer counts store it.
    std::optional<std::string> key;
    // Atlas region of the small mark on the item's HUD slot; none for no mark.
    std::optional<std::string> icon;
    // Which of the four mark positions (0 to 3) of the item's HUD slot shows the icon.
    int32_t iconIndex = -1;
    // The descent offers the choice only from this depth on.
    int32_t minDepth = 0;
    // None: always available.
    vuz::Ref<Unlock> unlock_;
    // Head start of the descent's offer count at the start of a run.
    int32_t initialCount = 0;
    // The descent's offer filter never drops it, taken or not.
    bool repeatable = false;
    // The gods' own choices (and the dummy); the prayer streak and the challenge build read it.
    bool special = false;
    ItemType itemType = ItemType::NONE;
    // Every one of these kinds must have been taken before it is offered.
    std::vector<std::type_index> requirementTypes;
    // It is no longer offered once any of these kinds was taken.
    std::vector<std::type_index> conflictTypes;

    // What an interaction shows and does
    // The texts of "CHOICE_" + key + "_NAME" and "_DESC".
    std::string getName() override;
    std::optional<std::string> getDesc() override;
    vuz::Ref<vuz::Drawable> getDrawable() override { return getDrawable(false); }
    // Takes the choice; both arguments are ignored and may be none.
    bool activate(vuz::Object *owner, Entity *user) override;

    // Queries
    // It has an icon and the prayer-icons option is on.
    virtual bool isIconDrawn();
    // Menus and altars list choices by this, then by key: restoration 0, fortitude 1, the rest 4, the
    // kill streaks 6, spear 8, sandals 9, buckler 10.
    virtual int32_t getSortOrder();
    // Negative, zero or positive as this choice comes before, with or after the other.
    virtual int32_t compareTo(Choice &other);
    virtual vuz::Ref<Unlock> getUnlock() { return unlock_; }
    virtual bool isSpecial() { return special; }
    // Health the prayer costs.
    virtual int32_t getCost() { return 0; }
    virtual int32_t getMinDepth() { return minDepth; }
    // In a running game, the cost is at least the warrior's health.
    virtual bool isDisabled();

    // Taking it
    // Logs, applies the effect, lets the descent record the prayer, then refreshes the HUD mark.
    virtual void takeChoice();
    virtual void updateHUD();
    virtual void doEffect();
    virtual void doEffectOnTarget(Entity *target);

    // Identity and pictures
    // A state error "<text form> has null key" when the key is missing.
    virtual std::string getKey();
    virtual void setItemType(ItemType type) { itemType = type; }
    virtual bool isUnlocked();
    // The item's icon (greyed when disabled in the current art), or the skull marks of a general choice.
    virtual vuz::Ref<vuz::Drawable> getDrawable(bool forceEnabled);
    virtual vuz::Ref<vuz::Drawable> getIconDrawable();
    // The unlock marker: complete, available or locked.
    virtual vuz::Ref<vuz::Drawable> getAvaliableDrawable();
    // Completes the unlock record, when there is one.
    virtual void unlock();
    // The warrior's item this choice changes, or none.
    virtual Entity *getTarget();

    // The catalogue
    // None when no choice has that key or type.
    static vuz::Ref<Choice> of(const std::string &key);
    static vuz::Ref<Choice> of(std::type_index type);
    // Every registered choice once, in the key map's hash order (the order of every walk over the
    // catalogue), not the registration order.
    static std::vector<vuz::Ref<Choice>> values();
    // Registers c under its key and its concrete type; returns c.
    static vuz::Ref<Choice> add(const vuz::Ref<Choice> &c);
    // Takes a choice back out of both maps (for tests that register their own kinds).
    static void remove(const vuz::Ref<Choice> &c);

    // The named instances, in registration order; the catalogue is built on first use.
    static const vuz::Ref<Choice> &restoration();
    static const vuz::Ref<Choice> &fortitude();
    static const vuz::Ref<Choice> &wait();
    static const vuz::Ref<Choice> &bashCone();
    static const vuz::Ref<Choice> &bashRing();
    static const vuz::Ref<Choice> &bashCone2();
    static const vuz::Ref<Choice> &bashSelfKnock();
    static const vuz::Ref<Choice> &bashCD();
    static const vuz::Ref<Choice> &bashCD2();
    static const vuz::Ref<Choice> &bashShielding();
    static const vuz::Ref<Choice> &bashShielding2();
    static const vuz::Ref<Choice> &bashForce();
    static const vuz::Ref<Choice> &bashForce2();
    static const vuz::Ref<Choice> &leapDistChoice();
    static const vuz::Ref<Choice> &leapStunChoice();
    static const vuz::Ref<Choice> &leapEnergyRegen();
    static const vuz::Ref<Choice> &leapEnergyRegen2();
    static const vuz::Ref<Choice> &leapEnergyRegen3();
    static const vuz::Ref<Choice> &leapEnergyRegen4();
    static const vuz::Ref<Choice> &leapMaxEnergy();
    static const vuz::Ref<Choice> &leapMaxEnergy2();
    static const vuz::Ref<Choice> &leapMaxEnergy3();
    static const vuz::Ref<Choice> &leapMaxEnergy4();
    static const vuz::Ref<Choice> &leapStrikeChoice();
    static const vuz::Ref<Choice> &leapSwiftnessChoice();
    static const vuz::Ref<Choice> &lungeDepthChoice();
    static const vuz::Ref<Choice> &lungeWidthChoice();
    static const vuz::Ref<Choice> &lungeSwordChoice();
    static const vuz::Ref<Choice> &throwDist();
    static const vuz::Ref<Choice> &throwDist2();
    static const vuz::Ref<Choice> &throwDist3();
    static const vuz::Ref<Choice> &throwRecallChoice();
    static const vuz::Ref<Choice> &throwFollowChoice();
    static const vuz::Ref<Choice> &throwStandardChoice();
    static const vuz::Ref<Choice> &throwBeamChoice();
    static const vuz::Ref<Choice> &regenerationChoice();
    static const vuz::Ref<Choice> &surgeChoice();
    static const vuz::Ref<Choice> &agilityChoice();
    static const vuz::Ref<Choice> &startDummyChoice();
    static const vuz::Ref<Choice> &fleeceRegenChoice();
    static const vuz::Ref<Choice> &fortitude2();
    static const vuz::Ref<Choice> &fortitude3();
};

} // namespace zerel
