#pragma once
// Recording stand-ins for the game application's seams: a game object whose settings are plain fields and
// whose service calls are recorded, a HUD that records its refreshes (each installs itself as the instance
// while alive), and a mode, menu, item slot, achievement and hint that record what they were asked.

#include <string>
#include <vector>

#include "engine/Achievement.h"
#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/Hint.h"
#include "engine/Mode.h"
#include "engine/ZerelGame.h"
#include "engine/entity/Entity.h"
#include "engine/menu/GameMenu.h"

namespace zerel::test {

class FakeGame : public ZerelGame {
public:
    bool saTiles = true, swipe = false, confirm = false, sound = true, music = true, paused = false;
    std::string versionString = "test";
    std::vector<std::string> calls;

    bool isSaTilesEnabled() override { return saTiles; }
    bool isSwipeEnabled() override { return swipe; }
    bool isConfimActionsEnabled() override { return confirm; }
    bool isSoundEnabled() override { return sound; }
    bool isMusicEnabled() override { return music; }
    bool isPaused() override { return paused; }
    std::string getVersionString() override { return versionString; }
    void saveWorldToFile() override { calls.push_back("saveWorldToFile"); }
    void deleteSaveFile() override { calls.push_back("deleteSaveFile"); }
    void reportEvent(const std::string &name) override { calls.push_back("reportEvent " + name); }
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
    void clearSlotTappy() override { calls.push_back("clearSlotTappy"); }
};

// Records the hooks the world and the board's rules call, in order; answers readyToExit and atLevelExit as set.
class FakeMode : public Mode {
public:
    std::vector<vuz::Ref<GameMenu::Builder>> shown;
    std::vector<std::string> calls;
    bool exitReady = false, leaveLevel = true;
    void showMenu(const vuz::Ref<GameMenu::Builder> &builder) override { shown.push_back(builder); }
    void playerTurnComplete() override { calls.push_back("playerTurnComplete"); }
    void monsterTurnComplete() override { calls.push_back("monsterTurnComplete"); }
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
};

class FakeMenu : public GameMenu {
public:
    std::vector<std::string> calls;
    void hide() override { calls.push_back("hide"); }
    void immediateHide() override { calls.push_back("immediateHide"); }
};

class FakeItemSlot : public ItemSlot {
public:
    vuz::Ref<Item> item;
    int stateUpdates = 0;
    void setItem(const vuz::Ref<Item> &bound) override { item = bound; }
    void updateState() override { stateUpdates++; }
    void flash() override { flashes++; }
    int flashes = 0;
};

class FakeAchievement : public Achievement {
public:
    std::vector<int32_t> increments;
    void increment(int32_t n) override { increments.push_back(n); }
};

class FakeHint : public Hint {
public:
    using Hint::Hint;
    int shows = 0;
    void showIfUnseen() override { shows++; }
};

} // namespace zerel::test
