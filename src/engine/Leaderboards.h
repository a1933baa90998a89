#pragma once
// The online leaderboards the descent reports its finished runs to.

namespace zerel {

class Leaderboards {
public:
    // The total score of every finished descent.
    static constexpr const char *CLASSIC_SCORE = "leaderboard_quest_for_the_fleece";
    // The depth reached, on a victory only.
    static constexpr const char *MAX_DEPTH_VICTORY = "leaderboard_deepest_victory";
    // The monsters killed in every finished descent.
    static constexpr const char *MAX_MONSTER_KILLS = "leaderboard_greatest_kill_count";
    // The turns taken, on a victory only.
    static constexpr const char *MIN_TURN_VICTORY = "leaderboard_fewest_turn_victory";
};

} // namespace zerel
