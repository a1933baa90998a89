#pragma once
// The base of the ways to play as the world, the entities, the HUD and the menus reach them: the event codes
// menu buttons and game rules send to handle, the mode's progress store, the stalemate warning, the queue of
// modal menus and the pause menu, and the hooks called at fixed points of a turn. Exactly one mode belongs to
// the running world; the descent, the challenges and the tutorial extend it.
//
//     class Descent : public Mode { ... bool handleInternal(int32_t code) override; ... };
//     world->mode->showMenu(builder);         // queued; the HUD shows the head
//     world->mode->handle(Mode::FORFEIT);     // the base's own codes after handleInternal declined

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/menu/GameMenu.h"
#include "engine/utility/Array.h"
#include "vuz/utils/Object.h"

namespace vuz {
class Drawable;
class Json;
class JsonValue;
class Preferences;
class Screen;
} // namespace vuz

namespace zerel {

class Entity;
class Hint;
class MenuEvent;
class Player;
class RunEnd;
class Score;
class Tile;
class World;
class ZerelGame;

class Mode : public vuz::Object {
public:
    // Event codes; codes above 1000 belong to the individual modes, which also give meaning to the base
    // codes the base does not handle.
    static constexpr int32_t ABANDON_GAME = 0;
    static constexpr int32_t VICTORY = 1;
    static constexpr int32_t DEATH = 2;
    static constexpr int32_t STALEMATE = 3;
    static constexpr int32_t FORFEIT = 5;
    static constexpr int32_t NULL_BUMP = 10;
    static constexpr int32_t ITEM_AVALIBLE = 11;
    static constexpr int32_t ITEM_UNAVALIBLE = 12;
    static constexpr int32_t SELECTED_EXIT = 13;
    static constexpr int32_t INSPECT_MONSTER = 101;
    static constexpr int32_t AT_PORTAL = 102;
    static constexpr int32_t SKIP_PLAYERS_TURN = 103;
    static constexpr int32_t VIEW_CHOICES = 104;
    static constexpr int32_t USER_REQUESTED_RESTART = 105;
    static constexpr int32_t DEBUG_KILL_ALL = 106;
    // Progress values; an absent key reads as locked. Values below -1 are neither locked nor available.
    static constexpr int32_t PROG_LOCKED = -1;
    static constexpr int32_t PROG_AVALIABLE = 0;
    static constexpr int32_t PROG_COMPLETE = 1;

    // The one-time hints "NULL_BUMP", "NO_SPEAR_EXIT" and "NEW_WARNING"; the application installs them (none:
    // nothing is shown). The modes show the first two from their own rules.
    static inline vuz::Ref<Hint> NULL_BUMP_HINT;
    static inline vuz::Ref<Hint> NO_SPEAR_EXIT_HINT;
    static inline vuz::Ref<Hint> WARNING_HINT;
    // The two stock stalemate resolutions: forfeit (code 5) and skip the turn (code 103).
    static const vuz::Ref<MenuEvent> &FORFEIT_GAME_EVENT();
    static const vuz::Ref<MenuEvent> &SKIP_TURN_EVENT();
    // Makes the game screen showWorld switches to; the screens layer installs it.
    static inline std::function<vuz::Ref<vuz::Screen>()> gameScreenFactory;

    // Construction: a state error "world does not exist" without a running world. The progress store is
    // opened in constructed(), once the concrete mode's key can be asked for.
    Mode();
    ~Mode() override;

    // Progress store: the preference store named getKey() + ".prog"; progress set through setProgress never
    // goes down.
    virtual vuz::Ref<vuz::Preferences> getPreferences() { return progress; }
    virtual void setProgress(const std::string &key, int32_t value);
    virtual void forceProgress(const std::string &key, int32_t value);
    virtual int32_t getProgress(const std::string &key);
    // The HUD's locked drawable below 0, the empty tick at 0, the filled tick above.
    virtual vuz::Ref<vuz::Drawable> getUnlockDrawable(const std::string &key);
    virtual bool isLocked(const std::string &key) { return getProgress(key) == PROG_LOCKED; }
    virtual bool isAvaliable(const std::string &key) { return getProgress(key) >= PROG_AVALIABLE; }
    virtual bool isComplete(const std::string &key) { return getProgress(key) > PROG_AVALIABLE; }

