#pragma once
// An altar of the descent: it belongs to a god and, when the warrior prays at it, offers upgrades, kept in
// their sort order as its interactions. Taking one uses the altar up. The offers are drawn from the seed the
// altar keeps, so they are the same at every prayer and after a restore; the god is set again from the depth.

#include <cstdint>
#include <string>

#include "engine/Hint.h"
#include "engine/entity/Entity.h"

namespace zerel {

class Choice;
class God;
class Hint;

class Altar : public Entity {
public:
    // Shown the first time the warrior prays.
    static inline const vuz::Ref<Hint> PRAY_HINT = vuz::make<Hint>("PRAY_HINT");

    Altar();
    void constructed() override;

    // Prayable again when the status survived the save, else used.
    void restore() override;
    // Save text: the entity's members, then "seed", from which the offers are drawn again.
    void write(vuz::Json &json) override;
    void read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &value) override;
    // "GOD_" + god key + "_ALTAR_NAME" and "_FOUND".
    std::string getName() override;
    std::string getFound() override;

    virtual void setPrayable();
    // None is ignored; a second offer of the same kind is refused with an error line.
    virtual void addChoice(const vuz::Ref<Choice> &choice);
    // Clears the offers and the prayable status; the used art in the current tile art.
    virtual void setUsed();
    virtual bool isUsed();
    // After every offer of an equal or lower sort order.
    void insertChoice(const vuz::Ref<Choice> &choice);

    God *god = nullptr;
    int32_t seed = 0;
};

} // namespace zerel
