#pragma once
// The game object: the application listener that starts the game, keeps its settings (".tavrino"), switches
// screens (fading the game's own screens out first), carries out the game-level events of menus and rules,
// keeps the run in progress in "world.json" and the online game service's sign-in state. One per process,
// reached through getInstance(); the platform drives it on the main thread only.
//
//     auto game = vuz::make<ZerelGame>(backend);      // before the platform application exists
//     game->switchScreen(game->newScreen(ZerelGame::ScreenKind::OPTIONS), false);
//     game->goToLobby<FleeceMode>();
//
// Screens and ways to play that it makes but that live higher in the game register a maker (setScreenMaker,
// setModeMaker), so this class needs none of their headers.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/ZerelBackend.h"
#include "vuz/Game.h"

namespace vuz {
class Preferences;
class Screen;
} // namespace vuz

namespace zerel {

class Mode;
class RunEnd;

class ZerelGame : public vuz::Game {
public:
    enum class ZerelGameEvent {
        BEGIN_GAME,
        END_GAME,
        SCREEN_OPTIONS,
        SCREEN_CREDITS,
        SCREEN_DEBUG,
        SCREEN_ACHIEVEMENTS,
        EXIT_TO_MAIN_MENU,
        TUTORIAL_EMBARK,
        UPDATE_SAVE,
        EXIT_GAME,
        DEBUG_CRASH,
        DEBUG_CRASH2,
        DEBUG_LOAD
    };
    // The screens the game object makes itself.
    enum class ScreenKind { MAIN_MENU, OPTIONS, CREDITS, DEBUG, ACHIEVEMENTS, GAME };
    // The ways to play the game object starts itself: the first play and the embark after the tutorial.
    enum class ModeKind { TUTORIAL, DESCENT };
    using ScreenMaker = std::function<vuz::Ref<vuz::Screen>(ZerelGame &)>;
    using ModeMaker = std::function<vuz::Ref<Mode>()>;

    // Runs the switch a faded screen asks for once its fade-out has finished.
    class ScreenSwitchTask {
    public:
        ScreenSwitchTask(ZerelGame *game, vuz::Ref<vuz::Screen> screen) : game(game), screen(std::move(screen)) {}
        void run();
        void operator()() { run(); }
        ZerelGame *const game;
        const vuz::Ref<vuz::Screen> screen;
    };

    // The local file that holds the run in progress; where a run that cannot be restored is set aside for
    // diagnosis (numbered after the first: "world.json.bad.1", ...); the temporary file a write goes to before
    // it replaces the run; and the file that counts the loads of the run begun and not yet finished
    // ("world.json.loading").
    static constexpr const char *SAVE_FILE = "world.json";
    static constexpr const char *KEPT_SAVE_FILE = "world.json.bad";
    static constexpr const char *TEMPORARY_SUFFIX = ".part";
    static constexpr const char *LOADING_SUFFIX = ".loading";
    // The first version that stored its first version code: older installs count as this one.
    static constexpr int32_t OLDEST_TRACKED_VERSION = 26;

    // Set by create() from the platform.
    // The installed version code (read by score records).
    static inline int32_t VERSION = 0;
    // Debug keys, the main menu's debug entry and full logging; on for the desktop application type.
    static inline bool debug = false;
    std::string VERSION_STRING;
    int32_t firstVersion = 0;
    bool beta = false, alpha = false;
    // The platform lays its screens out the iOS way (menu icon rather than the overflow dots).
    bool iosLayout = false;
    // A build offering only the challenges: no sound, music, tutorial, hints or current tile art.
    bool challengeModeOnly = false;
    bool isAndroid = false;
    bool allowLegacyGraphics = true;
    bool allowSATiles = true;
    // The settings store (".tavrino").
    vuz::Ref<vuz::Preferences> prefs;

    // Construction
    // Without platform services (tests); backend calls are skipped.
    ZerelGame();
    explicit ZerelGame(vuz::Ref<ZerelBackend> backend);
    ~ZerelGame() override;