    // Application and run
    // Reports "event_" + key + "_" + event to the game object.
    virtual void reportEvent(const std::string &event);
    // Save text. The save writes the "class" member with the mode's tag itself; a mode calls write first and
    // then writes its own members, and read restores them (nothing in the base). A member that is missing or
    // wrong is a vuz::SerializationException naming it; the whole load is then refused.
    virtual void write(vuz::Json &json);
    virtual void read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &value);
    // Re-attaches the mode to a world rebuilt from the save text, once its level and entities exist; an error
    // here refuses the load like a damaged member.
    virtual void restore(World *world) = 0;
    // The application came back with a game in progress: the HUD's status is refreshed.
    virtual void resume();
    // Removes the tutorial's pointing hints from the board and the HUD slots.
    virtual void clearTappy();
    // The prayer-icons option changed during a game.
    virtual void showPrayerIcons() {}
    // The entity a letter of a fixed level layout stands for; none in the base.
    virtual vuz::Ref<Entity> getEntity(char) { return nullptr; }
    // The mode's key (names the progress store and the score file), the HUD's status line.
    virtual std::string getKey() = 0;
    virtual std::string getStatus() = 0;
    // Switches to a new game screen (not at once), then resume().
    virtual void showWorld();
    virtual void showLobby() = 0;
    virtual void beginGame(int64_t seed) = 0;
    // Ends the run as abandoned: what recordAbandon changes in the stores is gathered as a run's end is and
    // written in place of the run before it reaches the stores (ZerelGame::recordRunEnd), then the saved run is
    // deleted. Modes add their own bookkeeping of the mode's object and call this.
    virtual void onAbandon();
    // What abandoning changes in the stores (streaks, a failed daily); nothing in the base.
    virtual void recordAbandon() {}

    // Events: handleInternal first (the modes' own codes); when it declines, the base handles 0 (abandon,
    // then the lobby), 5 (the player dies), 103 (the player's turn is taken) and 106 (every monster crushed).
    bool handle(int32_t code);
    virtual bool handleInternal(int32_t) { return false; }

    // Turn hooks, in the order of a cycle of turns
    // True when the level is being left; the world then skips the entities' turn completion.
    virtual bool readyToExit() = 0;
    virtual void playerTurnComplete() {}
    // First step of the world's monsters' turn end; the base releases the menus held back until now.
    virtual void monsterTurnComplete();
    // After the player was placed on a new level (after the player's own onLevelChanged).
    virtual void onLevelChanged() {}
    // The player asks to leave the level (the ladder passes 0); true when it is being left.
    virtual bool atLevelExit(int how) = 0;
    // Once, after the world faded out at the end of the run: the end's summary, and the end recorded first when
    // recordEnd has not recorded it.
    virtual void gameOver(bool victory, const std::string &cause) = 0;
    // What the end of the run changes in the stores (streaks, progress, the score), at the moment it ends; nothing
    // in the base.
    virtual void recordEnd(bool, const std::string &) {}
    // Runs recordEnd with the progress store held: its values change in memory only and the keys set are noted
    // in end, which also takes the score the end adds. The world's game writes end in place of the run before it
    // carries end into the stores, so that a kill at any moment leaves the run or its end (ZerelGame::endRun).
    void gatherEnd(RunEnd &end, bool victory, const std::string &cause);
    // An entity was marked dead (once per entity); the attacker may be none.
    virtual void onEntityDead(Entity *, Entity *) {}
    // The player moved between the two tiles; called before the move's passives run.
    virtual void onPlayerMovedPreCheck(Tile *, Tile *) {}

