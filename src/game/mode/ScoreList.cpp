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
#include "vuz/utils/Text.h"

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

// The record of one entry of the list; members missing, null or holding a container take their defaults.
vuz::Ref<Score> scoreOf(const vuz::JsonValue &entry) {
    auto score = Score::createEmpty();
    score->putInteger("versionCode", entry.getInt("versionCode", -1));
    score->putString("cause", entry.getString("cause", std::string()).value_or(""));
    score->putLong("time", entry.getLong("time", -1));
    score->putInteger("total", entry.getInt("total", 0));
    score->putInteger("turns", entry.getInt("turns", 1));
    score->putInteger("depth", entry.getInt("depth", 1));
    score->putInteger("altars", entry.getInt("altars", 0));
    score->putInteger("portals", entry.getInt("portals", 0));
    score->putBoolean("victory", entry.getBoolean("victory", false));
    return score;
}

// Reads a score document keeping only the entries the list can hold: each entry becomes a record as soon as it
// is read and only the best LENGTH stay, so a file of any length costs its text and a few records. Of each
// entry only the members a record reads are built, and containers inside it stay empty.
class BestScoresReader : public vuz::JsonReader {
public:
    // The best records in file order; none unless the document is an array.
    ScoreList::Scores result() {
        if (!rootIsArray_) return {};
        std::sort(kept_.begin(), kept_.end(), [](const Kept &a, const Kept &b) { return a.order < b.order; });
        ScoreList::Scores scores;
        for (Kept &kept : kept_)
            scores.push_back(std::move(kept.score));
        return scores;
    }

protected:
    void startObject(std::optional<std::string> name) override { open(name, vuz::JsonValue::ValueType::object); }
    void startArray(std::optional<std::string> name) override { open(name, vuz::JsonValue::ValueType::array); }
    void pop() override {
        if (depth_ <= 1) {
            depth_ = 0;
            return JsonReader::pop();
        }
        if (--depth_ == 1) finishEntry();
    }
    void string(std::optional<std::string> name, std::optional<std::string> value) override {
        if (depth_ == 0) return JsonReader::string(name, value);
        value ? add(name, vuz::make<vuz::JsonValue>(std::move(value)))
              : add(name, vuz::make<vuz::JsonValue>(vuz::JsonValue::ValueType::nullValue));
    }
    void number(std::optional<std::string> name, double value, std::optional<std::string> text) override {
        if (depth_ == 0) return JsonReader::number(name, value, text);
        add(name, vuz::make<vuz::JsonValue>(value, std::move(text)));
    }
    void number(std::optional<std::string> name, int64_t value, std::optional<std::string> text) override {
        if (depth_ == 0) return JsonReader::number(name, value, text);
        add(name, vuz::make<vuz::JsonValue>(value, std::move(text)));
    }
    void boolean(std::optional<std::string> name, bool value) override {
        if (depth_ == 0) return JsonReader::boolean(name, value);
        add(name, vuz::make<vuz::JsonValue>(value));
    }

private:
    struct Kept {
        vuz::Ref<Score> score;
        int64_t order;
    };

    void open(const std::optional<std::string> &name, vuz::JsonValue::ValueType type) {
        if (depth_ == 0) {
            rootIsArray_ = type == vuz::JsonValue::ValueType::array;
            type == vuz::JsonValue::ValueType::array ? JsonReader::startArray(name) : JsonReader::startObject(name);
        } else if (depth_ == 1) {
            entry_ = vuz::make<vuz::JsonValue>(type);
        } else if (depth_ == 2) {
            member(name, vuz::make<vuz::JsonValue>(type));
        }
        depth_++;
    }
    // A value inside the document's root: an entry of its own, or a member of the open entry.
    void add(const std::optional<std::string> &name, vuz::Ref<vuz::JsonValue> value) {
        if (depth_ == 1) {
            entry_ = std::move(value);
            finishEntry();
        } else if (depth_ == 2) {
            member(name, std::move(value));
        }
    }
    // Only the first member of each name that a record reads counts, as a lookup by name finds it.
    void member(const std::optional<std::string> &name, vuz::Ref<vuz::JsonValue> value) {
        if (!name || !entry_->isObject() || entry_->get(*name)) return;
        for (const char *key :
             {"versionCode", "cause", "time", "total", "turns", "depth", "altars", "portals", "victory"})
            if (vuz::equalsIgnoreCase(*name, key)) return entry_->addChild(*name, value);
    }
    void finishEntry() {
        vuz::Ref<vuz::JsonValue> entry = std::move(entry_);
        // Entries of a document that is not a list are never records.
        if (!rootIsArray_) return;
        kept_.push_back(Kept{scoreOf(*entry), read_++});
        if (kept_.size() <= static_cast<size_t>(ScoreList::LENGTH)) return;
        // The one the list would drop: the worst, and of equal ones the latest in the file.
        auto worst = kept_.begin();
        for (auto at = kept_.begin() + 1; at != kept_.end(); ++at)
            if (Score::totalScoreComparator.compare(at->score, worst->score) >= 0) worst = at;
        kept_.erase(worst);
    }

    int32_t depth_ = 0;
    bool rootIsArray_ = false;
    vuz::Ref<vuz::JsonValue> entry_;
    std::vector<Kept> kept_;
    int64_t read_ = 0;
};

} // namespace

ScoreList::ScoreList(vuz::Ref<vuz::FileHandle> file) : file_(std::move(file)) {}

ScoreList::Scores ScoreList::load() const {
    // A write cut short (a crash, a full disk) may have left its temporary file; it holds nothing to keep.
    file_->sibling(file_->name() + TEMPORARY_SUFFIX)->delete_();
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
    BestScoresReader json;
    json.parse(reader);
    return json.result();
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
    auto temporary = file_->sibling(file_->name() + TEMPORARY_SUFFIX);
    try {
        temporary->writeString(toText(scores), false);
        if (!temporary->file().renameTo(file_->file()))
            throw vuz::IOException("Couldn't replace " + file_->path() + " with " + temporary->path());
    } catch (...) {
        // A failed write (a full disk) leaves no partial file behind.
        temporary->delete_();
        throw;
    }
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
