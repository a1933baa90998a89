/*
 * Builds a level around a game fixture, seats a warrior and optional entities on it, and lets
 * tests step the world and read the outcome. The string constructor delegates to the layout
 * constructor, so level, mode and player exist before a letter is placed. What the makers return
 * is kept by letter for later lookup.
 */
#include "support/game/Board.h"

#include <cctype>

#include "engine/HUD/Resource.h"
#include "engine/component/Locomotion.h"
#include "engine/component/Mortality.h"
#include "engine/graphics/TileSprite.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/LevelLayout.h"
#include "vuz/utils/Exceptions.h"

namespace zerel::test {

void TestPlayer::die() {
    if (!staysWhenDead) Player::die();
}

void TestMonster::constructed() {
    // The base setup runs first, so the graphic, alignment and components assigned below are the
    // ones that stand.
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

namespace {
// The board strings with every placing character turned to floor.
std::vector<std::string> groundOf(std::vector<std::string> columns) {
    for (auto &column : columns)
        for (char &c : column)
            if (c == '$' || std::isalpha(static_cast<unsigned char>(c))) c = ' ';
    return columns;
}
} // namespace

// The level is built from bare ground, since the placing characters stand for entities and not
// terrain. The temporary layout lives until the delegated constructor returns, long enough for
// buildLevel.
Board::Board(const std::vector<std::string> &columns, const Legend &legend, bool saTiles)
    : Board(LevelLayout::create911(groundOf(columns)).get(), saTiles) {
    auto layout = LevelLayout::create911(columns);
    for (size_t r = 0; r < columns.size(); r++)
        for (size_t i = 0; i < columns[r].size(); i++) {
            char c = columns[r][i];
            // A string index counts from the column's first cell, so sStart turns it into the
            // board's s coordinate.
            Tile *t = at(static_cast<int>(r), layout->sStart[r] + static_cast<int>(i));
            if (c == '$') {
                player->setAndMoveToTile(t);
            } else if (std::isalpha(static_cast<unsigned char>(c))) {
                auto maker = legend.find(c);
                if (maker == legend.end()) throw vuz::ArgumentException(std::string("no entity for ") + c);
                letters[c].push_back(maker->second(t));
            }
        }
}

std::vector<std::string> Board::strings(const std::vector<Mark> &marks) {
    std::vector<std::string> columns;
    for (size_t r = 0; r < LevelLayout::LENGTHS.size(); r++)
        columns.emplace_back(static_cast<size_t>(LevelLayout::LENGTHS[r]), ' ');
    // OFFSETS undoes the shift from s to string index. A cell off the board throws
    // std::out_of_range, and a later mark on the same cell wins.
    for (auto &mark : marks)
        columns.at(static_cast<size_t>(mark.r)).at(static_cast<size_t>(mark.s - LevelLayout::OFFSETS[mark.r])) = mark.c;
    return columns;
}

vuz::Ref<Entity> Board::letter(char c, size_t n) {
    auto found = letters.find(c);
    if (found == letters.end() || found->second.size() <= n)
        throw vuz::ArgumentException(std::string("no entity made for ") + c);
    return found->second[n];
}

Board::~Board() {
    // The fixture is declared first and so destroyed last: its world outlives this board's player
    // and mode members, and lets go of both here.
    fixture.world->player = nullptr;
    fixture.world->mode = nullptr;
}

vuz::Ref<Tile> Board::tile(int r, int s) {
    return level->getTileAtRS(r, s);
}

int Board::plays(const std::string &name) {
    // The first sound whose path matches decides, counted by its recorded volumes; a sound not
    // found counts as 0.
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
