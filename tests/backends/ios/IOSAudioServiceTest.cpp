/*
 * Checks the iOS audio service with real OpenAL sources, reading their state back from OpenAL
 * rather than relying on what the wrappers report. Sounds hand out the source itself as the id of
 * a play, so the tests can ask OpenAL about an id directly. The fixture replaces the shared sound
 * service before it launches the application and resets it afterwards, because that service is
 * shared by the whole process. Music plays on its own, and the end of a track reaches the game
 * through a later frame, so tests waiting for it must keep stepping frames.
 */
#include "backends/ios/IOSAudioService.h"

#include <gtest/gtest.h>

#include <AL/al.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "backends/ios/IOSApplication.h"
#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSMusic.h"
#include "backends/ios/IOSSound.h"
#include "platform/SoundService/SoundService.h"
#include "support/TempDir.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::IOSHarness;
using test::RecordingListener;

// Half a second of a 440 Hz tone, mono MP3.
const std::string TONE = std::string(IOS_TEST_DATA) + "/tone.mp3";

bool sourceBusy(int64_t id) {
    // An id that is no source leaves the 0 in place, which reads as not busy. A paused source
    // counts as busy because it is still taken.
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(id), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

float sourceFloat(int64_t id, ALenum parameter) {
    float value = 0;
    alGetSourcef(static_cast<ALuint>(id), parameter, &value);
    return value;
}

std::vector<int32_t> ids(const IOSSound &sound) {
    const IntArray &array = sound.getStreamIds();
    // Only the first size items are in use; the storage behind them may be longer.
    return std::vector<int32_t>(array.items.begin(), array.items.begin() + array.size);
}

// Waits at most the limit for the condition, stepping frames meanwhile when a harness is given.
template <class F> bool waitFor(F condition, std::chrono::milliseconds limit, IOSHarness *harness = nullptr) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        // Work posted to the main thread runs only in a frame, so the frame comes before the
        // condition is looked at.
        if (harness != nullptr) harness->frame();
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    // One last look after the limit, so a condition that came true during the final sleep still
    // counts.
    return condition();
}

// The launched application with its audio service on OpenAL's null output, and a sound service of the given
// number of effect sources.
class AudioTest : public ::testing::Test {
protected:
    explicit AudioTest(int sources = platform::SoundService::DEFAULT_SOURCES,
                       Ref<IOSApplicationConfiguration> config = make<IOSApplicationConfiguration>())
        : harness_(make<RecordingListener>(), std::move(config)) {
        // The service has to be in place before the launch, since launching sets up audio on the
        // shared instance.
        platform::SoundService::reset("", sources);
        harness_.launch();
    }
    // The body runs before the members are destroyed, so the service is reset while the harness
    // still exists.
    ~AudioTest() override { platform::SoundService::reset(); }

    Ref<IOSSound> sound(const std::string &path = TONE) {
        return std::static_pointer_cast<IOSSound>(Vuz::audio->newSound(Vuz::files->absolute(path)));
    }
    Ref<IOSMusic> music(const std::string &path = TONE) {
        return std::static_pointer_cast<IOSMusic>(Vuz::audio->newMusic(Vuz::files->absolute(path)));
    }
    std::vector<std::string> errors() {
        std::vector<std::string> lines;
        for (const std::string &line : harness_.log())
            if (line.starts_with("[error]")) lines.push_back(line);
        return lines;
    }

    IOSHarness harness_;
};

TEST_F(AudioTest, NinePlaysRememberTheLatestEight) {
    Ref<IOSSound> tone = sound();
    std::vector<int32_t> played;
    // The plays loop so that none of them ends by itself and frees its source during the test.
    for (int i = 0; i < 9; i++) {
        int64_t id = tone->loop();
        ASSERT_NE(id, -1);
        played.push_back(static_cast<int32_t>(id));
    }
    // The newest id comes first. Reading the plays backwards and leaving out the last element
    // drops the very first play: of plays 1 to 9, the list holds 9 down to 2.
    EXPECT_EQ(ids(*tone), std::vector<int32_t>(played.rbegin(), played.rend() - 1));
    tone->stop();
    EXPECT_TRUE(sourceBusy(played[0])) << "the first play is no longer reached";
    EXPECT_FALSE(sourceBusy(played[8]));
    EXPECT_EQ(ids(*tone).size(), 8u) << "stop forgets nothing";
    // The forgotten play can still be stopped by its id, because the id leads straight to its
    // source.
    tone->stop(played[0]);
    EXPECT_FALSE(sourceBusy(played[0]));
    tone->dispose();
}

