/*
 * Builds score records, reads their typed values back and compares them. create stamps the version
 * and time but no total, so one must be put in before the record is sorted: the comparator reads
 * it through getInteger, which throws without it. Equality and hash rest on the time value alone.
 */
#include "engine/Score.h"

#include "engine/ZerelGame.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/TimeUtils.h"

namespace zerel {

const Score::TotalScoreComparator Score::totalScoreComparator;

int Score::TotalScoreComparator::compare(const vuz::Ref<Score> &a, const vuz::Ref<Score> &b) const {
    int32_t first = a->getInteger(TOTAL), second = b->getInteger(TOTAL);
    // Compares instead of subtracting, since the difference of two large totals of opposite sign
    // would overflow.
    return first > second ? -1 : (first < second ? 1 : 0);
}

vuz::Ref<Score> Score::create() {
    auto score = createEmpty();
    score->putInteger(VERSION, ZerelGame::VERSION);
    auto *game = ZerelGame::getInstanceOrNull();
    score->putString(VERSION_STRING, game ? game->getVersionString() : "");
    score->putLong(REAL_TIME, vuz::TimeUtils::millis());
    return score;
}

vuz::Ref<Score> Score::createEmpty() {
    return vuz::make<Score>();
}

bool Score::isVictory() const {
    auto found = stats.find(VICTORY);
    return found != stats.end() && std::holds_alternative<bool>(found->second) && std::get<bool>(found->second);
}

int32_t Score::getInteger(const std::string &key) const {
    auto found = stats.find(key);
    // The stored type must match exactly: a value put with putLong is refused here even if it
    // would fit.
    if (found == stats.end() || !std::holds_alternative<int32_t>(found->second))
        throw vuz::StateException("no integer under " + key);
    return std::get<int32_t>(found->second);
}

int64_t Score::getLong(const std::string &key) const {
    auto found = stats.find(key);
    if (found == stats.end() || !std::holds_alternative<int64_t>(found->second))
        throw vuz::StateException("no long under " + key);
    return std::get<int64_t>(found->second);
}

std::optional<std::string> Score::getString(const std::string &key) const {
    auto found = stats.find(key);
    if (found == stats.end() || !std::holds_alternative<std::string>(found->second)) return std::nullopt;
    return std::get<std::string>(found->second);
}

bool Score::equals(const vuz::Object *other) const {
    auto score = dynamic_cast<const Score *>(other);
    if (!score) return false;
    auto mine = stats.find(REAL_TIME), theirs = score->stats.find(REAL_TIME);
    // Two records without a time are equal; one with and one without are not.
    if (mine == stats.end() || theirs == score->stats.end()) return mine == stats.end() && theirs == score->stats.end();
    return mine->second == theirs->second;
}

int32_t Score::hashCode() const {
    auto time = stats.find(REAL_TIME);
    if (time == stats.end() || !std::holds_alternative<int64_t>(time->second)) return 0;
    int64_t t = std::get<int64_t>(time->second);
    // Folds the high half into the low one: 0x100000002 gives 2 ^ 1 = 3.
    return static_cast<int32_t>(t ^ (static_cast<uint64_t>(t) >> 32));
}

} // namespace zerel
