#pragma once
// An achievement of the signed-in player: its identifier and how complete it is, in percent. Reports, loads
// and resets go to the game service and complete on its thread. The service never lowers a percentage.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Foundation/NSError.h"

namespace platform {

class GKAchievement {
public:
    using Achievements = std::vector<std::shared_ptr<GKAchievement>>;

    explicit GKAchievement(std::string identifier) : identifier(std::move(identifier)) {}

    std::string identifier;
    double percentComplete = 0;
    bool showsCompletionBanner = false;

    static void reportAchievements(Achievements achievements, std::function<void(NSErrorRef)> completion);
    // None (rather than an empty list) when the player has no achievement yet.
    static void loadAchievements(std::function<void(std::optional<Achievements>, NSErrorRef)> completion);
    static void resetAchievements(std::function<void(NSErrorRef)> completion);
};

} // namespace platform
