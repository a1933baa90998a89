#pragma once
// Recording stand-ins for the game application's seams: a game object whose settings are plain fields and
// whose service calls are recorded, a HUD that records its refreshes (each installs itself as the instance
// while alive), a mode with a real menu queue that records the codes it is sent, and an item slot
// and hint that record what they were asked.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/Hint.h"
#include "engine/Mode.h"
#include "engine/ZerelGame.h"
#include "engine/common/Unlock.h"
#include "engine/entity/Entity.h"
#include "engine/menu/GameMenu.h"
#include "engine/menu/MenuEvent.h"
#include "game/upgrades/Choice.h"

namespace zerel::test {

class FakeGame : public ZerelGame {
public:
    bool saTiles = true, swipe = false, confirm = false, sound = true, music = true, paused = false;
    bool prayerIcons = true;
    std::array<float, 2> insets{0, 0};
    std::string versionString = "test";
    std::vector<std::string> calls;
    // The scores submitted to the leaderboards, as "identifier score".
    std::vector<std::string> scores;

    bool isSaTilesEnabled() override { return saTiles; }
    bool isSwipeEnabled() override { return swipe; }
    bool isConfimActionsEnabled() override { return confirm; }
    bool isSoundEnabled() override { return sound; }
    bool isMusicEnabled() override { return music; }
    bool isShowPrayerIcons() override { return prayerIcons; }
    bool isPaused() override { return paused; }
    std::string getVersionString() override { return versionString; }
    void saveWorldToFile() override { calls.push_back("saveWorldToFile"); }
    void deleteSaveFile() override { calls.push_back("deleteSaveFile"); }
    void reportEvent(const std::string &name) override { calls.push_back("reportEvent " + name); }
    void handle(ZerelGameEvent event) override { calls.push_back("handle " + std::to_string(static_cast<int>(event))); }
    std::array<float, 2> getInsets() override { return insets; }
    void submitScoreOnline(int32_t score, const std::string &id) override {
        scores.push_back(id + " " + std::to_string(score));
    }
};

class FakeHUD : public HUD {
public:
    std::vector<std::string> calls;
    int32_t swipeDirection = -1;

    void updateStatus() override { calls.push_back("updateStatus"); }
    void updateGameMenu() override { calls.push_back("updateGameMenu"); }
    void updateWarning() override { calls.push_back("updateWarning"); }
    void updateFPSLabel() override { calls.push_back("updateFPSLabel"); }
    void fadeInWorld() override { calls.push_back("fadeInWorld"); }
    void fadeOutWorld(std::function<void()> then, float) override {
        calls.push_back("fadeOutWorld");
        if (then) then();
    }
    int32_t setSwipeLine(float, float, float, float) override {
        calls.push_back("setSwipeLine");
        return swipeDirection;
    }
    void clearSwipeLine() override { calls.push_back("clearSwipeLine"); }
    void clearIcons() override { calls.push_back("clearIcons"); }
    bool hasTappy() override { return false; }
    void setSlotTappy(int32_t index) override { calls.push_back("setSlotTappy " + std::to_string(index)); }
    void clearSlotTappy() override { calls.push_back("clearSlotTappy"); }
    void setSlotInUse(Slot *) override { calls.push_back("setSlotInUse"); }
    void setResourceBar(const std::vector<vuz::Ref<Resource>> &) override { calls.push_back("setResourceBar"); }
    void updateInventory(Player *) override { calls.push_back("updateInventory"); }
};

// The real mode base with the abstract parts answered: records the hooks the world and the board's rules
// call, in order, the descent's bookkeeping hooks the warrior calls (in tallies), and the codes it is sent; answers
// readyToExit and atLevelExit as set. With ownsCodes set (the default) handleInternal takes every code, so the base's
// own handling runs only when a test clears it; with basePauseMenu clear (the default) showPauseMenu only counts.
// showMenu records every builder shown.
class FakeMode : public Mode {
public:
    std::vector<vuz::Ref<GameMenu::Builder>> shown;
    std::vector<std::string> calls, tallies;
    std::vector<int32_t> codes;
    std::vector<vuz::Ref<MenuEvent>> options;
    bool exitReady = false, leaveLevel = true, ownsCodes = true, basePauseMenu = false;
    int pauseMenus = 0;
    std::string status = "mode status";
    std::string key = "FAKE";

