/*
 * Drives the MM singleton through texture lookup, sounds, music and translated text, with a
 * GameFixture supplying the game, its preferences, fake audio and captured log lines. The tests
 * flip switches on world.game, such as saTiles, sound, music and paused, and then call MM again,
 * which has to follow the new value. Failures are checked by what comes back in their place: the
 * "unknown" region, silence, or the text key itself.
 */
#include "engine/managers/MM.h"

#include <gtest/gtest.h>

#include "engine/tile/Tile.h"
#include "support/game/GameFixture.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/utils/I18NBundle.h"
#include "vuz/utils/Locale.h"

namespace zerel {
namespace {

using vuz::Ref;
using Atlas = vuz::TextureAtlas;

// The region has to come from an atlas: for another kind the cast gives null and the dereference
// fails.
std::string nameOf(const Ref<vuz::TextureRegion> &region) {
    return std::dynamic_pointer_cast<Atlas::AtlasRegion>(region)->name;
}

// Returns the first sound loaded from the path, or null when there is none; the callers
// dereference the result directly.
Ref<vuz::test::FakeSound> soundAt(vuz::test::FakeAudio &audio, const std::string &path) {
    for (auto &sound : audio.sounds())
        if (sound->path == path) return sound;
    return nullptr;
}

TEST(MMTest, TexturesPreferTheCurrentArtWhileItIsOn) {
    test::GameFixture world;
    MM &mm = MM::INSTANCE();
    // The width tells which art was used: 32 for the current one, 20 for the classic one. With
    // saTiles on, a name missing from the current art falls back to the classic region, as
    // tile_wall does; with it off, sa_only is not found even though the current art has it.
    struct Case {
        bool saTiles;
        const char *name;
        const char *found;
        int width;
    } cases[] = {{true, "tile_floor", "tile_floor", 32}, {false, "tile_floor", "tile_floor", 20},
                 {true, "tile_wall", "tile_wall", 20},   {false, "sa_only", "unknown", 20},
                 {true, "sa_only", "sa_only", 32},       {true, "nope", "unknown", 20}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        world.game.saTiles = c.saTiles;
        auto region = mm.getTexture(c.name);
        EXPECT_EQ(nameOf(region), c.found);
        EXPECT_EQ(region->getRegionWidth(), c.width);
    }
    auto debug = world.lines("debug");
    EXPECT_NE(std::find(debug.begin(), debug.end(), "STATIC: Manager: Could not load texture: nope"), debug.end());
}

TEST(MMTest, MainAtlasFramesAreCroppedOnCopies) {
    test::GameFixture world;
    MM &mm = MM::INSTANCE();
    auto frames = mm.getTextureRegions("hero");
    ASSERT_EQ(frames->size, 4);
    // Each 20 by 20 hero region comes back as 16 by 15. The crop has to be made on a copy, because
    // the atlas hands the same region to later lookups.
    for (auto &frame : *frames) {
        EXPECT_EQ(frame->getRegionWidth(), 16);
        EXPECT_EQ(frame->getRegionHeight(), 15);
    }
    // The atlas's own regions keep their size for every later lookup.
    EXPECT_EQ(mm.getTexture("hero")->getRegionWidth(), 20);
    EXPECT_EQ(mm.atlas->findRegion("hero")->getRegionHeight(), 20);
    auto current = mm.getTextureRegions("tile_liquid");
    ASSERT_EQ(current->size, 2);
    EXPECT_EQ(current->get(0)->getRegionWidth(), 32); // the current art is used whole
    auto missing = mm.getTextureRegions("nope");
    ASSERT_EQ(missing->size, 1);
    EXPECT_EQ(missing->get(0)->name, "unknown");
    EXPECT_EQ(missing->get(0)->getRegionWidth(), 20);
    auto debug = world.lines("debug");
    EXPECT_NE(std::find(debug.begin(), debug.end(), "STATIC: Manager: Could not load textures: nope"), debug.end());
}

TEST(MMTest, SoundsPlayByNameAndUnknownOnesAreSilent) {
    test::GameFixture world;
    MM &mm = MM::INSTANCE();
    EXPECT_EQ(world.audio.sounds().size(), 24u);
    mm.playSound("step");
    mm.playSound("kill3");
    mm.playSound("no_such_sound");
    world.game.sound = false;
    mm.playSound("step");
    // One entry although "step" was requested twice: the second request came with the game's sound
    // switched off.
    EXPECT_EQ(soundAt(world.audio, "sound/step.mp3")->volumes, std::vector<float>{1.0f});
    EXPECT_EQ(soundAt(world.audio, "sound/kill3.mp3")->volumes.size(), 1u);
    // Drops the singleton, so the next INSTANCE() call yields a manager that has not been set up
    // with a game.
    MM::reset();
    EXPECT_NO_THROW(MM::INSTANCE().playSound("step")); // no game, no asset manager
}

TEST(MMTest, MusicLoadsOnceAndResumesWhereItStopped) {
    test::GameFixture world;
    MM &mm = MM::INSTANCE();
    mm.updateMusicPlaying();
    // The repeated call must neither load a second track nor restart the first.
    mm.updateMusicPlaying();
    ASSERT_EQ(world.audio.tracks().size(), 1u);
    auto first = world.audio.tracks()[0];
    EXPECT_TRUE(first->playing);
    EXPECT_TRUE(first->looping);
    EXPECT_EQ(first->volume, 0.5f);
    first->position = 12.5f;
    world.game.paused = true;
    mm.updateMusicPlaying();
    // Pausing unloads the track instead of only stopping it, so its position must be saved first.
    // The 12.5 seconds kept in lastMusicPosition are given to the newly loaded second track on
    // resuming.
    EXPECT_FALSE(mm.assetManager->isLoaded(MM::MUSIC_PATH));
    EXPECT_EQ(first->disposed, 1);
    EXPECT_EQ(mm.lastMusicPosition, 12.5f);
    world.game.paused = false;
    mm.updateMusicPlaying();
    ASSERT_EQ(world.audio.tracks().size(), 2u);
    EXPECT_EQ(world.audio.tracks()[1]->position, 12.5f);
    world.game.music = false;
    mm.updateMusicPlaying();
    EXPECT_FALSE(mm.assetManager->isLoaded(MM::MUSIC_PATH));
}

TEST(MMTest, LocaleChoiceAndWhatIsStored) {
    struct Case {
        const char *name;
        vuz::Locale device;
        std::string code;
        bool save;
        std::string floor, stored;
    } cases[] = {
        {"first start on a German device", vuz::Locale("de", "DE"), "", false, "Boden", "de"},
        {"first start on an English device", vuz::Locale("en", "US"), "", false, "Floor", "(none)"},
        {"Brazilian Portuguese chosen", vuz::Locale("en", "US"), "pt_BR", true, "Chao", "pt_BR"},
        {"English chosen", vuz::Locale("de", "DE"), "en", true, "Floor", "en"},
        {"a stored choice is not stored again", vuz::Locale("en", "US"), "de", false, "Boden", "(none)"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the fixture is built and reset at the end of each pass, so one case's device
        // language does not reach the next.
        vuz::Locale::setDefault(c.device);
        test::GameFixture world;
        // With the key gone, "(none)" shows that setLocale wrote nothing. An empty code follows
        // the device, and the German device's "de" is stored even though save is false.
        world.game.prefs->remove("locale");
        MM::INSTANCE().setLocale(c.code, c.save);
        EXPECT_EQ(MM::format("ENTITY_FLOOR_NAME"), c.floor);
        EXPECT_EQ(world.game.prefs->getString("locale", "(none)"), c.stored);
        vuz::Locale::resetDefault();
    }
}

TEST(MMTest, FormatGivesTheKeyOnAnyFailure) {
    {
        test::GameFixture world;
        EXPECT_EQ(MM::format("GREETING", {std::string("Ana")}), "Hello Ana");
        EXPECT_EQ(MM::format("NO_SUCH_KEY"), "NO_SUCH_KEY");
    }
    // The fixture died with the block above, so this call has no bundle to look in.
    EXPECT_EQ(MM::format("GREETING"), "GREETING"); // no bundle at all
}

TEST(MMTest, InitWithoutAGameLoadsNoBundle) {
    test::GameFixture world(true, false);
    MM::INSTANCE().init(nullptr);
    EXPECT_EQ(MM::INSTANCE().bundle, nullptr);
    EXPECT_EQ(world.lines("error"), std::vector<std::string>{"STATIC: loadBundle with null game"});
    EXPECT_EQ(MM::format("ENTITY_FLOOR_NAME"), "ENTITY_FLOOR_NAME");
    EXPECT_NO_THROW(MM::INSTANCE().playSound("step"));
}

} // namespace
} // namespace zerel
