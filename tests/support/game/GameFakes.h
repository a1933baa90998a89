#pragma once
// Recording stand-ins for the game application's seams: a game object whose settings are plain fields and
// whose service calls are recorded, and a HUD that records its refreshes. Each installs itself as the
// instance while alive.

#include <string>
#include <vector>

#include "engine/HUD/HUD.h"
#include "engine/ZerelGame.h"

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

} // namespace zerel::test
