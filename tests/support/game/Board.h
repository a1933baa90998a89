#pragma once
// A small board for the rules' tests: the game fixture with a level built, a recording HUD and mode, the
// warrior (walking, blocking, three health) and monsters to place. Frames run the world's render.
//
//     test::Board board;
//     auto demon = board.place(test::monster(), 4, 5);
//     board.world().render(0.1f);
//
// Or from board strings, one per column as a level layout takes them: ' ' floor, '#' rock, '~' lava, '$' the
// warrior, and letters made by a legend (each maker places what it makes on the tile it is given).
//
//     test::Board board({"   ", ..., "  B  $ "}, {{'B', [](Tile *t) { return TavrinoDemon::createBomb(t); }}});
//     auto bomber = board.letter('B');

#include <functional>
#include <map>
#include <string>
#include <vector>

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
    using Maker = std::function<vuz::Ref<Entity>(Tile *)>;
    using Legend = std::map<char, Maker>;

    explicit Board(const LevelLayout *layout = nullptr, bool saTiles = true);
    // A letter without a maker is an argument error naming it.
    Board(const std::vector<std::string> &columns, const Legend &legend, bool saTiles = true);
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
    // Floor board strings with the given characters at the given cells: {{'B', 4, 5}, {'$', 4, 7}}.
    struct Mark {
        char c;
        int r, s;
    };
    static std::vector<std::string> strings(const std::vector<Mark> &marks);
    // What the legend made for the n-th (from 0, in column order) use of a letter of the board strings.
    vuz::Ref<Entity> letter(char c, size_t n = 0);
    template <class E> vuz::Ref<E> letterAs(char c, size_t n = 0) { return std::dynamic_pointer_cast<E>(letter(c, n)); }

    GameFixture fixture;
    FakeHUD hud;
    vuz::Ref<FakeMode> mode;
    vuz::Ref<Level> level;
    vuz::Ref<TestPlayer> player;
    std::map<char, std::vector<vuz::Ref<Entity>>> letters;
};

} // namespace zerel::test