    using Mode::showMenu;
    void showMenu(const vuz::Ref<GameMenu::Builder> &builder, bool delay) override {
        shown.push_back(builder);
        Mode::showMenu(builder, delay);
    }
    bool handleInternal(int32_t code) override {
        codes.push_back(code);
        return ownsCodes;
    }
    void showPauseMenu() override {
        pauseMenus++;
        if (basePauseMenu) Mode::showPauseMenu();
    }
    std::string getStatus() override { return status; }
    std::string getKey() override { return key; }
    void restore(World *) override { calls.push_back("restore"); }
    void showLobby() override { calls.push_back("showLobby"); }
    void beginGame(int64_t) override { calls.push_back("beginGame"); }
    void onAbandon() override {
        calls.push_back("onAbandon");
        Mode::onAbandon();
    }
    std::vector<vuz::Ref<MenuEvent>> getMenuOptions() override { return options; }

    void playerTurnComplete() override { calls.push_back("playerTurnComplete"); }
    void monsterTurnComplete() override {
        calls.push_back("monsterTurnComplete");
        Mode::monsterTurnComplete();
    }
    void onLevelChanged() override { calls.push_back("onLevelChanged"); }
    bool readyToExit() override { return exitReady; }
    void gameOver(bool victory, const std::string &cause) override {
        calls.push_back(std::string("gameOver ") + (victory ? "victory " : "death ") + cause);
    }
    bool atLevelExit(int how) override {
        calls.push_back("atLevelExit " + std::to_string(how));
        return leaveLevel;
    }
    void onEntityDead(Entity *dead, Entity *) override { calls.push_back("onEntityDead " + dead->key); }
    void onPlayerDamaged() override { calls.push_back("onPlayerDamaged"); }
    void onComboKnock() override { calls.push_back("onComboKnock"); }
    void onMonsterCrushed() override { calls.push_back("onMonsterCrushed"); }
    void onMonsterIncinerated() override { calls.push_back("onMonsterIncinerated"); }
    void onPlayerMovedPreCheck(Tile *, Tile *) override { tallies.push_back("onPlayerMovedPreCheck"); }
    void onPlayerKill(Entity *victim, bool indirect) override {
        tallies.push_back("onPlayerKill " + victim->key + (indirect ? " indirect" : ""));
    }
    void onPlayerTurnCounted(bool killed) override {
        tallies.push_back(std::string("onPlayerTurnCounted ") + (killed ? "killed" : "none"));
    }
    void onStabs(int32_t count) override { tallies.push_back("onStabs " + std::to_string(count)); }
    void onFootmanStabbed() override { tallies.push_back("onFootmanStabbed"); }
    void onFleeceGained(Player &) override { tallies.push_back("onFleeceGained"); }
    void onPlayerDescended(Player &) override { tallies.push_back("onPlayerDescended"); }
    void populateAltar(Entity &) override { tallies.push_back("populateAltar"); }
};

class FakeItemSlot : public ItemSlot {
public:
    int stateUpdates = 0;
    void setItem(const vuz::Ref<Item> &bound) override { item = bound; }
    void updateState() override { stateUpdates++; }
    void useSlot() override {}
    void flash() override { flashes++; }
    void setIcon(int32_t index, const vuz::Ref<vuz::Drawable> &drawable) override {
        iconsSet.emplace_back(index, drawable);
    }
    int flashes = 0;
    // Each mark set on the slot: position and picture.
    std::vector<std::pair<int32_t, vuz::Ref<vuz::Drawable>>> iconsSet;
};

class FakeHint : public Hint {
public:
    using Hint::Hint;
    int shows = 0;
    void showIfUnseen() override { shows++; }
};

// An upgrade behind an unlock record of its own, as the catalogue's are; name, description and picture as set.
class UnlockableChoice : public Choice {
public:
    UnlockableChoice(const std::string &key, int32_t progress) {
        this->key = key;
        unlock_ = Unlock::newBinaryInstance(key, progress);
    }
    std::string name = "Bomb Bash", desc;
    vuz::Ref<vuz::Drawable> picture;

    std::string getName() override { return name; }
    std::optional<std::string> getDesc() override { return desc; }
    vuz::Ref<vuz::Drawable> getDrawable(bool) override { return picture; }
    Unlock &record() { return *unlock_; }
};

} // namespace zerel::test
