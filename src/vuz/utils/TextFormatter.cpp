/*
 * Fills arguments into a pattern in one of two ways, chosen once at construction by whether
 * messageFormat_ is set. The ICU way rewrites the pattern's quoting, applies it to a formatter
 * kept for the locale and passes the arguments as typed values. The simple way scans the pattern
 * itself and inserts each argument's text. Both build their text in buffer_, so its content lasts
 * until the next call.
 */
#include "vuz/utils/TextFormatter.h"

#include <algorithm>
#include <climits>

#include <unicode/fmtable.h>
#include <unicode/msgfmt.h>
#include <unicode/utypes.h>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

// Holds the ICU formatter behind a pointer, so the header needs no ICU types. It starts with an
// empty pattern, and format applies the real one on each call.
struct TextFormatter::MessageFormat {
    MessageFormat(const icu::Locale &locale, UErrorCode &error) : format(icu::UnicodeString(), locale, error) {}
    icu::MessageFormat format;
};

namespace {

icu::UnicodeString unicodeOf(std::u16string_view text) {
    return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

// Numbers stay numbers so that the locale's forms and plural rules apply; everything else is its text form.
icu::Formattable formattableOf(const Value &value) {
    if (value.holds<int8_t>()) return icu::Formattable(static_cast<int32_t>(value.get<int8_t>()));
    if (value.holds<int16_t>()) return icu::Formattable(static_cast<int32_t>(value.get<int16_t>()));
    if (value.holds<int32_t>()) return icu::Formattable(value.get<int32_t>());
    if (value.holds<int64_t>()) return icu::Formattable(static_cast<int64_t>(value.get<int64_t>()));
    if (value.holds<float>()) return icu::Formattable(static_cast<double>(value.get<float>()));
    if (value.holds<double>()) return icu::Formattable(value.get<double>());
    return icu::Formattable(icu::UnicodeString::fromUTF8(value.toString()));
}

void check(UErrorCode error) {
    // U_FAILURE is false for ICU's warning codes, so a call that merely fell back to another
    // locale's data goes through.
    if (U_FAILURE(error)) throw ArgumentException(u_errorName(error));
}

} // namespace

TextFormatter::TextFormatter(const Locale &locale, bool useMessageFormat) {
    // Leaves messageFormat_ null, which is the mark format goes by; the locale then plays no part.
    if (!useMessageFormat) return;
    icu::Locale icuLocale(locale.getLanguage().c_str(), locale.getCountry().c_str(), locale.getVariant().c_str());
    UErrorCode error = U_ZERO_ERROR;
    messageFormat_ = std::make_unique<MessageFormat>(icuLocale, error);
    check(error);
}

// Defined here because unique_ptr must see the complete MessageFormat to delete it.
TextFormatter::~TextFormatter() = default;

std::string TextFormatter::format(const std::string &pattern, const std::vector<Value> &args) {
    if (!messageFormat_) return simpleFormat(pattern, args);
    UErrorCode error = U_ZERO_ERROR;
    UParseError parseError;
    messageFormat_->format.applyPattern(unicodeOf(replaceEscapeChars(toUtf16(pattern))), parseError, error);
    // A pattern ICU rejects ends the call here, before any argument is converted.
    check(error);
    std::vector<icu::Formattable> arguments;
    // The extra slot gives the vector storage even for an empty args, so data() has a buffer
    // behind it.
    arguments.reserve(args.size() + 1);
    for (const Value &arg : args)
        arguments.push_back(formattableOf(arg));
    icu::UnicodeString result;
    icu::FieldPosition ignored;
    messageFormat_->format.format(arguments.data(), static_cast<int32_t>(arguments.size()), result, ignored, error);
    check(error);
    std::string text;
    return result.toUTF8String(text);
}

const std::u16string &TextFormatter::replaceEscapeChars(const std::u16string &pattern) {
    buffer_.clear();
    for (size_t i = 0; i < pattern.size(); i++) {
        char16_t c = pattern[i];
        if (c == '\'') {
            buffer_ += u"''";
        } else if (c == '{') {
            size_t j = i + 1;
            while (j < pattern.size() && pattern[j] == '{')
                j++;
            // In a run of braces each pair stands for one literal brace, and an odd one left over
            // opens an argument. "{{{0}" has a run of three and becomes "'{'{0}", which prints a
            // brace and then argument 0.
            size_t run = j - i;
            if (run >= 2) {
                buffer_ += u'\'';
                buffer_.append(run / 2, u'{');
                buffer_ += u'\'';
            }
            if (run % 2 != 0) buffer_ += u'{';
            // The loop's own increment then lands on the first character after the run.
            i = j - 1;
        } else {
            buffer_ += c;
        }
    }
    return buffer_;
}

// Walks the pattern with two states, plain text and inside an index. "{{" yields one brace, and a
// '}' in plain text is copied as it is.
std::string TextFormatter::simpleFormat(const std::string &pattern, const std::vector<Value> &args) {
    std::u16string units = toUtf16(pattern);
    buffer_.clear();
    bool changed = false, inIndex = false;
    int64_t index = 0;
    for (size_t i = 0; i < units.size(); i++) {
        char16_t c = units[i];
        if (!inIndex) {
            if (c == '{') {
                changed = true;
                if (i + 1 < units.size() && units[i + 1] == '{') {
                    buffer_ += c;
                    i++;
                } else {
                    inIndex = true;
                    index = 0;
                }
            } else {
                buffer_ += c;
            }
        } else if (c == '}') {
            // The bounds test runs before the test for a missing index, so "{}" without arguments
            // reports index 0 out of bounds; with arguments it reports the missing index.
            if (index >= static_cast<int64_t>(args.size()))
                throw ArgumentException("Argument index out of bounds: " + toText(index));
            // An index is open here, so at least its left brace precedes position i and units[i -
            // 1] exists.
            if (units[i - 1] == '{') throw ArgumentException("Missing argument index after a left curly brace");
            buffer_ += toUtf16(args[static_cast<size_t>(index)].toString());
            inIndex = false;
        } else {
            if (c < '0' || c > '9')
                throw ArgumentException("Unexpected '" + toUtf8(c) + "' while parsing argument index");
            // Held at the largest int: an index of many digits is out of bounds, never a wrapped-around one.
            index = std::min<int64_t>(index * 10 + (c - '0'), INT32_MAX);
        }
    }
    if (inIndex) throw ArgumentException("Unmatched braces in the pattern.");
    // Without any left brace the pattern is returned byte for byte, not re-encoded.
    return changed ? toUtf8(buffer_) : pattern;
}

} // namespace vuz
