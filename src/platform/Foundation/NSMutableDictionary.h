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

    // The dictionary a property-list file holds; none when the file is missing or holds no readable dictionary.
    // Entries of other kinds (dates, data, arrays, nested dictionaries) are left out; skipped, when given, gets
    // one "<key> (<kind>)" for each.
    static std::optional<NSMutableDictionary> dictionaryWithContentsOfFile(const std::string &path,
                                                                           std::vector<std::string> *skipped = nullptr);

    const Value *objectForKey(const std::string &key) const;
    void setObject(const std::string &key, Value value) { entries_.insert_or_assign(key, std::move(value)); }
    void removeObjectForKey(const std::string &key) { entries_.erase(key); }
    void removeAllObjects() { entries_.clear(); }
    const std::map<std::string, Value> &entries() const { return entries_; }

    // Writes the XML form to a temporary file beside the path, flushes it to the disk, renames it over the path
    // and flushes the folder, so the file holds either the old or the new dictionary, even after a power cut;
    // false when a step up to the rename fails, with the system's reason in failure when given (a folder that
    // cannot be flushed is only logged). A failed write removes its temporary file.
    bool writeToFile(const std::string &path, std::string *failure = nullptr) const;
    // Removes the temporary files that writes to the path cut short (a crash, a kill) left beside it: the
    // path's name followed by a dot and six letters or digits.
    static void removeStaleTemporaries(const std::string &path);
    // The store a file holds, after clearing stale temporaries. A file that exists but cannot be read is renamed
    // to path + ".bad", or path + ".bad.1", ".bad.2", ... when that is taken (replacing it with an empty store
    // would lose it for good; kept aside, it can be mended) and the store starts empty; setAside then tells what
    // became of it ("; moved it to <aside>" or "; it could not be moved aside: <reason>"), and stays empty
    // otherwise. skipped, when given, names the entries of kinds a store does not take, as
    // dictionaryWithContentsOfFile does: the next write drops them.
    static NSMutableDictionary openStore(const std::string &path, std::string &setAside,
                                         std::vector<std::string> *skipped = nullptr);

private:
    std::map<std::string, Value> entries_;
};

} // namespace platform
