#pragma once
// The game object: the application listener holding the current screen, the settings and the game-level
// events. This layer reaches it only through getInstance(); start-up, screens and saving build on it.

#include <array>
#include <cstdint>
#include <string>

#include "engine/ZerelBackend.h"
#include "vuz/Game.h"

namespace vuz {
class Preferences;
class Screen;
} // namespace vuz

namespace zerel {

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

    // The version code written into saves and score records.
    static constexpr int32_t VERSION = 30;
    static inline bool debug = false;

    ZerelGame();
    // With the platform's services.
    explicit ZerelGame(vuz::Ref<ZerelBackend> backend);
    ~ZerelGame() override;

    // The settings store (".tavrino").
    vuz::Ref<vuz::Preferences> prefs;
    // The platform lays its screens out the iOS way (menu icon rather than the overflow dots).
    bool iosLayout = false;

    // Settings; by default read from prefs with their defaults ("saTiles" on, "swipeEnabled" off, the
    // others on except confirming actions).
    virtual bool isSaTilesEnabled();
    virtual bool isSwipeEnabled();
    virtual bool isConfimActionsEnabled();
    virtual bool isSoundEnabled();
    virtual bool isMusicEnabled();
    virtual bool isShowPrayerIcons();
    virtual bool isPaused() { return paused_; }
    virtual std::string getVersionString() { return ""; }

    // Game-level services.
    virtual void saveWorldToFile() {}
    virtual void deleteSaveFile() {}
    virtual void switchScreen(const vuz::Ref<vuz::Screen> &screen, bool immediate);
    virtual void reportEvent(const std::string &) {}
    // Carries out an application-level action asked for by a menu button or a game rule.
    virtual void handle(ZerelGameEvent) {}
    // The safe-area insets in pixels: top, then bottom.
    virtual std::array<float, 2> getInsets() { return {0, 0}; }

    // The game object; a state error "ZG INSTANCE is null" while none exists.
    static ZerelGame &getInstance();
    static ZerelGame *getInstanceOrNull() { return instance_; }

    void create() override {}

    // The online game service, on the main thread. The platform reports each sign-in outcome; a change into
    // LOGGED_IN asks the service for the online states.
    virtual void setOnlineGameServiceStatus(ZerelBackend::SigninStatus status);
    ZerelBackend::SigninStatus getOnlineGameServiceStatus() const { return onlineGameServiceStatus_; }
    virtual void syncGameService();
    // The online answer for one achievement (percent of 100); unknown ids are ignored.
    virtual void syncAchievementState(const std::string &, int32_t) {}
    // The platform's services; null when none were given.
    const vuz::Ref<ZerelBackend> backend;

protected:
    bool paused_ = false;
    ZerelBackend::SigninStatus onlineGameServiceStatus_ = ZerelBackend::SigninStatus::RESET;

private:
    bool setting(const char *key, bool defaultValue);
    static inline ZerelGame *instance_ = nullptr;
};

} // namespace zerel
