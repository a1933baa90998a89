/*
 * Checks the sound and music loaders against a fake audio back end that records path, thread and
 * disposal. One test calls the two halves of the sound loader by hand; the others let the
 * AssetManager run them and then unload the assets or ask for a file that does not exist.
 */
#include "vuz/assets/loaders/SoundLoader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/assets/FakeAudio.h"
#include "vuz/Music.h"
#include "vuz/Sound.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/MusicLoader.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/files/FileHandle.h"

namespace vuz {
namespace {

class AudioLoadersTest : public ::testing::Test {
protected:
    void put(const std::string &name) { test::TempFiles::put(files.internalRoot() / name, "samples"); }

    test::RecordingApplication app;
    test::TempFiles files;
    // Stands before the manager so that it is still there when the manager is destroyed.
    test::FakeAudio audio;
    Ref<FileHandleResolver> resolver = std::make_shared<InternalFileHandleResolver>();
    AssetManager manager{resolver};
};

// loadAsync parks the sound in the loader and loadSync hands it over and clears the slot, so the
// loader keeps no reference to an asset that now belongs to the caller.
TEST_F(AudioLoadersTest, theLoadedSoundIsHeldOnlyBetweenTheTwoHalves) {
    put("s.wav");
    auto loader = make<SoundLoader>(resolver);
    auto file = loader->resolve("s.wav");
    EXPECT_EQ(std::nullopt, loader->getDependencies("s.wav", file, nullptr));
    loader->loadAsync(manager, "s.wav", file, nullptr);
    Ref<Sound> sound = loader->getLoadedSound();
    ASSERT_NE(nullptr, sound);
    EXPECT_EQ(sound, loader->loadSync(manager, "s.wav", file, nullptr));
    EXPECT_EQ(nullptr, loader->getLoadedSound());
}

TEST_F(AudioLoadersTest, soundsAndMusicAreMadeOnTheWorkerAndDisposedWhenUnloaded) {
    put("sound/hit.wav");
    put("music/theme.mp3");
    manager.load<Sound>("sound/hit.wav");
    manager.load<Music>("music/theme.mp3");
    manager.finishLoading();

    // The casts reach the recorded fields of the fakes, and the references held here let the
    // disposal counters be read after the manager has dropped the assets.
    auto sound = std::dynamic_pointer_cast<test::FakeSound>(manager.get<Sound>("sound/hit.wav"));
    auto music = std::dynamic_pointer_cast<test::FakeMusic>(manager.get<Music>("music/theme.mp3"));
    ASSERT_NE(nullptr, sound);
    ASSERT_NE(nullptr, music);
    EXPECT_EQ("sound/hit.wav", sound->path);
    // The thread name shows that creation took place on the manager's worker and not on the thread
    // calling finishLoading.
    EXPECT_EQ("AssetManager", sound->thread);
    EXPECT_EQ("music/theme.mp3", music->path);
    EXPECT_EQ("AssetManager", music->thread);
    EXPECT_TRUE(manager.containsAsset(LoadedAsset(manager.get<Sound>("sound/hit.wav"))));

    manager.unload("sound/hit.wav");
    manager.unload("music/theme.mp3");
    // Exactly 1 rules out both a forgotten and a repeated disposal.
    EXPECT_EQ(1, sound->disposed);
    EXPECT_EQ(1, music->disposed);
}

TEST_F(AudioLoadersTest, anAudioFailureNamesTheAsset) {
    manager.load<Music>("music/missing.mp3");
    // Without dependencies the worker half runs with the dependency query, so its failure is reported as one.
    EXPECT_EQ("Couldn't load dependencies of asset: music/missing.mp3",
              test::causeMessageOf([&] { manager.finishLoading(); }));
    EXPECT_FALSE(manager.isLoaded("music/missing.mp3"));
}

} // namespace
} // namespace vuz
