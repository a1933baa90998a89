#pragma once
// The game's logging: debug and error lines through the application's log, tagged "STATIC" or with the full
// type name of the object that logs. The application's level does the filtering; L filters nothing.

#include <string>
#include <typeinfo>

#include "vuz/utils/Exceptions.h"

namespace zerel {

class L {
public:
    L() = delete;

    static void debug(const std::string &message);
    static void error(const std::string &message);
    // The tag is the object's full dynamic type name ("zerel::Tile"); a null tag object is a caller error.
    template <class T> static void debug(const T *tagObject, const std::string &message) {
        debugTagged(tagOf(tagObject), message);
    }
    template <class T> static void error(const T *tagObject, const std::string &message) {
        errorTagged(tagOf(tagObject), message);
    }

    // With a tag of the caller's choosing (the knock rules log under "Entity").
    static void debugTagged(const std::string &tag, const std::string &message);
    static void errorTagged(const std::string &tag, const std::string &message);

    static constexpr const char *STATIC_TAG = "STATIC";

private:
    template <class T> static std::string tagOf(const T *tagObject) {
        if (!tagObject) throw vuz::NullReferenceException("tagObject");
        return nameOf(typeid(*tagObject));
    }
    static std::string nameOf(const std::type_info &type);
};

} // namespace zerel
