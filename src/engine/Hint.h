#pragma once
// A one-time hint: a menu shown the first time its situation arises, remembered in the hints store.

#include <string>

#include "vuz/utils/Object.h"

namespace zerel {

class Hint : public vuz::Object {
public:
    explicit Hint(std::string key) : key(std::move(key)) {}
    // Queues the hint's menu through the mode unless it was shown before, and remembers it as shown.
    virtual void showIfUnseen() = 0;
    const std::string key;
};

} // namespace zerel
