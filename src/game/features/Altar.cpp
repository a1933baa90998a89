/*
 * Takes an altar from prayable to used, with the PRAYABLE status deciding which it is: isUsed()
 * and restore() both read it. Offers come in through addChoice, which turns away duplicates and
 * lets insertChoice find the sorted place; setUsed drops them along with the status.
 */
#include "game/features/Altar.h"

#include <typeinfo>

#include "engine/Hint.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/component/Body.h"
#include "engine/component/Status.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "game/upgrades/Choice.h"
#include "game/upgrades/God.h"
#include "vuz/utils/Json.h"
#include "vuz/utils/JsonValue.h"

namespace zerel {

Altar::Altar() {
    key = "ALTAR";
}

void Altar::constructed() {
    Entity::constructed();
    graphic->set(std::string("dung_altar"), C::white());
    body = vuz::make<ImmovableBody>(this, true);
}

void Altar::restore() {
    Entity::restore();
    // Either branch repeats work the status alone does not do: setPrayable hides the status
    // graphic again, and setUsed puts the used art back.
    if (hasStatus(Status::Type::PRAYABLE))
        setPrayable();
    else
        setUsed();
}

void Altar::write(vuz::Json &json) {
    Entity::write(json);
    json.writeValue("seed", vuz::Value(seed));
}

void Altar::read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &value) {
    // The seed first: restore(), at the end of the entity's read, may draw the offers.
    seed = J::requireInt(*value, "seed");
    Entity::read(json, value);
}

std::string Altar::getName() {
    // An altar without a god falls back to FILLER, which gives "GOD_FILLER_ALTAR_NAME".
    return MM::format("GOD_" + (god ? god->key : std::string("FILLER")) + "_ALTAR_NAME");
}

std::string Altar::getFound() {
    return MM::format("GOD_" + (god ? god->key : std::string("FILLER")) + "_FOUND");
}

void Altar::setPrayable() {
    // A restored altar already carries the status, so it is reused and not added a second time.
    auto status =
        hasStatus(Status::Type::PRAYABLE) ? getStatus(Status::Type::PRAYABLE) : addStatus(Status::Type::PRAYABLE, -1);
    // The current art shows prayability on the altar itself.
    if (status && status->graphic && Tile::isSA_TILES()) status->graphic->disable();
}

void Altar::addChoice(const vuz::Ref<Choice> &choice) {
    if (!choice) return;
    // Compares the objects' actual classes, so two offers of one class clash even if their
    // contents differ.
    for (int32_t i = 0; i < interactions.size; i++)
        if (typeid(*interactions.items[i]) == typeid(*choice)) {
            L::error(this, "already have an interaction of this type: " + choice->getKey());
            return;
        }
    insertChoice(choice);
}

void Altar::insertChoice(const vuz::Ref<Choice> &choice) {
    int32_t order = choice->getSortOrder();
    for (int32_t i = 0; i < interactions.size; i++) {
        auto offered = std::dynamic_pointer_cast<Choice>(interactions.items[i]);
        // The strict comparison keeps equal orders in order of arrival: with 1, 2, 2, 4 on offer,
        // a new 2 goes in at index 3, before the 4. Interactions that are not choices are stepped
        // over.
        if (offered && offered->getSortOrder() > order) {
            interactions.insert(i, choice);
            return;
        }
    }
    interactions.add(choice);
}

void Altar::setUsed() {
    interactions.clear();
    removeStatus(Status::Type::PRAYABLE);
    if (Tile::isSA_TILES()) {
        graphic->set(std::string("dung_altar_used"), C::white());
        graphic->setAnimationMode(TileSprite::AnimationMode::NONE);
    }
}

bool Altar::isUsed() {
    return !hasStatus(Status::Type::PRAYABLE);
}

} // namespace zerel
