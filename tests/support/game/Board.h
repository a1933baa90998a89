#pragma once
// A small board for the rules' tests: the game fixture with a level built, a recording HUD and mode, the
// warrior (walking, blocking, three health) and monsters to place. Frames run the world's render.
//
//     test::Board board;
//     auto demon = board.place(test::monster(), 4, 5);
//     board.world().render(0.1f);

#include <string>

#include "engine/component/Body.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/world/World.h"
#include "support/game/GameFixture.h"

namespace zerel {
class Level;
class LevelLayout;
class Resource;
class Tile;
} // namespace zerel

namespace zerel::test {

// The real warrior (a blocking body that may be knocked over pits, walking, three health, the stab), without
// its kit; staysWhenDead keeps the run going when it dies.
class TestPlayer : public Player {
public:
    bool staysWhenDead = false;
    void die() override;
};

// A demon: blocking, walking, dying from any hit, hostile to the warrior.
class TestMonster : public Monster {
public:
    explicit TestMonster(std::string key = "FOOTMAN") { this->key = std::move(key); }
    void constructed() override;
};

inline vuz::Ref<TestMonster> monster(const std::string &key = "FOOTMAN") {
    return vuz::make<TestMonster>(key);
}

class Board {
public:
    explicit Board(const LevelLayout *layout = nullptr, bool saTiles = true);
    ~Board();

    World &world() { return *fixture.world; }
    vuz::Ref<Tile> tile(int r, int s);
    Tile *at(int r, int s) { return tile(r, s).get(); }
    // Placed at once on the tile.
    template <class E> vuz::Ref<E> place(vuz::Ref<E> entity, int r, int s) {
        entity->setAndMoveToTile(at(r, s));
        return entity;
    }
    // How often the named sound played.
    int plays(const std::string &name);
    // Frames of the world's render.
    void frames(int count, float delta);
    // "(r,s)", or "none".
    static std::string where(Entity &entity);

    GameFixture fixture;
    FakeHUD hud;
    vuz::Ref<FakeMode> mode;
    vuz::Ref<Level> level;
    vuz::Ref<TestPlayer> player;
};

} // namespace zerel::test
