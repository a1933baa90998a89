/*
 * Formats numbers and errors as new strings, and edits a StringBuilder in place for articles and
 * capitals. An article goes in before capitalise runs, since the vowel test knows lower-case
 * letters only and capitalise changes just the first character.
 */
#include "engine/common/U.h"

#include <cmath>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Object.h"
#include "vuz/utils/StringBuilder.h"
#include "vuz/utils/Text.h"

namespace zerel {

std::string U::valueOf(float f) {
    // Sign and magnitude apart: a floor of the whole number would print -1.25 as "-2.75".
    if (f < 0) return "-" + valueOf(-f);
    int32_t whole = vuz::toInt(std::floor(static_cast<double>(f)));
    int32_t frac = vuz::toInt(std::floor((f - static_cast<float>(whole)) * 100.0f));
    // The padding keeps two digits: 2.0625 gives whole 2 and frac 6, so "2.06" and not "2.6".
    return vuz::toText(whole) + (frac > 9 ? "." : ".0") + vuz::toText(frac);
}

void U::capitalise(vuz::StringBuilder &text) {
    text.setCharAt(0, vuz::toUpperCase(text.charAt(0)));
}

void U::addDefinate(vuz::StringBuilder &text) {
    text.insert(0, std::string_view("the "));
}

void U::addIndefinate(vuz::StringBuilder &text) {
    char16_t first = text.charAt(0);
    // The range test comes before the narrowing cast: U+0161 would otherwise shrink to 0x61 and
    // pass for an "a".
    bool vowel = first < 128 && std::string_view(vowels).find(static_cast<char>(first)) != std::string_view::npos;
    text.insert(0, std::string_view(vowel ? "an " : "a "));
}

std::string U::intToRoman(int n) {
    static const char *const numerals[] = {"", "", " II", " III", " IV", " V", " VI", " VII", " VIII", " IX", " X"};
    if (n < 0 || n > 10) return "+";
    return numerals[n];
}

std::string U::stackTraceToString(const std::exception_ptr &error) {
    if (!error) return "";
    try {
        // An exception_ptr gives no direct access to its object, so it is thrown again and sorted
        // by type.
        std::rethrow_exception(error);
    } catch (const vuz::Exception &e) {
        return vuz::typeNameOf(e) + ": " + (e.getMessage() ? *e.getMessage() : std::string("null"));
    } catch (const std::exception &e) {
        return vuz::typeNameOf(e) + ": " + e.what();
    } catch (...) {
        return "unknown: null";
    }
}

} // namespace zerel
