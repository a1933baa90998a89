/*
 * Keeps achievement progress in the game service's store, as one number per achievement under a
 * prefixed key. Each call queues a job on the service that first checks the sign-in, then reads
 * the whole store, and, for a report or a reset, changes it and writes it back. The completion may
 * be empty; otherwise it is called once, with the outcome.
 */
#include "platform/GameKit/GKAchievement.h"

#include <algorithm>

#include "platform/GameKit/GameCenterService.h"

namespace platform {

namespace {

// GKGameCenterViewController.cpp spells out the same prefix to list achievements, so the two must
// change together.
const std::string PREFIX = "achievement/";

} // namespace

void GKAchievement::reportAchievements(Achievements achievements, std::function<void(NSErrorRef)> completion) {
    GameCenterService &service = GameCenterService::shared();
    service.async([achievements = std::move(achievements), completion = std::move(completion), &service] {
        if (!service.authenticated()) {
            if (completion) completion(GameCenterService::notAuthenticated());
            return;
        }
        NSMutableDictionary store = service.readStore();
        for (const std::shared_ptr<GKAchievement> &achievement : achievements) {
            double percent = achievement->percentComplete;
            // The higher of the stored and reported values wins: with 60 stored, a report of 40
            // leaves 60 and a report of 80 stores 80. An achievement listed twice in one batch
            // also ends at its higher value, as the second pass reads what the first one set. A
            // stored value that isn't a number is overwritten.
            if (const NSMutableDictionary::Value *old = store.objectForKey(PREFIX + achievement->identifier))
                if (const NSNumber *number = std::get_if<NSNumber>(old))
                    percent = std::max(percent, number->doubleValue());
            store.setObject(PREFIX + achievement->identifier, NSNumber::numberWithDouble(percent));
        }
        NSErrorRef error = service.writeStore(store);
        if (completion) completion(error);
    });
}

void GKAchievement::loadAchievements(std::function<void(std::optional<Achievements>, NSErrorRef)> completion) {
    GameCenterService &service = GameCenterService::shared();
    service.async([completion = std::move(completion), &service] {
        if (!service.authenticated()) {
            if (completion) completion(std::nullopt, GameCenterService::notAuthenticated());
            return;
        }
        Achievements loaded;
        NSMutableDictionary store = service.readStore();
        for (const auto &[key, value] : store.entries()) {
            const NSNumber *number = std::get_if<NSNumber>(&value);
            // Other entries, such as scores, share the store and are skipped. The prefix is cut
            // off again, so "achievement/first" loads as "first".
            if (!key.starts_with(PREFIX) || number == nullptr) continue;
            auto achievement = std::make_shared<GKAchievement>(key.substr(PREFIX.size()));
            achievement->percentComplete = number->doubleValue();
            loaded.push_back(std::move(achievement));
        }
        if (completion) completion(loaded.empty() ? std::nullopt : std::optional<Achievements>(loaded), nullptr);
    });
}

void GKAchievement::resetAchievements(std::function<void(NSErrorRef)> completion) {
    GameCenterService &service = GameCenterService::shared();
    service.async([completion = std::move(completion), &service] {
        if (!service.authenticated()) {
            if (completion) completion(GameCenterService::notAuthenticated());
            return;
        }
        NSMutableDictionary store = service.readStore();
        // The keys are gathered first so that nothing is removed from the store while its entries
        // are being walked. Scores and other entries stay.
        std::vector<std::string> keys;
        for (const auto &entry : store.entries())
            if (entry.first.starts_with(PREFIX)) keys.push_back(entry.first);
        for (const std::string &key : keys)
            store.removeObjectForKey(key);
        NSErrorRef error = service.writeStore(store);
        if (completion) completion(error);
    });
}

} // namespace platform