TEST_F(AudioTest, PlaysCarryTheirVolumePitchPanAndLooping) {
    Ref<IOSSound> tone = sound();
    int64_t plain = tone->play();
    EXPECT_EQ(sourceFloat(plain, AL_GAIN), 1.0f);
    EXPECT_EQ(sourceFloat(plain, AL_PITCH), 1.0f);
    ALint looping = -1;
    alGetSourcei(static_cast<ALuint>(plain), AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_FALSE);

    int64_t looped = tone->loop(0.5f);
    // The first play still holds its source, so the second one must get another.
    EXPECT_NE(looped, plain);
    EXPECT_EQ(sourceFloat(looped, AL_GAIN), 0.5f);
    alGetSourcei(static_cast<ALuint>(looped), AL_LOOPING, &looping);
    EXPECT_EQ(looping, AL_TRUE);

    // Setting the pan also sets the volume: the 0.3 replaces the 0.5 the play started with. A pan
    // of -1 puts the source at x = -1, fully left.
    tone->setPan(looped, -1, 0.3f);
    float position[3] = {};
    alGetSource3f(static_cast<ALuint>(looped), AL_POSITION, &position[0], &position[1], &position[2]);
    EXPECT_EQ(position[0], -1.0f);
    EXPECT_EQ(sourceFloat(looped, AL_GAIN), 0.3f);
    tone->setPitch(looped, 1.5f);
    EXPECT_EQ(sourceFloat(looped, AL_PITCH), 1.5f);

    tone->pause(looped);
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(looped), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PAUSED);
    tone->resume(looped);
    alGetSourcei(static_cast<ALuint>(looped), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);

    // Ids of no source do nothing.
    tone->stop(-1);
    tone->setVolume(-1, 1);
    tone->setLooping(123456, true);
    // The gain set before is unchanged, so the calls with unknown ids did not land on this source.
    EXPECT_EQ(sourceFloat(looped, AL_GAIN), 0.3f);
    tone->dispose();
}

TEST_F(AudioTest, AnIdReachesWhateverItsSourcePlaysNow) {
    Ref<IOSSound> first = sound();
    Ref<IOSSound> second = sound();
    int64_t id = first->play();
    first->stop();
    int64_t other = second->loop();
    ASSERT_EQ(other, id) << "the lowest free source serves the next play";
    // The id names a source and not a play. The first sound therefore silences the second one,
    // which now plays on that source, and a game that keeps an old id has to reckon with this.
    first->stop(id);
    EXPECT_FALSE(sourceBusy(other));
    first->dispose();
    second->dispose();
}

TEST_F(AudioTest, BackslashesInThePathBecomeSlashes) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "sfx");
    std::filesystem::copy_file(TONE, dir.path() / "sfx" / "tone.mp3");
    // Only the separator inside the path is a backslash, which is not a separator on Linux: the
    // file is found only if it is converted.
    Ref<IOSSound> tone = sound(dir.path().string() + "/sfx\\tone.mp3");
    EXPECT_EQ(tone->getSoundPath(), dir.path().string() + "/sfx/tone.mp3");
    EXPECT_NE(tone->play(), -1);
    tone->dispose();
    EXPECT_EQ(tone->play(), -1) << "unloaded";
}

TEST_F(AudioTest, AFileThatCannotBeReadNeverPlays) {
    Ref<IOSSound> missing = sound("/no/such/sound.mp3");
    // Trying repeatedly shows that a failed load leaves no id behind and does not start to work
    // later.
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(missing->play(), -1);
    EXPECT_TRUE(ids(*missing).empty());
    EXPECT_TRUE(errors().empty());
    missing->dispose();
}

class SmallPoolTest : public AudioTest {
protected:
    // Eight sources are as many as the ids a sound remembers, so one sound can fill the pool with
    // plays it still knows.
    SmallPoolTest() : AudioTest(8) {}
};

TEST_F(SmallPoolTest, APlayOnAFullPoolFailsAndStillDropsTheOldestId) {
    Ref<IOSSound> tone = sound();
    for (int i = 0; i < 8; i++)
        ASSERT_NE(tone->loop(), -1);
    std::vector<int32_t> before = ids(*tone);
    // Room for the new id is made before the play is known to fail. The list shrinks from eight
    // ids to seven, and the oldest, at the end, is lost although nothing replaced it.
    EXPECT_EQ(tone->play(), -1);
    EXPECT_EQ(ids(*tone), std::vector<int32_t>(before.begin(), before.end() - 1));
    tone->stop();
    // Stopping the seven remembered plays frees their sources, so the pool has room again.
    EXPECT_NE(tone->play(), -1);
    tone->dispose();
}

