#pragma once
// The tutorial: six small puzzles played in order, each on a fixed board with some of the warrior's items
// hidden and with scripted steps that highlight the slot or tile to tap next. Which puzzles are open and
// complete is kept in the progress store ("puzzle.prog"); a death restarts the puzzle and shows more steps
// the more often the player failed; after the last puzzle it offers the descent.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Mode.h"
#include "game/mode/PuzzleEnum.h"
#include "game/mode/TutorialPhase.h"
#include "vuz/utils/Json.h"

namespace vuz {
class JsonValue;
} // namespace vuz

namespace zerel {

class BaseMenu;

class PuzzleMode : public Mode, public vuz::Json::Serializable {
public:
    using PuzzleEnum = zerel::PuzzleEnum;
    using TutorialPhase = zerel::TutorialPhase;
    using TargetSlotPhase = zerel::TargetSlotPhase;
    using TargetTilePhase = zerel::TargetTilePhase;
    using MoveToTilePhase = zerel::MoveToTilePhase;

    static constexpr int32_t FIRST_PLAY = 2001, TAPPY_TAPPED = 2005, START_TARGETING_INSPECT = 2006,
                             STOP_TARGETING_INSPECT = 2007;
    static constexpr int32_t HIDE_SHIELD = PuzzleEnum::HIDE_SHIELD, HIDE_BOOTS = PuzzleEnum::HIDE_BOOTS,
                             HIDE_SPEAR = PuzzleEnum::HIDE_SPEAR;
    // The restart entry of the death and stalemate menus.
    static const vuz::Ref<MenuEvent> &RESTART_PUZZLE();

    // Mode
    void restore(World *world) override;
    vuz::Ref<Entity> getEntity(char c) override;
    bool readyToExit() override;
    bool handleInternal(int32_t code) override;
    bool atLevelExit(int how) override;
    void playerTurnComplete() override;
    // A puzzle completed and the next one opened, as a part of the run's end: the run's file holds them until
    // the tutorial's store took them.
    void recordEnd(bool victory, const std::string &cause) override;
    void gameOver(bool victory, const std::string &cause) override;
    std::string getKey() override { return "puzzle"; }
    std::string getStatus() override;
    void showLobby() override;
    void beginGame(int64_t) override {}
    void requestStalemateCheck() override;
    void addStalemateResolutions(GameMenu::SimpleBuilder &builder, bool flag) override;
    std::vector<vuz::Ref<MenuEvent>> getMenuOptions() override;
    void onAbandon() override;
    // The mode's members of the save text's "mode" object, after the class tag.
    void write(vuz::Json &json) override;
    // A member that names no registered choice or puzzle is a corrupt save (a serialization error).
    void read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &jsonData) override;

    virtual void setupCurrentPhase();
    // None when no puzzle is played or its steps are done.
    virtual TutorialPhase *getCurrentPhase();

    // Opens the first puzzle, plays it and welcomes the player.
    void firstPlay();
    // Restarts the puzzle on a fresh board; retry counts a failure, otherwise the count starts again.
    void setPuzzle(const PuzzleEnum *puzzle, bool retry);
    void setupPlayerForPuzzle();
    void phaseCompleted();
    void showPuzzleMessage(const PuzzleEnum *) {}
    // One button per puzzle, disabled while locked.
    void fillLobby(BaseMenu &menu);

    const PuzzleEnum *currentPuzzle = nullptr;
    int32_t currentPhase = 0;
    int32_t timesFailedLevel = 0;
    vuz::Ref<Tile> exitTile;
    bool phaseCompletedThisTurn = false;

private:
    void openFirstPuzzle();
    // A new game screen, not at once.
    void showGameScreen();
};

} // namespace zerel
