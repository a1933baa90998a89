#include "engine/world/RunEnd.h"

#include "engine/Score.h"
#include "engine/common/KillPoint.h"
#include "engine/common/L.h"
#include "game/mode/ScoreList.h"
#include "vuz/Application.h"
#include "vuz/Files.h"
#include "vuz/Preferences.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/JsonValue.h"
#include "vuz/utils/JsonWriter.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StringWriter.h"

namespace zerel {

namespace {

constexpr const char *RUN_END_TAG = "RunEnd";

enum class Carrying { first, again };

RunEnd carryEnd(const RunEnd &end, Carrying carrying) {
    RunEnd left;
    left.progressStore = end.progressStore;
    if (!end.progress.empty()) {
        vuz::Ref<vuz::Preferences> store = vuz::Vuz::app->getPreferences(end.progressStore);
        for (auto &[key, value] : end.progress)
            store->putInteger(key, value);
        if (!store->flush()) {
            // The store keeps the values in memory for this session; its file takes them at a later start.
            L::errorTagged(RUN_END_TAG, "could not record the run's end in " + end.progressStore +
                                            ".plist, which did not take it; kept for the next start");
            left.progress = end.progress;
        }
        ZEREL_KILL_POINT(end.progressStore + ".plist", "flushed");
    }
    if (!end.score) return left;
    // The end goes on to its summary whatever the disk does: a list that cannot be written (a full disk, a file
    // that could not be read) keeps its records, and the run's score waits in the end.
    try {
        ScoreList list(vuz::Vuz::files->local(end.scoreFile));
        if (carrying == Carrying::again)
            list.addOnce(end.score);
        else
            list.add(end.score);
    } catch (const std::exception &e) {
        L::errorTagged(RUN_END_TAG,
                       std::string("could not record the score: ") + e.what() + "; kept for the next start");
        left.scoreFile = end.scoreFile;
        left.score = end.score;
    }
    return left;
}

} // namespace

bool RunEnd::isEnd(const std::string &body) {
    return body.starts_with(MARK);
}

std::string RunEnd::toText() const {
    auto text = vuz::make<vuz::StringWriter>();
    vuz::JsonWriter json(text);
    json.setOutputType(vuz::JsonWriter::OutputType::json);
    json.object().object("runEnd");
    json.set("store", progressStore);
    json.object("progress");
    for (auto &[key, value] : progress)
        json.set(key, value);
    json.pop();
    if (score) {
        json.set("scores", scoreFile);
        json.json("score", ScoreList::toText({score}));
    }
    json.pop().pop();
    return text->toString();
}

RunEnd RunEnd::parse(const std::string &body) {
    vuz::Ref<vuz::JsonValue> root;
    try {
        vuz::JsonReader reader;
        root = reader.parse(body);
    } catch (const vuz::Exception &) {
        throw vuz::SerializationException("the run's end is not JSON");
    }
    auto members = root ? root->get("runEnd") : nullptr;
    if (!members || !members->isObject()) throw vuz::SerializationException("Missing member: runEnd");
    RunEnd end;
    auto store = members->get("store");
    if (!store || !store->isString() || store->asString().value_or("").empty())
        throw vuz::SerializationException("Member store names no progress store");
    end.progressStore = *store->asString();
    if (auto values = members->get("progress"))
        for (auto value = values->child(); value; value = value->next()) {
            if (!value->isLong()) throw vuz::SerializationException("Member progress holds a value that is no integer");
            end.progress[std::string(value->name().value_or(""))] = value->asInt();
        }
    if (auto score = members->get("score")) {
        auto file = members->get("scores");
        ScoreList::Scores scores = score->isArray() ? ScoreList::scoresOf(*score) : ScoreList::Scores{};
        if (!file || !file->isString() || scores.size() != 1)
            throw vuz::SerializationException("Member score holds no score of a list");
        end.scoreFile = *file->asString();
        end.score = scores.front();
    }
    return end;
}

RunEnd RunEnd::carry() const {
    return carryEnd(*this, Carrying::first);
}

RunEnd RunEnd::carryAgain() const {
    return carryEnd(*this, Carrying::again);
}

} // namespace zerel