class NoAudioOptionTest : public AudioTest {
protected:
    NoAudioOptionTest() : AudioTest(platform::SoundService::DEFAULT_SOURCES, options()) {}
    // Static, because it is called for the base class's argument, before this object exists.
    static Ref<IOSApplicationConfiguration> options() {
        auto config = make<IOSApplicationConfiguration>();
        config->useAudio = false;
        config->allowIpod = false;
        return config;
    }
};

TEST_F(NoAudioOptionTest, NothingIsSetUpButSoundsStillPlay) {
    std::shared_ptr<platform::SoundService> service = platform::SoundService::sharedInstance();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->allowIpod) << "left as the service had it";
    EXPECT_TRUE(errors().empty());
    Ref<IOSSound> tone = sound();
    EXPECT_NE(tone->play(), -1);
    tone->dispose();
    EXPECT_EQ(Vuz::audio->newAudioDevice(44100, true), nullptr);
    EXPECT_EQ(Vuz::audio->newAudioRecorder(22050, false), nullptr);

    // Without the other applications' audio, becoming active only ends the interruption.
    platform::AudioSession *session = platform::AudioSession::sharedInstance();
    // The counter belongs to the shared session and may already have a value, so only its growth
    // is checked.
    int ended = session->interruptionsEnded();
    harness_.system().resignActive();
    harness_.system().becomeActive();
    EXPECT_EQ(session->interruptionsEnded(), ended + 1);
    EXPECT_TRUE(service->useHardwareIfAvailable);
}

TEST_F(AudioTest, TheSessionFollowsTheOptionsAndTheLifecycle) {
    std::shared_ptr<platform::SoundService> service = platform::SoundService::sharedInstance();
    EXPECT_TRUE(service->allowIpod);
    EXPECT_TRUE(service->honorSilentSwitch);
    EXPECT_FALSE(service->useHardwareIfAvailable) << "switched off at the launch's activation";
    platform::AudioSession *session = platform::AudioSession::sharedInstance();
    for (int i = 0; i < 2; i++) {
        // The flag is raised by hand so that switching it off again is seen in each round, not
        // just left over from the launch.
        service->useHardwareIfAvailable = true;
        int ended = session->interruptionsEnded();
        harness_.system().resignActive();
        harness_.system().enterForeground();
        harness_.system().becomeActive();
        // Coming to the foreground and becoming active together end two interruptions, where
        // activation alone ends one in the test without audio options.
        EXPECT_EQ(session->interruptionsEnded(), ended + 2);
        EXPECT_FALSE(service->useHardwareIfAvailable);
    }

    // Resigning active leaves what plays alone.
    Ref<IOSSound> tone = sound();
    // The play loops, so a source that has gone quiet can only have been stopped by the lifecycle
    // steps.
    int64_t id = tone->loop();
    harness_.system().resignActive();
    harness_.system().terminate();
    EXPECT_TRUE(sourceBusy(id));
    tone->dispose();
}

TEST(AudioWithoutDeviceTest, SoundAndMusicAreSilentWithOneLogLine) {
    // A device name that cannot be opened stands for a machine without sound.
    platform::SoundService::reset("no such device");
    {
        IOSHarness harness(make<RecordingListener>());
        harness.launch();
        // The game still gets objects it can call. Plays answer -1 and the other calls do nothing,
        // so no caller needs a null check.
        Ref<Sound> tone = Vuz::audio->newSound(Vuz::files->absolute(TONE));
        EXPECT_EQ(tone->play(), -1);
        EXPECT_EQ(tone->loop(0.5f, 1, 0), -1);
        tone->stop(-1);
        tone->setPan(0, 1, 1);
        tone->pause();
        tone->resume();
        tone->stop();
        tone->dispose();
        Ref<Music> music = Vuz::audio->newMusic(Vuz::files->absolute(TONE));
        music->setVolume(0.5f);
        music->play();
        EXPECT_FALSE(music->isPlaying());
        music->setPosition(1);
        // The position set above is not remembered, as there is no track to move.
        EXPECT_EQ(music->getPosition(), 0.0f);
        music->stop();
        music->dispose();
        std::vector<std::string> errors;
        for (const std::string &line : harness.log())
            if (line.starts_with("[error]")) errors.push_back(line);
        // The launch reports the missing service once; the sounds and music used above add no
        // lines of their own.
        EXPECT_EQ(errors, (std::vector<std::string>{"[error] IOSAudio: No shared sound playback instance available; "
                                                    "audio will not be available"}));
    }
    platform::SoundService::reset();
}

