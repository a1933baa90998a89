#include "game/construction/ArrowTower.h"

#include "engine/ability/Shoot.h"
#include "engine/ai/SmartMind.h"
#include "engine/common/C.h"
#include "engine/component/Body.h"
#include "engine/graphics/TileSprite.h"

namespace zerel {

vuz::Ref<ArrowTower> ArrowTower::create(Tile *tile) {
    auto tower = vuz::make<ArrowTower>();
    tower->key = "tower";
    tower->graphic->set(std::optional<std::string>("dung_tower"), C::vGrey(1.0f));
    tower->alignment = ALIGNMENT_ALLY;
    tower->body = vuz::make<ImmovableBody>(tower.get(), true);
    tower->mind = vuz::make<SmartMind>(
        tower.get(), std::vector<vuz::Ref<Ability>>{vuz::make<Shoot>(tower.get(), "arrow", C::hColor(30), 1, 1)});
    tower->setAndMoveToTile(tile);
    return tower;
}

} // namespace zerel
