/*
 * Keeps one table for the whole process: the achievements in display order and a map by key filled
 * from that array. A lookup by key fills the map, which fills the array in turn, so either call
 * may come first. The upgrade resolver has to be installed before the first of them, because each
 * achievement receives its upgrade as it is made and the array is not filled again until a reset.
 */
#include "engine/Achievements.h"

#include <map>

#include "engine/Achievement.h"
#include "engine/common/L.h"
#include "game/upgrades/Choice.h"

namespace zerel {

namespace {
struct Table {
    std::vector<vuz::Ref<Achievement>> array;
    std::map<std::string, vuz::Ref<Achievement>> byKey;
    bool mapped = false;
};
Table &table() {
    static Table instance;
    return instance;
}
} // namespace

const std::vector<Achievements::Entry> &Achievements::entries() {
    static const std::vector<Entry> list = {
        {"ACH_MAX_RESTO", 1},
        {"ACH_COMBO_BASH", 1},
        {"ACH_MULTI_KILL", 1},
        {"ACH_CONSEC_KILLS", 1},
        {"ACH_LEAP_STAB_KILLS", 10},
        {"ACH_LEAP_LUNGE_KILLS", 10},
        {"ACH_BOMB_KILLS", 10},
        {"ACH_ZEREL_KILLS", 10},
        {"ACH_CRUSH_KILLS", 10},
        {"ACH_DEPTH_10", 1},
        {"ACH_WIN_NEW", 1},
        {"ACH_DEPTH_27_NEW", 1},
        {"ACH_NO_DAMANGE_NEW", 1},
        {"ACH_TURNS_NEW", 1},
        {"ACH_NO_PRAY_NEW", 1},
        {"ACH_NO_WIZ_DEM_KILL_NEW", 1},
        {"ACH_WIN_STREAK_3", 1},
        {"ACH_NO_KILL_AFTER_FLEECE", 1},
        {"ACH_UNIQUE_PRAYER_STREAK", 1},
        {"ACH_DAILY_CHALLENGE_3", 1},
    };
    return list;
}

const std::vector<vuz::Ref<Achievement>> &Achievements::getArray() {
    auto &t = table();
    if (t.array.empty()) {
        // A resolver that was not installed is an empty function and tests false, so the
        // achievement is made with a null upgrade.
        auto &resolve = unlockedChoices();
        for (const auto &entry : entries())
            t.array.push_back(
                vuz::make<Achievement>(entry.key, resolve ? resolve(entry.key) : nullptr, entry.maxProgress));
    }
    return t.array;
}

vuz::Ref<Achievement> Achievements::getAchievement(const std::optional<std::string> &key) {
    if (!key) return nullptr;
    auto &t = table();
    if (!t.mapped) {
        for (const auto &achievement : getArray()) {
            L::debug("putting key: " + achievement->getKey());
            t.byKey[achievement->getKey()] = achievement;
        }
        t.mapped = true;
    }
    L::debug("getting achievement with key: " + *key);
    auto found = t.byKey.find(*key);
    return found == t.byKey.end() ? nullptr : found->second;
}

// Handed out by reference so that the caller can assign to it. A reset leaves it installed, and
// achievements made afterwards resolve through it again.
std::function<vuz::Ref<Choice>(const std::string &)> &Achievements::unlockedChoices() {
    static std::function<vuz::Ref<Choice>(const std::string &)> resolver;
    return resolver;
}

// This empties the vector that getArray returned by reference, so no caller may be walking it.
void Achievements::reset() {
    table() = Table();
    Achievement::resetStore();
}

} // namespace zerel
