/*
 * Turns JSON text into a tree of JsonValue nodes held in one JsonDocument. The parse overloads
 * bring their source to UTF-8 text and end in the ranged parse. For a plain reader that first runs
 * StrictParser into a fresh document; if this gives up, or for a subclass, parseLenient runs the
 * table-driven Machine over the same range from its start. The Machine reports what it reads
 * through startObject, startArray, string, number, boolean and pop, which build the tree through
 * current_, elements_, lastChild_ and root_. These and document_ belong to one lenient parse at a
 * time, so requireIdle must pass before a parse begins.
 */
#include "vuz/utils/JsonReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vuz/files/FileHandle.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStream.h"
#include "vuz/utils/InputStreamReader.h"
#include "vuz/utils/JsonDocument.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/ReadCount.h"
#include "vuz/utils/Reader.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

// Character classes of the machine; every byte of a multi-byte UTF-8 character is "other".
enum CharClass : uint8_t { WS, NL, SLASH, QUOTE, COMMA, COLON, LBRACE, LBRACKET, RBRACE, RBRACKET, OTHER, CLASSES };

// D: the document; O: inside an object; A: inside an array.
enum State : uint8_t { D1, D2, D3, O1, O2, O3, O4, O5, O6, O7, O8, O9, A1, A2, A3, A4, A5, A6, STATES };

// What run does on a transition. A bare token takes two steps: BARE_NAME or BARE_VALUE scans it
// and leaves the position on the byte that stopped the scan, and that byte then picks the END_
// action that turns the token in hand into a name or a value.
enum Action : uint8_t {
    GO,
    FAIL,
    COMMENT,
    QUOTED_NAME,
    QUOTED_VALUE,
    BARE_NAME,
    BARE_VALUE,
    END_NAME,
    END_NAME_COMMENT,
    END_VALUE,
    END_VALUE_COMMENT,
    END_VALUE_CLOSE,
    OPEN_OBJECT,
    OPEN_ARRAY,
    CLOSE,
    EMPTY_VALUE_CLOSE, // '}' right after ':'
    ARRAY_BRACE,       // '}' where an array element may begin
};

// For the OPEN_ actions the target is not the next state but the one to come back to when the
// container closes. CLOSE, END_VALUE_CLOSE, EMPTY_VALUE_CLOSE, ARRAY_BRACE and FAIL ignore it, so
// their D1 is just a filler.
struct Transition {
    Action action;
    State target;
};

// Built once by tables() and read only afterwards. The machine looks up next[state][class of the
// byte], so a change to the order of CharClass needs the same change in the rows below.
struct Tables {
    std::array<CharClass, 256> classOf{};
    std::array<std::array<Transition, CLASSES>, STATES> next{};
    // Bytes that end or interrupt a token scan.
    std::array<bool, 256> bareValueStop{}, bareNameStop{}, quotedStop{};

    Tables() {
        // Bytes not named below, among them digits, letters, the backslash and the form feed,
        // begin or continue a bare token.
        classOf.fill(OTHER);
        classOf[' '] = classOf['\t'] = WS;
        classOf['\n'] = classOf['\r'] = NL;
        classOf['/'] = SLASH;
        classOf['"'] = QUOTE;
        classOf[','] = COMMA;
        classOf[':'] = COLON;
        classOf['{'] = LBRACE;
        classOf['['] = LBRACKET;
        classOf['}'] = RBRACE;
        classOf[']'] = RBRACKET;
        // Space, quote and colon are absent, so the value in {a: x y, b: 1} is "x y". The slash
        // and the backslash merely interrupt the scan: scanBare decides whether the token goes on.
        for (unsigned char c : std::string_view("}],\r\n/\\"))
            bareValueStop[c] = true;
        // Commas, brackets and spaces do not end a bare name: {a b,c: 1} has one member, named "a
        // b,c".
        for (unsigned char c : std::string_view(":\r\n/\\"))
            bareNameStop[c] = true;
        quotedStop['"'] = quotedStop['\\'] = true;

        // Rows list, per class: WS NL / " , : { [ } ] other.
        auto row = [&](State s, std::array<Transition, CLASSES> r) { next[s] = r; };
        // FAIL makes run return with the position still on the refused byte, which is where
        // parseLenient points its message.
        const Transition E{FAIL, D1};
        // Before the root value. A bare root goes through D2 because its end has yet to be found;
        // the other roots lead to D3.
        row(D1, {{{GO, D1},
                  {GO, D1},
                  {COMMENT, D1},
                  {QUOTED_VALUE, D3},
                  E,
                  E,
                  {OPEN_OBJECT, D3},
                  {OPEN_ARRAY, D3},
                  E,
                  E,
                  {BARE_VALUE, D2}}});
        // A bare root has just been scanned. A comma or closing bracket stops the scan but has no
        // transition here, so "1," fails at the comma. When the text ends instead, no byte
        // triggers END_VALUE and parseLenient finishes the value.
        row(D2, {{{END_VALUE, D3}, {END_VALUE, D3}, {END_VALUE_COMMENT, D3}, E, E, E, E, E, E, E, E}});
        // After the root just white space and comments may follow.
        row(D3, {{{GO, D3}, {GO, D3}, {COMMENT, D3}, E, E, E, E, E, E, E, E}});

        const Transition bareName{BARE_NAME, O2};
        // Right after '{'. One leading comma is accepted: {,a:1} reads like {a:1}, while a second
        // comma fails in O9.
        row(O1, {{{GO, O1},
                  {GO, O1},
                  {COMMENT, O1},
                  {QUOTED_NAME, O3},
                  {GO, O9},
                  E,
                  bareName,
                  bareName,
                  {CLOSE, D1},
                  bareName,
                  bareName}});
        row(O2, {{{END_NAME, O3}, {END_NAME, O3}, {END_NAME_COMMENT, O3}, E, E, {END_NAME, O4}, E, E, E, E, E}});
        // After a name, waiting for its colon, which may come on a later line.
        row(O3, {{{GO, O3}, {GO, O3}, {COMMENT, O3}, E, E, {GO, O4}, E, E, E, E, E}});
        // After the colon. Line breaks do not end the wait for a value, and a '}' directly behind
        // the colon stands for an empty string.
        row(O4, {{{GO, O4},
                  {GO, O4},
                  {COMMENT, O4},
                  {QUOTED_VALUE, O6},
                  E,
                  E,
                  {OPEN_OBJECT, O6},
                  {OPEN_ARRAY, O6},
                  {EMPTY_VALUE_CLOSE, D1},
                  E,
                  {BARE_VALUE, O5}}});
        // The byte behind a bare value also decides the separator: a comma leads to O9, a line
        // break to O7, where the next member may begin without a comma.
        row(O5, {{{END_VALUE, O6},
                  {END_VALUE, O7},
                  {END_VALUE_COMMENT, O6},
                  E,
                  {END_VALUE, O9},
                  E,
                  E,
                  E,
                  {END_VALUE_CLOSE, D1},
                  E,
                  E}});
        // After a value, on the same line. A new member needs a comma or a line break first, so
        // {"a":"1" "b":"2"} fails at the third opening quote.
        row(O6, {{{GO, O6}, {GO, O7}, {COMMENT, O6}, E, {GO, O9}, E, E, E, {CLOSE, D1}, E, E}});
        // A line break after a value works as a comma: {a:1 and b:2} on two lines are two members.
        // A real comma may still follow, which leads to O8.
        row(O7, {{{GO, O7},
                  {GO, O7},
                  {COMMENT, O7},
                  {QUOTED_NAME, O3},
                  {GO, O8},
                  E,
                  bareName,
                  bareName,
                  {CLOSE, D1},
                  bareName,
                  bareName}});
        // A comma that came after the line break must be followed by a member: here '}' fails,
        // whereas O9 accepts it after a comma on the value's own line.
        row(O8,
            {{{GO, O8}, {GO, O8}, {COMMENT, O8}, {QUOTED_NAME, O3}, E, E, bareName, bareName, E, bareName, bareName}});
        // After a comma on the value's line or right after the '{'. A trailing comma is fine:
        // {a:1,} closes normally.
        row(O9, {{{GO, O9},
                  {GO, O9},
                  {COMMENT, O9},
                  {QUOTED_NAME, O3},
                  E,
                  E,
                  bareName,
                  bareName,
                  {CLOSE, D1},
                  bareName,
                  bareName}});

        const Transition quoted{QUOTED_VALUE, A3}, object{OPEN_OBJECT, A3}, array{OPEN_ARRAY, A3}, bare{BARE_VALUE, A2},
            brace{ARRAY_BRACE, D1};
        // Right after '['. The array states mirror the object ones: A3 is the same line after an
        // element, A4 a later line, A5 a comma on that later line, A6 a comma on the element's
        // line or right after the '['.
        row(A1, {{{GO, A1}, {GO, A1}, {COMMENT, A1}, quoted, {GO, A6}, E, object, array, brace, {CLOSE, D1}, bare}});
        row(A2, {{{END_VALUE, A3},
                  {END_VALUE, A4},
                  {END_VALUE_COMMENT, A3},
                  E,
                  {END_VALUE, A6},
                  E,
                  E,
                  E,
                  E,
                  {END_VALUE_CLOSE, D1},
                  E}});
        row(A3, {{{GO, A3}, {GO, A4}, {COMMENT, A3}, E, {GO, A6}, E, E, E, E, {CLOSE, D1}, E}});
        row(A4, {{{GO, A4}, {GO, A4}, {COMMENT, A4}, quoted, {GO, A5}, E, object, array, brace, {CLOSE, D1}, bare}});
        // As in O8, the closing bracket is refused after a comma that follows a line break, though
        // A6 takes [1,].
        row(A5, {{{GO, A5}, {GO, A5}, {COMMENT, A5}, quoted, E, E, object, array, brace, E, bare}});
        row(A6, {{{GO, A6}, {GO, A6}, {COMMENT, A6}, quoted, E, E, object, array, brace, {CLOSE, D1}, bare}});
    }
};

