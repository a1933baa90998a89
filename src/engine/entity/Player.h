#pragma once
// The warrior, the one entity the person playing controls: its resources (health, energy, the kill streak and
// the named resources its items use), its kit of spear, sandals and shield, the start and end of its turn,
// level changes, kills and death, the paper doll drawn under its body, the stab it makes when it steps past
// monsters, and the selection, targeting and activation of tiles that touches drive.
//
// Seams for the content: the kit is given by tavrinoify() through giveKit; the spear's and the sandals' move
// passives are their own intrinsics (run after each step, the spear's previewed too); a consecutive-kills
// passive sets consecPassive and adds consecutiveKillTurns to the bar; the descent's bookkeeping goes through
// the Mode hooks onPlayerKill, onPlayerTurnCounted, onStabs, onFootmanStabbed, onFleeceGained,
// onPlayerDescended and populateAltar; a striking leap answers Ability::strikesOnLanding/didStrikeOnLanding.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ability/Ability.h"
#include "engine/component/Passive.h"
#include "engine/entity/Entity.h"
#include "engine/entity/EntityOwner.h"

namespace zerel {

class Hint;
class InspectAbility;
class Item;
class Resource;

class Player : public Entity, public EntityOwner {
public:
    // The stab: every monster next to both the tile left and the tile reached is stabbed after a step.
    class StabPassive;
    // The stab's blow: one raw point of damage to the monster on the tile, with a bump towards it.
    class PlayerStab;

    // Constants and shared state
    static constexpr int32_t INITIAL_HP = 3;
    static constexpr int32_t MAX_SLOTS = 4;
    static constexpr int32_t SLOT_NONE = -1, SLOT_LARM = 0, SLOT_HEAD = 1, SLOT_RARM = 2;
    static constexpr int32_t DOLL_HEAD = 0, DOLL_LARM = 1, DOLL_RARM = 2, DOLL_LINV = 3, DOLL_RINV = 4, DOLL_COUNT = 5;
    // The tutorial's codes: its pointed tile was touched, the inspection was disarmed.
    static constexpr int32_t TAPPY_TAPPED = 2005, STOP_TARGETING_INSPECT = 2007;
    // The "NO_WAITING" hint, shown when the own tile is tapped and waiting is not allowed; the application
    // installs it (none: nothing is shown).
    static inline vuz::Ref<Hint> WAIT_HINT;
    // The content's shared bloodlust passive; its level is reset whenever a player is made.
    static inline vuz::Ref<Passive> bloodlustPassive;
    // Gives a new warrior its spear, sandals and shield (sets the three fields, owner this); the content
    // installs it.
    static inline std::function<void(Player &)> giveKit;
    // The selection outline and the tutorial's pointing hand, made by resize.
    static inline vuz::Ref<TileSprite> selectedSprite;
    static inline vuz::Ref<TileSprite> tappySprite;
    // The game's debug flag, read when first asked.
    static bool VERBOSE();

    // Construction: makes itself the world's player (a state error "world does not exist" without one), with
    // its resources, body, mortality, walking and stab; never stunned. The kit comes from tavrinoify().
    Player();
    ~Player() override;

    // Entity overrides
    // The paper doll, then the body and statuses.
    void render(vuz::Batch &batch, float delta) override;
    vuz::Ref<utility::Array<vuz::Ref<TileSprite>>> getComposite() override;
    void setXY(float x, float y) override;
    // Counts the kill streak once per action, runs the kill passives, then tells the mode.
    void onKill(Entity *victim, bool indirect) override;
    void onTurnComplete() override;
    void setDead() override;
    // Ends the run with the cause of death; the warrior stays where it fell.
    void die() override;
    // The argument error "cannot set tile to null" for none; the board's ranges and the camera follow.
    bool setTile(Tile *t) override;
    void hide() override;
    Tile *getTile() override { return Entity::getTile(); }
    // Save text: after the entity's members "hp", "energy", then only what differs from a fresh warrior:
    // "fleece", "spearTile" (a spear away from his hands), "bash_cd", "beam_cd", "consec", "swift",
    // "regen_used", "kills_this_turn", "bonus_turn". Reading gives the kit and the run's upgrades again (the
    // mode's restoreUpgrades) before the members are applied; "hp" and "energy" are required.
    void write(vuz::Json &json) override;
    void read(vuz::Json &json, const vuz::Ref<vuz::JsonValue> &value) override;

