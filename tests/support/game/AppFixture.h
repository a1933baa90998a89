#pragma once
// The game application's fixture: the real game object over a recording platform interface, real settings
// files in a temporary folder (reopened as after a restart), the real asset set, headless GL and input, and
// recording screens and ways to play registered in place of the real ones. It undoes every process-wide
// change when it ends.
//
//     AppFixture app;
//     app.backend->platform = "ios";
//     auto &game = app.start();              // create() as the platform calls it
//     EXPECT_EQ(app.shownScreens(), (std::vector<std::string>{"MAIN_MENU"}));

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ZerelGame.h"
#include "engine/ZerelScreen.h"
#include "support/HeadlessInput.h"
#include "support/TempDir.h"
#include "support/game/FileStores.h"
#include "support/game/GameFixture.h"
#include "vuz/Screen.h"

namespace zerel::test {

// Records every call the game makes; answers the version, platform and insets as set.
class FakeBackend : public ZerelBackend {
public:
    int32_t versionCode = 31;
    std::string versionString = "1.2", platform = "ios";
    std::array<float, 2> insets{0, 0};
    std::vector<std::string> calls;

    int32_t getVersionCode() override { return versionCode; }
    std::string getVersionString() override { return versionString; }
    std::string getPlatform() override { return platform; }
    bool canSendMail() override { return true; }
    void mailTo(const std::string &to, const std::string &subject, const std::string &body) override {
        calls.push_back("mailTo " + to + "|" + subject + "|" + body);
    }
    std::string getDebugInfo() override { return ""; }
    void setWakeLock(bool on) override { calls.push_back(std::string("setWakeLock ") + (on ? "on" : "off")); }
    void beginUserInitiatedSignIn() override { calls.push_back("beginUserInitiatedSignIn"); }
    void signOut() override { calls.push_back("signOut"); }
    void unlockAchievement(const std::string &id) override { calls.push_back("unlockAchievement " + id); }
    void resetAchievements() override { calls.push_back("resetAchievements"); }
    void setProgressAchievement(const std::string &id, int32_t percent, int32_t max) override {
        calls.push_back("setProgressAchievement " + id + " " + std::to_string(percent) + " " + std::to_string(max));
    }
    void syncUnlocks() override { calls.push_back("syncUnlocks"); }
    void syncChallengeProgress() override { calls.push_back("syncChallengeProgress"); }
    void submitToLeaderboard(int32_t score, const std::string &id) override {
        calls.push_back("submitToLeaderboard " + std::to_string(score) + " " + id);
    }
    void viewAllLeaderboards() override { calls.push_back("viewAllLeaderboards"); }
    void reportEvent(const std::optional<std::string> &a, const std::optional<std::string> &b,
                     const std::optional<std::string> &c) override {
        calls.push_back("reportEvent " + a.value_or("null") + " " + b.value_or("null") + " " + c.value_or("null"));
    }
    std::array<float, 2> getInsets() override {
        calls.push_back("getInsets");
        return insets;
    }
    // The calls whose text starts with prefix.
    std::vector<std::string> callsTo(const std::string &prefix) const;
};

// A screen that logs its lifecycle into a shared list; a fading one holds the switch task until finishFade().
class FakeScreen : public vuz::Object, public vuz::Screen, public ZerelScreen {
public:
    FakeScreen(std::string name, std::vector<std::string> *log, bool fades = true, bool awake = false)
        : name(std::move(name)), log(log), fades(fades), awake(awake) {}
    void show() override { log->push_back("show " + name); }
    void render(float) override { log->push_back("render " + name); }
    void resize(int, int) override {}
    void pause() override { log->push_back("pause " + name); }
    void resume() override { log->push_back("resume " + name); }
    void hide() override { log->push_back("hide " + name); }
    void dispose() override {}
    void startHiding(vuz::Runnable then) override;
    bool keepsAwake() const override { return awake; }
    void signInChanged() override { signInChanges++; }
    std::string toString() const override { return name; }
    // Ends the fade: runs the task startHiding was given.
    void finishFade();

    const std::string name;
    std::vector<std::string> *const log;
    const bool fades, awake;
    vuz::Runnable pendingSwitch;
    int signInChanges = 0;
};

// A mode that records what the game object asks of it.
class AppMode : public FakeMode {
public:
    explicit AppMode(std::string kind, std::vector<std::string> *log) : kind(std::move(kind)), log(log) {}
    void showWorld() override { log->push_back(kind + " showWorld"); }
    void showLobby() override { log->push_back(kind + " showLobby"); }
    void beginGame(int64_t seed) override { log->push_back(kind + " beginGame " + std::to_string(seed)); }
    void resume() override { log->push_back(kind + " resume"); }
    void showPrayerIcons() override { log->push_back(kind + " showPrayerIcons"); }
    bool handleInternal(int32_t code) override {
        log->push_back(kind + " handle " + std::to_string(code));
        return true;
    }
    const std::string kind;
    std::vector<std::string> *const log;
};

// The game object with a world whose save text a test sets: restoring records the text and, as the world
// does, writes the run again; a restore can be made to fail, or to run a test's step before it writes. With
// realWorld the real world writes and rebuilds the run.
class TestGame : public ZerelGame {
public:
    using ZerelGame::ZerelGame;
    std::string saveText = "{\"turn\":1}";
    std::vector<std::string> restored;
    bool failRestore = false;
    bool realWorld = false;
    std::function<void()> beforeRewrite;

protected:
    std::string worldSaveText() override;
    void restoreWorld(const std::string &text) override;
};

class AppFixture {
public:
    AppFixture();
    ~AppFixture();
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    // The game object, made on first use.
    TestGame &game();
    // Makes the game object and runs create().
    TestGame &start();
    // Drops the game object and the opened stores: the next game() starts as after a restart.
    void restart();
    // The settings store as a new start would read it.
    vuz::Ref<vuz::Preferences> stored(const std::string &name = ".tavrino");
    // The save file's path and content ("" when absent).
    std::filesystem::path savePath(const char *name = ZerelGame::SAVE_FILE) const;
    std::string saveContent(const char *name = ZerelGame::SAVE_FILE) const;
    // A world with a recording mode of that kind, as the game object would make it.
    void makeWorld(const std::string &kind = "lobby");
    // The names of the screens made so far, in order.
    std::vector<std::string> made;
    // Every lifecycle and mode call, in order.
    std::vector<std::string> log;
    // The last screen made.
    vuz::Ref<FakeScreen> lastScreen;
    // The debug and error lines logged so far.
    std::vector<std::string> lines(const std::string &kind);

    GameFixture base{true, false};
    vuz::test::TempDir storeDir;
    vuz::test::FileStoreApplication app{storeDir.path()};
    vuz::Ref<vuz::test::HeadlessInput> input = vuz::make<vuz::test::HeadlessInput>();
    vuz::Ref<FakeBackend> backend = vuz::make<FakeBackend>();

private:
    vuz::Ref<TestGame> game_;
    vuz::Input *previousInput_;
};

} // namespace zerel::test
