/*
 * Turns the game service's store into lines of text for the leaderboard and achievement view. When
 * the view appears, a job on the service's thread reads the titles and the store, builds the lines
 * and leaves them in a shared, locked record. content() copies from that record, showing a loading
 * line until the job is done. Raising the changed flag comes last, once the lines are in place.
 */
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

// One row of a leaderboard; local marks the player whose rank is shown below the rows.
struct Entry {
    std::string player;
    int64_t value = 0;
    bool local = false;
};

// What the service's thread reads for the view: the store, the titles the game configures and the language
// the view speaks.
struct GameCenterShown {
    // These are references, so the store, titles and language must outlive this object. It also
    // means that a store filled after construction is seen through it, which viewDidAppear()
    // relies on.
    const NSMutableDictionary &store;
    const NSMutableDictionary &titles;
    const std::string &language;

    std::string title(const std::string &kind, const std::string &identifier) const {
        return GameCenterService::titleOf(titles, kind, identifier, language);
    }
    std::string text(std::string_view english, const std::vector<std::string> &arguments = {}) const {
        return SystemViewText::text(english, language, arguments);
    }
};

// The leaderboards the store holds scores for, each with its entries best first.
std::map<std::string, std::vector<Entry>> leaderboards(const NSMutableDictionary &store) {
    std::map<std::string, std::vector<Entry>> boards;
    const std::string prefix = "score/";
    for (const auto &[key, value] : store.entries()) {
        const NSNumber *number = std::get_if<NSNumber>(&value);
        if (!key.starts_with(prefix) || number == nullptr) continue;
        // The store has one score per leaderboard, the local player's, so each board gets a single
        // entry here: "score/weekly" becomes board "weekly".
        boards[key.substr(prefix.size())].push_back(
            Entry{GKLocalPlayer::localPlayer().alias(), number->longLongValue(), true});
    }
    for (auto &board : boards)
        std::stable_sort(board.second.begin(), board.second.end(),
                         [](const Entry &a, const Entry &b) { return a.value > b.value; });
    return boards;
}

// Appends numbered rows, then the local player's rank. A single local entry of 1200 for "Player"
// gives the tab-separated row 1., Player, 1200, then "Your rank: 1 of 1".
void addLeaderboard(std::vector<Line> &lines, const std::vector<Entry> &entries, const GameCenterShown &shown) {
    size_t rank = 0;
    for (size_t i = 0; i < entries.size(); i++) {
        lines.push_back(
            Line{std::to_string(i + 1) + ".\t" + entries[i].player + "\t" + std::to_string(entries[i].value)});
        // Ranks count from 1, so 0 means no local entry has been found yet. The first one found is
        // the best, as the entries arrive sorted.
        if (entries[i].local && rank == 0) rank = i + 1;
    }
    if (rank > 0)
        lines.push_back(
            Line{shown.text("Your rank: {0} of {1}", {std::to_string(rank), std::to_string(entries.size())}),
                 LineStyle::Dim});
}

std::vector<Line> leaderboardLines(const GameCenterShown &shown, const std::string &asked) {
    std::vector<Line> lines;
    std::map<std::string, std::vector<Entry>> boards = leaderboards(shown.store);
    // A named leaderboard gets no heading, because its title becomes the view's title. An empty
    // name lists every board under its own heading.
    if (!asked.empty()) {
        auto found = boards.find(asked);
        if (found == boards.end() || found->second.empty())
            lines.push_back(Line{shown.text("No scores yet."), LineStyle::Dim});
        else
            addLeaderboard(lines, found->second, shown);
        return lines;
    }
    // In the order of their identifiers, the same in every language.
    for (const auto &[identifier, entries] : boards) {
        lines.push_back(Line{shown.title("leaderboard", identifier), LineStyle::Heading});
        addLeaderboard(lines, entries, shown);
    }
    if (lines.empty()) lines.push_back(Line{shown.text("No scores yet."), LineStyle::Dim});
    return lines;
}

std::vector<Line> achievementLines(const GameCenterShown &shown) {
    std::vector<Line> lines;
    const std::string prefix = "achievement/";
    for (const auto &[key, value] : shown.store.entries()) {
        const NSNumber *number = std::get_if<NSNumber>(&value);
        if (!key.starts_with(prefix) || number == nullptr) continue;
        double percent = number->doubleValue();
        // Stored percentages may lie outside the range: 250 becomes 100, and a NaN or infinity
        // becomes 0, which also keeps the conversion to int below well defined.
        percent = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
        bool complete = percent >= 100.0;
        // Rounding down keeps the number in step with the status: 99.9 shows as 99% and "In
        // progress", so 100% appears only with "Completed".
        lines.push_back(Line{shown.title("achievement", key.substr(prefix.size())) + "\t" +
                             std::to_string(static_cast<int>(std::floor(percent))) + "%  " +
                             (complete ? "\u2713 " + shown.text("Completed") : shown.text("In progress"))});
    }
    // Each line starts with its title, so this orders them by title in the shown language,
    // comparing bytes.
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.text < b.text; });
    if (lines.empty()) lines.push_back(Line{shown.text("No achievements yet."), LineStyle::Dim});
    return lines;
}

} // namespace

void GKGameCenterViewController::viewDidAppear(bool animated) {
    SystemViewController::viewDidAppear(animated);
    GameCenterService &service = GameCenterService::shared();
    // The Default state falls in with Leaderboards.
    bool achievements = viewState == GKGameCenterViewControllerState::Achievements;
    // The job captures shared pointers and copies, not the controller, so it can still finish if
    // the view is destroyed in the meantime.
    service.async([loaded = loaded_, changed = changed(), achievements, board = leaderboardIdentifier,
                   language = language_, &service] {
        std::vector<Line> lines;
        NSMutableDictionary titles = service.readTitles();
        NSMutableDictionary store;
        GameCenterShown shown{store, titles, language};
        if (!service.authenticated()) {
            lines.push_back(Line{shown.text("Not signed in."), LineStyle::Dim});
        } else {
            store = service.readStore();
            lines = achievements ? achievementLines(shown) : leaderboardLines(shown, board);
        }
        {
            // The lock is held just for the handover, not for the reading. Lines, title and done
            // change together, so content() can't see done without the lines.
            std::lock_guard guard(loaded->lock);
            loaded->lines = std::move(lines);
            if (!board.empty()) loaded->title = shown.title("leaderboard", board);
            loaded->done = true;
        }
        // Set after the lock is released, so whoever reacts to the flag finds the finished result.
        changed->store(true);
    });
}

SystemViewController::Content GKGameCenterViewController::content() {
    Content shown;
    bool achievements = viewState == GKGameCenterViewControllerState::Achievements;
    shown.title = SystemViewText::text(achievements ? "Achievements" : "Leaderboards", language_);
    {
        // Guards against the service's thread, which may be storing its result while the view asks
        // for its content.
        std::lock_guard guard(loaded_->lock);
        if (!loaded_->title.empty()) shown.title = loaded_->title;
        if (loaded_->done)
            shown.lines = loaded_->lines;
        else
            shown.lines.push_back(Line{SystemViewText::text("Loading\u2026", language_), LineStyle::Dim});
    }
    shown.buttons = {SystemViewText::text("Done", language_)};
    // Both point at button 0, the single "Done" button.
    shown.confirm = shown.cancel = 0;
    return shown;
}

// The index is ignored, as there is one button. Closing the view is left to the delegate.
void GKGameCenterViewController::answer(int) {
    if (gameCenterDelegate != nullptr) gameCenterDelegate->gameCenterViewControllerDidFinish(*this);
}

} // namespace platform
