/*
 * Tests the two modes of TextFormatter, chosen by the second constructor argument. With true,
 * patterns are message formats whose numbers and plurals follow the locale; with false, indexes in
 * braces are replaced by plain text forms. Accepted patterns are run from tables of FormatCase,
 * and bad patterns must raise an error.
 */
#include "vuz/utils/TextFormatter.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "vuz/utils/Exceptions.h"

namespace vuz {
namespace {

using test::errorMessageOf;

struct FormatCase {
    Locale locale;
    std::string pattern;
    std::vector<Value> args;
    std::string expected;
};

TEST(TextFormatterTest, MessageFormatInsertsArgumentsInTheLocalesForms) {
    const std::string plural = "{0,plural,one{# item} other{# items}}";
    // In Russian the plural form depends on more than the size of the number: the cases below
    // expect 21 to take "one", 3 "few" and 5 "many".
    const std::string russian = "{0,plural,one{# \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb} few{# \xd1\x84\xd0\xb0\xd0\xb9"
                                "\xd0\xbb\xd0\xb0} many{# \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb\xd0\xbe\xd0\xb2} other{#}}";
    // Apostrophes are ordinary text here, and a doubled left brace yields one brace, so "{{{0}}"
    // with 7 gives "{7}". An index without an argument stays in the output as written. The French
    // literal is split because a hex escape would otherwise take in the digits "234" that follow
    // it.
    FormatCase cases[] = {
        {Locale("en"), "it's {0}", {5}, "it's 5"},
        {Locale("en"), "{{", {}, "{"},
        {Locale("en"), "{0} of {1}", {3, 10}, "3 of 10"},
        {Locale("en"), "{{{0}}", {7}, "{7}"},
        {Locale("en"), "{{{{", {}, "{{"},
        {Locale("en"), "'{0}'", {"quoted"}, "'quoted'"},
        {Locale("en"), "{0} says {1}", {"Ann", "hi"}, "Ann says hi"},
        {Locale("en"), "{0}", {nullptr}, "null"},
        {Locale("en"), "{0} and {1}", {true}, "true and {1}"},
        {Locale("en"), "{0}", {1234567}, "1,234,567"},
        {Locale("de"), "{0}", {1234567}, "1.234.567"},
        {Locale("de"), "{0}", {1.5}, "1,5"},
        {Locale("fr"),
         "{0}",
         {int64_t(1234)},
         "1\xe2\x80\xaf"
         "234"},
        {Locale("en"), "{0}", {0.1f}, "0.1"},
        {Locale("en"), "{0,number,#.##}", {3.14159}, "3.14"},
        {Locale("en"), "{0,number,integer}", {2.7}, "3"},
        {Locale("en"), plural, {1}, "1 item"},
        {Locale("en"), plural, {3}, "3 items"},
        {Locale("en"), plural, {0}, "0 items"},
        {Locale("ru"), russian, {21}, "21 \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb"},
        {Locale("ru"), russian, {3}, "3 \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb\xd0\xb0"},
        {Locale("ru"), russian, {5}, "5 \xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb\xd0\xbe\xd0\xb2"},
        {Locale(), "{0}", {42}, "42"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.locale.toString() + " " + c.pattern);
        TextFormatter formatter(c.locale, true);
        EXPECT_EQ(formatter.format(c.pattern, c.args), c.expected);
    }
}

TEST(TextFormatterTest, MessageFormatRefusesABadPattern) {
    TextFormatter formatter(Locale("en"), true);
    EXPECT_THROW(formatter.format("{0", {1}), ArgumentException);
    // The pattern itself is well formed; it is refused because a text cannot be formatted as a
    // number.
    EXPECT_THROW(formatter.format("{0,number}", {"text"}), ArgumentException);
    // The formatter stays usable.
    EXPECT_EQ(formatter.format("{0}", {1}), "1");
}

TEST(TextFormatterTest, SimpleFormatInsertsTextForms) {
    // A right brace without a partner is kept as text, and an index may have several digits, so
    // "{10}" picks the eleventh argument.
    FormatCase cases[] = {
        {Locale(), "{0}-{1}", {"a", "b"}, "a-b"},
        {Locale(), "{{0}", {"x"}, "{0}"},
        {Locale(), "no braces", {}, "no braces"},
        {Locale(), "it's {0}}", {5}, "it's 5}"},
        {Locale(), "{0}", {1234567}, "1234567"},
        {Locale(), "{0} {1} {2}", {1.5f, nullptr, true}, "1.5 null true"},
        {Locale(), "{10}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}, "ten"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.pattern);
        // Under a German locale message mode would group 1234567 as "1.234.567", but simple mode
        // must leave it ungrouped.
        TextFormatter formatter(Locale("de"), false);
        EXPECT_EQ(formatter.format(c.pattern, c.args), c.expected);
    }
}

TEST(TextFormatterTest, SimpleFormatRefusesBadPatterns) {
    // The bounds check comes before the check for a missing index: "{}" counts as index 0, so
    // without arguments it is out of bounds, and only with one is the index reported missing. An
    // index too large for int32 is capped at 2147483647 rather than wrapping round to a valid one.
    struct Bad {
        std::string pattern;
        std::vector<Value> args;
        std::string message;
    } cases[] = {
        {"{1}", {"a"}, "Argument index out of bounds: 1"},
        {"{}", {}, "Argument index out of bounds: 0"},
        {"{}", {"a"}, "Missing argument index after a left curly brace"},
        {"{x}", {"a"}, "Unexpected 'x' while parsing argument index"},
        {"{0 }", {"a"}, "Unexpected ' ' while parsing argument index"},
        {"text {1", {"a", "b"}, "Unmatched braces in the pattern."},
        {"{99999999999}", {"a"}, "Argument index out of bounds: 2147483647"},
    };
    TextFormatter formatter(Locale(), false);
    for (const Bad &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(errorMessageOf([&] { formatter.format(c.pattern, c.args); }), c.message);
    }
}

} // namespace
} // namespace vuz
