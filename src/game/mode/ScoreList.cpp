#include "game/mode/ScoreList.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <variant>

#include "engine/Score.h"
#include "engine/common/L.h"
#include "engine/common/StoreFile.h"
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

// The members of an entry that a record reads, in this order.
constexpr std::array<std::string_view, 9> SCORE_MEMBERS = {"versionCode", "cause",  "time",    "total",  "turns",
                                                           "depth",       "altars", "portals", "victory"};

// The record's member a name reads as (names compare ignoring case, as a lookup by name does); -1 for none.
int32_t scoreMemberOf(std::string_view name) {
    bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    for (int32_t i = 0; i < static_cast<int32_t>(SCORE_MEMBERS.size()); i++) {
        std::string_view key = SCORE_MEMBERS[static_cast<size_t>(i)];
        // Only a name outside ASCII may match a key of another length (a letter whose upper case is ASCII).
        if (ascii ? name.size() == key.size() && std::equal(name.begin(), name.end(), key.begin(),
                                                            [](char a, char b) {
                                                                return (a >= 'A' && a <= 'Z' ? a + 32 : a) ==
                                                                       (b >= 'A' && b <= 'Z' ? b + 32 : b);
                                                            })
                  : vuz::equalsIgnoreCase(name, key))
            return i;
    }
    return -1;
}

// What a member of a record must hold: an integer within 32 bits, one within 64 bits, a text, true or false.
enum class MemberKind { INTEGER, LONG, TEXT, TRUTH };
constexpr std::array<MemberKind, SCORE_MEMBERS.size()> MEMBER_KINDS = {
    MemberKind::INTEGER, MemberKind::TEXT,    MemberKind::LONG,    MemberKind::INTEGER, MemberKind::INTEGER,
    MemberKind::INTEGER, MemberKind::INTEGER, MemberKind::INTEGER, MemberKind::TRUTH};
// The member every record holds: an entry without it is no score.
constexpr size_t TOTAL_MEMBER = 3;

// What a JSON value is, for the line of an entry skipped.
std::string kindOf(const vuz::JsonValue &value) {
    if (value.isObject()) return "an object";
    if (value.isArray()) return "a list";
    if (value.isString()) return "a text";
    if (value.isBoolean()) return "a truth value";
    if (value.isNull()) return "null";
    return "a number";
}

bool holds(const vuz::JsonValue &value, MemberKind kind) {
    switch (kind) {
    case MemberKind::TEXT:
        return value.isString();
    case MemberKind::TRUTH:
        return value.isBoolean();
    case MemberKind::INTEGER:
    case MemberKind::LONG: {
        // Compared as written, before any narrowing: 4294967297 is no 32-bit integer, 2.5 no integer at all.
        const int64_t least = kind == MemberKind::INTEGER ? INT32_MIN : INT64_MIN;
        const int64_t most = kind == MemberKind::INTEGER ? INT32_MAX : INT64_MAX;
        if (value.isLong()) return value.asLong() >= least && value.asLong() <= most;
        if (!value.isDouble()) return false;
        const double number = value.asDouble();
        return number >= static_cast<double>(least) && number < -static_cast<double>(INT64_MIN) &&
               number <= static_cast<double>(most) && number == static_cast<double>(static_cast<int64_t>(number));
    }
    }
    return false;
}

// One entry's values as a record reads them: of the members a record reads, the first of each name counts, as a
// lookup by name finds it, and members missing take their defaults. The entry holds a score when it is an object
// with a total and each member it holds has its kind; otherwise why is not empty.
struct ScoreValues {
    int32_t versionCode = -1;
    std::string cause;
    int64_t time = -1;
    int32_t total = 0, turns = 1, depth = 1, altars = 0, portals = 0;
    bool victory = false;
    std::string why;

    explicit ScoreValues(const vuz::JsonValue &entry) {
        if (!entry.isObject()) {
            why = kindOf(entry);
            return;
        }
        std::array<const vuz::JsonValue *, SCORE_MEMBERS.size()> members{};
        uint32_t seen = 0;
        for (auto at = entry.begin(); at != entry.end(); ++at) {
            // Walked without taking references: the document holds every node.
            const vuz::JsonValue *member = at.operator->();
            auto name = member->name();
            int32_t slot = name ? scoreMemberOf(*name) : -1;
            if (slot < 0 || (seen >> slot & 1) != 0) continue;
            seen |= 1u << slot;
            const MemberKind kind = MEMBER_KINDS[static_cast<size_t>(slot)];
            if (!holds(*member, kind)) {
                why = std::string(SCORE_MEMBERS[static_cast<size_t>(slot)]) + " is " + kindOf(*member);
                if (member->isNumber() && (kind == MemberKind::INTEGER || kind == MemberKind::LONG))
                    why += std::string(" that is no ") + (kind == MemberKind::INTEGER ? "32-bit " : "") + "integer";
                return;
            }
            members[static_cast<size_t>(slot)] = member;
        }
        if (!members[TOTAL_MEMBER]) {
            why = "no total";
            return;
        }
        if (auto *member = members[0]) versionCode = member->asInt();
        if (auto *member = members[1]) cause = member->asString().value_or("");
        if (auto *member = members[2]) time = member->asLong();
        if (auto *member = members[3]) total = member->asInt();
        if (auto *member = members[4]) turns = member->asInt();
        if (auto *member = members[5]) depth = member->asInt();
        if (auto *member = members[6]) altars = member->asInt();
        if (auto *member = members[7]) portals = member->asInt();
        if (auto *member = members[8]) victory = member->asBoolean();
    }

