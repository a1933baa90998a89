#include "platform/GameKit/GKGameCenterViewController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/GameKit/GKLocalPlayer.h"
#include "platform/GameKit/GameCenterService.h"

namespace platform {

namespace {

using Line = SystemViewController::Line;
using LineStyle = SystemViewController::LineStyle;

struct Entry {
    std::string player;
    int64_t value = 0;
    bool local = false;
};

// The leaderboards the store holds scores for, each with its entries best first.
std::map<std::string, std::vector<Entry>> leaderboards(const NSMutableDictionary &store) {
    std::map<std::string, std::vector<Entry>> boards;
    const std::string prefix = "score/";
    for (const auto &[key, value] : store.entries()) {
        const NSNumber *number = std::get_if<NSNumber>(&value);
        if (!key.starts_with(prefix) || number == nullptr) continue;
        boards[key.substr(prefix.size())].push_back(
            Entry{GKLocalPlayer::localPlayer().alias(), number->longLongValue(), true});
    }
    for (auto &board : boards)
        std::stable_sort(board.second.begin(), board.second.end(),
                         [](const Entry &a, const Entry &b) { return a.value > b.value; });
    return boards;
}

void addLeaderboard(std::vector<Line> &lines, const std::vector<Entry> &entries) {
    size_t rank = 0;
    for (size_t i = 0; i < entries.size(); i++) {
        lines.push_back(
            Line{std::to_string(i + 1) + ".\t" + entries[i].player + "\t" + std::to_string(entries[i].value)});
        if (entries[i].local && rank == 0) rank = i + 1;
    }
    if (rank > 0)
        lines.push_back(
            Line{"Your rank: " + std::to_string(rank) + " of " + std::to_string(entries.size()), LineStyle::Dim});
}

std::vector<Line> leaderboardLines(const NSMutableDictionary &store, const std::string &asked) {
    std::vector<Line> lines;
    std::map<std::string, std::vector<Entry>> boards = leaderboards(store);
    if (!asked.empty()) {
        auto found = boards.find(asked);
        if (found == boards.end() || found->second.empty())
            lines.push_back(Line{"No scores yet.", LineStyle::Dim});
        else
            addLeaderboard(lines, found->second);
        return lines;
    }
    for (const auto &[identifier, entries] : boards) {
        lines.push_back(Line{identifier, LineStyle::Heading});
        addLeaderboard(lines, entries);
    }
    if (lines.empty()) lines.push_back(Line{"No scores yet.", LineStyle::Dim});
    return lines;
}

std::vector<Line> achievementLines(const NSMutableDictionary &store) {
    std::vector<Line> lines;
    const std::string prefix = "achievement/";
    for (const auto &[key, value] : store.entries()) {
        const NSNumber *number = std::get_if<NSNumber>(&value);
        if (!key.starts_with(prefix) || number == nullptr) continue;
        double percent = number->doubleValue();
        percent = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
        bool complete = percent >= 100.0;
        lines.push_back(Line{key.substr(prefix.size()) + "\t" + std::to_string(static_cast<int>(std::floor(percent))) +
                             "%  " + (complete ? "\u2713 Completed" : "In progress")});
    }
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.text < b.text; });
    if (lines.empty()) lines.push_back(Line{"No achievements yet.", LineStyle::Dim});
    return lines;
}

} // namespace

void GKGameCenterViewController::viewDidAppear(bool animated) {
    SystemViewController::viewDidAppear(animated);
    GameCenterService &service = GameCenterService::shared();
    bool achievements = viewState == GKGameCenterViewControllerState::Achievements;
    service.async([loaded = loaded_, changed = changed(), achievements, board = leaderboardIdentifier, &service] {
        std::vector<Line> lines;
        if (!service.authenticated()) {
            lines.push_back(Line{"Not signed in.", LineStyle::Dim});
        } else {
            NSMutableDictionary store = service.readStore();
            lines = achievements ? achievementLines(store) : leaderboardLines(store, board);
        }
        {
            std::lock_guard guard(loaded->lock);
            loaded->lines = std::move(lines);
            loaded->done = true;
        }
        changed->store(true);
    });
}

SystemViewController::Content GKGameCenterViewController::content() {
    Content shown;
    if (viewState == GKGameCenterViewControllerState::Achievements)
        shown.title = "Achievements";
    else
        shown.title = leaderboardIdentifier.empty() ? "Leaderboards" : leaderboardIdentifier;
    {
        std::lock_guard guard(loaded_->lock);
        if (loaded_->done)
            shown.lines = loaded_->lines;
        else
            shown.lines.push_back(Line{"Loading\u2026", LineStyle::Dim});
    }
    shown.buttons = {"Done"};
    shown.confirm = shown.cancel = 0;
    return shown;
}

void GKGameCenterViewController::answer(int) {
    if (gameCenterDelegate != nullptr) gameCenterDelegate->gameCenterViewControllerDidFinish(*this);
}

} // namespace platform
