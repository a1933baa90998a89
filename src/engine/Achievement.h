#pragma once
// A goal with progress towards a maximum, pushed to the online game service; the game application keeps them.

#include <cstdint>
#include <string>

#include "vuz/utils/Object.h"

namespace vuz {
class Drawable;
}

namespace zerel {

class Achievement : public vuz::Object {
public:
    // When n >= 1 and the achievement is available and not complete: progress rises by n up to the maximum.
    virtual void increment(int32_t n) = 0;
    // The texts and the lock, tick or filled-tick picture of its row.
    virtual std::string getName() { return ""; }
    virtual std::string getFullDesc() { return ""; }
    virtual vuz::Ref<vuz::Drawable> getUnlockDrawable() { return nullptr; }
};

} // namespace zerel
