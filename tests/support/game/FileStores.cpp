/*
 * Keeps preferences in memory as typed values and moves them to and from one text file per store.
 * Opening a store parses its file, puts and removals change only the map, and flush rewrites the
 * file from that map. The application hands out one shared store per name until its cache is
 * dropped, so callers using the same name see each other's unflushed changes.
 */
#include "support/game/FileStores.h"

#include <fstream>
#include <sstream>

#include "vuz/Preferences.h"
#include "vuz/utils/Text.h"

namespace vuz::test {

namespace {

// Values keep their type: b, i, l, f or s before the key.
class FilePreferences : public Preferences {
public:
    // A file that cannot be opened yields no lines, so the store starts empty.
    FilePreferences(std::filesystem::path file, const FileStoreApplication &app) : file_(std::move(file)), app_(app) {
        std::ifstream in(file_);
        std::string line;
        while (std::getline(in, line)) {
            // The first space ends the type and the first '=' after it ends the key, so a value
            // may hold more of either: "s path=a=b" gives type s, key "path" and text "a=b". Lines
            // lacking a space or '=' are skipped.
            auto space = line.find(' '), equals = line.find('=');
            if (space == std::string::npos || equals == std::string::npos) continue;
            std::string type = line.substr(0, space), key = line.substr(space + 1, equals - space - 1),
                        text = line.substr(equals + 1);
            if (type == "b")
                values_[key] = Value(text == "true");
            else if (type == "i")
                values_[key] = Value(parseInt(text));
            else if (type == "l")
                values_[key] = Value(parseLong(text));
            else if (type == "f")
                values_[key] = Value(parseFloat(text));
            else
                values_[key] = Value(text);
        }
    }

    // The argument's C++ type picks the type held by Value, which in turn decides the letter
    // written by flush and the getter that will find it.
    Preferences &putBoolean(const std::string &key, bool value) override { return store(key, Value(value)); }
    Preferences &putInteger(const std::string &key, int32_t value) override { return store(key, Value(value)); }
    Preferences &putLong(const std::string &key, int64_t value) override { return store(key, Value(value)); }
    Preferences &putFloat(const std::string &key, float value) override { return store(key, Value(value)); }
    Preferences &putString(const std::string &key, const std::string &value) override {
        return store(key, Value(value));
    }
    // Merges into the store: keys absent from the given map keep their values.
    Preferences &put(const std::map<std::string, Value> &values) override {
        for (auto &[key, value] : values)
            values_[key] = value;
        return *this;
    }
    bool getBoolean(const std::string &key) override { return getBoolean(key, false); }
    int32_t getInteger(const std::string &key) override { return getInteger(key, 0); }
    int64_t getLong(const std::string &key) override { return getLong(key, 0); }
    float getFloat(const std::string &key) override { return getFloat(key, 0); }
    std::string getString(const std::string &key) override { return getString(key, ""); }
    // A value of another type counts as absent, without conversion: after putInteger("n", 3),
    // getLong("n", 7) returns 7, although contains("n") is true.
    bool getBoolean(const std::string &key, bool defValue) override {
        auto v = find(key);
        return v && v->holds<bool>() ? v->get<bool>() : defValue;
    }
    int32_t getInteger(const std::string &key, int32_t defValue) override {
        auto v = find(key);
        return v && v->holds<int32_t>() ? v->get<int32_t>() : defValue;
    }
    int64_t getLong(const std::string &key, int64_t defValue) override {
        auto v = find(key);
        return v && v->holds<int64_t>() ? v->get<int64_t>() : defValue;
    }
    float getFloat(const std::string &key, float defValue) override {
        auto v = find(key);
        return v && v->holds<float>() ? v->get<float>() : defValue;
    }
    std::string getString(const std::string &key, const std::string &defValue) override {
        auto v = find(key);
        return v && v->holds<std::string>() ? v->get<std::string>() : defValue;
    }
    std::map<std::string, Value> get() override { return values_; }
    bool contains(const std::string &key) override { return values_.count(key) > 0; }
    void clear() override { values_.clear(); }
    void remove(const std::string &key) override { values_.erase(key); }
    bool flush() override {
        // Truncating first means that removed keys vanish from the file and a cleared store leaves
        // it empty.
        std::ofstream out(file_, std::ios::trunc);
        for (auto &[key, value] : values_) {
            if (value.holds<bool>())
                out << "b " << key << "=" << (value.get<bool>() ? "true" : "false") << "\n";
            else if (value.holds<int32_t>())
                out << "i " << key << "=" << value.get<int32_t>() << "\n";
            else if (value.holds<int64_t>())
                out << "l " << key << "=" << value.get<int64_t>() << "\n";
            else if (value.holds<float>())
                out << "f " << key << "=" << toText(value.get<float>()) << "\n";
            else
                out << "s " << key << "=" << value.get<std::string>() << "\n";
        }
        // Closing before the callback lets it read the finished file, and closing before fail()
        // makes errors from the last buffered write count in the result. A file that never opened
        // also ends up failed here.
        out.close();
        if (app_.flushed) app_.flushed(file_.filename().string());
        return !out.fail();
    }

private:
    Preferences &store(const std::string &key, Value value) {
        values_[key] = std::move(value);
        return *this;
    }
    // The pointer leads into the map, so it is good only until that entry is removed; the getters
    // copy the value out at once.
    const Value *find(const std::string &key) const {
        auto found = values_.find(key);
        return found == values_.end() ? nullptr : &found->second;
    }

    std::filesystem::path file_;
    // Held by reference, so the application must outlive its stores; a callback set after a store
    // was opened is still seen at its next flush.
    const FileStoreApplication &app_;
    std::map<std::string, Value> values_;
};

} // namespace

FileStoreApplication::FileStoreApplication(std::filesystem::path folder, int level)
    : RecordingApplication(level), folder_(std::move(folder)) {}

Ref<Preferences> FileStoreApplication::getPreferences(const std::string &name) {
    // Indexing creates an empty entry for a new name, which the next line fills. After forget(), a
    // caller still holding the old store keeps its separate values, while a new open reads what
    // was last flushed.
    auto &store = opened_[name];
    if (!store) store = std::make_shared<FilePreferences>(folder_ / name, *this);
    return store;
}

} // namespace vuz::test