    // Resources
    virtual void updateResourceBar();
    virtual void addResource(const std::string &name, const vuz::Ref<Resource> &resource, bool onBar);
    virtual void removeResource(const std::string &name, const vuz::Ref<Resource> &resource);
    virtual const std::vector<vuz::Ref<Resource>> &getBarResources() { return onResourceBar; }
    virtual void clearBarResources();
    // The named resource, or null.
    virtual vuz::Ref<Resource> getResource(const std::string &name);

    // Kit and doll
    virtual void initDoll();
    // Gives the kit (giveKit), then refreshes the doll, the resource bar and the HUD's inventory.
    virtual void tavrinoify();
    virtual void crown();
    // The tutorial's pointing hand on a board tile; null clears it.
    virtual void setTutorialTileTappy(Tile *tile);
    virtual bool hasTappyTile() { return tutorialTargetTile != nullptr; }
    // The descent's fleece; the mode hears of it (onFleeceGained).
    virtual void gainFleece();
    // The hand on the tutorial's tile, then the selection outline; drawn over the board.
    virtual void renderSelectedOverlay(vuz::Batch &batch, float delta);
    // Puts the hand and the selection outline on their tiles' present places.
    virtual void placeSelectedOverlay();
    // The spear is set, held by this player and not hidden.
    virtual bool hasSpear();
    virtual void setArm(bool left, bool holding, bool noArm);
    void updateDoll();
    void setDoll(Item &item, bool left);
    void clearDoll(int32_t slot);

    // Turns and levels
    // A new level: energy refilled, item cool-downs reset, the mode's onPlayerDescended, the bonus turn and
    // swift leap dropped, a passive held back given again.
    virtual void onLevelChanged();
    // Clears the turn's flags and asks the mode to check (or warn of) a stalemate.
    virtual void onTurnStart();
    virtual bool isTurnTaken() { return turnTaken; }
    // Marks the turn as taken; a second mark in one turn only logs "turn already taken".
    virtual void setTurnTaken();
    virtual void clearSwiftLeap();
    // Every monster whose mind was interrupted is stunned for a turn.
    virtual void stunInterrupted();
    // The flying distance map from the awake monsters.
    virtual void updateMonsterDistMap();
    // Drops the passive and the streak from the bar until the next level.
    virtual void deactivateUntilNextLevel(const vuz::Ref<Passive> &p);
    bool isMovePossible();
    bool isBasicAbilityAvaliable();

    // Selection, targeting and activation
    // Arms an ability (from a HUD slot or the inspect button).
    virtual void setTargeting(Ability *a);
    virtual bool isTargetingAbility() { return targeting != nullptr; }
    virtual bool hasTargetingEntity() { return targetingEntity != nullptr; }
    virtual bool hasSelection() { return selecting != nullptr; }
    // The armed ability, or null.
    virtual Ability *getTargeting() { return targeting.get(); }
    virtual void clearTargeting();
    // Selects a tile (or none) and previews what activating it would do.
    virtual void setSelected(Tile *t);
    // Redraws the board's overlay states from the selection.
    virtual void updateTargeting();
    // Shows a monster's reach, or hides it when shown already.
    virtual void showEntityTargeting(Entity *e);
    // The status line of the armed ability, or none to show the mode's.
    virtual std::optional<std::string> getStatus();
    // Confirms (the first time, when confirmation is needed) or activates the selection; forced skips the
    // confirmation (a swipe).
    virtual void activateSelected(bool forced);
    // The action for a tile; only while the world waits for the player.
    virtual void activateTile(Tile *t);
    // The steps of a walk to the tile, ending with it; empty without a path.
    virtual std::vector<vuz::Ref<Tile>> getPlayerPathToTile(Tile *t);
    virtual void clearQueue() { moveQueue.clear(); }
    // One step of a planned walk (the world calls it every frame while it waits for the player).
    virtual void executeQueue();
    // After a move from the tile: the mode, the spear's, the sandals' and the warrior's own move passives.
    virtual void checkMovementPassives(Tile *from);
    virtual void addPassiveAffectedTiles(Tile *from, Tile *to);
    // Interacts with everything on the warrior's tile (an exit last); true when something was done.
    virtual bool interactWithCurrentTile();
    // A HUD slot was used: self-targeting abilities are used at once, the others armed.
    virtual void activateAbility(Ability *a);
    virtual bool interactWithEntity(Entity *e);
    bool pathToTile(Tile *t);
    bool tileSharesIslandWithMonster(Tile *t);