    // Lifecycle
    // Start-up: version bookkeeping, platform flags, settings, media, HUD, then the saved run or the first play.
    void create() override;
    // A window whose size asks for other scales than the HUD's gets the HUD and the screen built anew for it,
    // once the frame's fades and screen switch are over, at most once a frame.
    void render() override;
    void resize(int width, int height) override;
    // Clears a screen switch under way.
    void setScreen(const vuz::Ref<vuz::Screen> &next) override;
    void pause() override;
    void resume() override;
    void dispose() override;
    // Stores the tutorial as started, then starts it.
    void firstPlay();
    virtual bool isPaused() { return paused_; }
    // The safe-area insets {top, bottom} in pixels, asked of the platform once.
    virtual std::array<float, 2> getInsets();
    virtual void mailTo(const std::string &to, const std::string &subject, const std::string &body);
    virtual std::string getVersionString() { return VERSION_STRING; }

    // Options: getters return the value read at start-up or last set; setters store it and flush at once.
    virtual bool isSoundEnabled() { return soundEnabled_; }
    virtual bool isMusicEnabled() { return musicEnabled_; }
    virtual bool isSwipeEnabled() { return swipeEnabled_; }
    virtual void setSwipeEnabled(bool on);
    virtual bool isConfimActionsEnabled() { return confirmActionsEnabled_; }
    virtual void setConfimActionsEnabled(bool on);
    virtual bool isWakeLockEnabled() { return wakeLockEnabled_; }
    // Starts or stops the music at once.
    virtual void setMusicEnabled(bool on);
    virtual void setSoundEnabled(bool on);
    virtual void setWakeLockEnabled(bool on);
    // Mid-game the prayer icons are drawn again.
    virtual void setShowPrayerIcons(bool show);
    virtual bool isShowPrayerIcons() { return showPrayerIcons_; }
    virtual bool isSaTilesEnabled() { return saTiles_; }
    // Rebuilds the HUD and shows a fresh options screen; a run in progress is saved and restored, so its
    // board is rebuilt in the new art.
    virtual void setSaTiles(bool on);

    // Screens and game-level events
    // Fades the current game screen out and then shows screen, or shows it now when immediate or when the
    // current one does not fade. The wake lock follows the screen asked for, at once.
    virtual void switchScreen(const vuz::Ref<vuz::Screen> &screen, bool immediate);
    // Carries out an application-level action asked for by a menu button or a game rule.
    virtual void handle(ZerelGameEvent event);
    // A new world with a new mode, which shows its lobby.
    void goToLobby(const std::type_info &type, const ModeMaker &maker);
    template <class M> void goToLobby() {
        goToLobby(typeid(M), [] { return vuz::make<M>(); });
    }
    // Abandons any world and shows a new main menu; the saved run stays.
    void exitToMainMenu();
    // A new screen of that kind from its registered maker; a state error when none is registered.
    vuz::Ref<vuz::Screen> newScreen(ScreenKind kind);
    static void setScreenMaker(ScreenKind kind, ScreenMaker maker);
    static void setModeMaker(ModeKind kind, ModeMaker maker);
    // The registered maker; a state error when none is registered.
    static ModeMaker modeMaker(ModeKind kind);

    // The saved run
    // Writes the world's save text and its check value to the save file; "world does not exist" without one.
    // While a store has yet to take its part of the last run's end, the file holds that end with the run in it.
    virtual void saveWorldToFile();
    // Removes the save file, unless it is one that could not be read (it may be the player's, out of reach).
    virtual void deleteSaveFile();
    // The run's end, recorded the moment it ends: what the mode's end changes in the stores (Mode::gatherEnd)
    // is written in place of the run, carried into the stores, then the file removed, or left holding the parts
    // a store did not take; with nothing to record the run is only removed. A kill at any step leaves the run or
    // its end, which the next start carries again.
    virtual void endRun(Mode *mode, bool victory, const std::string &cause);
    // The same steps for an end already gathered (an abandoned run's): written in place of the run, carried, then
    // the file removed or left with what is left; an empty end only removes the run.
    void recordRunEnd(const RunEnd &given);
    // Restores the run from the save file, or goes to the main menu when there is none (a run's end found there
    // is carried into the stores, and the file removed or left holding what a store again did not take), or when
    // it cannot be
    // read, does not match its check, cannot be rebuilt from its own text, or failed to load at more than one
    // start (then it is set aside with an error line). The file stays the run throughout: a start cut short at
    // any step leaves it for the next, and a failure of another store while it is rebuilt keeps it.
    virtual void loadFromFile();

