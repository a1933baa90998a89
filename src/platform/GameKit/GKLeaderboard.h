#pragma once
// A leaderboard of the game; the local service knows those it holds scores for.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Foundation/NSError.h"

namespace platform {

class GKLeaderboard {
public:
    using Leaderboards = std::vector<std::shared_ptr<GKLeaderboard>>;

    std::string identifier;

    // None when there is no leaderboard yet; completes on the service's thread.
    static void loadLeaderboards(std::function<void(std::optional<Leaderboards>, NSErrorRef)> completion);
};

} // namespace platform
