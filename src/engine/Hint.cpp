/*
 * Remembers hints in a preferences store opened on first use and shows them through the world's
 * current mode. Each hint also caches its own flag, so the store is read at most once per hint.
 */
#include "engine/Hint.h"

#include "engine/Mode.h"
#include "engine/ZerelGame.h"
#include "engine/common/SharedStore.h"
#include "engine/managers/MM.h"
#include "engine/menu/GameMenu.h"
#include "engine/menu/MenuEvent.h"
#include "engine/world/World.h"
#include "vuz/Application.h"
#include "vuz/Preferences.h"
#include "vuz/Vuz.h"

namespace zerel {

namespace {
SharedStore &sharedHints() {
    static SharedStore store(Hint::STORE_NAME);
    return store;
}
} // namespace

vuz::Preferences &Hint::store() {
    return sharedHints().get();
}

void Hint::resetStore() {
    sharedHints().reset();
}

bool Hint::isShown() {
    // Once filled, the cached flag wins over the store: resetStore does not make a hint that was
    // already asked about unseen again.
    if (!shown_) shown_ = store().getBoolean(key, false);
    return *shown_;
}

void Hint::showIfUnseen(bool immediate) {
    if (!isShown() && !ZerelGame::getInstance().challengeModeOnly) show(immediate);
}

void Hint::showAlways() {
    show(false);
}

std::string Hint::getMessage() {
    return MM::format("HINT_" + key);
}

void Hint::setShown(bool shown) {
    shown_ = shown;
    store().putBoolean(key, shown);
    // Flushed at once so the flag does not wait for a later save.
    store().flush();
}

void Hint::show(bool immediate) {
    auto &mode = World::getNotNullInstance().mode;
    // Leaves before setShown, so a hint that could not be displayed still counts as unseen.
    if (!mode) return;
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title(MM::format("MENU_PUZZLE_HINT_TITLE"));
    builder->add(getMessage());
    builder->add(vuz::Ref<vuz::Object>(MenuEvent::OK()));
    mode->showMenu(builder, immediate);
    setShown(true);
}

} // namespace zerel