    // Places
    virtual bool isAtExit();
    // Whether the exit on the warrior's tile is a portal out of the run.
    virtual bool isAtPortal();
    virtual bool isPathPossible(Tile *t);
    virtual bool isLeapAvailable();

    // Holding items
    bool addEntity(const vuz::Ref<Entity> &entity) override;
    bool removeEntity(const vuz::Ref<Entity> &entity) override;

    // Lays out the shared overlay sprites for the tile size; the world puts the hand back on its tile once the
    // tiles stand at their new places (World::resize).
    static void resize(bool large);

    // Fields
    vuz::Ref<Resource> health, energy, consecutiveKillTurns;
    bool didSwiftLeapLastTurn = false;
    int32_t monstersKilledThisTurn = 0;
    bool hasFleece = false;
    vuz::Ref<Passive> depthPassive;
    bool bonusTurn = false;
    vuz::Ref<Item> spear, sandals, shield;
    bool crowned = false;
    int32_t monstersKilledThisAction = 0;
    bool didSwiftLeapThisTurn = false;
    bool turnTaken = false;
    bool skipTileInteraction = true;
    std::map<std::string, vuz::Ref<Resource>> resources;
    // The held consecutive-kills passive (set by it); its own turn-end step runs at the player's turn end.
    vuz::Ref<TurnCompletePassive> consecPassive;
    std::vector<vuz::Ref<Resource>> onResourceBar;
    vuz::Ref<InspectAbility> inspect;
    bool canWait = false;
    vuz::Ref<Ability> targeting;
    Tile *selecting = nullptr;
    bool selectionRequiresConfirmation = false;
    bool invalidSelection = false;
    std::vector<vuz::Ref<Tile>> targetableTiles, affectedTiles, pathTiles;
    Tile *newLocationTile = nullptr;
    Entity *targetingEntity = nullptr;
    Tile *tutorialTargetTile = nullptr;
    std::deque<vuz::Ref<Tile>> moveQueue;
    bool dollDirty = true;
    std::vector<vuz::Ref<TileSprite>> doll;
    utility::Array<vuz::Ref<Tile>> monsterTiles;
    // What the player carries, in the order it was given.
    std::vector<vuz::Ref<Entity>> items;

protected:
    void constructed() override;
};

class Player::PlayerStab : public Ability {
public:
    PlayerStab();
    // Valid only on a monster: the user bumps towards it and hits at the bump's half-way point.
    bool doUseOnTile(Tile *t) override;
    // "stab", one raw damage to the monster; the mode hears of a stabbed footman.
    void doOnHitEffect(Tile *t) override;
};

class Player::StabPassive : public MovePassive {
public:
    StabPassive();
    // Stabs the monsters on the common neighbours of the two tiles; the mode hears the count. False.
    bool onMove(Entity &owner, Entity &mover, Tile *from, Tile *to) override;
    // The neighbours of from, in its order, that are also neighbours of to.
    std::vector<vuz::Ref<Tile>> getAffectedTiles(Entity &owner, Entity &mover, Tile *from, Tile *to) override;

    vuz::Ref<Ability> stab;
};

} // namespace zerel