const Tables &tables() {
    // The language makes this first construction safe between threads, so concurrent parses can
    // share the one instance.
    static const Tables instance;
    return instance;
}

// White space for trimming bare tokens and for the '}' rule: space, tab, LF, FF, CR.
bool isBlank(char c) {
    // The form feed counts here although the machine classes it as OTHER: at the front it begins a
    // bare token and stays in it, at the end it is trimmed.
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional '-' and one or more digits, within the 64-bit range: the value decides, so leading zeros do not
// count towards the 19 digits that fit.
bool parseLongToken(std::string_view text, int64_t &out) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i == text.size()) return false;
    // Stops before the last digit, so "000" still leaves one digit to read as 0.
    while (i + 1 < text.size() && text[i] == '0')
        i++;
    // Nineteen digits make at most 9999999999999999999, which fits in 64 unsigned bits, so the sum
    // below cannot wrap before it is compared with the limit.
    if (text.size() - i > 19) return false;
    uint64_t value = 0;
    for (; i < text.size(); i++) {
        if (!isDigit(text[i])) return false;
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    // The negative side reaches one further: -9223372036854775808 is accepted and
    // 9223372036854775808 is not.
    uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    if (value > limit) return false;
    // Negating in unsigned arithmetic keeps the lowest value legal, since 2^63 has no positive
    // int64_t form to negate.
    out = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
    return true;
}

// An optional sign, digits with an optional '.' and fraction (at least one digit in all), an optional exponent;
// beyond the double range it gives infinity or zero.
bool parseDoubleToken(std::string_view text, double &out) {
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    // Conversion starts behind the sign because std::from_chars refuses a '+'. The sign is put
    // back at the end, so "-0.0" gives negative zero.
    size_t start = i;
    size_t intDigits = 0, fractionDigits = 0, leadingZeros = 0;
    bool nonZeroInt = false;
    while (i < text.size() && isDigit(text[i])) {
        if (text[i] != '0') nonZeroInt = true;
        if (nonZeroInt) intDigits++;
        i++;
    }
    bool nonZeroFraction = false;
    size_t anyDigits = i - start;
    if (i < text.size() && text[i] == '.') {
        i++;
        while (i < text.size() && isDigit(text[i])) {
            if (text[i] != '0') nonZeroFraction = true;
            if (!nonZeroFraction) leadingZeros++;
            fractionDigits++;
            i++;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-.e5" do not.
    if (anyDigits + fractionDigits == 0) return false;
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        bool negativeExponent = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        // "1e" and "1e+" end here, without a digit in the exponent.
        if (i == text.size()) return false;
        while (i < text.size() && isDigit(text[i])) {
            // The cap keeps a very long exponent from overflowing. It serves just the choice
            // between infinity and zero below; the value itself comes from from_chars.
            exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), 1000000000);
            i++;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != text.size()) return false;
    double value = 0;
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // The decimal exponent of the first significant digit says which way the range was left.
        int64_t magnitude = nonZeroInt ? static_cast<int64_t>(intDigits) - 1 : -static_cast<int64_t>(leadingZeros) - 1;
        // from_chars reports overflow and underflow alike, so the size is worked out here.
        // "123e400" has magnitude 2, and 402 is not negative: infinity. "0.001e-400" has two
        // leading zeros, magnitude -3, and -403 gives zero.
        value = magnitude + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

// Appends one UTF-16 unit as UTF-8; a low surrogate right after a high one joins it into one character.
void appendUnit(std::string &out, char16_t unit) {
    size_t n = out.size();
    if (unit >= 0xDC00 && unit < 0xE000 && n >= 3 && static_cast<unsigned char>(out[n - 3]) == 0xED &&
        (static_cast<unsigned char>(out[n - 2]) & 0xF0) == 0xA0) {
        char16_t high = static_cast<char16_t>(0xD000 | ((out[n - 2] & 0x3F) << 6) | (out[n - 1] & 0x3F));
        out.resize(n - 3);
        out += toUtf8(std::u16string{high, unit});
        return;
    }
    // A surrogate that finds no partner falls through to the three-byte form and stays in the text
    // that way.
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

// Returns -1 for a character that is no hex digit; both letter cases count.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Unescapes into out (cleared first), which keeps its memory from one token to the next.
void unescapeInto(std::string_view token, std::string &out) {
    out.clear();
    out.reserve(token.size() + 16);
    size_t i = 0, n = token.size();
    while (i < n) {
        size_t run = i;
        // Runs without a backslash are copied in one piece; the loop meets a switch case once per
        // escape.
        while (run < n && token[run] != '\\')
            run++;
        out.append(token.data() + i, run - i);
        i = run;
        if (i >= n) break;
        if (++i == n) break; // a backslash at the very end is dropped
        char c = token[i++];
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out += c;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            // Near the end of the token this view is shorter than four characters, which the size
            // test after the loop turns into the same exception as a bad digit.
            std::string_view digits = token.substr(i, 4);
            int value = 0;
            for (char d : digits) {
                int h = hexValue(d);
                if (h < 0) {
                    value = -1;
                    break;
                }
                value = value * 16 + h;
            }
            // The strict parser catches this exception and gives up; in the machine it becomes the
            // cause of the parse error.
            if (digits.size() < 4 || value < 0)
                throw NumberFormatException("For input string: \"" + repairUtf8(digits) + "\" under radix 16");
            appendUnit(out, static_cast<char16_t>(value));
            i += 4;
            break;
        }
        default: {
            // The whole character after the backslash, also when it takes several bytes.
            size_t end = i;
            // i is already past the first byte of the refused character, so the message text
            // starts at i - 1 and takes in the continuation bytes found here.
            while (end < n && (static_cast<unsigned char>(token[end]) & 0xC0) == 0x80)
                end++;
            throw SerializationException("Illegal escaped character: \\" +
                                         repairUtf8(token.substr(i - 1, end - i + 1)));
        }
        }
    }
}

