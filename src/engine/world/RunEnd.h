#pragma once
// A run's end as the stores keep it: the values the end sets in its mode's progress store (the streaks) and the
// score it adds to a score list. It is written in place of the saved run before any store changes, carried into
// the stores, and removed once every store took its part, so that at every moment the disk holds the run or what
// of its end a store has yet to take; a start that finds an end in the run's file (a kill cut the carrying short,
// or a store could not take its part) carries it again, and carrying it twice changes each store as carrying it
// once does.
//
//     RunEnd end;
//     mode.gatherEnd(end, false, "Slain by a footman");
//     std::string body = end.toText();              // the run file's body, before its check value
//     RunEnd left = end.carry();                    // what a store did not take stays in the run's file
//     RunEnd::parse(body).carryAgain();             // at the next start

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vuz/utils/Object.h"

namespace zerel {

class Score;

class RunEnd {
public:
    // Every body of an end begins so; a run's save text never does.
    static constexpr const char *MARK = "{\"runEnd\":";

    // The progress store by name ("fleece.prog") and the values the end leaves in it.
    std::string progressStore;
    std::map<std::string, int32_t> progress;
    // The local score list ("fleece-scores.json") and the run's record; none when the mode keeps no scores.
    std::string scoreFile;
    vuz::Ref<Score> score;
    // Ends of earlier runs that a store has yet to take, oldest first, each with its own parts (and no earlier
    // ends of its own); carried before this one's parts.
    std::vector<RunEnd> earlier;
    // The save text of a run begun while a store had yet to take its part of the end: the run's file holds both.
    std::string run;

    // Queries
    // No part left for a store (the run it may hold aside).
    bool empty() const { return progress.empty() && !score && earlier.empty(); }
    static bool isEnd(const std::string &body);
    std::string toText() const;
    // The end a body holds; a serialization error naming what is wrong when it holds none.
    static RunEnd parse(const std::string &body);

    // Puts each value into the progress store and flushes it, then adds the score to its list. A store that does
    // not take its part (a file it could not read, a write that failed) keeps what it held, with one error line
    // naming it; what is returned is the parts left for a later carry (empty when every store took its own).
    RunEnd carry() const;
    // The same at a start that found the end, which a kill may have cut short after it was carried in part or
    // whole: the score is not added to a list that holds a record of the same run already.
    RunEnd carryAgain() const;
    // The parts of this end and of its earlier ones, then later's, as one end (without this one's run).
    RunEnd followedBy(const RunEnd &later) const;
};

} // namespace zerel
