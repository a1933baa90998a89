/*
 * Turns a bare entity into an allied tower, the setup ArrowTower and BeamTower share, and places
 * it once it is complete.
 */
#include "game/construction/Towers.h"

#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/component/Body.h"
#include "engine/entity/Entity.h"
#include "engine/graphics/TileSprite.h"

namespace zerel::towers {

void raise(Entity &tower, const vuz::Ref<Ability> &attack, Tile *tile) {
    tower.key = "tower";
    tower.graphic->set(std::optional<std::string>("dung_tower"), C::vGrey(1.0f));
    tower.alignment = Entity::ALIGNMENT_ALLY;
    tower.body = vuz::make<ImmovableBody>(&tower, true);
    // The mind gets this one attack, which the caller must already have built with this same tower
    // as its user.
    tower.mind = vuz::make<SmartMind>(&tower, std::vector<vuz::Ref<Ability>>{attack});
    tower.setAndMoveToTile(tile);
}

} // namespace zerel::towers