TEST_F(AudioTest, MusicLoadsItsFileAtTheFirstPlay) {
    Ref<IOSMusic> missing = music("/no/such\\music.mp3");
    EXPECT_TRUE(errors().empty());
    // Each play tries the load again, so two plays leave two error lines, both with the backslash
    // already converted.
    missing->play();
    missing->play();
    EXPECT_FALSE(missing->isPlaying());
    EXPECT_EQ(errors(), (std::vector<std::string>{"[error] IOSMusic: Unable to initialize music /no/such/music.mp3",
                                                  "[error] IOSMusic: Unable to initialize music /no/such/music.mp3"}));
    missing->dispose();

    Ref<IOSMusic> tone = music();
    // Volume and looping are set before the file is loaded and have to be applied when the first
    // play loads it.
    tone->setVolume(0.4f);
    tone->setLooping(true);
    EXPECT_TRUE(tone->isLooping());
    tone->play();
    EXPECT_TRUE(tone->isPlaying());
    EXPECT_EQ(tone->getVolume(), 0.4f);
    tone->setLooping(false);
    EXPECT_FALSE(tone->isLooping());
    tone->setPan(0.5f, 0.2f);
    EXPECT_EQ(tone->getVolume(), 0.2f);

    tone->pause();
    EXPECT_FALSE(tone->isPlaying());
    tone->setPosition(0.25f);
    EXPECT_NEAR(tone->getPosition(), 0.25f, 0.001f);
    tone->play();
    EXPECT_TRUE(tone->isPlaying()) << "continues after the pause";
    // The track lasts half a second and resumes at 0.25, so passing 0.3 shows that it really moves
    // on and did not start over.
    EXPECT_TRUE(waitFor([&] { return tone->getPosition() > 0.3f; }, 2000ms));
    tone->stop();
    EXPECT_FALSE(tone->isPlaying());
    tone->pause();
    EXPECT_FALSE(tone->isPlaying()) << "pausing a stopped track does nothing";
    tone->play();
    EXPECT_TRUE(tone->isPlaying()) << "plays the loaded file again";
    tone->dispose();
}

TEST_F(AudioTest, TheEndOfATrackReachesItsListenerOnTheMainThread) {
    class Ends : public Object, public Music::OnCompletionListener {
    public:
        void onCompletion(const Ref<Music> &music) override {
            // The thread is recorded because the audio thread notices the end, while the game must
            // be called on its own.
            threads.push_back(std::this_thread::get_id());
            this->music = music;
        }
        std::vector<std::thread::id> threads;
        Ref<Music> music;
    };
    Ref<IOSMusic> tone = music();
    auto ends = make<Ends>();
    tone->setOnCompletionListener(ends);
    tone->play();
    // The harness is handed over so that frames run meanwhile; without them the posted end would
    // never be delivered.
    ASSERT_TRUE(waitFor([&] { return !ends->threads.empty(); }, 5000ms, &harness_));
    EXPECT_EQ(ends->threads, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    EXPECT_EQ(ends->music, tone);
    // The recorder lets go of the track, so that it does not keep it alive.
    ends->music = nullptr;
    EXPECT_FALSE(tone->isPlaying());

    // No listener: the end posts nothing. A looping track never ends.
    tone->setOnCompletionListener(nullptr);
    tone->play();
    ASSERT_TRUE(waitFor([&] { return !tone->isPlaying(); }, 5000ms, &harness_));
    // The track reads as stopped a moment before the audio thread hands its end on; a listener set
    // inside that moment would take this end, as one set before the main thread runs it would.
    std::this_thread::sleep_for(300ms);
    // A few frames give an end that was posted by mistake the chance to show up before the
    // listener is set again.
    for (int i = 0; i < 3; i++)
        harness_.frame();
    tone->setOnCompletionListener(ends);
    tone->setLooping(true);
    tone->play();
    // Longer than the half-second track, so one that did not loop would have ended by now.
    std::this_thread::sleep_for(800ms);
    for (int i = 0; i < 3; i++)
        harness_.frame();
    // Still only the end of the first play: neither the play without a listener nor the looping
    // one added another.
    EXPECT_EQ(ends->threads.size(), 1u);
    EXPECT_TRUE(tone->isPlaying());
    tone->setOnCompletionListener(nullptr);
    tone->dispose();
}

} // namespace
} // namespace vuz