    // The online game service, on the main thread.
    // The platform reports each sign-in outcome; a change into LOGGED_IN asks the service for the online states.
    virtual void setOnlineGameServiceStatus(ZerelBackend::SigninStatus status);
    virtual void syncGameService();
    // The online answer for one achievement (percent of 100); unknown ids are ignored.
    virtual void syncAchievementState(const std::string &id, int32_t percent);
    // The three below are sent only while signed in.
    virtual void unlockAchievementOnline(const std::string &id);
    virtual void setProgressAchievementOnline(const std::string &id, int32_t percent, int32_t max);
    virtual void submitChallengeProgress(int64_t challenge);
    // Sent whatever the sign-in state, but never from a debug game.
    virtual void submitScoreOnline(int32_t score, const std::string &leaderboardId);
    virtual void reportEvent(const std::string &name);
    virtual void viewAllLeaderboards();
    // Clears the online achievements only; the local progress stays.
    virtual void resetAchievements();
    virtual bool getOnlineGameServiceActive() { return isOnlineGameServiceReady(); }
    virtual ZerelBackend::SigninStatus getOnlineGameServiceStatus() { return onlineGameServiceStatus_; }
    virtual bool isOnlineGameServiceReady() {
        return onlineGameServiceStatus_ == ZerelBackend::SigninStatus::LOGGED_IN;
    }
    // The player switches the service on (a sign-in) or off (a sign-out); the state changes when the platform
    // reports back.
    virtual void setUserRequestedOnlineEnabled(bool on);

    // Statics
    // The game object; a state error "ZG INSTANCE is null" while none exists.
    static ZerelGame &getInstance();
    static ZerelGame *getInstanceOrNull() { return instance_; }
    static const char *nameOf(ZerelGameEvent event);
    // The check value of a saved run's body: the text's hash over its UTF-16 units.
    static int32_t checkValue(const std::string &body);
    // The body of a saved run's content when its trailer is the body's check value; empty otherwise (an empty
    // body never matches: no world is made of it).
    static std::string checkedBody(const std::string &content);

    // The platform's services; null when none were given.
    const vuz::Ref<ZerelBackend> backend;

protected:
    // The world's save text, and rebuilding the world from it and showing it (tests put a recording world
    // behind these).
    virtual std::string worldSaveText();
    virtual void restoreWorld(const std::string &text);

    bool paused_ = true;
    ZerelBackend::SigninStatus onlineGameServiceStatus_ = ZerelBackend::SigninStatus::RESET;

private:
    void putBoolean(const char *key, bool value);
    void refreshSignInLine();
    // The run's end in place of the run (an error line when the disk refuses it).
    void writeRunEnd(const std::string &body);
    // Removes the run's end written as written when every store took its part, else leaves in its place the parts
    // left.
    void keepWhatIsLeft(const RunEnd &left, const std::string &written);
    // The HUD and the screen as a window opened at the present size shows them, the player's state kept.
    void relayout();

    // A resize since the last frame, and a faded switch waiting for its screen's fade-out.
    bool resized_ = false, switching_ = false;

    bool firstFrameRendered_ = false;
    bool insetsKnown_ = false;
    std::array<float, 2> insets_{0, 0};
    std::string sb_;
    // What a store has yet to take of the last run's end, which the run's file holds until it is taken.
    vuz::Ref<RunEnd> pendingEnd_;
    bool soundEnabled_ = true, musicEnabled_ = true, wakeLockEnabled_ = true, swipeEnabled_ = false,
         confirmActionsEnabled_ = false, saTiles_ = true, showPrayerIcons_ = true;
    static inline ZerelGame *instance_ = nullptr;
};

} // namespace zerel