std::string unescape(std::string_view token) {
    std::string out;
    unescapeInto(token, out);
    return out;
}

// Up to count UTF-16 units of text before (backward) or from (forward) a byte position, whole characters only.
size_t unitsBack(std::string_view data, size_t from, int32_t count) {
    size_t p = from;
    int32_t units = 0;
    while (p > 0) {
        size_t start = p - 1;
        // Steps back over at most three continuation bytes, the longest tail of a UTF-8 character,
        // so malformed text cannot send it further.
        while (start > 0 && p - start < 4 && (static_cast<unsigned char>(data[start]) & 0xC0) == 0x80)
            start--;
        // A lead byte from 0xF0 up means a four-byte character, which is a surrogate pair and so
        // two units in UTF-16.
        int32_t width = static_cast<unsigned char>(data[start]) >= 0xF0 ? 2 : 1;
        // A pair that would straddle the limit is left out: with 31 of 32 units taken, a four-byte
        // character in front ends the walk at 31.
        if (units + width > count) break;
        units += width;
        p = start;
    }
    return p;
}

// The mirror of unitsBack. It stays below end, so a message does not quote text behind the parsed
// range.
size_t unitsForward(std::string_view data, size_t from, size_t end, int32_t count) {
    size_t p = from;
    int32_t units = 0;
    while (p < end) {
        auto lead = static_cast<unsigned char>(data[p]);
        int32_t width = lead >= 0xF0 ? 2 : 1;
        if (units + width > count) break;
        units += width;
        size_t next = p + 1;
        while (next < end && next - p < 4 && (static_cast<unsigned char>(data[next]) & 0xC0) == 0x80)
            next++;
        p = next;
    }
    return p;
}

// Calls readMore until it says the source ended, then closes the source; an I/O error closes it too and is
// "Error reading input.".
template <class ReadMore> void readWhole(Closeable &source, ReadMore readMore) {
    try {
        while (readMore()) {
        }
    } catch (const IOException &) {
        StreamUtils::closeQuietly(&source);
        throw SerializationException("Error reading input.", std::current_exception());
    }
    StreamUtils::closeQuietly(&source);
}

// The memory files are read into, kept from one file to the next (on any thread): memory fresh from the system
// costs a fault and the clearing of every page, which for a big file costs as much as reading it. One buffer is
// kept, the last one given back, unless its file used less than a quarter of it.
struct KeptBuffer {
    struct Bytes {
        std::unique_ptr<char[]> data;
        size_t capacity = 0;

        // Room for at least capacity bytes, keeping the first size.
        void grow(size_t size, size_t least) {
            // Allocated without clearing: the reads overwrite it, and clearing a big block would
            // cost what keeping the buffer saves.
            auto larger = std::make_unique_for_overwrite<char[]>(least);
            // On the first growth there is no old memory and size is 0, so the copy from a null
            // pointer is skipped.
            if (size) std::memcpy(larger.get(), data.get(), size);
            data = std::move(larger);
            capacity = least;
        }
    };
    std::mutex mutex;
    Bytes kept;

    Bytes take() {
        std::lock_guard<std::mutex> lock(mutex);
        // Leaves an empty buffer behind, so a second thread that reads a file meanwhile gets no
        // memory and allocates its own.
        return std::exchange(kept, Bytes{});
    }
    void give(Bytes &&bytes, size_t used) {
        // A 1 MB buffer whose file used 200 KB is not kept, as that is under 256 KB. Buffers up to
        // SMALL are kept whatever the use. On this return the bytes still belong to the caller,
        // which frees them.
        if (used < bytes.capacity / 4 && bytes.capacity > SMALL) return;
        // Declared before the lock so that it is destroyed after it: the replaced buffer is freed
        // once the mutex is released.
        Bytes old;
        std::lock_guard<std::mutex> lock(mutex);
        old = std::exchange(kept, std::move(bytes));
    }
    static constexpr size_t SMALL = 64 * 1024;
};

// Never destroyed: a parse on another thread may end after static destruction.
KeptBuffer &keptBuffer() {
    static auto *kept = new KeptBuffer;
    return *kept;
}

} // namespace

// One parse: the position, the machine state, the return states of the open containers and the token in hand.
class JsonReader::Machine {
public:
    // Offset and end count bytes from the start of data, not of the range, so the position can be
    // used on the whole text for line numbers. The text is not copied and must outlive the
    // machine.
    Machine(JsonReader &reader, std::string_view data, size_t offset, size_t end)
        : reader_(reader), data_(data.data()), p_(offset), end_(end) {
        returns_.reserve(4);
    }

