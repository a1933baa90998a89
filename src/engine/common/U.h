#pragma once
// The game's text helpers (two-decimal numbers, articles, capitals, small roman numerals, error text) and
// random picks from lists, which draw from the shared seeded generator.

#include <exception>
#include <string>
#include <vector>

#include "engine/common/L.h"
#include "vuz/math/MathUtils.h"
#include "vuz/utils/ObjectTraits.h"

namespace vuz {
class StringBuilder;
}

namespace zerel {

class U {
public:
    U() = delete;

    static constexpr const char *vowels = "aeiou";

    // Two digits after the point, truncated; a negative number is its magnitude's text after a minus sign.
    static std::string valueOf(float f);
    static std::string valueOf(double d) { return valueOf(static_cast<float>(d)); }

    // The same object, or a not null and a.equals(b).
    template <class T> static bool equals(const T &a, const T &b) { return a == b || (a && vuz::equalsOf(a, b)); }
    template <class T> static void addIfNotNull(std::vector<T> &list, const T &o) {
        if (o) list.push_back(o);
    }
    // One draw unless the list is empty (then an error line and the null value).
    template <class T> static T getRandomFromList(const std::vector<T> &list) {
        if (list.empty()) {
            L::error("list is empty");
            return T{};
        }
        return list[vuz::MathUtils::random(static_cast<int32_t>(list.size()) - 1)];
    }
    template <class T> static T removeRandomFromList(std::vector<T> &list) {
        if (list.empty()) {
            L::error("list is empty");
            return T{};
        }
        auto at = list.begin() + vuz::MathUtils::random(static_cast<int32_t>(list.size()) - 1);
        T picked = std::move(*at);
        list.erase(at);
        return picked;
    }

    // Index errors on an empty text.
    static void capitalise(vuz::StringBuilder &text);
    static void addDefinate(vuz::StringBuilder &text);
    static void addIndefinate(vuz::StringBuilder &text);
    // " II" .. " X" with a leading blank; "" for 0 and 1; "+" for anything else.
    static std::string intToRoman(int n);
    // The error's type and message ("null" without one); the empty text without an error.
    static std::string stackTraceToString(const std::exception_ptr &error);
};

} // namespace zerel
