#include "game/mode/ScoreList.h"

#include <algorithm>
#include <variant>

#include "engine/Score.h"
#include "engine/common/L.h"
#include "vuz/files/File.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/JsonWriter.h"
#include "vuz/utils/Reader.h"
#include "vuz/utils/StringWriter.h"

namespace zerel {

namespace {

constexpr const char *TAG = "ScoreList";

int32_t integerOr(const Score &score, const char *key, int32_t fallback) {
    auto found = score.stats.find(key);
    if (found == score.stats.end()) return fallback;
    if (auto *value = std::get_if<int32_t>(&found->second)) return *value;
    if (auto *value = std::get_if<int64_t>(&found->second)) return static_cast<int32_t>(*value);
    return fallback;
}

int64_t longOr(const Score &score, const char *key, int64_t fallback) {
    auto found = score.stats.find(key);
    if (found == score.stats.end()) return fallback;
    if (auto *value = std::get_if<int64_t>(&found->second)) return *value;
    if (auto *value = std::get_if<int32_t>(&found->second)) return *value;
    return fallback;
}

} // namespace

ScoreList::ScoreList(vuz::Ref<vuz::FileHandle> file) : file_(std::move(file)) {}

ScoreList::Scores ScoreList::load() const {
    if (!file_->exists()) return {};
    try {
        auto reader = file_->reader("UTF-8");
        Scores scores = parse(*reader);
        reader->close();
        return scores;
    } catch (const vuz::Exception &error) {
        // A damaged list must not stop the lobby or the end of a run: the records are lost, the file is kept.
        auto aside = file_->sibling(file_->name() + SET_ASIDE_SUFFIX);
        bool moved = file_->file().renameTo(aside->file());
        L::errorTagged(TAG, "unreadable score file " + file_->path() + " (" + error.what() + ")" +
                                (moved ? ", set aside as " + aside->name() : ", could not set it aside"));
        return {};
    }
}

ScoreList::Scores ScoreList::parse(vuz::Reader &reader) {
    vuz::JsonReader json;
    auto root = json.parse(reader);
    Scores scores;
    if (!root || !root->isArray()) return scores;
    for (auto entry = root->child(); entry; entry = entry->next()) {
        auto score = Score::createEmpty();
        score->putInteger("versionCode", entry->getInt("versionCode", -1));
        score->putString("cause", entry->getString("cause", std::string()).value_or(""));
        score->putLong("time", entry->getLong("time", -1));
        score->putInteger("total", entry->getInt("total", 0));
        score->putInteger("turns", entry->getInt("turns", 1));
        score->putInteger("depth", entry->getInt("depth", 1));
        score->putInteger("altars", entry->getInt("altars", 0));
        score->putInteger("portals", entry->getInt("portals", 0));
        score->putBoolean("victory", entry->getBoolean("victory", false));
        scores.push_back(score);
    }
    return scores;
}

std::string ScoreList::toText(const Scores &scores) {
    auto text = vuz::make<vuz::StringWriter>();
    vuz::JsonWriter json(text);
    json.setOutputType(vuz::JsonWriter::OutputType::json);
    json.array();
    for (auto &score : scores) {
        json.object();
        json.set("versionCode", integerOr(*score, "versionCode", -1));
        json.set("cause", score->getString("cause").value_or(""));
        json.set("time", longOr(*score, "time", -1));
        json.set("total", integerOr(*score, "total", 0));
        json.set("turns", integerOr(*score, "turns", 1));
        json.set("depth", integerOr(*score, "depth", 1));
        json.set("altars", integerOr(*score, "altars", 0));
        json.set("portals", integerOr(*score, "portals", 0));
        json.set("victory", score->isVictory());
        json.pop();
    }
    json.pop();
    return text->toString();
}

void ScoreList::save(const Scores &scores) const {
    // A crash between the two steps leaves the old list whole; only the temporary file is lost.
    auto temporary = file_->sibling(file_->name() + ".tmp");
    temporary->writeString(toText(scores), false);
    if (!temporary->file().renameTo(file_->file()))
        throw vuz::IOException("Couldn't replace " + file_->path() + " with " + temporary->path());
}

ScoreList::Scores ScoreList::add(const vuz::Ref<Score> &score) const {
    Scores scores = load();
    scores.push_back(score);
    std::stable_sort(scores.begin(), scores.end(), [](const vuz::Ref<Score> &a, const vuz::Ref<Score> &b) {
        return Score::totalScoreComparator.compare(a, b) < 0;
    });
    if (scores.size() > static_cast<size_t>(LENGTH)) scores.resize(LENGTH);
    save(scores);
    return scores;
}

} // namespace zerel
