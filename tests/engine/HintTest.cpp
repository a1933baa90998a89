/*
 * Checks that a hint opens its menu once, remembers that in a store, and stays quiet in a
 * challenge-only build or without a mode. Each test builds a HintWorld, asks hints to show
 * themselves and then reads the mode: shown records the menus, while menus and delayedMenus are
 * the queues they wait in. Being seen is stored per hint key, so a second object with the same key
 * finds it and another key does not.
 */
#include "engine/Hint.h"

#include <gtest/gtest.h>

#include "engine/menu/MenuEvent.h"
#include "engine/world/World.h"
#include "support/game/AppFixture.h"
#include "vuz/utils/Exceptions.h"

namespace zerel::test {
namespace {

struct HintWorld {
    HintWorld() {
        app.start();
        app.makeWorld("descent");
        // The cast is unchecked, so makeWorld must have installed an AppMode. Keeping this
        // reference also lets a test read shown after World::I->mode is cleared.
        mode = std::static_pointer_cast<AppMode>(World::I->mode);
    }
    AppFixture app;
    vuz::Ref<AppMode> mode;
};

TEST(Hint, ShownOnceAcrossARestartUnlessAskedAlways) {
    HintWorld w;
    auto hint = vuz::make<Hint>("NO_WAITING");
    hint->showIfUnseen();
    hint->showIfUnseen();
    ASSERT_EQ(w.mode->shown.size(), 1u);
    auto &menu = *w.mode->shown[0];
    EXPECT_EQ(menu.getTitle(), "Hint");
    ASSERT_EQ(menu.menuObjects.size(), 2u);
    EXPECT_EQ(std::get<std::string>(menu.menuObjects[0]), "You cannot wait while demons are near. Act!");
    EXPECT_EQ(std::get<vuz::Ref<vuz::Object>>(menu.menuObjects[1]), MenuEvent::OK());
    EXPECT_EQ(static_cast<size_t>(w.mode->menus.size), 1u);

    // A new process: the store read again by a new hint object.
    Hint::resetStore();
    w.app.app.forget();
    auto again = vuz::make<Hint>("NO_WAITING");
    EXPECT_TRUE(again->isShown());
    again->showIfUnseen();
    EXPECT_EQ(w.mode->shown.size(), 1u);
    again->showAlways();
    EXPECT_EQ(w.mode->shown.size(), 2u);
    EXPECT_FALSE(vuz::make<Hint>("GET_WAIT")->isShown());
}

TEST(Hint, ImmediateGoesToTheDelayedMenus) {
    HintWorld w;
    vuz::make<Hint>("PRAY_HINT")->showIfUnseen(true);
    EXPECT_EQ(static_cast<size_t>(w.mode->delayedMenus.size), 1u);
    EXPECT_TRUE(w.mode->menus.isEmpty());
}

TEST(Hint, NothingInAChallengeOnlyBuildOrWithoutAMode) {
    HintWorld w;
    auto hint = vuz::make<Hint>("BAD_LUNGE");
    w.app.game().challengeModeOnly = true;
    hint->showIfUnseen();
    // A suppressed hint must not count as seen, or showIfUnseen would skip it later when menus are
    // possible.
    EXPECT_FALSE(hint->isShown());
    w.app.game().challengeModeOnly = false;
    World::I->mode = nullptr;
    hint->showIfUnseen();
    EXPECT_FALSE(hint->isShown());
    EXPECT_TRUE(w.mode->shown.empty());
    World::I = nullptr;
    try {
        hint->showAlways();
        FAIL();
    } catch (const vuz::StateException &e) {
        EXPECT_STREQ(e.what(), "world does not exist");
    }
}

} // namespace
} // namespace zerel::test
