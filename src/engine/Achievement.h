#pragma once
// A feat the game rewards: progress towards a maximum kept in the store "achieve.save" under its key, an
// upgrade it unlocks when complete, a window shown on completion, and its mirror on the online game service
// as a percentage. The modes advance them (Achievements::getAchievement); a sign-in merges the online state.
//
//     Achievements::getAchievement("ACH_BOMB_KILLS")->increment(1);

#include <cstdint>
#include <optional>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {
class Drawable;
class Preferences;
} // namespace vuz

namespace zerel {

class Choice;

class Achievement : public vuz::Object {
public:
    static constexpr int32_t PROG_LOCKED = -1;
    static constexpr int32_t PROG_AVALIABLE = 0;
    static constexpr int32_t PROG_COMPLETE = 1;
    static constexpr const char *STORE_NAME = "achieve.save";

    // Reads the progress from the store. A maximum below 1 counts as 1.
    Achievement(std::string key, vuz::Ref<Choice> unlockedChoice, int32_t maxProgress = 1);

    // Queries
    virtual const std::string &getKey() const { return key_; }
    // 100 * progress / maximum, truncated.
    virtual int32_t getPercentageComplete();
    virtual bool isAvaliable() { return progress_ >= PROG_AVALIABLE; }
    virtual bool isComplete() { return progress_ >= maxProgress_; }
    virtual std::string getName();
    // The description, the progress line while under way, and the upgrade it unlocks while still locked.
    virtual std::string getFullDesc();
    virtual std::string getBasicDesc();
    // "MENU_ACH_PROGRESS" with progress and maximum while 1 <= progress < maximum; none otherwise.
    virtual std::optional<std::string> getProgressString();
    // The stored progress.
    virtual int32_t getProgress();
    // The HUD's filled tick when complete, empty tick when available, else its lock.
    virtual vuz::Ref<vuz::Drawable> getUnlockDrawable();
    virtual vuz::Ref<Choice> getUnlockedChoice();
    int32_t getMaxProgress() const { return maxProgress_; }

    // Changes
    // Adds n (n >= 1) up to the maximum and reports the percentage; completing shows the window and unlocks.
    virtual void increment(int32_t n);
    // Stores the maximum; the window shows only on the first completion; unlocks and reports every time.
    virtual void complete();
    // Queues the completion window on the running mode.
    virtual void showAchievementCompleteWindow();
    // Merges the percentage the online service holds: never lowers the local progress, never shows a window.
    virtual void sync(int32_t onlinePercent);
    void setProgress(int32_t p);
    void unlockChoice();
    void unlockAchievementOnline();

    // The shared store (opened on first use); reset forgets it (tests).
    static vuz::Preferences &store();
    static void resetStore();

private:
    std::string key_;
    vuz::Ref<Choice> unlockedChoice_;
    int32_t maxProgress_;
    int32_t progress_;
};

} // namespace zerel
