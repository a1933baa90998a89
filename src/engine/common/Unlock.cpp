/*
 * Keeps unlock progress in one preferences store shared between instances: reads and writes go
 * through prefs(), which opens the store when store() holds none. An unlock caches no progress, so
 * two with the same key see the same value.
 */
#include "engine/common/Unlock.h"

#include "engine/HUD/HUD.h"
#include "vuz/Application.h"
#include "vuz/Preferences.h"
#include "vuz/Vuz.h"

namespace zerel {

namespace {

vuz::Ref<vuz::Preferences> &store() {
    static vuz::Ref<vuz::Preferences> opened;
    return opened;
}

class AlwaysComplete : public Unlock {
public:
    // Equals the default maxProgress of 1, so isComplete holds without a store read.
    int32_t getProgress() override { return PROG_COMPLETE; }
};

} // namespace

vuz::Ref<Unlock> Unlock::newBinaryInstance(const std::string &key, int32_t initProgress) {
    return newProgressInstance(key, initProgress, 1);
}

vuz::Ref<Unlock> Unlock::newProgressInstance(const std::string &key, int32_t initProgress, int32_t maxProgress) {
    auto unlock = vuz::make<Unlock>();
    unlock->key = key;
    unlock->initProgress = initProgress;
    unlock->maxProgress = maxProgress;
    return unlock;
}

const vuz::Ref<Unlock> &Unlock::ALWAYS_COMPLETE() {
    static const vuz::Ref<Unlock> always = vuz::make<AlwaysComplete>();
    return always;
}

vuz::Preferences &Unlock::prefs() {
    auto &opened = store();
    if (!opened) opened = vuz::Vuz::app->getPreferences(STORE_NAME);
    return *opened;
}

void Unlock::resetStore() {
    store() = nullptr;
}

int32_t Unlock::getProgress() {
    // initProgress stands in until the key is first stored.
    return prefs().getInteger(key, initProgress);
}

void Unlock::setProgress(int32_t p) {
    prefs().putInteger(key, p);
    prefs().flush();
}

void Unlock::incrementProgress(int32_t n) {
    // One step from locked (-1) gives 0, which is available; an n below 1 writes nothing.
    if (n >= 1) setProgress(getProgress() + n);
}

vuz::Ref<vuz::Drawable> Unlock::getDrawable() {
    // Complete is tested first because it also counts as available: with a maximum of 3, progress
    // 3 shows the filled tick, 0 to 2 the empty one and -1 the lock.
    if (isComplete()) return HUD::tickFilledDrawable;
    if (isAvaliable()) return HUD::tickEmptyDrawable;
    return HUD::lockedDrawable;
}

} // namespace zerel
