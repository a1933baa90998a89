#pragma once
// An upgrade offered at an altar, as the menus reach it: its texts, pictures and cost, whether it can be
// taken, and taking it. Every upgrade kind has one registered instance.

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {
class Drawable;
}

namespace zerel {

class Entity;
class Unlock;

class Choice : public vuz::Object {
public:
    virtual std::string getName() = 0;
    virtual std::string getDesc() = 0;
    virtual vuz::Ref<vuz::Drawable> getDrawable() = 0;
    virtual vuz::Ref<vuz::Drawable> getDrawable(bool available) = 0;
    virtual vuz::Ref<vuz::Drawable> getAvaliableDrawable() = 0;
    // The small icon drawn on the upgrade's picture.
    virtual vuz::Ref<vuz::Drawable> getIconDrawable() = 0;
    // It has an icon and the prayer-icons option is on.
    virtual bool isIconDrawn() = 0;
    // Health taken when chosen, 0 to 2.
    virtual int32_t getCost() = 0;
    // In a running game the cost is not below the player's health.
    virtual bool isDisabled() = 0;
    // Takes the upgrade; menus pass none for both.
    virtual void activate(Entity *owner, Entity *user) = 0;
    // The record an achievement completes to make the upgrade available, or none (always available).
    virtual vuz::Ref<Unlock> getUnlock() { return nullptr; }
    virtual bool isUnlocked() { return true; }
    // Marks the unlock record complete, when there is one.
    virtual void unlock() {}

    // The registered instance of each upgrade kind, in the registry's order.
    static std::vector<vuz::Ref<Choice>> &values() {
        static std::vector<vuz::Ref<Choice>> registered;
        return registered;
    }
    // The registered instance of a kind, or null.
    static vuz::Ref<Choice> of(std::type_index type) {
        for (auto &choice : values())
            if (std::type_index(typeid(*choice)) == type) return choice;
        return nullptr;
    }
};

} // namespace zerel