    vuz::Ref<Score> record() const {
        auto score = Score::createEmpty();
        score->putInteger("versionCode", versionCode);
        score->putString("cause", cause);
        score->putLong("time", time);
        score->putInteger("total", total);
        score->putInteger("turns", turns);
        score->putInteger("depth", depth);
        score->putInteger("altars", altars);
        score->putInteger("portals", portals);
        score->putBoolean("victory", victory);
        return score;
    }
};

// How many skipped entries get a line of their own; the rest share one.
constexpr int32_t SKIPPED_LINES = 10;

// The best records of a list in file order. Each entry's values are read in one pass over its members, and a
// record is made only for the best LENGTH, so a file of any length costs about its parse. An entry that holds no
// score is skipped with a line naming where it stands in the file (path, when given, else the document).
ScoreList::Scores bestScoresOf(const vuz::JsonValue &root, const std::string &path) {
    struct Kept {
        ScoreValues values;
        int64_t order;
    };
    std::vector<Kept> kept;
    int64_t order = 0, skipped = 0;
    const std::string where = path.empty() ? "the score list" : "the score file " + path;
    for (auto entry = root.begin(); entry != root.end(); ++entry, order++) {
        ScoreValues values(*entry.operator->());
        if (!values.why.empty()) {
            if (++skipped <= SKIPPED_LINES)
                L::errorTagged(TAG, "entry " + vuz::toText(order + 1) + " of " + where + " holds no score (" +
                                        values.why + "); skipped");
            continue;
        }
        if (kept.size() < static_cast<size_t>(ScoreList::LENGTH)) {
            kept.push_back(Kept{std::move(values), order});
            continue;
        }
        // The one the list drops: the worst, and of equal ones the latest in the file, which is this one unless
        // it is better than the worst kept.
        auto worst = kept.begin();
        for (auto at = kept.begin() + 1; at != kept.end(); ++at)
            if (at->values.total < worst->values.total ||
                (at->values.total == worst->values.total && at->order > worst->order))
                worst = at;
        if (values.total > worst->values.total) *worst = Kept{std::move(values), order};
    }
    if (skipped > SKIPPED_LINES)
        L::errorTagged(TAG,
                       vuz::toText(skipped - SKIPPED_LINES) + " more entries of " + where + " hold no score; skipped");
    std::sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) { return a.order < b.order; });
    ScoreList::Scores scores;
    for (const Kept &each : kept)
        scores.push_back(each.values.record());
    return scores;
}

} // namespace

ScoreList::ScoreList(vuz::Ref<vuz::FileHandle> file) : file_(std::move(file)) {}

void ScoreList::removeLeftover() const {
    file_->sibling(file_->name() + TEMPORARY_SUFFIX)->delete_();
}

ScoreList::Scores ScoreList::load() const {
    removeLeftover();
    std::string text, failure;
    if (!StoreFile::read(*file_, text, failure)) {
        // Out of reach for now (a permission, a folder, a disk error), not damaged: it stays, and nothing is
        // written over it while it cannot be read.
        if (!failure.empty())
            L::errorTagged(TAG, "cannot read the score file " + file_->path() + ": " + failure + "; left as it is");
        return {};
    }
    vuz::Ref<vuz::JsonValue> root;
    try {
        vuz::JsonReader json;
        root = json.parse(text);
    } catch (const vuz::Exception &) {
        // The reader's message quotes the file's text, which does not belong in the log.
        root = nullptr;
    }
    // A damaged list must not stop the lobby or the end of a run: the records are lost, the file is kept aside. An
    // empty file, or one that holds anything but a list, is damaged as much as text that is not JSON.
    if (!root || !root->isArray()) {
        L::errorTagged(TAG, "unreadable score file " + file_->path() + " (it holds no score list), " +
                                StoreFile::setAside(*file_));
        return {};
    }
    return bestScoresOf(*root, file_->path());
}

ScoreList::Scores ScoreList::parse(vuz::Reader &reader) {
    vuz::JsonReader json;
    vuz::Ref<vuz::JsonValue> root = json.parse(reader);
    if (!root || !root->isArray()) return {};
    return scoresOf(*root);
}

ScoreList::Scores ScoreList::scoresOf(const vuz::JsonValue &list) {
    return bestScoresOf(list, "");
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
    StoreFile::replace(*file_, toText(scores), TEMPORARY_SUFFIX);
}

ScoreList::Scores ScoreList::add(const vuz::Ref<Score> &score) const {
    return merge(load(), score);
}

ScoreList::Scores ScoreList::addOnce(const vuz::Ref<Score> &score) const {
    Scores scores = load();
    for (auto &held : scores)
        if (held->equals(score.get())) return scores;
    return merge(std::move(scores), score);
}

ScoreList::Scores ScoreList::merge(Scores scores, const vuz::Ref<Score> &score) const {
    scores.push_back(score);
    std::stable_sort(scores.begin(), scores.end(), [](const vuz::Ref<Score> &a, const vuz::Ref<Score> &b) {
        return Score::totalScoreComparator.compare(a, b) < 0;
    });
    if (scores.size() > static_cast<size_t>(LENGTH)) scores.resize(LENGTH);
    save(scores);
    return scores;
}

} // namespace zerel
