#pragma once
// A property-list dictionary of numbers and texts under text keys, read from and written to property-list
// files (XML or binary on reading, XML on writing).

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Foundation/NSNumber.h"

namespace platform {

class NSMutableDictionary {
public:
    using Value = std::variant<NSNumber, std::string>;

    // The dictionary a property-list file holds; none when the file is missing, cannot be read (only a regular
    // file within the store bound is read) or holds no readable dictionary. Entries of other kinds (dates, data,
    // arrays, nested dictionaries) are left out; skipped, when given, gets one "<key> (<kind>)" for each.
    static std::optional<NSMutableDictionary> dictionaryWithContentsOfFile(const std::string &path,
                                                                           std::vector<std::string> *skipped = nullptr);

    const Value *objectForKey(const std::string &key) const;
    // Keys read from a file the store wrote come in order: each goes after the last without a search.
    void setObject(const std::string &key, Value value) {
        entries_.insert_or_assign(entries_.end(), key, std::move(value));
    }
    void removeObjectForKey(const std::string &key) { entries_.erase(key); }
    void removeAllObjects() { entries_.clear(); }
    const std::map<std::string, Value> &entries() const { return entries_; }

    // Writes the XML form to a temporary file beside the path, flushes it to the disk, renames it over the path
    // and flushes the folder, so the file holds either the old or the new dictionary, even after a power cut;
    // false when a step up to the rename fails, with the system's reason in failure when given (a folder that
    // cannot be flushed is only logged). A failed write removes its temporary file. The file keeps the mode it
    // had; a new one gets 0644 less the umask.
    bool writeToFile(const std::string &path, std::string *failure = nullptr) const;
    // Removes the temporary files that writes to the path cut short (a crash, a kill) left beside it: the
    // path's name followed by a dot and six letters or digits.
    static void removeStaleTemporaries(const std::string &path);

    // What openStore found in a store's file.
    struct OpenedStore;
    // The store a file holds, after clearing stale temporaries. A file that cannot be opened or read (a folder,
    // a pipe, a device, no permission, an I/O error, over the store bound) stays where it is. One that was read
    // and is damaged is renamed to path + ".bad", or path + ".bad.1", ".bad.2", ... when that is taken (kept
    // aside, it can be mended). skipped, when given, names the entries of kinds a store does not take, as
    // dictionaryWithContentsOfFile does: the next write drops them.
    static OpenedStore openStore(const std::string &path, std::vector<std::string> *skipped = nullptr);

private:
    std::map<std::string, Value> entries_;
};

// What NSMutableDictionary::openStore found in a store's file.
struct NSMutableDictionary::OpenedStore {
    // The store the file holds; empty when the file is missing, cannot be read or is damaged.
    NSMutableDictionary store;
    // Empty when the file was read or is missing; else why it gave no store and what became of it, to
    // follow the path in a log line: ": <the system's reason>; left as it is" for a file that cannot be read,
    // ": it holds no property-list dictionary; moved it to <aside>" (or "; it could not be moved aside:
    // <reason>") for one that was read and is damaged.
    std::string failure;
    // The file is still under its name and its entries were not read (it cannot be read, or a damaged one
    // could not be moved aside): writing the store over it would lose them for good.
    bool leftInPlace = false;
};

} // namespace platform
