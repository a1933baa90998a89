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

void RunEnd::carry(bool again) const {
    if (!progress.empty()) {
        vuz::Ref<vuz::Preferences> store = vuz::Vuz::app->getPreferences(progressStore);
        for (auto &[key, value] : progress)
            store->putInteger(key, value);
        store->flush();
        ZEREL_KILL_POINT(progressStore + ".plist", "flushed");
    }
    if (!score) return;
    // The end goes on to its summary whatever the disk does: a list that cannot be written (a full disk, a file
    // that could not be read) keeps its records, and the run's score is only logged.
    try {
        ScoreList list(vuz::Vuz::files->local(scoreFile));
        if (again)
            list.addOnce(score);
        else
            list.add(score);
    } catch (const std::exception &e) {
        L::errorTagged(RUN_END_TAG, std::string("could not record the score: ") + e.what());
    }
}

} // namespace zerel
