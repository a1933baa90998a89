/*
 * Most requests end in one of a pair of calls, completed or failed, so an implementation can treat
 * each pair as the two ends of one request. The two view callbacks have no failing twin: a view
 * that could not be shown is not reported at all.
 */
#pragma once
// Hears every outcome of the game-service adapter, one callback each, on the main thread.

#include <memory>
#include <vector>

#include "platform/Foundation/NSError.h"

namespace platform {
class GKAchievement;
class GKLeaderboard;
} // namespace platform

namespace vuz {

class GameCenterListener {
public:
    virtual ~GameCenterListener() = default;
    virtual void playerLoginCompleted() = 0;
    // The error is handed on as the sign-in handler received it, so an implementation should be
    // ready for null.
    virtual void playerLoginFailed(const platform::NSErrorRef &error) = 0;
    virtual void achievementReportCompleted() = 0;
    virtual void achievementReportFailed(const platform::NSErrorRef &error) = 0;
    // The list may be empty, also when the service gave no list and no error.
    virtual void
    achievementsLoadCompleted(const std::vector<std::shared_ptr<platform::GKAchievement>> &achievements) = 0;
    virtual void achievementsLoadFailed(const platform::NSErrorRef &error) = 0;
    virtual void achievementsResetCompleted() = 0;
    virtual void achievementsResetFailed(const platform::NSErrorRef &error) = 0;
    virtual void scoreReportCompleted() = 0;
    virtual void scoreReportFailed(const platform::NSErrorRef &error) = 0;
    virtual void
    leaderboardsLoadCompleted(const std::vector<std::shared_ptr<platform::GKLeaderboard>> &leaderboards) = 0;
    virtual void leaderboardsLoadFailed(const platform::NSErrorRef &error) = 0;
    virtual void leaderboardViewDismissed() = 0;
    virtual void achievementViewDismissed() = 0;
};

} // namespace vuz
