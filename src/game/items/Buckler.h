#pragma once
// The warrior's shield, carried in the off hand. Its bash needs a few turns between uses, counted by its
// cool-down resource.

#include <optional>
#include <string>

#include "engine/entity/Item.h"

namespace zerel {

class Bash;
class Hint;

class Buckler : public Item {
public:
    // The bash's starting wait, in turns.
    static constexpr int32_t INITIAL_BASH_COOLDOWN = 4;
    static constexpr const char *UNAVALIBLE_HINT_KEY = "SHIELD_UNAVALIBLE";
    // Shown once when the bash stops being usable; made as the program starts (tests may replace it).
    static inline vuz::Ref<Hint> UNAVALIBLE_HINT;

    // The abilities need the buckler's own reference, so they are made here.
    void constructed() override;

    void onUnavaliable() override;
    std::string getInfo() override;

    vuz::Ref<Bash> bash;
};

} // namespace zerel
