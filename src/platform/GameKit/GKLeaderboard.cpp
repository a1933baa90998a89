/*
 * Derives the list of leaderboards from the score keys in the game service's store, on the
 * service's thread. A board without a score is therefore not listed, and an unauthenticated player
 * gets an error instead of a list.
 */
#include "platform/GameKit/GKLeaderboard.h"

#include "platform/GameKit/GameCenterService.h"

namespace platform {

void GKLeaderboard::loadLeaderboards(std::function<void(std::optional<Leaderboards>, NSErrorRef)> completion) {
    GameCenterService &service = GameCenterService::shared();
    service.async([completion = std::move(completion), &service] {
        if (!service.authenticated()) {
            if (completion) completion(std::nullopt, GameCenterService::notAuthenticated());
            return;
        }
        Leaderboards loaded;
        NSMutableDictionary store = service.readStore();
        for (const auto &entry : store.entries()) {
            if (!entry.first.starts_with("score/")) continue;
            auto leaderboard = std::make_shared<GKLeaderboard>();
            // The 6 is the length of "score/", so "score/weekly" gives "weekly"; it must change
            // with the prefix.
            leaderboard->identifier = entry.first.substr(6);
            loaded.push_back(std::move(leaderboard));
        }
        if (completion) completion(loaded.empty() ? std::nullopt : std::optional<Leaderboards>(loaded), nullptr);
    });
}

} // namespace platform
