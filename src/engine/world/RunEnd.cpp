/*
 * Records a finished run's progress values and score, and converts what is still owed to text and
 * back. carry and carryAgain try each store and return an end holding just the parts that were not
 * taken. toText and parse let such a remainder outlast the session, and followedBy joins it to the
 * end of a later run. Earlier ends are kept in a flat list, oldest first, and are carried in that
 * order.
 */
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

// Chooses how the score is stored: a first try adds it outright, while a repeat goes through
// addOnce, since the earlier try may have got part of the way.
enum class Carrying { first, again };

// Carries the end's own parts (not its earlier ends); returns those a store did not take.
RunEnd carryParts(const RunEnd &end, Carrying carrying) {
    RunEnd left;
    // Set even when nothing is left over, because endOf refuses an end that names no store.
    left.progressStore = end.progressStore;
    if (!end.progress.empty()) {
        vuz::Ref<vuz::Preferences> store = vuz::Vuz::app->getPreferences(end.progressStore);
        for (auto &[key, value] : end.progress)
            store->putInteger(key, value);
        // One flush covers all the values, so progress is kept whole or not at all. Putting the
        // same values again at the next try only overwrites them with themselves.
        if (!store->flush()) {
            // The store keeps the values in memory for this session; its file takes them at a later start.
            L::errorTagged(RUN_END_TAG, "could not record the run's end in " + end.progressStore +
                                            ".plist, which did not take it; kept for the next start");
            left.progress = end.progress;
        }
        ZEREL_KILL_POINT(end.progressStore + ".plist", "flushed");
    }
    // Reached whether or not the progress was taken, so a failure in one store does not hold back
    // the other.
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

// The parts of one end, from its object's members.
RunEnd endOf(const vuz::JsonValue &members) {
    if (!members.isObject()) throw vuz::SerializationException("Missing member: runEnd");
    RunEnd end;
    auto store = members.get("store");
    if (!store || !store->isString() || store->asString().value_or("").empty())
        throw vuz::SerializationException("Member store names no progress store");
    end.progressStore = *store->asString();
    if (auto values = members.get("progress"))
        for (auto value = values->child(); value; value = value->next()) {
            if (!value->isLong()) throw vuz::SerializationException("Member progress holds a value that is no integer");
            end.progress[std::string(value->name().value_or(""))] = value->asInt();
        }
    if (auto score = members.get("score")) {
        auto file = members.get("scores");
        // The score is saved as a list of one. Anything that is not an array becomes an empty list
        // here, so the size check below catches it along with lists of several.
        ScoreList::Scores scores = score->isArray() ? ScoreList::scoresOf(*score) : ScoreList::Scores{};
        if (!file || !file->isString() || scores.size() != 1)
            throw vuz::SerializationException("Member score holds no score of a list");
        end.scoreFile = *file->asString();
        end.score = scores.front();
    }
    return end;
}

// The earlier ends first (a store that took none of them is given the later values last), each again: one may
// have been carried in part.
RunEnd carryEnd(const RunEnd &end, Carrying carrying) {
    RunEnd left;
    for (const RunEnd &before : end.earlier) {
        RunEnd beforeLeft = carryParts(before, Carrying::again);
        if (!beforeLeft.empty()) left.earlier.push_back(beforeLeft);
    }
    // The end's own parts follow the earlier ones, so where both set the same key the newer value
    // is the one that remains.
    RunEnd own = carryParts(end, carrying);
    own.earlier = std::move(left.earlier);
    return own;
}

} // namespace

// Looks only at the opening characters, so a body that passes can still be refused by parse.
bool RunEnd::isEnd(const std::string &body) {
    return body.starts_with(MARK);
}

std::string RunEnd::toText() const {
    auto text = vuz::make<vuz::StringWriter>();
    vuz::JsonWriter json(text);
    json.setOutputType(vuz::JsonWriter::OutputType::json);
    // Writes the members an end and its earlier ends have in common, so endOf can read both. The
    // caller opens and closes the surrounding object.
    auto members = [&json](const RunEnd &end) {
        json.set("store", end.progressStore);
        json.object("progress");
        for (auto &[key, value] : end.progress)
            json.set(key, value);
        json.pop();
        if (end.score) {
            json.set("scores", end.scoreFile);
            json.json("score", ScoreList::toText({end.score}));
        }
    };
    json.object().object("runEnd");
    members(*this);
    // The list and the run are written only when present, and parse treats both as optional.
    if (!earlier.empty()) {
        json.array("earlier");
        for (const RunEnd &before : earlier) {
            json.object();
            members(before);
            json.pop();
        }
        json.pop();
    }
    json.pop();
    // The object for runEnd is closed by now, so the run becomes its sibling at the root, where
    // parse looks for it.
    if (!run.empty()) json.set("run", run);
    json.pop();
    return text->toString();
}

RunEnd RunEnd::parse(const std::string &body) {
    vuz::Ref<vuz::JsonValue> root;
    try {
        vuz::JsonReader reader;
        root = reader.parse(body);
    } catch (const vuz::Exception &) {
        // A reader failure is turned into the same exception type that the member checks throw.
        throw vuz::SerializationException("the run's end is not JSON");
    }
    auto members = root ? root->get("runEnd") : nullptr;
    if (!members) throw vuz::SerializationException("Missing member: runEnd");
    RunEnd end = endOf(*members);
    if (auto before = members->get("earlier")) {
        if (!before->isArray()) throw vuz::SerializationException("Member earlier holds no list of ends");
        // endOf ignores any list of earlier ends inside an entry, so the nesting stays one level
        // deep, as toText writes it.
        for (auto one = before->child(); one; one = one->next())
            end.earlier.push_back(endOf(*one));
    }
    if (auto run = root->get("run")) {
        if (!run->isString()) throw vuz::SerializationException("Member run holds no run");
        end.run = *run->asString();
    }
    return end;
}

// Puts this end behind the later one: if A still holds an earlier Z, A followed by B gives B with
// the earlier ends Z, A. This end's own run text is dropped and B's is kept.
RunEnd RunEnd::followedBy(const RunEnd &later) const {
    RunEnd own = *this;
    own.run.clear();
    if (later.empty()) return own;
    RunEnd whole = later;
    whole.earlier = std::move(own.earlier);
    own.earlier.clear();
    // An end with no parts of its own is left out, so the list does not grow with entries that
    // have nothing to carry.
    if (!own.empty()) whole.earlier.push_back(own);
    return whole;
}

RunEnd RunEnd::carry() const {
    return carryEnd(*this, Carrying::first);
}

RunEnd RunEnd::carryAgain() const {
    return carryEnd(*this, Carrying::again);
}

} // namespace zerel
