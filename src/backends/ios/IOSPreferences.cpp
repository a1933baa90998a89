/*
 * Keeps typed settings in one in-memory dictionary between opening a property-list file and
 * flushing it back. Setters wrap numbers as NSNumber and store texts as they are; getters look the
 * key up and fall back to the caller's default when it is missing or of the other kind. The flag
 * leftInPlace_ travels from open to flush and holds back writing while an unread file is in the
 * way. Problems are logged through Vuz::app when there is one, and nothing here throws on purpose.
 */
#include "backends/ios/IOSPreferences.h"

#include <filesystem>
#include <vector>

#include "backends/ios/IOSFiles.h"
#include "vuz/Application.h"
#include "vuz/Vuz.h"

namespace vuz {

using platform::NSMutableDictionary;
using platform::NSNumber;

namespace {
const std::string PREFERENCES_TAG = "IOSPreferences";
} // namespace

std::string IOSPreferences::fileOf(const std::string &name) {
    return IOSFiles::homeDirectory() + "/Library/" + name + ".plist";
}

// The result is a usable store even when reading failed: the failure is logged, and the dictionary
// and the leftInPlace flag are handed to the new object together, so that flush knows whether it
// may write.
Ref<IOSPreferences> IOSPreferences::open(const std::string &name) {
    std::string path = fileOf(name);
    std::vector<std::string> skipped;
    NSMutableDictionary::OpenedStore opened = NSMutableDictionary::openStore(path, &skipped);
    if (!opened.failure.empty() && Vuz::app != nullptr)
        Vuz::app->error(PREFERENCES_TAG,
                        "Cannot read the preference file " + path + opened.failure +
                            (opened.leftInPlace ? "; the store starts empty and is not written over it" : ""));
    // The skipped entries are joined into one line, for example "a, b" for two of them, with no
    // comma before the first.
    if (!skipped.empty() && Vuz::app != nullptr) {
        std::string entries;
        for (const std::string &entry : skipped)
            entries += (entries.empty() ? "" : ", ") + entry;
        Vuz::app->error(PREFERENCES_TAG, "The preference file " + path +
                                             " holds entries of kinds a store does not keep, dropped at the next "
                                             "flush: " +
                                             entries);
    }
    return make<IOSPreferences>(std::move(opened.store), path, opened.leftInPlace);
}

Preferences &IOSPreferences::putBoolean(const std::string &key, bool value) {
    nsDictionary_.setObject(key, NSNumber::numberWithBool(value));
    return *this;
}

Preferences &IOSPreferences::putInteger(const std::string &key, int32_t value) {
    nsDictionary_.setObject(key, NSNumber::numberWithInt(value));
    return *this;
}

Preferences &IOSPreferences::putLong(const std::string &key, int64_t value) {
    nsDictionary_.setObject(key, NSNumber::numberWithLongLong(value));
    return *this;
}

Preferences &IOSPreferences::putFloat(const std::string &key, float value) {
    nsDictionary_.setObject(key, NSNumber::numberWithFloat(value));
    return *this;
}

Preferences &IOSPreferences::putString(const std::string &key, const std::string &value) {
    nsDictionary_.setObject(key, value);
    return *this;
}

// Merges into the store: a key in the map replaces the stored value, and keys the map does not
// name stay as they are.
Preferences &IOSPreferences::put(const std::map<std::string, Value> &values) {
    for (const auto &[key, value] : values) {
        if (value.holds<std::string>())
            putString(key, value.get<std::string>());
        else if (value.holds<bool>())
            putBoolean(key, value.get<bool>());
        else if (value.holds<int32_t>())
            putInteger(key, value.get<int32_t>());
        else if (value.holds<int64_t>())
            putLong(key, value.get<int64_t>());
        else if (value.holds<float>())
            putFloat(key, value.get<float>());
    }
    return *this;
}

void IOSPreferences::wrongKind(const std::string &key, const char *held, const char *asked) {
    // The insert succeeds just the first time a key is seen, which keeps a getter called every
    // frame from filling the log. The key counts as reported even when there is no application to
    // log to.
    if (!wrongKindReported_.insert(key).second || Vuz::app == nullptr) return;
    Vuz::app->error(PREFERENCES_TAG,
                    "The preference " + key + " holds " + held + ", not " + asked + "; its default is used");
}

// The pointer leads into the dictionary's own value, so callers convert it at once and must not
// hold it across a put, remove or clear.
const NSNumber *IOSPreferences::number(const std::string &key) {
    const NSMutableDictionary::Value *value = nsDictionary_.objectForKey(key);
    if (value == nullptr) return nullptr;
    if (const NSNumber *held = std::get_if<NSNumber>(value)) return held;
    wrongKind(key, "a text", "a number");
    return nullptr;
}

// A stored zero or false is a found value and is returned as such; the default stands in just when
// number() gives null.
bool IOSPreferences::getBoolean(const std::string &key, bool defValue) {
    const NSNumber *held = number(key);
    return held != nullptr ? held->boolValue() : defValue;
}

int32_t IOSPreferences::getInteger(const std::string &key, int32_t defValue) {
    const NSNumber *held = number(key);
    return held != nullptr ? held->intValue() : defValue;
}

int64_t IOSPreferences::getLong(const std::string &key, int64_t defValue) {
    const NSNumber *held = number(key);
    return held != nullptr ? held->longLongValue() : defValue;
}

float IOSPreferences::getFloat(const std::string &key, float defValue) {
    const NSNumber *held = number(key);
    return held != nullptr ? held->floatValue() : defValue;
}

// Does not go through number(), because here the text is the wanted kind and a number is the
// mismatch to report.
std::string IOSPreferences::getString(const std::string &key, const std::string &defValue) {
    const NSMutableDictionary::Value *value = nsDictionary_.objectForKey(key);
    if (value == nullptr) return defValue;
    if (const std::string *text = std::get_if<std::string>(value)) return *text;
    wrongKind(key, "a number", "a text");
    return defValue;
}

// Numbers lose their kind here. An integer 7 comes out as a text, so passing this map to put would
// store a text, and getInteger on that key would then give its default.
std::map<std::string, Value> IOSPreferences::get() {
    std::map<std::string, Value> out;
    for (const auto &[key, value] : nsDictionary_.entries()) {
        if (const std::string *text = std::get_if<std::string>(&value))
            out.emplace(key, Value(*text));
        else
            out.emplace(key, Value(std::get<NSNumber>(value).description()));
    }
    return out;
}

bool IOSPreferences::flush() {
    std::error_code error;
    // The link itself is examined, not its target, so a dangling link counts as a file in the way.
    // A status query that fails for a reason other than absence does not give not_found either,
    // and the store still refuses to write.
    if (leftInPlace_) {
        // The player's file, which this store never read, stays whole; once it is gone the store is the only one.
        if (std::filesystem::symlink_status(file_, error).type() != std::filesystem::file_type::not_found) {
            // Logged at debug level because open has already reported this file as an error.
            if (Vuz::app != nullptr)
                Vuz::app->debug(PREFERENCES_TAG, "Not written over the preference file " + file_ +
                                                     ", which could not be read when the store opened");
            return false;
        }
        // From here on flushes write without this check, also over a file that appears at the path
        // later.
        leftInPlace_ = false;
    }
    // A failure to create the folder is not examined here: the write below then fails and reports
    // its own reason.
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), error);
    // An error, with the system's reason: settings that did not reach the disk (a full disk) must not be lost
    // without a word once the game logs errors only.
    std::string failure;
    if (nsDictionary_.writeToFile(file_, &failure)) return true;
    if (Vuz::app != nullptr)
        Vuz::app->error(PREFERENCES_TAG, "Failed to write NSDictionary to file " + file_ + ": " + failure);
    return false;
}

} // namespace vuz