    // What the descent counts of the board's rules; nothing in the base or the other ways to play.
    // The warrior hurt, a body knocked into another, a monster crushed by a knock, a monster fallen into lava
    // or water.
    virtual void onPlayerDamaged() {}
    virtual void onComboKnock() {}
    virtual void onMonsterCrushed() {}
    virtual void onMonsterIncinerated() {}
    // The warrior killed victim (indirect: through a bomb or another body); after the kill passives ran.
    virtual void onPlayerKill(Entity *, bool) {}
    // The end of a player's turn that is not followed by a bonus turn: killed is whether any kill happened in
    // the whole turn (bonus turns included). The descent counts its kill turns and its turn count here.
    virtual void onPlayerTurnCounted(bool) {}
    // One step of the warrior stabbed count monsters (0 included), after the stabs.
    virtual void onStabs(int32_t) {}
    // A stab hit a monster keyed "FOOTMAN" (even when it killed it).
    virtual void onFootmanStabbed() {}
    // The warrior gained the fleece; the descent gives its descent passive when deep enough.
    virtual void onFleeceGained(Player &) {}
    // A new level: after energy refill and cool-down reset, before the swift leap is cleared and the
    // passives held back come back. The descent's agility stun and its descent passives run here.
    virtual void onPlayerDescended(Player &) {}
    // A warrior rebuilt from the save text has its kit: the run's upgrades are applied again (the descent's taken
    // choices with their health cost, a challenge's build), before his saved members are.
    virtual void restoreUpgrades(Player &) {}
    // The warrior prays at a prayable altar: fill its offers before its menu is shown.
    virtual void populateAltar(Entity &) {}

    // Stalemate warning: built here, opened by the player from the HUD's warning button.
    // Builds the warning menu (title, message, continue, the mode's resolutions) and sets it.
    virtual void possibleStalemate(const std::string &message, bool flag);
    // Clears the warning; modes override it with their own test.
    virtual void requestStalemateCheck();
    // Modes add FORFEIT_GAME_EVENT, SKIP_TURN_EVENT or their own.
    virtual void addStalemateResolutions(GameMenu::SimpleBuilder &, bool) {}
    // "stalemate" plays when a warning appears where none was pending; the HUD's button follows.
    virtual void setWarning(const vuz::Ref<GameMenu::Builder> &builder);
    // The pending warning menu, or null.
    virtual vuz::Ref<GameMenu::Builder> getWarning() { return warning; }

    // The menu queue: one modal menu on screen at a time, the head of menus.
    // showMenu appends (or, delayed, holds the builder back until the monsters' turn completes) and asks the
    // HUD to show the head; pushMenu puts a builder in front and closes the open menu at once; removeMenu
    // drops the head only; clearMenus empties both lists and closes the open menu at once.
    virtual void showMenu(const vuz::Ref<GameMenu::Builder> &builder) { showMenu(builder, false); }
    virtual void showMenu(const vuz::Ref<GameMenu::Builder> &builder, bool delayed);
    virtual vuz::Ref<GameMenu::Builder> getNextMenu();
    virtual void removeMenu(const GameMenu::Builder *builder);
    virtual void pushMenu(const vuz::Ref<GameMenu::Builder> &builder);
    virtual void clearMenus();
    // Resume, the mode's own entries, options, abandon (and debug entries with the game's debug flag).
    virtual void showPauseMenu();
    // Resume and every upgrade of the catalogue.
    virtual void showDebugChoiceMenu();
    // The mode's own entries of the pause menu.
    virtual std::vector<vuz::Ref<MenuEvent>> getMenuOptions() = 0;

    // Fields
    ZerelGame *game = nullptr;
    World *world = nullptr;
    vuz::Ref<Score> recentScore;
    utility::Array<vuz::Ref<GameMenu::Builder>> menus{true, 4};
    utility::Array<vuz::Ref<GameMenu::Builder>> delayedMenus{true, 4};
    vuz::Ref<GameMenu::Builder> warning;

protected:
    void constructed() override;
    // Runs record with the progress store held, noting in end the values it sets (and the score it adds).
    void gather(RunEnd &end, const std::function<void()> &record);

    vuz::Ref<vuz::Preferences> progress;
    // While gatherEnd runs: the end that takes the score the run's end adds.
    RunEnd *ending_ = nullptr;
};

} // namespace zerel
