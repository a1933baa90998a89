/*
 * Text in this program is held as UTF-8 but measured, hashed and compared by UTF-16 units, and
 * these functions bridge the two. Conversions to UTF-16 run through one decoder, which also feeds
 * the hash for non-ASCII text, so both see the same units. Several functions take a byte-level
 * shortcut first and fall back to units when the bytes do not allow it; the two paths must give
 * the same answer. Number output and input build on to_chars and from_chars, with the differences
 * in notation handled around them.
 */
#include "vuz/utils/Text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include <unicode/uchar.h>

#include "sysio/Utf8.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"

namespace vuz {

namespace {

// Decodes one code point from UTF-8; malformed input yields U+FFFD and consumes one byte.
char32_t decodeUtf8(std::string_view s, size_t &i) {
    // Bytes are read as unsigned because a plain char may be signed, which would make the range
    // tests below fail for bytes from 0x80 up.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) {
        i++;
        return b;
    }
    int extra;
    char32_t cp;
    // The smallest code point that needs this length; a lower result is an overlong form, such as
    // C0 80 for zero.
    char32_t min;
    if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
        i++;
        return 0xFFFD;
    }
    // The last byte of the sequence sits at i + extra, so this rejects text that ends too early
    // before any continuation byte is read.
    if (i + extra >= s.size()) {
        i++;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; k++) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            // The index moves past the lead byte alone, so the byte that broke the sequence is
            // decoded afresh and an ASCII character there is not lost.
            i++;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF) {
        i++;
        return 0xFFFD;
    }
    // Encoded surrogates are kept as single units so that UTF-16 text with lone surrogates survives a round trip.
    i += extra + 1;
    return cp;
}

template <class F> void forEachUnit(std::string_view utf8, F &&f) {
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = decodeUtf8(utf8, i);
        // Code points past U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
        // upper bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            f(static_cast<char16_t>(0xD800 + (cp >> 10)));
            f(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            f(static_cast<char16_t>(cp));
        }
    }
}

[[noreturn]] void badNumber(std::string_view text) {
    throw NumberFormatException("For input string: \"" + std::string(text) + "\"");
}

// Splits a scientific to_chars result ("d.ddde+XX") into its digits and decimal exponent.
void splitScientific(const char *begin, const char *end, std::string &digits, int &exponent) {
    const char *e = begin;
    while (e < end && *e != 'e')
        e++;
    digits.clear();
    for (const char *p = begin; p < e; p++)
        if (*p >= '0' && *p <= '9') digits += *p;
    // from_chars does not accept a leading plus, so "e+07" is read from the 0 on, while a minus
    // sign is left for it to read.
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exponent);
    // Trailing zeros carry no value, but one digit must remain because floatText takes the first
    // digit as the leading one.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

// Builds the text from the digits and exponent of the shortest scientific form, since to_chars has
// its own rules for notation. The sign is written first and the rest works on the magnitude.
template <class F> std::string floatText(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
    std::string out = value < 0 ? "-" : "";
    F magnitude = std::fabs(value);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    std::string digits;
    int exponent = 0;
    splitScientific(buf, r.ptr, digits, exponent);
    // The smallest positive double shows the effect: its shortest form 5e-324 becomes 4.9e-324,
    // which reads back as the same value. For 2.0 the second digit is a zero, which
    // splitScientific drops again.
    if (digits.size() == 1) {
        // A one-digit shortest form gives way to the closest two-digit decimal when that one reads back too.
        auto r2 = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 1);
        F back{};
        std::from_chars(buf, r2.ptr, back);
        if (back == magnitude) splitScientific(buf, r2.ptr, digits, exponent);
    }
    // Plain notation covers magnitudes from 0.001 up to, but not including, 10000000. For 1234.5
    // the digits are 12345 and the exponent 3, so the first four digits form the whole part and 5
    // the fraction.
    if (exponent >= -3 && exponent < 7) {
        if (exponent >= 0) {
            std::string whole = digits.substr(0, std::min<size_t>(digits.size(), exponent + 1));
            // Pads a whole part with more places than digits: 100 has the digit 1 and exponent 2,
            // which becomes 100 and then 100.0.
            while (static_cast<int>(whole.size()) < exponent + 1)
                whole += '0';
            std::string fraction =
                digits.size() > static_cast<size_t>(exponent + 1) ? digits.substr(exponent + 1) : "0";
            out += whole + "." + fraction;
        } else {
            // Exponent -3 with digits 123 puts two zeros after the point and gives 0.00123.
            out += "0." + std::string(-exponent - 1, '0') + digits;
        }
    } else {
        out +=
            digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0") + "E" + std::to_string(exponent);
    }
    return out;
}

