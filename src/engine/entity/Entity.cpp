#include "engine/entity/Entity.h"

#include "engine/component/Body.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/graphics/TileSprite.h"

namespace zerel {

Manager<Entity> Entity::M;

Entity::Entity() : graphic(vuz::make<TileSprite>()) {}

Entity::~Entity() = default;

void Entity::constructed() {
    M.add(std::static_pointer_cast<Entity>(shared_from_this()));
}

vuz::Color Entity::getColor() {
    return graphic->baseColor;
}

void Entity::setXY(float x, float y) {
    graphic->setXY(x, y);
}

void Entity::render(vuz::Batch &batch, float delta) {
    graphic->render(batch, delta);
}

} // namespace zerel
