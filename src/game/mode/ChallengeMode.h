#pragma once
// The seeded challenges: short runs of three levels where the seed fixes both the levels and the warrior's
// build of upgrades, so that everyone who plays a challenge meets the same game. This mode is the daily
// challenge (its seed comes from the date) and holds the rules the numbered normal and hard challenges share.
// Progress per challenge lives in the mode's store under the seed in decimal.

#include <cstdint>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Mode.h"
#include "engine/utility/Array.h"
#include "vuz/utils/Json.h"

namespace vuz {
class JsonValue;
} // namespace vuz

namespace zerel {

class BaseMenu;
class Choice;
class ChallengeZone;

class ChallengeMode : public Mode, public vuz::Json::Serializable {
public:
    using Build = utility::Array<vuz::Ref<Choice>>;

    // Progress of a seed: never attempted (absent), failed, completed.
    static constexpr int32_t PROG_NEVER_ATTEMPTED = -3;
    static constexpr int32_t PROG_FAILED = -2;
    static constexpr int64_t NORMAL_SEED_OFFSET = 100000;
    // Daily seeds lie above this (every date from the year 2000 on).
    static constexpr int64_t DAILY_SEED_FLOOR = 800000;
    // Daily challenges won at the first attempt in a row.
    static constexpr const char *WIN_STREAK_KEY = "CHALLENGE_DAILY_STREAK";
    static constexpr const char *progressKey = "challenge-daily";
    static constexpr const char *DAILY_ACHIEVEMENT = "ACH_DAILY_CHALLENGE_3";

    // The restart entry of the game-over menu.
    static const vuz::Ref<MenuEvent> &RESTART_CHALLENGE();
    // The pool builds are drawn from, in its fixed order.
    static const std::vector<vuz::Ref<Choice>> &originalChallengeChoices();
    // year x 400 + month (from 0) x 31 + day, in 32-bit arithmetic.
    static int64_t dailySeed(int32_t year, int32_t month, int32_t dayOfMonth);
    // Today's seed from the device's local calendar.
    static int64_t todaysSeed();

    // Mode
    void restore(World *world) override;
    // A warrior read back from a save takes the whole build again.
    void restoreUpgrades(Player &player) override;
    void showPrayerIcons() override;
    bool readyToExit() override;
    bool handleInternal(int32_t code) override;
    bool atLevelExit(int how) override;
    // The summary of the run's end; recordEnd its progress.
    void gameOver(bool victory, const std::string &cause) override;
    void recordEnd(bool victory, const std::string &cause) override;
    std::string getKey() override { return progressKey; }
    std::string getStatus() override;
    void showLobby() override;
    void beginGame(int64_t seed) override;
    void requestStalemateCheck() override;
    void addStalemateResolutions(GameMenu::SimpleBuilder &builder, bool flag) override;
    std::vector<vuz::Ref<MenuEvent>> getMenuOptions() override;
    // A daily challenge is failed.
    void recordAbandon() override;
    // The mode's members of the save text's "mode" object, after the class tag.
    void write(vuz::Json &json) override;
    // A member that names no registered choice or puzzle is a corrupt save (a serialization error).
    void read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &jsonData) override;

    // Builds
    virtual Build &getBuild();
    // Takes every choice of the run's build, in order.
    void takeBuild();
    // Drawn from the seed alone (the shared generator is reset from seed + 2); the last one is kept.
    virtual Build &getBuild(int64_t seed);
    // Every requirement of the choice is in the build and none of its conflicts.
    virtual bool isChoiceAvailable(Choice &choice, const Build &build);
    // Some requirement of the choice is in the build: it is a later stage of something taken.
    virtual bool isChoiceUpgrade(Choice &choice, const Build &build);
    virtual bool containsType(std::type_index type, const Build &build);
    // A later stage of the same upgrade is in the build.
    virtual bool hasBetterVersion(Choice &choice, const Build &build);
    virtual bool isDaily(int64_t seed) { return seed > DAILY_SEED_FLOOR; }
    // A daily challenge lost, restarted or abandoned: failed, and the daily streak ends.
    virtual void onFailed(int64_t seed);
    // The build's choices without those a later stage of which is in it, in the choices' natural order.
    std::vector<vuz::Ref<Choice>> getVisibleChoices(int64_t seed);
    // The daily lobby: today's challenge as its progress allows, and the ways to the numbered ones.
    void fillLobby(BaseMenu &menu);
    // The gifts menu: the visible choices of the build.
    void viewGifts();
    std::string getEventLabel(int64_t seed);

    vuz::Ref<ChallengeZone> zone;
    vuz::Ref<Build> _selectedChoices;
    int64_t _selectedChoicesSeed = -1;

protected:
    // The progress of a seed, with the never-attempted default.
    int32_t seedProgress(int64_t seed);
    // The board's exit, ladder or portal, after a restore.
    vuz::Ref<Tile> findExitTile();

private:
    // recordEnd ran for the run that gameOver sums up.
    bool endRecorded_ = false;
};

} // namespace zerel
