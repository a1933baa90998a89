#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "vuz/utils/reflect/Value.h"

namespace vuz {

// A named store of typed values under string keys, kept by the platform between runs. Changes are seen by
// later reads of the same store at once and reach permanent storage only at flush. A failed flush does not
// raise: the values stay in memory and the failure goes to Application::error, since it means lost settings.
class Preferences {
public:
    virtual ~Preferences() = default;

    // Changes; each returns this store.
    virtual Preferences &putBoolean(const std::string &key, bool value) = 0;
    virtual Preferences &putInteger(const std::string &key, int32_t value) = 0;
    virtual Preferences &putLong(const std::string &key, int64_t value) = 0;
    virtual Preferences &putFloat(const std::string &key, float value) = 0;
    virtual Preferences &putString(const std::string &key, const std::string &value) = 0;
    // Stores every entry holding a string, bool, int, 64-bit int or float, by that type; skips the others.
    virtual Preferences &put(const std::map<std::string, Value> &values) = 0;

    // Reads: the stored value, or false, 0 or "" (or the given default) when the key is absent.
    virtual bool getBoolean(const std::string &key) = 0;
    virtual int32_t getInteger(const std::string &key) = 0;
    virtual int64_t getLong(const std::string &key) = 0;
    virtual float getFloat(const std::string &key) = 0;
    virtual std::string getString(const std::string &key) = 0;
    virtual bool getBoolean(const std::string &key, bool defValue) = 0;
    virtual int32_t getInteger(const std::string &key, int32_t defValue) = 0;
    virtual int64_t getLong(const std::string &key, int64_t defValue) = 0;
    virtual float getFloat(const std::string &key, float defValue) = 0;
    virtual std::string getString(const std::string &key, const std::string &defValue) = 0;
    // Every key with its value.
    virtual std::map<std::string, Value> get() = 0;
    virtual bool contains(const std::string &key) = 0;

    virtual void clear() = 0;
    virtual void remove(const std::string &key) = 0;
    // Writes the whole store to permanent storage; false when the values did not reach it (they stay in memory).
    virtual bool flush() = 0;
};

} // namespace vuz