// Accumulates the magnitude in the unsigned type and applies the sign last, so the most negative
// value needs no case of its own.
template <class I> I parseInteger(std::string_view text, int radix) {
    if (radix < 2 || radix > 36) throw NumberFormatException("radix " + std::to_string(radix) + " out of range");
    if (text.empty()) badNumber(text);
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
        if (text.size() == 1) badNumber(text);
    }
    using U = std::make_unsigned_t<I>;
    // The negative side reaches one further: 2147483648 is accepted for int32_t after a minus sign
    // and refused without one.
    U limit =
        negative ? static_cast<U>(std::numeric_limits<I>::max()) + 1 : static_cast<U>(std::numeric_limits<I>::max());
    U result = 0;
    for (; i < text.size(); i++) {
        char c = text[i];
        // The 99 exceeds the largest allowed radix, so a character that is no digit or letter
        // fails the same test as a digit too large for the radix.
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'z' ? c - 'a' + 10
                : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                                       : 99;
        if (d >= radix) badNumber(text);
        // Tests for overflow before it can happen. For int32_t with result 214748364, a next digit
        // 7 gives (2147483647 - 7) / 10 = 214748364 and passes, while 8 gives 214748363 and is
        // refused.
        if (result > (limit - d) / radix) badNumber(text);
        result = result * radix + d;
    }
    // Negating in the unsigned type is defined even for the lowest value, where negating the
    // signed one would overflow.
    return negative ? static_cast<I>(U(0) - result) : static_cast<I>(result);
}

// Trims, takes off sign and suffix, then lets from_chars read the rest. Errors quote the original
// text, blanks included.
template <class F> F parseFloating(std::string_view original) {
    std::string_view text = original;
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    if (text.empty()) badNumber(original);
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    F result;
    if (text == "NaN") {
        // Returns at once, so a sign before NaN is accepted and has no effect.
        return std::numeric_limits<F>::quiet_NaN();
    } else if (text == "Infinity") {
        result = std::numeric_limits<F>::infinity();
    } else {
        char last = text.empty() ? 0 : text.back();
        if (last == 'f' || last == 'F' || last == 'd' || last == 'D') text.remove_suffix(1);
        // from_chars would also read "inf", "nan" and a minus sign of its own; demanding a digit
        // or point first keeps those, and a second sign, out.
        if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) badNumber(original);
        auto r = std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::general);
        // from_chars stops quietly at the first character it cannot use, so leftovers such as the
        // x in "1.5x" must be refused here.
        if (r.ptr != text.data() + text.size()) badNumber(original);
        if (r.ec == std::errc::result_out_of_range) {
            // Out of range reads as infinity or zero, as every IEEE reader rounds it.
            bool tiny = false;
            for (char c : text) {
                if (c == 'e' || c == 'E') {
                    tiny = text.find('-', &c - text.data()) != std::string_view::npos;
                    break;
                }
            }
            result = tiny ? F(0) : std::numeric_limits<F>::infinity();
        } else if (r.ec != std::errc()) {
            badNumber(original);
        }
    }
    return negative ? -result : result;
}

} // namespace

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    // The byte count is enough room: one to three bytes give at most one unit, and four bytes give
    // two.
    out.reserve(utf8.size());
    forEachUnit(utf8, [&](char16_t u) { out += u; });
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); i++) {
        char32_t u = utf16[i];
        // Joins a high surrogate with the low one right after it. A surrogate without its partner
        // goes on as a code point of its own, which decodeUtf8 turns back into the same unit.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            i++;
        }
        sysio::Utf8::append(out, u);
    }
    return out;
}

std::string toUtf8(char16_t unit) {
    return toUtf8(std::u16string_view(&unit, 1));
}

bool isWellFormedUtf8(std::string_view bytes) {
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (true) {
        // Runs of ASCII, eight bytes at a time.
        uint64_t word;
        // memcpy reads the word without any alignment demand on p, and the mask picks the top bit
        // of each byte, which is clear in ASCII.
        while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080u) == 0))
            p += 8;
        while (p < end && *p < 0x80)
            p++;
        if (p == end) return true;
        // One multi-byte sequence: the lead byte gives its length and the range of the byte after it, which
        // rules out overlong forms, surrogates and code points past U+10FFFF.
        unsigned char lead = *p, low = 0x80, high = 0xBF;
        ptrdiff_t length;
        // C0 and C1 could only begin overlong two-byte forms, so the valid leads start at C2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The length test comes first so that p[1] is read only when it exists. That byte has its
        // full check here, which is why the loop starts at the third.
        if (end - p < length || p[1] < low || p[1] > high) return false;
        for (ptrdiff_t k = 2; k < length; k++)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += length;
    }
}

std::string repairUtf8(std::string_view bytes) {
    // Well-formed text stays as it is; anything else goes through the decoder, which reads each malformed
    // sequence as U+FFFD.
    if (isWellFormedUtf8(bytes)) return std::string(bytes);
    return toUtf8(toUtf16(bytes));
}

// Counts without decoding: each byte that is not a continuation starts a character, and a
// four-byte lead adds the second unit of its pair. The result matches the length of toUtf16 for
// well-formed text.
int32_t utf16Length(std::string_view utf8) {
    int32_t units = 0;
    for (char c : utf8) {
        auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80) units++;
        if (b >= 0xF0) units++;
    }
    return units;
}