    void run();
    size_t position() const { return p_; }
    bool finishedInBareValue() const { return state_ == D2; }
    // The innermost open container: 0 none, 1 object, 2 array.
    int innermost() const { return returns_.empty() ? 0 : (returns_.back() & 0x80) ? 1 : 2; }
    void endBareValue() { makeBareValue(); }

private:
    [[noreturn]] void failAt(size_t position, const std::exception_ptr &cause) {
        // The position must be set before the throw: parseLenient reads it after catching, to tell
        // where the text went wrong.
        p_ = position;
        std::rethrow_exception(cause);
    }
    std::optional<std::string> takeName() {
        std::optional<std::string> name = std::move(name_);
        // A moved-from optional still holds a value, so without the reset the next array element
        // would come with an empty name.
        name_.reset();
        return name;
    }
    // The token as its own string, since the callbacks take ownership. A bad escape throws from
    // here with the position still at the token's end.
    std::string tokenText() const {
        std::string_view token(data_ + tokenStart_, tokenEnd_ - tokenStart_);
        return escaped_ ? unescape(token) : std::string(token);
    }
    void scanBare(const std::array<bool, 256> &stops);
    // Scans a quoted token from the opening quote; false when the text ends first.
    bool scanQuoted();
    // Skips a comment starting at the '/', which the caller saw followed by '/', '*' or the end of the text.
    void skipComment();
    void makeBareValue();
    void open(bool object, State back);
    void close();

    JsonReader &reader_;
    const char *data_;
    size_t p_;
    size_t end_;
    // A State, kept as its byte: the header names this class, so it holds no member of a file-private type.
    uint8_t state_ = D1;
    // One byte per open container, the innermost last: the state to return to in the low seven
    // bits, and 0x80 when the container is an object.
    std::vector<uint8_t> returns_;
    size_t tokenStart_ = 0, tokenEnd_ = 0;
    bool escaped_ = false;
    // The name read last, waiting for its value. It is taken by the callback of that value, or of
    // the container that opens there, so array elements have none.
    std::optional<std::string> name_;
};

void JsonReader::Machine::scanBare(const std::array<bool, 256> &stops) {
    size_t p = p_;
    escaped_ = false;
    tokenStart_ = p;
    while (p < end_) {
        auto c = static_cast<unsigned char>(data_[p]);
        if (!stops[c]) {
            p++;
            continue;
        }
        if (c == '\\') {
            // Just the backslash is passed, not the character behind it, so an escaped comma still
            // ends a bare value.
            escaped_ = true;
            p++;
            continue;
        }
        // A slash that opens no comment belongs to the token: "a/b" is one value, while "a//b"
        // gives "a" and a comment.
        if (c == '/' && !(p + 1 < end_ && (data_[p + 1] == '/' || data_[p + 1] == '*'))) {
            p++;
            continue;
        }
        break;
    }
    size_t tokenEnd = p;
    // Needed because spaces and tabs do not stop the scan: in {a: x y } the scan runs up to the
    // brace and the last space is cut here.
    while (tokenEnd > tokenStart_ && isBlank(data_[tokenEnd - 1]))
        tokenEnd--;
    tokenEnd_ = tokenEnd;
    // Left on the stopping byte, not past it, so that the next lookup in run sees which byte it
    // was.
    p_ = p;
}

bool JsonReader::Machine::scanQuoted() {
    const auto &stops = tables().quotedStop;
    size_t p = p_ + 1;
    escaped_ = false;
    tokenStart_ = p;
    while (true) {
        while (p < end_ && !stops[static_cast<unsigned char>(data_[p])])
            p++;
        if (p >= end_) {
            // A backslash as the last character leaves the scan past the end.
            if (p > end_) failAt(end_, std::make_exception_ptr(SerializationException("Text ends after a backslash.")));
            // The position at the end makes run stop; inside a container parseLenient then reports
            // the unmatched brace or bracket.
            p_ = end_;
            return false;
        }
        if (data_[p] == '"') break;
        escaped_ = true;
        // Passes the backslash and the character behind it together, so \" does not close the
        // text, while in \\" the quote does.
        p += 2;
    }
    tokenEnd_ = p;
    p_ = p; // at the closing quote while the token is used
    return true;
}

void JsonReader::Machine::skipComment() {
    size_t p = p_;
    if (p + 1 >= end_) {
        p_ = end_;
        return;
    }
    char c = data_[p + 1];
    if (c == '/') {
        // The line feed itself is not skipped, so it still separates: in {a:1 // note, the next
        // line may begin a member without a comma.
        const void *lf = std::memchr(data_ + p + 2, '\n', end_ - (p + 2));
        p_ = lf ? static_cast<size_t>(static_cast<const char *>(lf) - data_) : end_;
        return;
    }
    for (size_t q = p + 2; q + 1 < end_; q++) {
        if (data_[q] == '*' && data_[q + 1] == '/') {
            p_ = q + 2;
            return;
        }
    }
    // The last byte rather than the end, so that parseLenient sees a stop short of the end and
    // reports this failure with its line.
    failAt(end_ - 1, std::make_exception_ptr(SerializationException("Unclosed comment.")));
}

void JsonReader::Machine::makeBareValue() {
    std::optional<std::string> name = takeName();
    std::string text = tokenText();
    std::string_view view = text;
    if (view == std::string_view("true") || view == std::string_view("false")) {
        reader_.boolean(std::move(name), view.size() == 4);
        return;
    }
    if (view == std::string_view("null")) {
        reader_.string(std::move(name), std::nullopt);
        return;
    }
    // A first sort by characters, which the parsers then confirm. "1.5" goes to the double parser.
    // "1-2" and "+5" go to the long parser, which refuses them, so they end as strings; "+5.0" is
    // a double.
    bool couldBeDouble = false, couldBeLong = true;
    for (char c : text) {
        if (isDigit(c) || c == '+' || c == '-') continue;
        if (c == '.' || c == 'e' || c == 'E') {
            couldBeDouble = true;
            couldBeLong = false;
            continue;
        }
        couldBeDouble = couldBeLong = false;
        break;
    }
    if (couldBeDouble) {
        double value;
        if (parseDoubleToken(text, value)) {
            reader_.number(std::move(name), value, std::move(text));
            return;
        }
    } else if (couldBeLong) {
        int64_t value;
        // Integers outside the 64-bit range are refused, so 9223372036854775808 ends as a string
        // with its digits intact.
        if (parseLongToken(text, value)) {
            reader_.number(std::move(name), value, std::move(text));
            return;
        }
    }
    reader_.string(std::move(name), std::move(text));
}

void JsonReader::Machine::open(bool object, State back) {
    // Checked before the push, so MAX_DEPTH containers may be open and the next one fails with the
    // position on its opening bracket. The strict parser gives up at the same depth and leaves the
    // message to this place.
    if (returns_.size() >= static_cast<size_t>(MAX_DEPTH))
        failAt(p_,
               std::make_exception_ptr(SerializationException("Nesting deeper than " + toText(MAX_DEPTH) + " levels")));
    returns_.push_back(static_cast<uint8_t>(back | (object ? 0x80 : 0)));
    if (object) {
        reader_.startObject(takeName());
        state_ = O1;
    } else {
        reader_.startArray(takeName());
        state_ = A1;
    }
}

void JsonReader::Machine::close() {
    // CLOSE and the other closing actions occur just in object and array states, which are entered
    // through open, so returns_ has an entry here.
    reader_.pop();
    state_ = static_cast<State>(returns_.back() & 0x7F);
    returns_.pop_back();
}

