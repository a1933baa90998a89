/*
 * Supplies the behaviour shared by the ways to play: stored progress, the recording of a run's
 * end, base event codes, the stalemate warning and the menu queue. Progress normally goes straight
 * to a preference store and is flushed, but while gather runs, progress points to a HeldStore, so
 * the same calls change memory only and their keys are collected in a RunEnd. Events pass through
 * handle, which offers them to the concrete mode first. Menus wait as builders in menus or
 * delayedMenus, and the HUD is told to look at the head whenever the queue gains one. Much of the
 * code accepts a missing HUD, so menus and warnings can be set before one exists.
 */
#include "engine/Mode.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/HUD/HUD.h"
#include "engine/Hint.h"
#include "engine/Score.h"
#include "engine/ZerelGame.h"
#include "engine/common/L.h"
#include "engine/entity/Monster.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/menu/MenuEvent.h"
#include "engine/world/RunEnd.h"
#include "engine/world/World.h"
#include "game/upgrades/Choice.h"
#include "vuz/Application.h"
#include "vuz/Preferences.h"
#include "vuz/Vuz.h"

namespace zerel {

using vuz::Ref;
using BuilderRef = Ref<GameMenu::Builder>;

namespace {

// Gives null both when no world is running and when the world has no player yet, so callers need a
// single test.
Player *playerOrNull() {
    World *world = World::getInstance();
    return world ? world->player.get() : nullptr;
}

// A progress store whose changes stay in memory (flush writes nothing), noting the keys given integers.
class HeldStore : public vuz::Preferences {
public:
    // Shares the wrapped store instead of copying it: values written here can be read from the
    // original at once, and only flushing is held back.
    explicit HeldStore(Ref<vuz::Preferences> store) : store_(std::move(store)) {}
    const std::vector<std::string> &integerKeys() const { return keys_; }

    Preferences &putBoolean(const std::string &key, bool value) override {
        // Each put returns this wrapper, not the wrapped store. Otherwise a chained call such as
        // putBoolean(...).flush() would flush the real store and bypass the hold.
        return self(store_->putBoolean(key, value));
    }
    Preferences &putInteger(const std::string &key, int32_t value) override {
        // A key is noted once, however often it is set. Only integers are noted, because gather
        // copies integer progress into the run's end; other types are changed in memory without
        // being listed.
        if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
        return self(store_->putInteger(key, value));
    }
    Preferences &putLong(const std::string &key, int64_t value) override { return self(store_->putLong(key, value)); }
    Preferences &putFloat(const std::string &key, float value) override { return self(store_->putFloat(key, value)); }
    Preferences &putString(const std::string &key, const std::string &value) override {
        return self(store_->putString(key, value));
    }
    Preferences &put(const std::map<std::string, vuz::Value> &values) override { return self(store_->put(values)); }
    bool getBoolean(const std::string &key) override { return store_->getBoolean(key); }
    int32_t getInteger(const std::string &key) override { return store_->getInteger(key); }
    int64_t getLong(const std::string &key) override { return store_->getLong(key); }
    float getFloat(const std::string &key) override { return store_->getFloat(key); }
    std::string getString(const std::string &key) override { return store_->getString(key); }
    bool getBoolean(const std::string &key, bool defValue) override { return store_->getBoolean(key, defValue); }
    int32_t getInteger(const std::string &key, int32_t defValue) override { return store_->getInteger(key, defValue); }
    int64_t getLong(const std::string &key, int64_t defValue) override { return store_->getLong(key, defValue); }
    float getFloat(const std::string &key, float defValue) override { return store_->getFloat(key, defValue); }
    std::string getString(const std::string &key, const std::string &defValue) override {
        return store_->getString(key, defValue);
    }
    std::map<std::string, vuz::Value> get() override { return store_->get(); }
    bool contains(const std::string &key) override { return store_->contains(key); }
    void clear() override { store_->clear(); }
    void remove(const std::string &key) override { store_->remove(key); }
    // False reports that nothing was written. setProgress and forceProgress ignore the result, so
    // they work the same whether the store is held or not.
    bool flush() override { return false; }

private:
    Preferences &self(Preferences &) { return *this; }

