// Feeds arbitrary text to the saved-run reader as the game reads "world.json": the text framed with its check
// value and unframed by the game's own check, then rebuilt into a world, in the game tests' small world (a
// headless GL context, the fixture's atlases and sounds in a temporary folder). A text either gives a world that
// writes itself again, or is refused with a serialization error that leaves the running world as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ZerelGame.h"
#include "engine/ai/Mind.h"
#include "engine/entity/Entity.h"
#include "engine/entity/Player.h"
#include "engine/tile/Tile.h"
#include "engine/world/J.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/items/WarriorKit.h"
#include "support/game/GameFixture.h"
#include "vuz/Application.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/Text.h"

namespace {

using namespace zerel;

// The running world a load replaces: the plain board, the warrior on it, a recording mode.
vuz::Ref<World> running() {
    auto world = vuz::make<World>();
    World::I = world;
    world->level = Level::createAndSetLayout(world.get(), nullptr);
    world->mode = vuz::make<test::FakeMode>();
    vuz::make<Player>()->setAndMoveToTile(world->level->getTileAtIndex(405).get());
    return world;
}

// Breaks the world's links to its warrior, mode and board, which point back at it.
void drop(World *world) {
    if (!world) return;
    world->player = nullptr;
    world->mode = nullptr;
    world->level = nullptr;
}

void dropRun() {
    drop(World::I.get());
    World::I = nullptr;
    Entity::M.clear();
    Mind::M.clear();
    Level::sortedTileList().clear();
}

test::GameFixture &fixture() {
    static test::GameFixture *made = [] {
        auto *f = new test::GameFixture();
        // Millions of refused texts would fill the recording log.
        f->app.setLogLevel(vuz::Application::LOG_NONE);
        J::add<test::FakeMode>("MODE_TEST");
        WarriorKit::install();
        return f;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    test::GameFixture &f = fixture();
    std::string text(reinterpret_cast<const char *>(data), size);
    std::string body = ZerelGame::checkedBody(text + vuz::toText(ZerelGame::checkValue(text)));
    if (body.empty()) return 0;
    dropRun();
    auto world = running();
    std::string before = world->saveToString();
    try {
        auto loaded = World::load(body);
        if (World::I != loaded || !loaded->player || !loaded->mode) std::abort();
        loaded->saveToString();
    } catch (const vuz::SerializationException &) {
        if (World::I != world || world->saveToString() != before) std::abort();
    }
    drop(world.get());
    world = nullptr;
    dropRun();
    f.game.calls.clear();
    return 0;
}