// Ends in three ways: at the end of the text, by a return with the position short of the end when
// a byte has no transition, or by an exception. parseLenient tells them apart by position,
// innermost container and exception.
void JsonReader::Machine::run() {
    const Tables &t = tables();
    while (p_ < end_) {
        auto c = static_cast<unsigned char>(data_[p_]);
        Transition tr = t.next[state_][t.classOf[c]];
        switch (tr.action) {
        case GO:
            state_ = tr.target;
            p_++;
            break;
        case FAIL:
            return;
        case END_NAME_COMMENT:
            // The slash that ended the bare name opens a comment, so the name is stored first and
            // the comment is then skipped as usual.
            name_ = tokenText();
            [[fallthrough]];
        case COMMENT:
            if (p_ + 1 < end_ && data_[p_ + 1] != '/' && data_[p_ + 1] != '*') {
                p_++; // no transition for the character after the '/'
                return;
            }
            state_ = tr.target;
            skipComment();
            break;
        case QUOTED_NAME:
            if (!scanQuoted()) return;
            name_ = tokenText();
            state_ = tr.target;
            p_++;
            break;
        case QUOTED_VALUE:
            if (!scanQuoted()) return;
            // The position is still on the closing quote during the callback, so an exception
            // thrown by a callback is reported there.
            reader_.string(takeName(), tokenText());
            state_ = tr.target;
            p_++;
            break;
        case BARE_NAME:
            scanBare(t.bareNameStop);
            state_ = tr.target;
            break;
        case BARE_VALUE:
            scanBare(t.bareValueStop);
            state_ = tr.target;
            break;
        case END_NAME:
            name_ = tokenText();
            // The byte that ended the name is consumed: a colon leads to O4, a line break to O3,
            // which still waits for the colon.
            state_ = tr.target;
            p_++;
            break;
        case END_VALUE:
            makeBareValue();
            state_ = tr.target;
            p_++;
            break;
        case END_VALUE_COMMENT:
            makeBareValue();
            if (p_ + 1 < end_ && data_[p_ + 1] != '/' && data_[p_ + 1] != '*') {
                p_++;
                return;
            }
            state_ = tr.target;
            skipComment();
            break;
        case END_VALUE_CLOSE:
            // The value must reach its container before close pops it, or it would be added to the
            // outer one.
            makeBareValue();
            close();
            p_++;
            break;
        case OPEN_OBJECT:
        case OPEN_ARRAY:
            open(tr.action == OPEN_OBJECT, tr.target);
            p_++;
            break;
        case CLOSE:
            close();
            p_++;
            break;
        case EMPTY_VALUE_CLOSE:
        case ARRAY_BRACE: {
            // A '}' where a value may begin: after white space it is a failure at the start of that white
            // space; otherwise an object member gets the empty string and an array refuses the '}'.
            if (isBlank(data_[p_ - 1])) {
                // The opening bracket or the colon lies before the blanks, so the walk back ends
                // there at the latest. In {a: } the failure points at the space, while {a:} goes
                // on below and gives an empty string.
                size_t q = p_ - 1;
                while (q > 0 && isBlank(data_[q - 1]))
                    q--;
                failAt(q, std::make_exception_ptr(SerializationException("Value expected.")));
            }
            if (tr.action == ARRAY_BRACE) return;
            reader_.string(takeName(), std::string());
            close();
            p_++;
            break;
        }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------

// Strict JSON read straight into a document, without the callbacks: white space skipped in bulk, numbers
// converted in the one pass that checks them. It gives up (null) at the first thing strict JSON does not allow,
// or that the lenient reader reads in a way of its own (bare words, comments, big integers, a root that is not
// a container); the machine then reads the text from its start, so both paths give the same tree.
class JsonReader::StrictParser {
public:
    StrictParser(JsonDocument &document, const char *begin, const char *end)
        : document_(document), p_(begin), end_(end) {}

    JsonValue *run();

private:
    // An open container and its last child so far, null while it is empty. The indices stand
    // beside the pointers because nodes link by index, which saves working them out for each link.
    struct Frame {
        JsonValue *container;
        JsonValue *last;
        uint32_t containerIndex, lastIndex;
    };

    // Blank bytes are rare in machine-written text: the test for none stays inline.
    void skipBlank() {
        if (p_ < end_ && *p_ != ' ' && *p_ != '\n' && *p_ != '\r' && *p_ != '\t') return;
        skipBlankRun();
    }
    void skipBlankRun();
    // Past a quoted text from its opening quote; false when the text ends first.
    bool scanQuoted(std::string_view &raw, bool &escaped);
    // A string, number, true, false or null node; null when it is none of those in strict form.
    JsonValue *scalar();
    JsonValue *number();
    // Whether the byte may follow a value: white space, a comma or a closing bracket.
    static bool endsValue(char c) {
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }
    // The text of an escaped string or name, unescaped.
    bool unescaped(std::string_view raw);
    // Nodes made before the parser gives up stay in this document, so the caller must drop it on
    // null and not reuse it.
    JsonDocument &document_;
    const char *p_;
    const char *end_;
    // Holds the last unescaped text until the next call of unescaped; the document stores its own
    // copy, so reuse is fine.
    std::string scratch_;
};

void JsonReader::StrictParser::skipBlankRun() {
    const char *p = p_;
#if defined(__SSE2__)
    // Sixteen bytes at a time while that many remain, so no load reads past the end; the plain
    // loop below handles the rest.
    while (end_ - p >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i blank = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(blank));
        if (mask != 0xFFFF) {
            // The mask has a bit per blank byte, so the lowest zero bit is the first other byte:
            // for two spaces and a quote the mask ends in 011 and the count is 2.
            p_ = p + __builtin_ctz(~mask);
            return;
        }
        p += 16;
    }
#endif
    while (p < end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
        p++;
    p_ = p;
}

// Raw line breaks and control characters inside the quotes are taken as they are, just as the
// machine does. Both scans must accept the same texts, or the two paths would give different
// trees.
bool JsonReader::StrictParser::scanQuoted(std::string_view &raw, bool &escaped) {
    const char *start = p_ + 1, *p = start;
    escaped = false;
    while (true) {
#if defined(__SSE2__)
        while (end_ - p >= 16) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            __m128i stop =
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
            if (mask) {
                // p now stands on a quote or a backslash, so the plain loop below stops at once
                // and the common tests decide.
                p += __builtin_ctz(mask);
                break;
            }
            p += 16;
        }
#endif
        while (p < end_ && *p != '"' && *p != '\\')
            p++;
        if (p >= end_) return false;
        if (*p == '"') break;
        escaped = true;
        // Goes on behind the escaped character, whatever it is; whether the escape is legal is
        // found out by unescaped.
        p += 2;
    }
    raw = std::string_view(start, static_cast<size_t>(p - start));
    p_ = p + 1;
    return true;
}

JsonValue *JsonReader::StrictParser::number() {
    const char *start = p_, *p = p_;
    bool negative = *p == '-';
    if (negative) p++;
    if (p == end_ || !isDigit(*p)) return nullptr;
    // The digits as one integer and the power of ten that scales it; up to 19 digits the integer is exact
    // (a leading zero counts too, which only sends a few more numbers the slow way).
    uint64_t mantissa = 0;
    const char *digitsStart = p;
    if (*p == '0') {
        p++;
        // 007 is thus left to the machine, which reads it as the long 7 and keeps its text.
        if (p < end_ && isDigit(*p)) return nullptr; // leading zeros are the lenient reader's
    } else {
        while (p < end_ && isDigit(*p))
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
    }
    ptrdiff_t digits = p - digitsStart;
    int64_t scale = 0;
    bool isDouble = false;
    if (p < end_ && *p == '.') {
        isDouble = true;
        p++;
        const char *fraction = p;
        if (p == end_ || !isDigit(*p)) return nullptr;
        while (p < end_ && isDigit(*p))
            mantissa = mantissa * 10 + static_cast<uint64_t>(*p++ - '0');
        // For 12.34 the integer is 1234 and the scale -2; an exponent is added to this below, so
        // 12.34e5 has scale 3.
        scale = -(p - fraction);
        digits += p - fraction;
    }
    if (p < end_ && (*p == 'e' || *p == 'E')) {
        isDouble = true;
        p++;
        bool negativeExponent = false;
        if (p < end_ && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
        if (p == end_ || !isDigit(*p)) return nullptr;
        int64_t exponent = 0;
        while (p < end_ && isDigit(*p)) {
            // The cap prevents overflow and cannot bring a wrong scale into the quick path: that
            // allows 19 digits, so the fraction shifts the scale by 18 at most and a capped
            // exponent stays far outside 22.
            exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), 100000);
            p++;
        }
        scale += negativeExponent ? -exponent : exponent;
    }
    // Something like 1x or 1/2 is no strict number but a bare string for the machine. The end of
    // the text passes here and is caught in run, as a container is still open.
    if (p < end_ && !endsValue(*p)) return nullptr;
    // Beyond 19 digits the unsigned sum may have wrapped; it is then not used, and the value is
    // read again from the text.
    bool exact = digits <= 19;
    std::string_view text(start, static_cast<size_t>(p - start));
    JsonValue *node;
    if (!isDouble) {
        // 19 digits may leave the 64-bit range, where the lenient reader makes a string.
        if (digits > 18) return nullptr;
        // At most 18 digits reach this line, so neither the cast nor the negation can overflow.
        int64_t value = negative ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa);
        node = document_.node(JsonValue::ValueType::longValue);
        node->setLongValue(value);
    } else {
        double value;
        // These are the powers of ten that a double holds exactly; 1e23 is no longer one of them.
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (exact && mantissa <= (uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
            // Both factors are exact doubles, so one rounding gives the correctly rounded value.
            auto m = static_cast<double>(mantissa);
            auto k = static_cast<size_t>(scale < 0 ? -scale : scale);
            // 12.34 becomes 1234 / 100. Multiplying by 0.01 would round twice, as 0.01 itself is
            // not exact.
            value = scale < 0 ? m / powers[k] : m * powers[k];
            if (negative) value = -value;
        } else if (!parseDoubleToken(text, value)) {
            return nullptr;
        }
        node = document_.node(JsonValue::ValueType::doubleValue);
        node->setDoubleValue(value);
    }
    // A long written plainly (no "-0") is its own decimal form.
    if (!isDouble && !(negative && mantissa == 0))
        document_.deriveText(*node);
    else
        document_.setText(*node, text);
    // Moved on success alone; after a null the parser is not used again.
    p_ = p;
    return node;
}

bool JsonReader::StrictParser::unescaped(std::string_view raw) {
    try {
        unescapeInto(raw, scratch_);
        return true;
    } catch (const Exception &) {
        return false; // the machine reports it where it is
    }
}

// On success it makes exactly one node, after the text has been checked. run depends on this when
// it takes the node's index from lastIndex.
JsonValue *JsonReader::StrictParser::scalar() {
    char c = *p_;
    if (c == '"') {
        std::string_view raw;
        bool escaped;
        if (!scanQuoted(raw, escaped)) return nullptr;
        if (!escaped) {
            JsonValue *node = document_.node(JsonValue::ValueType::stringValue);
            document_.setText(*node, raw);
            return node;
        }
        if (!unescaped(raw)) return nullptr;
        JsonValue *node = document_.node(JsonValue::ValueType::stringValue);
        document_.setText(*node, scratch_);
        return node;
    }
    if (c == '-' || isDigit(c)) return number();
    auto literal = [&](std::string_view word) {
        // The length is tested first, so a word cut off by the end of the text is not read beyond
        // it.
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        const char *after = p_ + word.size();
        // Words that merely begin alike, such as "nullable", are bare strings and are left to the
        // machine.
        if (after < end_ && !endsValue(*after)) return false;
        p_ = after;
        return true;
    };
    if (c == 't' && literal("true")) {
        JsonValue *node = document_.node(JsonValue::ValueType::booleanValue);
        node->setLongValue(1);
        return node;
    }
    if (c == 'f' && literal("false")) return document_.node(JsonValue::ValueType::booleanValue);
    if (c == 'n' && literal("null")) return document_.node(JsonValue::ValueType::nullValue);
    return nullptr;
}

JsonValue *JsonReader::StrictParser::run() {
    skipBlank();
    if (p_ == end_ || (*p_ != '{' && *p_ != '[')) return nullptr;
    JsonValue *root = document_.node(*p_ == '{' ? JsonValue::ValueType::object : JsonValue::ValueType::array);
    p_++;
    // An explicit stack in place of recursion, so deep nesting takes heap memory and not call
    // stack.
    std::vector<Frame> stack;
    stack.reserve(32);
    stack.push_back({root, nullptr, document_.lastIndex(), 0});
    while (true) {
        // This reference points into the vector, so the push at the end of the loop must come
        // after its last use.
        Frame &frame = stack.back();
        bool object = frame.container->type() == JsonValue::ValueType::object;
        char close = object ? '}' : ']';
        skipBlank();
        if (p_ == end_) return nullptr;
        // Looked for before the comma and not after it, so [] and [1] close here while [1,] finds
        // ']' where a value must begin and is left to the machine.
        if (*p_ == close) {
            p_++;
            stack.pop_back();
            if (stack.empty()) break;
            continue;
        }
        // Whether the container has a child already decides if a comma is required; a leading
        // comma is thus refused by what follows.
        if (frame.last) {
            if (*p_ != ',') return nullptr;
            p_++;
            skipBlank();
            if (p_ == end_) return nullptr;
        }
        std::string_view name;
        bool escapedName = false;
        if (object) {
            if (*p_ != '"' || !scanQuoted(name, escapedName)) return nullptr;
            skipBlank();
            if (p_ == end_ || *p_ != ':') return nullptr;
            p_++;
            skipBlank();
            if (p_ == end_) return nullptr;
        }
        JsonValue *node;
        bool container = *p_ == '{' || *p_ == '[';
        if (container) {
            // The stack holds the root too, so this counts open containers the same way as
            // Machine::open.
            if (stack.size() >= static_cast<size_t>(MAX_DEPTH)) return nullptr;
            node = document_.node(*p_ == '{' ? JsonValue::ValueType::object : JsonValue::ValueType::array);
            p_++;
        } else if (!(node = scalar())) {
            return nullptr;
        }
        // Must be read before another node is made. Setting the name and the text makes none.
        uint32_t index = document_.lastIndex();
        if (object) {
            if (!escapedName) {
                document_.setName(*node, name);
            } else {
                if (!unescaped(name)) return nullptr;
                document_.setName(*node, scratch_);
            }
        }
        // Links are indices within the document. Index 0 is a chunk header and no node, so a link
        // left at 0 means there is none. Members with the same name are not compared: both become
        // children, in the order read.
        node->at_.parent = frame.containerIndex;
        if (frame.last) {
            node->at_.prev = frame.lastIndex;
            frame.last->at_.next = index;
        } else {
            frame.container->at_.child = index;
        }
        frame.last = node;
        frame.lastIndex = index;
        frame.container->size_++;
        // Last in the loop because it may move the stack and leave frame dangling.
        if (container) stack.push_back({node, nullptr, index, 0});
    }
    skipBlank();
    // Text behind the root, even a comment, gives null, and the machine judges it from the start.
    return p_ == end_ ? root : nullptr;
}

// ---------------------------------------------------------------------------------------------------------

void JsonReader::requireIdle() const {
    // A callback that parses again on this reader would end the outer parse's document under it.
    if (document_) throw StateException("The reader is in a parse already: a callback cannot parse with it again.");
}

Ref<JsonValue> JsonReader::parse(std::string_view json) {
    requireIdle();
    return parse(json, 0, static_cast<int32_t>(std::min<size_t>(json.size(), std::numeric_limits<int32_t>::max())));
}

Ref<JsonValue> JsonReader::parse(InputStream &input) {
    // Outside the try, so that a call from a callback gets the StateException unwrapped and leaves
    // the stream unread.
    requireIdle();
    try {
        std::vector<int8_t> bytes;
        try {
            bytes = StreamUtils::copyStreamToByteArray(input);
        } catch (const IOException &) {
            StreamUtils::closeQuietly(&input);
            throw SerializationException("Error reading input.", std::current_exception());
        }
        StreamUtils::closeQuietly(&input);
        std::string text = repairUtf8(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
        // Frees the raw bytes before the parse, which needs the repaired copy alone.
        bytes = {};
        return parse(text);
    } catch (...) {
        // Syntax errors are wrapped as well, since the parse runs inside the try; the cause tells
        // them from failed reads.
        throw SerializationException("Error reading stream.", std::current_exception());
    }
}

Ref<JsonValue> JsonReader::parse(Reader &reader) {
    requireIdle();
    std::u16string buffer(1024, u'\0');
    size_t count = 0;
    readWhole(reader, [&] {
        // Doubling keeps the span handed to the reader non-empty.
        if (count == buffer.size()) buffer.resize(buffer.size() * 2);
        int32_t n = readChecked(reader, std::span<char16_t>(buffer.data() + count, buffer.size() - count));
        if (n < 0) return false;
        count += static_cast<size_t>(n);
        return true;
    });
    buffer.resize(count);
    return parse(toUtf8(buffer));
}

Ref<JsonValue> JsonReader::parse(const FileHandle &file) {
    requireIdle();
    Ref<InputStream> input;
    try {
        input = file.readText();
    } catch (...) {
        throw SerializationException("Error reading file: " + file.toString(), std::current_exception());
    }
    try {
        return parseUtf8(*input);
    } catch (...) {
        throw SerializationException("Error parsing file: " + file.toString(), std::current_exception());
    }
}

Ref<JsonValue> JsonReader::parseUtf8(InputStream &input) {
    KeptBuffer::Bytes bytes = keptBuffer().take();
    size_t size = 0;
    readWhole(input, [&] {
        if (size == bytes.capacity) {
            // Full: the stream says how much is left (one byte more shows the end).
            size_t more = static_cast<size_t>(std::max(0, input.available())) + 1;
            // With 100000 bytes available the first buffer gets 100001: the read that finds the
            // end still has room and does not force another growth. Where the stream announces
            // little, the buffer starts at SMALL and doubles.
            bytes.grow(size, std::max(size + more, std::max(bytes.capacity * 2, KeptBuffer::SMALL)));
        }
        // The count comes back as an int32_t, so a single read is not offered more room than that
        // can express.
        size_t room = std::min<size_t>(bytes.capacity - size, std::numeric_limits<int32_t>::max());
        int32_t n = readChecked(input, std::span<int8_t>(reinterpret_cast<int8_t *>(bytes.data.get()) + size, room));
        if (n < 0) return false;
        size += static_cast<size_t>(n);
        return true;
    });
    // The text goes back for the next file however the parse ends.
    struct GiveBack {
        KeptBuffer::Bytes &bytes;
        size_t used;
        // giveBack is declared after bytes and so destroyed first, while bytes still owns the
        // memory. The text below points into that memory, so the parse must be over by then; the
        // nodes hold copies.
        ~GiveBack() { keptBuffer().give(std::move(bytes), used); }
    } giveBack{bytes, size};
    std::string_view text(bytes.data.get(), size);
    if (isWellFormedUtf8(text)) return parse(text);
    // Malformed bytes read as the UTF-8 text reader decodes them, each bad sequence as U+FFFD.
    ByteArrayInputStream stream(std::vector<int8_t>(bytes.data.get(), bytes.data.get() + size));
    InputStreamReader reader(stream, std::optional<std::string>("UTF-8"));
    return parse(reader);
}

Ref<JsonValue> JsonReader::parse(std::string_view data, int32_t offset, int32_t end) {
    requireIdle();
    // The range is [offset, end) in bytes. An empty one is allowed.
    if (offset < 0 || end < offset || static_cast<size_t>(end) > data.size())
        throw IndexException("offset " + toText(offset) + ", end " + toText(end) + ", length " +
                             toText(static_cast<int64_t>(data.size())));
    // Only a plain reader may skip the callbacks: a subclass hears every one.
    if (typeid(*this) == typeid(JsonReader)) {
        // A local document, not document_: no callbacks run on this path. If the parser gives up,
        // the document goes at the end of this block with its partial tree, before the lenient
        // parse makes its own.
        auto document = std::make_shared<JsonDocument>();
        StrictParser strict(*document, data.data() + offset, data.data() + end);
        if (JsonValue *root = strict.run()) {
            document->finish();
            // The reference owns the whole document, so the tree lives as long as some reference
            // into it.
            return document->ref(root);
        }
    }
    return parseLenient(data, offset, end);
}

void JsonReader::releaseKeptMemory() {
    JsonDocument::releaseKeptMemory();
    // The returned buffer is a temporary that is freed at the end of this statement, after the
    // lock is gone.
    keptBuffer().take();
}

Ref<JsonValue> JsonReader::parseLenient(std::string_view data, int32_t offset, int32_t end) {
    // From here until the reset below, requireIdle throws, which stops a callback from parsing
    // with this reader.
    document_ = std::make_shared<JsonDocument>();
    Machine machine(*this, data, static_cast<size_t>(offset), static_cast<size_t>(end));
    std::exception_ptr failure;
    try {
        machine.run();
        // A bare root that reaches the end of the text has met no byte that ends it, so its value
        // is made here, inside the try because it calls back.
        if (machine.position() >= static_cast<size_t>(end) && machine.finishedInBareValue()) machine.endBareValue();
    } catch (...) {
        failure = std::current_exception();
    }

    // The parse state is cleared before any of the throws below, so the reader can be used again
    // after a failed parse.
    Ref<JsonValue> root = std::move(root_);
    root_.reset();
    current_.reset();
    elements_.clear();
    lastChild_.clear();
    document_->finish();
    document_.reset();

    size_t stop = machine.position();
    // The order of these tests picks the message. A stop short of the end has a place to show. At
    // the end, an open container explains more than the exception, so "[1, 2" is reported as an
    // unmatched bracket.
    if (stop < static_cast<size_t>(end)) {
        // Counted from the start of data, also when the range starts later. Line feeds count, a
        // lone carriage return does not.
        size_t line = 1 + static_cast<size_t>(std::count(data.begin(), data.begin() + stop, '\n'));
        size_t from = unitsBack(data, stop, 32);
        size_t to = unitsForward(data, stop, static_cast<size_t>(end), 64);
        throw SerializationException("Error parsing JSON on line " + std::to_string(line) +
                                         " near: " + repairUtf8(data.substr(from, stop - from)) + "*ERROR*" +
                                         repairUtf8(data.substr(stop, to - stop)),
                                     failure);
    }
    if (int open = machine.innermost())
        throw SerializationException(open == 1 ? "Error parsing JSON, unmatched brace."
                                               : "Error parsing JSON, unmatched bracket.");
    if (failure) throw SerializationException("Error parsing JSON: " + repairUtf8(data), failure);
    // A text with nothing but white space and comments makes no node, so an empty reference comes
    // back and no exception.
    return root;
}

// --- Tree building ---

void JsonReader::setText(JsonValue &node, std::optional<std::string> text) {
    // A slot of 0 marks a node outside document storage, because place 0 of a chunk is its header.
    // Such nodes, and those in the full form, take the text themselves.
    if (node.slot_ && !node.full_ && text)
        JsonDocument::headerOf(node).document->setNumberText(node, *text);
    else
        node.setText(std::move(text));
}

Ref<JsonValue> JsonReader::newNode(JsonValue::ValueType type) {
    // Callbacks may also be called outside a parse; the node is then made on its own.
    if (!document_) return make<JsonValue>(type);
    return document_->ref(document_->node(type));
}

void JsonReader::startObject(std::optional<std::string> name) {
    Ref<JsonValue> node = newNode(JsonValue::ValueType::object);
    // The node joins the outer container before it becomes the current one. A root has no outer
    // container, and its name is dropped.
    if (current_) addChild(std::move(name), node);
    elements_.push_back(node);
    current_ = std::move(node);
}

void JsonReader::startArray(std::optional<std::string> name) {
    Ref<JsonValue> node = newNode(JsonValue::ValueType::array);
    if (current_) addChild(std::move(name), node);
    elements_.push_back(node);
    current_ = std::move(node);
}

void JsonReader::pop() {
    if (elements_.empty()) throw StateException("Array is empty.");
    // Each pop overwrites root_, so after the outermost container closes it holds the root.
    root_ = std::move(elements_.back());
    elements_.pop_back();
    // lastChild_ has an entry just for open containers that have a child, so an empty container
    // must not remove one: in [[],1] the inner close leaves the entry of the outer, and 1 is
    // linked behind [].
    if (current_ && current_->size_ > 0 && !lastChild_.empty()) lastChild_.pop_back();
    current_ = elements_.empty() ? nullptr : elements_.back();
}

void JsonReader::string(std::optional<std::string> name, std::optional<std::string> value) {
    Ref<JsonValue> node = newNode(value ? JsonValue::ValueType::stringValue : JsonValue::ValueType::nullValue);
    if (value) setText(*node, std::move(value));
    addChild(std::move(name), std::move(node));
}

void JsonReader::number(std::optional<std::string> name, double value, std::optional<std::string> stringValue) {
    Ref<JsonValue> node = newNode(JsonValue::ValueType::doubleValue);
    // The value goes in without a text; setText then chooses whether the document or the node
    // keeps the text.
    node->set(value, std::nullopt);
    setText(*node, std::move(stringValue));
    addChild(std::move(name), std::move(node));
}

void JsonReader::number(std::optional<std::string> name, int64_t value, std::optional<std::string> stringValue) {
    Ref<JsonValue> node = newNode(JsonValue::ValueType::longValue);
    node->set(value, std::nullopt);
    setText(*node, std::move(stringValue));
    addChild(std::move(name), std::move(node));
}

void JsonReader::boolean(std::optional<std::string> name, bool value) {
    Ref<JsonValue> node = newNode(JsonValue::ValueType::booleanValue);
    node->set(value);
    addChild(std::move(name), std::move(node));
}

void JsonReader::addChild(std::optional<std::string> name, Ref<JsonValue> child) {
    // Only the document being read takes names into its storage: another one's is complete.
    if (child->slot_ && !child->full_ && name && JsonDocument::headerOf(*child).document == document_.get())
        JsonDocument::headerOf(*child).document->setName(*child, *name);
    else
        child->setName(name);
    if (!current_) {
        // A value with no open container becomes the root, and stays current although it may be a
        // scalar.
        current_ = child;
        root_ = std::move(child);
        return;
    }
    if (!current_->isArray() && !current_->isObject()) {
        // The current node is a scalar root, which cannot hold children: the new node is not
        // linked and the root stays what it was.
        root_ = current_;
        return;
    }
    child->setParentLink(current_.get());
    JsonValue &container = *current_;
    // A container from outside this parse may keep its last child for edits, which these stores pass by.
    if (!container.slot_ || JsonDocument::headerOf(container).document != document_.get())
        container.keepLastChild(nullptr);
    if (container.size_ == 0 || lastChild_.empty()) {
        container.setChildLink(child.get());
        // Pushed with the first child, replaced by later ones, and removed in pop: one entry per
        // non-empty open container, in the order of elements_.
        lastChild_.push_back(child.get());
    } else {
        JsonValue *last = lastChild_.back();
        child->setPrevLink(last);
        last->setNextLink(child.get());
        lastChild_.back() = child.get();
    }
    // Raised after the links are set, since the test for a first child above reads it.
    container.size_++;
}

} // namespace vuz