    Ref<vuz::Preferences> store_;
    std::vector<std::string> keys_;
};

} // namespace

const Ref<MenuEvent> &Mode::FORFEIT_GAME_EVENT() {
    // Built on the first call and shared from then on, so every menu offering this resolution
    // holds the same event object.
    static const Ref<MenuEvent> event = vuz::make<MenuEvent::ModeEvent>("MENU_STALEMATE_FORFEIT", FORFEIT);
    return event;
}

const Ref<MenuEvent> &Mode::SKIP_TURN_EVENT() {
    static const Ref<MenuEvent> event = vuz::make<MenuEvent::ModeEvent>("MENU_STALEMATE_SKIP", SKIP_PLAYERS_TURN);
    return event;
}

// The world must exist before its mode is constructed, while the game object may be absent and is
// then stored as null.
Mode::Mode() : game(ZerelGame::getInstanceOrNull()), world(&World::getNotNullInstance()) {}

Mode::~Mode() = default;

void Mode::constructed() {
    vuz::Object::constructed();
    // The concrete mode's key is reachable only once it is fully built.
    progress = vuz::Vuz::app->getPreferences(getKey() + ".prog");
}

// Save text

void Mode::write(vuz::Json &) {}

void Mode::read(vuz::Json &, const Ref<vuz::JsonValue> &) {}

// Progress store

void Mode::setProgress(const std::string &key, int32_t value) {
    // Keeps progress from going down. With 1 stored, setting 0 returns here without a flush, while
    // setting 2 is written. An absent key reads as -1, so setting it to PROG_LOCKED also changes
    // nothing.
    if (progress->getInteger(key, PROG_LOCKED) >= value) return;
    progress->putInteger(key, value);
    progress->flush();
}

// Writes without comparing, so unlike setProgress it can lower a value or lock a key again.
void Mode::forceProgress(const std::string &key, int32_t value) {
    progress->putInteger(key, value);
    progress->flush();
}

int32_t Mode::getProgress(const std::string &key) {
    return progress->getInteger(key, PROG_LOCKED);
}

Ref<vuz::Drawable> Mode::getUnlockDrawable(const std::string &key) {
    int32_t value = getProgress(key);
    if (value < 0) return HUD::lockedDrawable;
    return value == 0 ? HUD::tickEmptyDrawable : HUD::tickFilledDrawable;
}

// Application and run

void Mode::reportEvent(const std::string &event) {
    ZerelGame::getInstance().reportEvent("event_" + getKey() + "_" + event);
}

void Mode::resume() {
    HUD::getInstance().updateStatus();
}

void Mode::clearTappy() {
    // The board hint belongs to the player and may have no owner left, but the slot hints are in
    // the HUD, which must exist here.
    if (Player *player = playerOrNull()) player->setTutorialTileTappy(nullptr);
    HUD::getInstance().clearSlotTappy();
}

void Mode::showWorld() {
    // The screens layer installs the game screen's factory; without it only the HUD is refreshed.
    if (gameScreenFactory) ZerelGame::getInstance().switchScreen(gameScreenFactory(), false);
    resume();
}

void Mode::gatherEnd(RunEnd &end, bool victory, const std::string &cause) {
    gather(end, [&] { recordEnd(victory, cause); });
}

// Runs record with progress redirected to a HeldStore, then copies the name of the store and the
// final value of each integer it set into end. Nothing is flushed to the real store here; that is
// left to whoever receives end.
void Mode::gather(RunEnd &end, const std::function<void()> &record) {
    Ref<vuz::Preferences> store = progress;
    auto held = std::make_shared<HeldStore>(store);
    // The destructor puts the real store back on every way out, including an exception from
    // record. It also clears ending_, which would otherwise keep pointing at a RunEnd that may be
    // a local variable of the caller.
    struct Restore {
        Mode &mode;
        Ref<vuz::Preferences> store;
        ~Restore() {
            mode.progress = store;
            mode.ending_ = nullptr;
        }
    } restore{*this, store};
    // The restoring object already exists at this point, so there is no moment at which the swap
    // could outlive a failure.
    progress = held;
    ending_ = &end;
    record();
    end.progressStore = getKey() + ".prog";
    // Values are read after record has finished, so a key set to 2 and then to 5 appears once,
    // with 5.
    for (const std::string &key : held->integerKeys())
        end.progress[key] = store->getInteger(key, PROG_LOCKED);
}

void Mode::onAbandon() {
    RunEnd end;
    // gather has restored the real progress store by the time it returns, so recordRunEnd works
    // with the store itself and not with the held one.
    gather(end, [this] { recordAbandon(); });
    ZerelGame::getInstance().recordRunEnd(end);
}

// Events

bool Mode::handle(int32_t code) {
    // The concrete mode sees every code first and can replace a base action by returning true. A
    // code that neither side knows ends in false.
    if (handleInternal(code)) return true;
    switch (code) {
    case ABANDON_GAME:
        // The abandoned run is recorded while its world is still the running one. Only then is the
        // world given up and the lobby shown.
        onAbandon();
        World::abandonInstance();
        showLobby();
        return true;
    case FORFEIT:
        // Forfeiting kills the player instead of ending the run directly, so it goes through the
        // same course as any other death. This needs a running world with a player.
        World::getNotNullInstance().player->die();
        return true;
    case SKIP_PLAYERS_TURN:
        World::getNotNullInstance().player->setTurnTaken();
        return true;
    case DEBUG_KILL_ALL: {
        // Crushing frees entities, so the monsters are gathered first.
        std::vector<Ref<Entity>> monsters;
        Entity::M.each([&](const Ref<Entity> &e) {
            if (dynamic_cast<Monster *>(e.get())) monsters.push_back(e);
        });
        for (auto &monster : monsters)
            monster->crush(nullptr);
        return true;
    }
    default:
        return false;
    }
}

void Mode::monsterTurnComplete() {
    // Oldest first, so held menus keep their order. Passing false appends them to menus; passing
    // true would put them back into delayedMenus and the loop would not end.
    while (delayedMenus.size > 0)
        showMenu(delayedMenus.removeIndex(0), false);
    // Runs even when nothing was held back, so a menu already waiting in the queue gets another
    // chance to be shown.
    if (HUD *hud = HUD::getInstanceOrNull()) hud->updateGameMenu();
}

// Stalemate warning

void Mode::possibleStalemate(const std::string &message, bool flag) {
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_STALEMATE_TITLE"));
    builder->add(message);
    builder->add(Ref<vuz::Object>(vuz::make<MenuEvent::DismissEvent>("MENU_STALEMATE_CONTINUE")));
    // The mode's own resolutions come after the continue button. The flag is not examined here,
    // only handed on to the mode.
    addStalemateResolutions(*builder, flag);
    setWarning(builder);
}

void Mode::requestStalemateCheck() {
    setWarning(nullptr);
}

void Mode::setWarning(const BuilderRef &builder) {
    // Must be tested before warning is overwritten. Going from none to A plays the sound,
    // replacing A with B is silent, and clearing B and then setting C plays it again.
    if (builder && !warning) MM::INSTANCE().playSound("stalemate");
    warning = builder;
    if (HUD *hud = HUD::getInstanceOrNull()) hud->updateWarning();
    if (warning && WARNING_HINT) WARNING_HINT->showIfUnseen();
}

// Menu queue

void Mode::showMenu(const BuilderRef &builder, bool delayed) {
    L::debug(this, "show menu");
    if (delayed) {
        // A delayed builder is not announced to the HUD; it first becomes visible to it when
        // monsterTurnComplete moves it to menus.
        delayedMenus.add(builder);
        return;
    }
    menus.add(builder);
    if (HUD *hud = HUD::getInstanceOrNull()) hud->updateGameMenu();
}

BuilderRef Mode::getNextMenu() {
    // Leaves the head in the queue. It stays there until removeMenu is called with the same
    // builder, so repeated calls return the same menu.
    return menus.size > 0 ? menus.first() : nullptr;
}

void Mode::removeMenu(const GameMenu::Builder *builder) {
    // Compares by identity, and only with the head. With A and B queued, removing B changes
    // nothing and is logged, which protects menus still waiting their turn.
    if (menus.size > 0 && menus.first().get() == builder) {
        menus.removeIndex(0);
        return;
    }
    L::debug(this, "builder " + (builder ? builder->toString() : std::string("null")) + " was not first in the queue");
}

void Mode::pushMenu(const BuilderRef &builder) {
    L::debug(this, "push menu");
    // Inserted before the open menu is hidden. With A open, the queue becomes B, A, so a
    // removeMenu for A at that moment finds B in front and A is kept.
    menus.insert(0, builder);
    HUD *hud = HUD::getInstanceOrNull();
    if (!hud) return;
    // The interrupted menu shows again once the pushed one is closed.
    if (hud->gameMenuVisible && hud->gameMenu) hud->gameMenu->immediateHide();
    hud->updateGameMenu();
}

void Mode::clearMenus() {
    // Both lists are emptied before the open menu is hidden, so a request for the next menu during
    // the hiding finds nothing to show.
    menus.clear();
    delayedMenus.clear();
    HUD *hud = HUD::getInstanceOrNull();
    if (!hud) return;
    if (hud->gameMenu) hud->gameMenu->immediateHide();
    hud->clearSlotTappy();
}

void Mode::showPauseMenu() {
    // Actions the player had queued up are dropped, so they do not carry on once the pause menu
    // closes.
    if (Player *player = playerOrNull()) player->clearQueue();
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_PAUSE_TITLE"));
    builder->add(Ref<vuz::Object>(vuz::make<MenuEvent::DismissEvent>("MENU_PAUSE_RESUME")));
    // The mode's entries come between resume and the shared options and abandon entries, in the
    // order the mode returns them.
    for (auto &option : getMenuOptions())
        builder->add(Ref<vuz::Object>(option));
    if (ZerelGame::debug) builder->add(Ref<vuz::Object>(vuz::make<MenuEvent::ModeEvent>("Kill all", DEBUG_KILL_ALL)));
    using GE = ZerelGame::ZerelGameEvent;
    builder->add(Ref<vuz::Object>(vuz::make<MenuEvent::SystemEvent>("MENU_OPTIONS_TITLE", GE::SCREEN_OPTIONS)));
    builder->add(Ref<vuz::Object>(MenuEvent::ABANDON_GAME()));
    if (ZerelGame::debug) {
        builder->add(Ref<vuz::Object>(vuz::make<MenuEvent::SystemEvent>("Save World", GE::UPDATE_SAVE)));
        builder->add(Ref<vuz::Object>(vuz::make<MenuEvent::SystemEvent>("Crash Now", GE::DEBUG_CRASH)));
        builder->add(Ref<vuz::Object>(vuz::make<MenuEvent::SystemEvent>("Crash Delayed", GE::DEBUG_CRASH2)));
        builder->add(Ref<vuz::Object>(vuz::make<MenuEvent::SystemEvent>("Load World", GE::DEBUG_LOAD)));
    }
    showMenu(builder);
}

void Mode::showDebugChoiceMenu() {
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_PAUSE_TITLE"));
    builder->add(Ref<vuz::Object>(vuz::make<MenuEvent::DismissEvent>("MENU_PAUSE_RESUME")));
    // Adds the choices in catalogue order, without the sorting that the key handler's upgrade menu
    // applies.
    for (auto &choice : Choice::values())
        builder->add(Ref<vuz::Object>(choice));
    showMenu(builder);
}

} // namespace zerel
