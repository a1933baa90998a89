#pragma once
// Internal to the descent: its list of best runs, kept whole in one local JSON file, best first and at most
// ten records. The player keeps this file for years, so an unreadable file is set aside rather than fatal, and
// every write replaces the file in one step.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/StoreFile.h"
#include "vuz/utils/Object.h"

namespace vuz {
class FileHandle;
class JsonValue;
class Reader;
} // namespace vuz

namespace zerel {

class Score;

class ScoreList {
public:
    using Scores = std::vector<vuz::Ref<Score>>;
    static constexpr int32_t LENGTH = 10;
    // What an unreadable file is renamed to, beside it, so the next write starts a fresh list: the store
    // files' ".bad", numbered when one is there already.
    static constexpr const char *SET_ASIDE_SUFFIX = StoreFile::SET_ASIDE_SUFFIX;
    // The temporary file a write goes to before it replaces the list; one left by a write cut short is removed
    // at start-up (removeLeftover) and when the list is next read.
    static constexpr const char *TEMPORARY_SUFFIX = ".tmp";
    // The descent's list, among the local files.
    static constexpr const char *DESCENT_FILE = "fleece-scores.json";

    explicit ScoreList(vuz::Ref<vuz::FileHandle> file);

    // Removes the temporary file a write cut short (a crash, a full disk) left; it holds nothing to keep.
    void removeLeftover() const;

    // The best LENGTH records in file order: none when the file is missing, cannot be read or holds no list. A
    // file that cannot be read (a folder, a pipe, no permission, an I/O error, ...) is logged with the system's
    // reason and left as it is (save will not write over it); one that was read and holds no list (empty, not
    // JSON, any other value) is logged and set aside. An entry that holds no score (not an object, no total, a
    // member of another kind than it is written with) is skipped with a line.
    Scores load() const;
    // The best LENGTH records of a document, in its order, its entries read as load reads them; none when it is
    // empty or not an array. Text that is not JSON raises the reader's error.
    static Scores parse(vuz::Reader &reader);
    // The best LENGTH records of a parsed list, read as load reads them.
    static Scores scoresOf(const vuz::JsonValue &list);
    // The file's text for the records, in order.
    static std::string toText(const Scores &scores);
    // Writes the text to a temporary file beside the list, flushes it to the disk and renames it over the list.
    void save(const Scores &scores) const;
    // The stored records and the new one, best first, cut to the ten best, written back; returns that list.
    Scores add(const vuz::Ref<Score> &score) const;
    // As add, but nothing changes when the list holds a record of the same run (the same time) already: a run's
    // end carried into the list again (after a kill) is recorded once.
    Scores addOnce(const vuz::Ref<Score> &score) const;

    const vuz::Ref<vuz::FileHandle> &file() const { return file_; }

private:
    // The records and the new one, best first, cut to the ten best, written back.
    Scores merge(Scores scores, const vuz::Ref<Score> &score) const;

    vuz::Ref<vuz::FileHandle> file_;
};

} // namespace zerel
