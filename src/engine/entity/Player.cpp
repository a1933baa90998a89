#include "engine/entity/Player.h"

#include <algorithm>

#include "engine/common/L.h"

namespace zerel {

void Player::setTurnTaken() {
    if (turnTaken) L::debug(this, "turn already taken");
    turnTaken = true;
}

bool Player::addEntity(const vuz::Ref<Entity> &entity) {
    items.push_back(entity);
    return true;
}

bool Player::removeEntity(const vuz::Ref<Entity> &entity) {
    auto found = std::find(items.begin(), items.end(), entity);
    if (found == items.end()) return false;
    items.erase(found);
    return true;
}

} // namespace zerel
