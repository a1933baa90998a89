#pragma once
// The descent, the main way to play: the warrior starts at depth 1 and goes one level down per ladder; depths
// 1 to 15 hold an altar, depth 16 the fleece and the first portal, every deeper level a portal. Leaving through
// a portal with the fleece wins; death or forfeit loses. The mode holds the run (turns, kills, conducts and the
// per-turn feats), its level generator (which keeps the depth and the prayers), the score list and the streaks
// kept across runs in its progress store ("fleece.prog").

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Hint.h"
#include "engine/Mode.h"
#include "game/mode/DescentTurnFlags.h"
#include "vuz/graphics/Color.h"
#include "vuz/utils/Json.h"

namespace vuz {
class JsonValue;
class Reader;
class Table;
} // namespace vuz

namespace zerel {

class Altar;
class BaseMenu;
class Choice;
class FleeceZone;
class Score;

class FleeceMode : public Mode, public DescentTurnFlags, public vuz::Json::Serializable {
public:
    static constexpr int32_t FLEECE_DEPTH = 16;
    static constexpr int32_t MAX_HEALTH = 8;
    static constexpr int32_t FLEECE_REGEN_MAX_DEPTH = 66;
    static constexpr int32_t SCORES_LENGTH = 10, SCORE_PER_DEPTH = 3, SCORE_PER_ALTAR_SKIPPED = 3,
                             SCORE_PER_PORTAL_SKIPPED = 2;
    static constexpr int32_t speedRunTurns = 150, pacifistDepth = 20;
    // What a saved run may hold: no run goes this deep or counts this many turns or kills, and below these the
    // score of a run and the counts it goes on adding to stay within 32 bits.
    static constexpr int32_t DEEPEST_DEPTH = 100000, MOST_COUNTED = 1000000000;

    // The mode's own event codes.
    static constexpr int32_t PICKUP_FLEECE = 1001, VIEW_CONDUCT = 1006, VIEW_SCORE = 1007;
    static constexpr int32_t DEBUG_SKIP_TO_16 = 1101, DEBUG_SKIP_ONE = 1102, DEBUG_SKIP_TEN = 1103,
                             DEBUG_VIEW_OFFERS = 1104, DEBUG_SKIP_TO_66 = 1105, DEBUG_LEVELS = 1106,
                             DEBUG_CHOICE = 1107, DEBUG_BUILD_A = 1200, DEBUG_BUILD_E = 1204;

    // Progress keys of the streaks.
    static constexpr const char *STREAK_KEY = "FLEECE_MODE_STREAK";
    static constexpr const char *UNIQUE_KEY = "FLEECE_MODE_UNIQUE";
    static constexpr const char *UNIQUE2_KEY = "FLEECE_MODE_UNIQUE2";
    static constexpr const char *FIRST_GAME_KEY = "BEGAN_FIRST_GAME";

    // Every special choice counts as taken in the streak (developer switch).
    static inline bool DEBUG_FORCE_SHOW_WARNING = false;

    // The one-time hints of the descent.
    static inline const vuz::Ref<Hint> NO_FLEECE_EXIT_HINT = vuz::make<Hint>("NO_FLEECE_EXIT");
    static inline const vuz::Ref<Hint> UNUSED_ALTAR_HINT = vuz::make<Hint>("UNUSED_ALTAR");
    static inline const vuz::Ref<Hint> FLEECE_PICKUP_HINT = vuz::make<Hint>("FLEECE_PICKUP");
    static inline const vuz::Ref<Hint> MISSED_LUNGE_HINT = vuz::make<Hint>("BAD_LUNGE");
    static inline const vuz::Ref<Hint> NO_SPEAR_LUNGE_HINT = vuz::make<Hint>("NO_SPEAR_LUNGE");

    // The fleece's tint, also the robe and crown of the warrior and the newest score in the lobby.
    static vuz::Color FLEECE_COLOR();
    // The "?" of the game-over statistics opens the score menu.
    static const vuz::Ref<MenuEvent> &VIEW_SCORE_EVENT();

