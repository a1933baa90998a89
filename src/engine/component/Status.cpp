/*
 * Keeps a condition's countdown and its icon in step with its type. create stores the turns and
 * then sets the type, which picks the icon's art, colour and animation. update counts down and, at
 * the end, asks the owner to drop the status; the icon is placed and drawn through the owner's
 * calls to setXY and render.
 */
#include "engine/component/Status.h"

#include "engine/common/C.h"
#include "engine/entity/Entity.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "vuz/utils/Exceptions.h"

namespace zerel {

const std::array<Status::Type, 3> Status::USED_TYPES = {Type::STUNNED, Type::SLEEPING, Type::PRAYABLE};
const vuz::Color Status::INVULN_COLOR = C::white();
const vuz::Color Status::SHIELDED_COLOR = C::hColor(210);

const char *Status::getKey(Type type) {
    static const char *const keys[] = {"", "STUNNED", "SLEEPING", "SHIELD", "INVULN", "BLEEDING", "PRAYABLE"};
    // Indexed by the enum's value, so the order here must follow Type. Entity's saves use these
    // texts as member names.
    return keys[static_cast<int>(type)];
}

vuz::Ref<Status> Status::create(Type type, int32_t turns) {
    auto status = vuz::make<Status>();
    status->turnsRemaining = turns;
    status->set(type);
    return status;
}

Status::Status() : graphic(vuz::make<TileSprite>()) {}

void Status::setNewDuration(int32_t turns) {
    // Renewing never shortens: with 3 turns left, a new 2 leaves 3.
    turnsRemaining = std::max(turns, turnsRemaining);
}

void Status::update(Entity &owner) {
    // A lasting status, such as bleeding with -1, stops here; one of 2 turns goes to 1, then to 0
    // and is removed.
    if (turnsRemaining <= 0) return;
    turnsRemaining--;
    if (turnsRemaining == 0) owner.removeStatus(type);
}

std::string Status::getDescription() {
    return MM::format(std::string("STATUS_") + getKey(type) + "_DESC");
}

void Status::render(vuz::Batch &batch, float delta) {
    graphic->render(batch, delta);
}

void Status::setXY(float x, float y) {
    graphic->setXY(x, y);
}

void Status::set() {
    graphic->restore();
}

void Status::set(Type newType) {
    using Mode = TileSprite::AnimationMode;
    if (newType == Type::DUMMY) throw vuz::ArgumentException("cannot set type to dummy");
    type = newType;
    switch (newType) {
    case Type::STUNNED:
        graphic->set(std::string("status_stunned"), C::vGrey(1));
        if (Tile::isSA_TILES())
            graphic->setAnimationMode(Mode::LOOP, 0.05f);
        else
            graphic->setAnimationMode(Mode::LOOP);
        break;
    case Type::SLEEPING:
        graphic->set(std::string("status_sleeping"), C::vGrey(1));
        graphic->setAnimationMode(Mode::LOOP, 0.2f);
        break;
    case Type::SHIELD:
        // SHIELD and INVULN share one art and differ only in colour.
        graphic->set(std::string("status_shield"), SHIELDED_COLOR);
        break;
    case Type::INVULN:
        graphic->set(std::string("status_shield"), INVULN_COLOR);
        break;
    case Type::BLEEDING:
        graphic->set(std::string("status_bleed"), C::sColor(0));
        graphic->setAnimationMode(Mode::LOOP, 0.05f);
        break;
    case Type::PRAYABLE:
        graphic->set(std::string("status_prayable"), C::hColor(0));
        graphic->setColorMode(TileSprite::ColorMode::FLICKER);
        break;
    case Type::DUMMY:
        break;
    }
}

} // namespace zerel
