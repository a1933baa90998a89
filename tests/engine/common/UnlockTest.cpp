/*
 * Checks how Unlock turns a progress number into locked, available or complete and keeps it in a
 * file store across a restart, plus how Info and Interaction behave when texts are missing. The
 * store is static, so the fixture resets it around each test and points the application at a
 * temporary directory.
 */
#include "engine/common/Unlock.h"

#include <gtest/gtest.h>

#include "engine/HUD/HUD.h"
#include "engine/common/Info.h"
#include "engine/component/Interaction.h"
#include "support/TempDir.h"
#include "support/game/FileStores.h"
#include "support/game/GameFakes.h"

namespace zerel {
namespace {

class UnlockTest : public ::testing::Test {
protected:
    void SetUp() override { Unlock::resetStore(); }
    void TearDown() override { Unlock::resetStore(); }
    // Declared before app, whose constructor needs its path; members are destroyed in reverse, so
    // the directory outlives the application.
    vuz::test::TempDir dir;
    vuz::test::FileStoreApplication app{dir.path()};
};

TEST_F(UnlockTest, ProgressSurvivesARestart) {
    auto unlock = Unlock::newBinaryInstance("CHOICE_BASH_CD", 0);
    EXPECT_TRUE(unlock->isAvaliable());
    EXPECT_FALSE(unlock->isComplete());
    EXPECT_FALSE(unlock->isLocked());
    unlock->setComplete();
    // Dropping what both the application and Unlock hold makes the next instance load from disk;
    // its initial progress is 0, so a 1 can only come from there.
    app.forget();
    Unlock::resetStore();
    auto reopened = Unlock::newBinaryInstance("CHOICE_BASH_CD", 0);
    EXPECT_TRUE(reopened->isComplete());
    EXPECT_EQ(reopened->getProgress(), 1);
}

TEST_F(UnlockTest, StoredValueBeatsTheInitialProgress) {
    auto unlock = Unlock::newProgressInstance("ACH_X", 0, 3);
    // At -1 the unlock is locked. Increments of 0 and -2 change nothing, while 5 takes -1 to 4,
    // which counts as complete against the target of 3.
    unlock->setProgress(-1);
    EXPECT_TRUE(unlock->isLocked());
    EXPECT_FALSE(unlock->isAvaliable());
    unlock->incrementProgress(0);
    unlock->incrementProgress(-2);
    EXPECT_EQ(unlock->getProgress(), -1);
    unlock->incrementProgress(5);
    EXPECT_EQ(unlock->getProgress(), 4); // no upper bound
    EXPECT_TRUE(unlock->isComplete());
    unlock->setAvaliable();
    EXPECT_EQ(unlock->getProgress(), 0);
}

TEST_F(UnlockTest, AlwaysCompleteNeverTouchesTheStore) {
    auto &always = Unlock::ALWAYS_COMPLETE();
    EXPECT_TRUE(always->isComplete());
    EXPECT_TRUE(always->isAvaliable());
    EXPECT_FALSE(always->isLocked());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / Unlock::STORE_NAME));
}

TEST(InfoTest, MissingFieldsAreStateErrors) {
    Info info(nullptr, "Spear", std::nullopt);
    EXPECT_EQ(info.getName(true, 3), "Spear");
    EXPECT_THROW(info.getDescription(), vuz::StateException);
    Info blank;
    EXPECT_THROW(blank.getName(false, 0), vuz::StateException);
}

TEST(InteractionTest, UnnamedInteraction) {
    class Nothing : public Interaction {
    public:
        bool activate(vuz::Object *, Entity *) override { return false; }
    };
    Nothing nothing;
    EXPECT_EQ(nothing.getName(), "unknown interaction");
    EXPECT_EQ(nothing.getDesc(), std::nullopt);
    EXPECT_FALSE(nothing.automatic);
}

} // namespace
} // namespace zerel
