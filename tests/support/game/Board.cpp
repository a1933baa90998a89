#include "support/game/Board.h"

#include "engine/HUD/Resource.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"

namespace zerel::test {

void TestPlayer::die() {
    if (!staysWhenDead) Player::die();
}

void TestMonster::constructed() {
    Monster::constructed();
    graphic->set(std::string("hero"));
    alignment = ALIGNMENT_ENEMY;
    body = vuz::make<HumanBody>(this, true, false);
    locomotion = vuz::make<HumanLocomotion>(this);
    mortality = vuz::make<GlassMortality>(this);
}

Board::Board(const LevelLayout *layout, bool saTiles) : fixture(saTiles), mode(vuz::make<FakeMode>()) {
    level = fixture.buildLevel(layout);
    world().mode = mode;
    player = vuz::make<TestPlayer>(); // makes itself the world's player
}

Board::~Board() {
    fixture.world->player = nullptr;
    fixture.world->mode = nullptr;
}

vuz::Ref<Tile> Board::tile(int r, int s) {
    return level->getTileAtRS(r, s);
}

int Board::plays(const std::string &name) {
    for (auto &sound : fixture.audio.sounds())
        if (sound->path.find("sound/" + name + ".mp3") != std::string::npos)
            return static_cast<int>(sound->volumes.size());
    return 0;
}

void Board::frames(int count, float delta) {
    for (int i = 0; i < count; i++)
        world().render(delta);
}

std::string Board::where(Entity &entity) {
    if (!entity.hasTile()) return "none";
    return "(" + std::to_string(entity.tile->r) + "," + std::to_string(entity.tile->s) + ")";
}

} // namespace zerel::test