    // Mode
    void restore(World *world) override;
    // A warrior read back from a save gets the run's prayers again: each effect, and its cost off his maximum
    // health.
    void restoreUpgrades(Player &player) override;
    void resume() override;
    void showPrayerIcons() override;
    bool readyToExit() override;
    bool handleInternal(int32_t code) override;
    bool atLevelExit(int how) override;
    void onLevelChanged() override;
    void playerTurnComplete() override;
    void onPlayerMovedPreCheck(Tile *from, Tile *to) override;
    // The summary of the run's end; recordEnd the streaks, the achievements, the leaderboards and the score.
    void gameOver(bool victory, const std::string &cause) override;
    void recordEnd(bool victory, const std::string &cause) override;
    std::string getKey() override { return "fleece"; }
    std::string getStatus() override;
    void showLobby() override;
    void beginGame(int64_t seed) override;
    void requestStalemateCheck() override;
    void addStalemateResolutions(GameMenu::SimpleBuilder &builder, bool flag) override;
    std::vector<vuz::Ref<MenuEvent>> getMenuOptions() override;
    // The streaks end.
    void recordAbandon() override;
    // The mode's members of the save text's "mode" object, after the class tag.
    void write(vuz::Json &json) override;
    // A member that names no registered choice or puzzle is a corrupt save (a serialization error).
    void read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &jsonData) override;

    // What the board's rules report during a run
    void onPlayerDamaged() override { flawlessConduct = false; }
    void onComboKnock() override { comboKnock = true; }
    void onMonsterCrushed() override;
    void onMonsterIncinerated() override { monstersIncinerated++; }
    void onPlayerKill(Entity *victim, bool indirect) override;
    void onPlayerTurnCounted(bool killed) override;
    void onStabs(int32_t count) override { stabCountThisTurn = count; }
    void onFootmanStabbed() override { footmanStabbedThisTurn++; }
    // Fills the altar's offers from its seed.
    void populateAltar(Entity &altar) override;

    // The descent's own operations
    virtual void resetUniqueStreak();
    virtual void onUniqueStreakBroken();
    // The records of a score document; none when it is empty or not an array.
    virtual std::vector<vuz::Ref<Score>> loadScores(vuz::Reader &reader);
    virtual int32_t calcProgressScore();
    virtual float calcVictoryBonus();
    virtual void incTurnCount() { turnCount++; }
    virtual bool tileHasMonster(Tile *tile);
    void onChoiceMade(Choice &choice) override;
    virtual bool isChoiceFromCurrentAltarSpecial(Choice &choice);
    virtual bool isChoiceTakenInStreak(Choice &choice);

    void updateLadder();
    bool unusedAltarOnLevel();
    void debugBuild(int32_t index);
    int32_t getAltarsSkipped();
    int32_t getPortalsSkipped();
    // The longest a special choice has stood in the streak; -1 when none has.
    int32_t getUniquePrayerStreak();
    void incPrayerCounters();
    bool isAtheist();
    std::string scoreFileName();
    // The records of the score file; a damaged file reads as none and is set aside.
    std::vector<vuz::Ref<Score>> loadScores();
    // Records the score in the list; a list that cannot be written keeps its records, with an error line.
    void addScore(const vuz::Ref<Score> &score);
    void saveScores(const std::vector<vuz::Ref<Score>> &scores);
    // The total of the run: progress times the bonus, halves up.
    int32_t totalScore(bool victory);
    // The menus of the pause menu's entries.
    void showPrayersMenu();
    void showConductMenu();
    void showScoreMenu();
    // The lobby: the quest, the embark button, the leaderboards and the best runs.
    void fillLobby(BaseMenu &menu);

    // The run
    int32_t turnCount = 0;
    int32_t monstersKilled = 0;
    bool flawlessConduct = true;
    bool partisanConduct = true;
    bool pacifistConduct = false;
    vuz::Ref<FleeceZone> hz;
    int32_t winStreak = 0;
    int32_t consectKillTurns = 0, footmanStabbedThisTurn = 0, monstersIncinerated = 0, stabCountThisTurn = 0;
    bool comboKnock = false, indirectKillThisTurn = false;

private:
    // recordEnd ran for the run that gameOver sums up.
    bool endRecorded_ = false;
    // The lobby's table of the best five runs, the newest in the fleece's colour.
    vuz::Ref<vuz::Table> scoreTable(const std::vector<vuz::Ref<Score>> &scores, BaseMenu &menu);
    void exitLevel();
    void completeAchievement(const char *key);
    void incrementAchievement(const char *key, int32_t n);
    std::vector<vuz::Ref<Choice>> specialChoices();
};

} // namespace zerel
