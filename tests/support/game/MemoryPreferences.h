/*
 * Keeps typed values in a public map that a test can inspect directly. The single-value setters
 * build a one-entry map and go through put, while the getters go through read, which falls back to
 * a default. Nothing reaches a disk, so a change is visible at once, before any flush.
 */
#pragma once
// An in-memory preference store: the fake game's settings, and any store a test hands to the code under test.
// It counts its flushes.

#include <map>
#include <string>

#include "vuz/Preferences.h"
#include "vuz/utils/reflect/Value.h"

namespace zerel::test {

class MemoryPreferences : public vuz::Preferences {
public:
    Preferences &putBoolean(const std::string &key, bool value) override { return put({{key, value}}); }
    Preferences &putInteger(const std::string &key, int32_t value) override { return put({{key, value}}); }
    Preferences &putLong(const std::string &key, int64_t value) override { return put({{key, value}}); }
    Preferences &putFloat(const std::string &key, float value) override { return put({{key, value}}); }
    Preferences &putString(const std::string &key, const std::string &value) override { return put({{key, value}}); }
    // Merges the entries: a key already present is overwritten, even by a value of another type,
    // and the other keys stay.
    Preferences &put(const std::map<std::string, vuz::Value> &entries) override {
        for (auto &[key, value] : entries)
            values[key] = value;
        return *this;
    }
    bool getBoolean(const std::string &key) override { return getBoolean(key, false); }
    int32_t getInteger(const std::string &key) override { return getInteger(key, 0); }
    int64_t getLong(const std::string &key) override { return getLong(key, 0); }
    float getFloat(const std::string &key) override { return getFloat(key, 0); }
    std::string getString(const std::string &key) override { return getString(key, ""); }
    bool getBoolean(const std::string &key, bool d) override { return read<bool>(key, d); }
    int32_t getInteger(const std::string &key, int32_t d) override { return read<int32_t>(key, d); }
    int64_t getLong(const std::string &key, int64_t d) override { return read<int64_t>(key, d); }
    float getFloat(const std::string &key, float d) override { return read<float>(key, d); }
    std::string getString(const std::string &key, const std::string &d) override { return read<std::string>(key, d); }
    // Hands out a copy, so changing the result does not change the store.
    std::map<std::string, vuz::Value> get() override { return values; }
    bool contains(const std::string &key) override { return values.count(key) > 0; }
    void clear() override { values.clear(); }
    void remove(const std::string &key) override { values.erase(key); }
    // Only counts, as the values are already in place. clear() leaves this count alone.
    bool flush() override {
        flushes++;
        return true;
    }

    std::map<std::string, vuz::Value> values;
    int flushes = 0;

private:
    // Gives d when the key is missing and also when its value is held as another type. Nothing is
    // converted: after putString("k", "12"), getInteger("k", 5) gives 5.
    template <class T> T read(const std::string &key, const T &d) {
        auto found = values.find(key);
        return found != values.end() && found->second.holds<T>() ? found->second.get<T>() : d;
    }
};

} // namespace zerel::test
