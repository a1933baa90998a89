#pragma once
// The record of one finished run: typed values under text keys. Two records are the same run when their time
// stamps are equal; lists of them are ordered by total, highest first.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "vuz/utils/Comparator.h"
#include "vuz/utils/Object.h"

namespace zerel {

class Score : public vuz::Object {
public:
    using Value = std::variant<int32_t, int64_t, std::string, bool>;

    static constexpr const char *VERSION = "versionCode";
    static constexpr const char *VERSION_STRING = "versionString";
    static constexpr const char *REAL_TIME = "time";
    static constexpr const char *VICTORY = "victory";
    static constexpr const char *TOTAL = "total";
    static constexpr const char *CAUSE = "cause";
    static constexpr const char *TURN_COUNT = "turns";

    // Higher totals first; equal totals compare as 0, so sorting with it is well defined and stable.
    class TotalScoreComparator : public vuz::Comparator<vuz::Ref<Score>> {
    public:
        int compare(const vuz::Ref<Score> &a, const vuz::Ref<Score> &b) const override;
    };
    static const TotalScoreComparator totalScoreComparator;

    // Stamped with the game's version code and text and the wall-clock milliseconds.
    static vuz::Ref<Score> create();
    static vuz::Ref<Score> createEmpty();

    bool isVictory() const;
    void putInteger(const std::string &key, int32_t value) { stats[key] = value; }
    void putLong(const std::string &key, int64_t value) { stats[key] = value; }
    void putString(const std::string &key, const std::string &value) { stats[key] = value; }
    void putBoolean(const std::string &key, bool value) { stats[key] = value; }
    // The key must hold a number of that type: a state error names the key otherwise.
    int32_t getInteger(const std::string &key) const;
    int64_t getLong(const std::string &key) const;
    std::optional<std::string> getString(const std::string &key) const;

    bool equals(const vuz::Object *other) const override;
    int32_t hashCode() const override;

    std::map<std::string, Value> stats;
};

} // namespace zerel