int32_t stringHash(std::string_view utf8) {
    // ASCII bytes are their own UTF-16 units: hash them four at a time (31^4 = 923521), which keeps the
    // hash containers' lookups cheap; the rest goes unit by unit.
    uint32_t h = 0;
    size_t i = 0, n = utf8.size();
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[k])); };
    while (i + 4 <= n && ((byte(i) | byte(i + 1) | byte(i + 2) | byte(i + 3)) & 0x80) == 0) {
        // Four steps of h = 31 * h + unit in one, with 29791 = 31^3 and 961 = 31^2. From zero,
        // "abcd" gives 97 * 29791 + 98 * 961 + 99 * 31 + 100 = 2987074.
        h = 923521u * h + 29791u * byte(i) + 961u * byte(i + 1) + 31u * byte(i + 2) + byte(i + 3);
        i += 4;
    }
    // The bytes consumed so far are ASCII, so i lies on a character boundary and decoding can
    // start there. Both overloads must agree on the same text, whichever path is taken.
    forEachUnit(utf8.substr(i), [&](char16_t u) { h = 31 * h + u; });
    return static_cast<int32_t>(h);
}

int32_t stringHash(std::u16string_view utf16) {
    uint32_t h = 0;
    for (char16_t u : utf16)
        h = 31 * h + u;
    return static_cast<int32_t>(h);
}

int compareStrings(std::string_view a, std::string_view b) {
    // UTF-8 byte order equals code point order; it differs from UTF-16 unit order only past U+E000.
    bool high = false;
    // U+E000 begins with the byte EE, and surrogate pairs come from leads F0 and up. U+FFFD
    // against U+1F600 shows the need: its bytes sort lower, but its unit 0xFFFD sorts above
    // 0xD83D.
    for (std::string_view s : {a, b})
        for (char c : s)
            if (static_cast<unsigned char>(c) >= 0xEE) high = true;
    if (!high) {
        int c = a.compare(b);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    std::u16string x = toUtf16(a), y = toUtf16(b);
    int c = x.compare(y);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    auto unitsMatch = [](char16_t x, char16_t y) {
        if (x == y) return true;
        // Upper case alone misses some pairs: the Kelvin sign U+212A is its own upper case, yet it
        // shares the lower case k with K.
        char16_t ux = toUpperCase(x), uy = toUpperCase(y);
        return ux == uy || toLowerCase(ux) == toLowerCase(uy);
    };
    bool ascii = true;
    for (std::string_view s : {a, b})
        for (char c : s)
            if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (ascii) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); i++) {
            char x = a[i], y = b[i];
            if (x != y && (x | 0x20) != (y | 0x20)) return false;
            // Bit 0x20 also separates pairs that are not letters, such as '@' and '`', so a
            // difference in it counts as case only between a and z.
            if (x != y && !((x | 0x20) >= 'a' && (x | 0x20) <= 'z')) return false;
        }
        return true;
    }
    std::u16string x = toUtf16(a), y = toUtf16(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); i++)
        if (!unitsMatch(x[i], y[i])) return false;
    return true;
}

std::string toText(int32_t value) {
    return std::to_string(value);
}
std::string toText(int64_t value) {
    return std::to_string(value);
}
std::string toText(float value) {
    // Formatting as float keeps 0.1f as "0.1"; widened to double it would show the digits of the
    // double nearest to that float.
    return floatText(value);
}
std::string toText(double value) {
    return floatText(value);
}
std::string toText(bool value) {
    return value ? "true" : "false";
}
std::string toText(char16_t value) {
    return toUtf8(value);
}

std::string toHexString(int32_t value) {
    char buf[16];
    // The unsigned cast makes -1 print as ffffffff, since to_chars would write a signed value with
    // a minus sign.
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(value), 16);
    return std::string(buf, r.ptr);
}

std::string toHexString(int64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(value), 16);
    return std::string(buf, r.ptr);
}

int32_t parseInt(std::string_view text, int radix) {
    return parseInteger<int32_t>(text, radix);
}
int64_t parseLong(std::string_view text, int radix) {
    return parseInteger<int64_t>(text, radix);
}
float parseFloat(std::string_view text) {
    // Reading straight into a float rounds once; going through double could round twice.
    return parseFloating<float>(text);
}
double parseDouble(std::string_view text) {
    return parseFloating<double>(text);
}

char16_t toUpperCase(char16_t unit) {
    // Half of a surrogate pair has no case by itself. Letters past U+FFFF need
    // toUpperCaseCodePoint, which maps U+10428 to U+10400.
    if (unit >= 0xD800 && unit < 0xE000) return unit;
    UChar32 mapped = u_toupper(unit);
    return mapped > 0xFFFF ? unit : static_cast<char16_t>(mapped);
}

char16_t toLowerCase(char16_t unit) {
    if (unit >= 0xD800 && unit < 0xE000) return unit;
    UChar32 mapped = u_tolower(unit);
    return mapped > 0xFFFF ? unit : static_cast<char16_t>(mapped);
}

int32_t toUpperCaseCodePoint(int32_t codePoint) {
    return u_toupper(codePoint);
}
int32_t toLowerCaseCodePoint(int32_t codePoint) {
    return u_tolower(codePoint);
}

} // namespace vuz
