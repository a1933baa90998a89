#pragma once
// The stored progress of something the player earns: an integer under its key in the unlock store, read on
// every query and flushed on every change (-1 locked, 0 available, up to the maximum complete).

#include <cstdint>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {
class Drawable;
class Preferences;
} // namespace vuz

namespace zerel {

class Unlock : public vuz::Object {
public:
    static constexpr int32_t PROG_LOCKED = -1;
    static constexpr int32_t PROG_AVALIABLE = 0;
    static constexpr int32_t PROG_COMPLETE = 1;
    static constexpr const char *STORE_NAME = "tavrino.unlocks.save";

    Unlock() = default;
    static vuz::Ref<Unlock> newBinaryInstance(const std::string &key, int32_t initProgress);
    static vuz::Ref<Unlock> newProgressInstance(const std::string &key, int32_t initProgress, int32_t maxProgress);
    // Always complete; it has no key and never touches the store.
    static const vuz::Ref<Unlock> &ALWAYS_COMPLETE();

    virtual int32_t getProgress();
    virtual void setProgress(int32_t p);
    virtual void setAvaliable() { setProgress(PROG_AVALIABLE); }
    virtual void setComplete() { setProgress(maxProgress); }
    // Only positive steps, with no upper bound.
    virtual void incrementProgress(int32_t n);
    virtual bool isLocked() { return getProgress() == PROG_LOCKED; }
    virtual bool isAvaliable() { return getProgress() >= PROG_AVALIABLE; }
    virtual bool isComplete() { return getProgress() >= maxProgress; }
    // The HUD's filled tick, empty tick or lock.
    virtual vuz::Ref<vuz::Drawable> getDrawable();

    std::string key;
    int32_t initProgress = PROG_LOCKED;
    int32_t maxProgress = 1;

    // The unlock store, opened through the application on first use.
    static vuz::Preferences &prefs();
    // Forgets the opened store (tests open a fresh application per test).
    static void resetStore();
};

} // namespace zerel
