#pragma once
// A run's end as the stores keep it: the values the end sets in its mode's progress store (the streaks) and the
// score it adds to a score list. It is written in place of the saved run before any store changes, carried into
// the stores, then removed, so that at every moment the disk holds the run or its end; a start that finds an end
// in the run's file (a kill cut the carrying short) carries it again, and carrying it twice changes each store as
// carrying it once does.
//
//     RunEnd end;
//     mode.gatherEnd(end, false, "Slain by a footman");
//     std::string body = end.toText(); // the run file's body, before its check value
//     RunEnd::parse(body).carry(true); // at the next start

#include <cstdint>
#include <map>
#include <string>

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

    // Queries
    bool empty() const { return progress.empty() && !score; }
    static bool isEnd(const std::string &body);
    std::string toText() const;
    // The end a body holds; a serialization error naming what is wrong when it holds none.
    static RunEnd parse(const std::string &body);

    // Puts each value into the progress store and flushes it, then adds the score to its list; again (a start that
    // found the end, which a kill may have cut short after it was carried in part or whole), not when the list
    // holds a record of the same run already. A list that cannot be written keeps its records, with an error line.
    void carry(bool again = false) const;
};

} // namespace zerel
