#pragma once
// A score of the signed-in player for one leaderboard. Reports go to the game service, which keeps the latest
// value of each leaderboard, and complete on its thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Foundation/NSError.h"

namespace platform {

class GKScore {
public:
    int64_t value = 0;
    std::string leaderboardIdentifier;

    static void reportScores(std::vector<std::shared_ptr<GKScore>> scores, std::function<void(NSErrorRef)> completion);
};

} // namespace platform
