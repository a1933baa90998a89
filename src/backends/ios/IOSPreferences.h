#pragma once
// A named preference store kept as a property-list file, HOME/Library/<name>.plist. Changes stay in memory
// until flush writes the whole store (to a temporary file renamed over the old one). Numbers of any kind read
// back through any numeric getter, converted; a text reads only as a text. A value of the other kind (a file
// edited by hand, or written by another build) reads as the default asked for, with one error line per key.

#include <set>

#include "platform/Foundation/NSMutableDictionary.h"
#include "vuz/Preferences.h"
#include "vuz/utils/Object.h"

namespace vuz {

class IOSPreferences : public Object, public Preferences {
public:
    // leftInPlace: the file is there but its entries were not read, so flush must not write over it.
    IOSPreferences(platform::NSMutableDictionary dictionary, std::string filePath, bool leftInPlace = false)
        : nsDictionary_(std::move(dictionary)), file_(std::move(filePath)), leftInPlace_(leftInPlace) {}

    // The store of that name as its file holds it; nothing is written until the first flush. A file that was
    // read and is damaged is moved aside to "<file>.bad" (numbered when that is taken: ".bad.1", ...) with an
    // error line, and the store starts empty. A file that cannot be read (a folder, a pipe, no permission, ...)
    // is left as it is, with an error line giving the system's reason; the store starts empty and writes nothing
    // while that file is there. Entries of kinds a store does not take (dates, data, containers) are left out
    // with one error line naming them: the next flush drops them.
    static Ref<IOSPreferences> open(const std::string &name);
    // HOME/Library/<name>.plist; the name is used as it is.
    static std::string fileOf(const std::string &name);

    Preferences &putBoolean(const std::string &key, bool value) override;
    Preferences &putInteger(const std::string &key, int32_t value) override;
    Preferences &putLong(const std::string &key, int64_t value) override;
    Preferences &putFloat(const std::string &key, float value) override;
    Preferences &putString(const std::string &key, const std::string &value) override;
    // Texts, booleans, ints, longs and floats in that order of tests; values of other kinds are skipped.
    Preferences &put(const std::map<std::string, Value> &values) override;

    // A text read with a numeric getter, or a number read with getString, gives the default.
    bool getBoolean(const std::string &key) override { return getBoolean(key, false); }
    int32_t getInteger(const std::string &key) override { return getInteger(key, 0); }
    int64_t getLong(const std::string &key) override { return getLong(key, 0); }
    float getFloat(const std::string &key) override { return getFloat(key, 0); }
    std::string getString(const std::string &key) override { return getString(key, ""); }
    bool getBoolean(const std::string &key, bool defValue) override;
    int32_t getInteger(const std::string &key, int32_t defValue) override;
    int64_t getLong(const std::string &key, int64_t defValue) override;
    float getFloat(const std::string &key, float defValue) override;
    std::string getString(const std::string &key, const std::string &defValue) override;
    // Every key with the text form of its value (numbers as the platform describes them).
    std::map<std::string, Value> get() override;
    bool contains(const std::string &key) override { return nsDictionary_.objectForKey(key) != nullptr; }

    void clear() override { nsDictionary_.removeAllObjects(); }
    void remove(const std::string &key) override { nsDictionary_.removeObjectForKey(key); }
    // A write that fails logs an error line and keeps the store in memory for the next flush. A store whose file
    // could not be read at opening writes nothing while that file is there. False when nothing was written.
    bool flush() override;

    const std::string &getFile() const { return file_; }

private:
    // The key's number; null when the key is missing or holds a text.
    const platform::NSNumber *number(const std::string &key);
    // Logs, once per key, that its value is of the other kind than asked for.
    void wrongKind(const std::string &key, const char *held, const char *asked);

    platform::NSMutableDictionary nsDictionary_;
    std::string file_;
    bool leftInPlace_;
    std::set<std::string> wrongKindReported_;
};

} // namespace vuz
