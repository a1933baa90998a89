/*
 * Saves a batch of scores as one task on the service's thread: the store is read once, every score
 * replaces its leaderboard's entry, and the store is written once.
 */
#include "platform/GameKit/GKScore.h"

#include "platform/GameKit/GameCenterService.h"

namespace platform {

void GKScore::reportScores(std::vector<std::shared_ptr<GKScore>> scores, std::function<void(NSErrorRef)> completion) {
    GameCenterService &service = GameCenterService::shared();
    service.async([scores = std::move(scores), completion = std::move(completion), &service] {
        if (!service.authenticated()) {
            if (completion) completion(GameCenterService::notAuthenticated());
            return;
        }
        NSMutableDictionary store = service.readStore();
        // Two scores for one leaderboard leave the later one in the batch, even when it is lower.
        for (const std::shared_ptr<GKScore> &score : scores)
            store.setObject("score/" + score->leaderboardIdentifier, NSNumber::numberWithLongLong(score->value));
        NSErrorRef error = service.writeStore(store);
        if (completion) completion(error);
    });
}

} // namespace platform
