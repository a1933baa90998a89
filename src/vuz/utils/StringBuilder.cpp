/*
 * Builds text in a vector of UTF-16 units whose full size is the capacity, with length_ marking
 * how much of it is text. UTF-8 comes in through toUtf16, or by direct copy for appended ASCII,
 * and goes out through toUtf8. Overloads for different types lead into shared workers such as
 * append0, insert0, replace0 and indexOf0. Indexes and lengths count UTF-16 units, not bytes or
 * characters. Growth replaces the vector, so text lying in the builder's own storage is copied
 * before use. Units past length_ may be leftovers and must not be read as text.
 */
#include "vuz/utils/StringBuilder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
int32_t toCodePoint(char16_t high, char16_t low) {
    // The pair D83D DE00 gives 0x3D << 10 plus 0x200 plus 0x10000, which is 0x1F600.
    return ((high - 0xD800) << 10) + (low - 0xDC00) + 0x10000;
}

[[noreturn]] void outOfRange(int32_t index) {
    throw IndexException("String index out of range: " + toText(index));
}

// Lengths are 32-bit; a request beyond that can never be met.
int32_t checkedLength(int64_t length) {
    if (length > std::numeric_limits<int32_t>::max()) throw RuntimeException("Required length is too large.");
    return static_cast<int32_t>(length);
}

int32_t length32(std::u16string_view text) {
    return checkedLength(static_cast<int64_t>(text.size()));
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

StringBuilder::StringBuilder() : chars(INITIAL_CAPACITY) {}

StringBuilder::StringBuilder(int32_t capacity) {
    if (capacity < 0) throw ArgumentException();
    chars.resize(capacity);
}

// The converted text is a temporary that lives until the delegated constructor has finished
// copying it.
StringBuilder::StringBuilder(std::string_view text) : StringBuilder(std::u16string_view(toUtf16(text))) {}

StringBuilder::StringBuilder(std::u16string_view text)
    : chars(checkedLength(static_cast<int64_t>(text.size()) + INITIAL_CAPACITY)) {
    std::copy(text.begin(), text.end(), chars.begin());
    length_ = static_cast<int32_t>(text.size());
}

// Copies the used units only; the copy's spare room is INITIAL_CAPACITY whatever the capacity of
// other.
StringBuilder::StringBuilder(const StringBuilder &other)
    : Object(), chars(checkedLength(other.length_ + int64_t{INITIAL_CAPACITY})), length_(other.length_) {
    std::copy_n(other.chars.begin(), length_, chars.begin());
}

// Sets other to length 0 with no storage, which keeps it usable: its next append grows from
// capacity 0.
StringBuilder::StringBuilder(StringBuilder &&other) noexcept
    : Object(), chars(std::move(other.chars)), length_(std::exchange(other.length_, 0)) {
    other.chars.clear();
}

StringBuilder &StringBuilder::operator=(StringBuilder &&other) noexcept {
    if (this != &other) {
        chars = std::move(other.chars);
        length_ = std::exchange(other.length_, 0);
        other.chars.clear();
    }
    return *this;
}

char16_t StringBuilder::charAt(int32_t index) const {
    if (index < 0 || index >= length_) outOfRange(index);
    return chars[index];
}

void StringBuilder::setCharAt(int32_t index, char16_t ch) {
    if (index < 0 || index >= length_) outOfRange(index);
    chars[index] = ch;
}

void StringBuilder::enlargeBuffer(int32_t min) {
    // Grows by half plus 2, so 16 becomes 26, unless min asks for more; the 2 lets a capacity of 0
    // grow at all.
    int32_t grown = wrapAdd(wrapAdd(capacity(), capacity() >> 1), 2);
    std::vector<char16_t> larger(std::max(min, grown));
    std::copy_n(chars.begin(), length_, larger.begin());
    chars.swap(larger);
}

void StringBuilder::ensureCapacity(int32_t min) {
    if (min <= capacity()) return;
    // Asks for double plus 2, which beats the growth by half: 16 becomes 34 even for a min of 17.
    enlargeBuffer(std::max(min, wrapAdd(wrapMul(capacity(), 2), 2)));
}

// Opens a gap of size units at index by shifting the tail up, and leaves length_ alone, so the
// caller fills the gap and then adds to length_.
void StringBuilder::move(int32_t size, int32_t index) {
    if (capacity() - length_ >= size) {
        std::memmove(chars.data() + index + size, chars.data() + index, (length_ - index) * sizeof(char16_t));
        return;
    }
    // Too little room: head and tail are copied straight to their final places in new storage, so
    // the tail moves once.
    int64_t wanted = std::max(int64_t{length_} + size, 2 * int64_t{capacity()} + 2);
    std::vector<char16_t> larger(checkedLength(wanted));
    std::copy_n(chars.begin(), index, larger.begin());
    std::copy(chars.begin() + index, chars.begin() + length_, larger.begin() + index + size);
    chars.swap(larger);
}

void StringBuilder::getChars(int32_t start, int32_t end, std::span<char16_t> dst, int32_t offset) const {
    if (start > length_ || end > length_ || start > end) throw IndexException();
    int32_t count = end - start;
    if (start < 0) throw IndexException("arraycopy: source index " + toText(start) + " out of bounds");
    // The 64-bit sum keeps an offset near the int32_t limit from wrapping past the check.
    if (offset < 0 || int64_t{offset} + count > static_cast<int64_t>(dst.size()))
        throw IndexException("arraycopy: destination range " + toText(offset) + " + " + toText(count) +
                             " out of bounds for length " + toText(static_cast<int64_t>(dst.size())));
    std::copy_n(chars.begin() + start, count, dst.begin() + offset);
}

void StringBuilder::setLength(int32_t newLength) {
    if (newLength < 0) outOfRange(newLength);
    // Fresh storage is zero past length_, but storage that stays may hold deleted units there, so
    // only that case is filled with zeros.
    if (newLength > capacity())
        enlargeBuffer(newLength);
    else if (length_ < newLength)
        std::fill(chars.begin() + length_, chars.begin() + newLength, u'\0');
    length_ = newLength;
}

void StringBuilder::trimToSize() {
    // Shrinking the vector in place would keep the old allocation; a new vector of exactly length_
    // units replaces it.
    if (length_ < capacity()) chars = std::vector<char16_t>(chars.begin(), chars.begin() + length_);
}

std::string StringBuilder::substring(int32_t start) const {
    if (start < 0 || start > length_) outOfRange(start);
    return toUtf8(std::u16string_view(chars.data() + start, length_ - start));
}

std::string StringBuilder::substring(int32_t start, int32_t end) const {
    if (start < 0 || end < start || end > length_) throw IndexException();
    return toUtf8(std::u16string_view(chars.data() + start, end - start));
}

std::string StringBuilder::toString() const {
    return toUtf8(std::u16string_view(chars.data(), length_));
}

std::string StringBuilder::toStringAndClear() {
    std::string text = toString();
    clear();
    return text;
}

int32_t StringBuilder::indexOf0(std::u16string_view text, int32_t start, bool ignoreCase) const {
    if (start < 0) start = 0;
    int32_t count = length32(text);
    // Empty text is found at start, held to the length: with length 3, start 5 gives 3.
    if (count == 0) return start < length_ || start == 0 ? start : length_;
    // The last index where text still fits: length 5 and count 2 give 3; a longer text makes it
    // negative and ends the search below.
    int32_t maxIndex = length_ - count;
    if (start > maxIndex) return -1;
    auto matches = [&](char16_t c, char16_t wanted) {
        if (!ignoreCase) return c == wanted;
        // Only the wanted unit is folded, to its upper case and from there back to lower; the
        // builder's unit must equal one of the two.
        char16_t upper = toUpperCase(wanted);
        return c == upper || c == toLowerCase(upper);
    };
    for (int32_t i = start; i <= maxIndex; i++) {
        if (!matches(chars[i], text[0])) continue;
        int32_t o = 1;
        while (o < count && matches(chars[i + o], text[o]))
            o++;
        if (o == count) return i;
    }
    return -1;
}

int32_t StringBuilder::indexOf(std::string_view text, int32_t start) const {
    return indexOf0(toUtf16(text), start, false);
}

int32_t StringBuilder::indexOf(std::u16string_view text, int32_t start) const {
    return indexOf0(text, start, false);
}

int32_t StringBuilder::indexOfIgnoreCase(std::string_view text, int32_t start) const {
    return indexOf0(toUtf16(text), start, true);
}

int32_t StringBuilder::indexOfIgnoreCase(std::u16string_view text, int32_t start) const {
    return indexOf0(text, start, true);
}

int32_t StringBuilder::lastIndexOf(std::string_view text, int32_t start) const {
    return lastIndexOf(std::u16string_view(toUtf16(text)), start);
}

int32_t StringBuilder::lastIndexOf(std::u16string_view text, int32_t start) const {
    int32_t count = length32(text);
    if (count > length_ || start < 0) return -1;
    if (count == 0) return std::min(start, length_);
    // start is the highest index a match may begin at; in "abcab" the search for "ab" from 9
    // begins at 3, so no read passes length_.
    start = std::min(start, length_ - count);
    for (int32_t i = start; i >= 0; i--) {
        if (chars[i] != text[0]) continue;
        int32_t o = 1;
        while (o < count && chars[i + o] == text[o])
            o++;
        if (o == count) return i;
    }
    return -1;
}

int32_t StringBuilder::codePointAt(int32_t index) const {
    if (index < 0 || index >= length_) outOfRange(index);
    char16_t c = chars[index];
    // The bound on index + 1 keeps a leftover unit past the text from completing a pair; a lone
    // surrogate is returned as it is.
    if (isHighSurrogate(c) && index + 1 < length_ && isLowSurrogate(chars[index + 1]))
        return toCodePoint(c, chars[index + 1]);
    return c;
}

int32_t StringBuilder::codePointBefore(int32_t index) const {
    if (index < 1 || index > length_) outOfRange(index);
    char16_t c = chars[index - 1];
    if (isLowSurrogate(c) && index >= 2 && isHighSurrogate(chars[index - 2])) return toCodePoint(chars[index - 2], c);
    return c;
}

int32_t StringBuilder::codePointCount(int32_t begin, int32_t end) const {
    if (begin < 0 || end > length_ || end < begin) throw IndexException();
    int32_t count = end - begin;
    // Starts from the number of units and takes one off per full pair: three units forming a
    // letter and a pair count 2. A pair cut by end is not joined.
    for (int32_t i = begin; i + 1 < end; i++) {
        if (isHighSurrogate(chars[i]) && isLowSurrogate(chars[i + 1])) {
            count--;
            i++;
        }
    }
    return count;
}

int32_t StringBuilder::offsetByCodePoints(int32_t index, int32_t offset) const {
    if (index < 0 || index > length_) throw IndexException();
    int32_t x = index;
    if (offset >= 0) {
        int32_t i = 0;
        for (; x < length_ && i < offset; i++) {
            // x steps over one unit first and over a second only if the two form a pair, so each
            // round is one code point.
            if (isHighSurrogate(chars[x++]) && x < length_ && isLowSurrogate(chars[x])) x++;
        }
        if (i < offset) throw IndexException();
    } else {
        int32_t i = offset;
        // i counts up from the negative offset, so offset never needs negating, which the lowest
        // int32_t would not survive.
        for (; x > 0 && i < 0; i++) {
            if (isLowSurrogate(chars[--x]) && x > 0 && isHighSurrogate(chars[x - 1])) x--;
        }
        if (i < 0) throw IndexException();
    }
    return x;
}

bool StringBuilder::owns(const char16_t *pointer) const {
    // The library's comparison objects order pointers from unrelated arrays, for which the plain
    // operators promise nothing.
    std::less_equal<const char16_t *> atOrAfter;
    std::less<const char16_t *> before;
    return atOrAfter(chars.data(), pointer) && before(pointer, chars.data() + chars.size());
}

void StringBuilder::append0(char16_t ch) {
    if (length_ == capacity()) enlargeBuffer(checkedLength(int64_t{length_} + 1));
    chars[length_++] = ch;
}

void StringBuilder::append0(const char16_t *source, int32_t count) {
    if (owns(source)) {
        // Our own storage may move when it grows: read it from a copy.
        std::u16string copy(source, count);
        // The copy lies outside the storage, so the nested call takes the path below.
        append0(copy.data(), count);
        return;
    }
    int32_t newLength = checkedLength(int64_t{length_} + count);
    if (newLength > capacity()) enlargeBuffer(newLength);
    std::copy_n(source, count, chars.begin() + length_);
    length_ = newLength;
}

void StringBuilder::append0(std::string_view utf8) {
    // ASCII bytes equal their UTF-16 units, so they skip the conversion and are copied one to one
    // below.
    if (!isAscii(utf8)) {
        std::u16string text = toUtf16(utf8);
        append0(text.data(), length32(text));
        return;
    }
    int32_t newLength = checkedLength(int64_t{length_} + static_cast<int64_t>(utf8.size()));
    if (newLength > capacity()) enlargeBuffer(newLength);
    std::copy(utf8.begin(), utf8.end(), chars.begin() + length_);
    length_ = newLength;
}

StringBuilder &StringBuilder::appendNull() {
    int32_t needed = checkedLength(int64_t{length_} + 4);
    if (needed > capacity()) enlargeBuffer(needed);
    for (char16_t c : std::u16string_view(u"null"))
        append0(c);
    return *this;
}

StringBuilder &StringBuilder::append(bool value) {
    append0(value ? std::string_view("true") : std::string_view("false"));
    return *this;
}

StringBuilder &StringBuilder::append(char16_t ch) {
    append0(ch);
    return *this;
}

template <class I> void StringBuilder::appendInteger(I value, int32_t width, char16_t fill) {
    // The lowest value has no positive counterpart in I, so it is written out whole before the
    // sign is flipped below.
    if (value == std::numeric_limits<I>::min()) {
        append0(std::string_view(sizeof(I) == 4 ? "-2147483648" : "-9223372036854775808"));
        return;
    }
    if (value < 0) {
        append0(u'-');
        value = -value;
    }
    if (width > 1) {
        // The fill goes between sign and digits, and width counts digits only: -5 with width 3 and
        // fill 0 gives -005.
        for (int32_t j = width - numChars(value, 10); j > 0; --j)
            append0(fill);
    }
    I power = sizeof(I) == 4 ? I{1000000000} : static_cast<I>(1000000000000000000LL);
    for (; power > 1; power /= 10) {
        // Powers above the value write nothing, which drops leading zeros; for 305, 100 gives 3
        // and 10 gives 30 % 10 = 0, and the line after the loop adds 5.
        if (value >= power) append0(digits[(value / power) % 10]);
    }
    // Outside the loop so that the value 0 still gives one digit.
    append0(digits[value % 10]);
}

StringBuilder &StringBuilder::append(int32_t value, int32_t width, char16_t fill) {
    appendInteger(value, width, fill);
    return *this;
}

StringBuilder &StringBuilder::append(int64_t value, int32_t width, char16_t fill) {
    appendInteger(value, width, fill);
    return *this;
}

StringBuilder &StringBuilder::append(float value) {
    append0(toText(value));
    return *this;
}

StringBuilder &StringBuilder::append(double value) {
    append0(toText(value));
    return *this;
}

StringBuilder &StringBuilder::append(std::string_view text) {
    append0(text);
    return *this;
}

StringBuilder &StringBuilder::append(std::u16string_view units) {
    append0(units.data(), length32(units));
    return *this;
}

StringBuilder &StringBuilder::append(std::string_view text, std::string_view separator) {
    // No separator before the first text: "a" and then "b" with ", " give "a, b".
    if (length_ > 0) append0(separator);
    append0(text);
    return *this;
}

StringBuilder &StringBuilder::append(std::span<const char16_t> array, int32_t offset, int32_t count) {
    int64_t size = static_cast<int64_t>(array.size());
    if (offset < 0 || offset > size) throw IndexException("Offset out of bounds: " + toText(offset));
    if (count < 0 || count > size - offset) throw IndexException("Length out of bounds: " + toText(count));
    append0(array.data() + offset, count);
    return *this;
}

StringBuilder &StringBuilder::append(std::string_view text, int32_t start, int32_t end) {
    // The text is decoded first because start and end count UTF-16 units: é is two bytes in UTF-8
    // but one unit.
    std::u16string units = toUtf16(text);
    if (start < 0 || end < 0 || start > end || end > length32(units)) throw IndexException();
    append0(units.data() + start, end - start);
    return *this;
}

StringBuilder &StringBuilder::append(const StringBuilder *other) {
    if (other == nullptr) return appendNull();
    append0(other->chars.data(), other->length_);
    return *this;
}

StringBuilder &StringBuilder::append(const StringBuilder *other, int32_t offset, int32_t count) {
    if (other == nullptr) return appendNull();
    return append(std::span<const char16_t>(other->chars), offset, count);
}

StringBuilder &StringBuilder::appendLine(std::string_view text) {
    append0(text);
    append0(u'\n');
    return *this;
}

StringBuilder &StringBuilder::appendCodePoint(int32_t codePoint) {
    if (codePoint < 0 || codePoint > 0x10FFFF)
        throw ArgumentException("Not a valid Unicode code point: " + toText(codePoint));
    if (codePoint < 0x10000) {
        char16_t unit = static_cast<char16_t>(codePoint);
        append0(&unit, 1);
    } else {
        // For 0x1F600 offset is 0xF600; its top bits 0x3D give D83D and its low ten bits 0x200
        // give DE00.
        int32_t offset = codePoint - 0x10000;
        char16_t pair[2] = {static_cast<char16_t>(0xD800 + (offset >> 10)),
                            static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
        append0(pair, 2);
    }
    return *this;
}

void StringBuilder::insert0(int32_t index, std::u16string_view text) {
    // Checked before the empty text returns, so a bad index raises even when nothing would be
    // inserted; index equal to length_ appends.
    if (index < 0 || index > length_) outOfRange(index);
    if (text.empty()) return;
    if (owns(text.data())) {
        // Opening the gap moves our own storage: insert from a copy.
        std::u16string copy(text);
        insert0(index, copy);
        return;
    }
    int32_t count = length32(text);
    checkedLength(int64_t{length_} + count);
    move(count, index);
    std::copy(text.begin(), text.end(), chars.begin() + index);
    length_ += count;
}

StringBuilder &StringBuilder::insert(int32_t index, bool value) {
    insert0(index, value ? std::u16string_view(u"true") : std::u16string_view(u"false"));
    return *this;
}

StringBuilder &StringBuilder::insert(int32_t index, char16_t ch) {
    if (index < 0 || index > length_) throw IndexException("index=" + toText(index));
    checkedLength(int64_t{length_} + 1);
    move(1, index);
    chars[index] = ch;
    length_++;
    return *this;
}

StringBuilder &StringBuilder::insert(int32_t index, int32_t value) {
    insert0(index, toUtf16(toText(value)));
    return *this;
}

StringBuilder &StringBuilder::insert(int32_t index, int64_t value) {
    insert0(index, toUtf16(toText(value)));
    return *this;
}

StringBuilder &StringBuilder::insert(int32_t index, float value) {
    insert0(index, toUtf16(toText(value)));
    return *this;
}

StringBuilder &StringBuilder::insert(int32_t index, double value) {
    insert0(index, toUtf16(toText(value)));
    return *this;
}

StringBuilder &StringBuilder::insert(int32_t index, std::string_view text) {
    insert0(index, toUtf16(text));
    return *this;
}

StringBuilder &StringBuilder::insert(int32_t index, std::u16string_view units) {
    insert0(index, units);
    return *this;
}

StringBuilder &StringBuilder::insert(int32_t index, std::span<const char16_t> array, int32_t start, int32_t count) {
    if (index < 0 || index > length_) outOfRange(index);
    int64_t size = static_cast<int64_t>(array.size());
    if (start < 0 || count < 0 || int64_t{start} + count > size)
        throw IndexException("offset " + toText(start) + ", length " + toText(count) + ", char[].length " +
                             toText(size));
    insert0(index, std::u16string_view(array.data() + start, count));
    return *this;
}

StringBuilder &StringBuilder::insert(int32_t index, std::string_view text, int32_t start, int32_t end) {
    std::u16string units = toUtf16(text);
    if (index < 0 || index > length_ || start < 0 || end < 0 || start > end || end > length32(units))
        throw IndexException();
    insert0(index, std::u16string_view(units).substr(start, end - start));
    return *this;
}

StringBuilder &StringBuilder::delete_(int32_t start, int32_t end) {
    if (start < 0) throw IndexException();
    // An end past the text is cut to it; a start past the text then lies above end and is refused,
    // while start equal to length_ deletes nothing.
    end = std::min(end, length_);
    if (end == start) return *this;
    if (end < start) throw IndexException();
    // The target begins before the source, so copying forward is correct for the overlap; units
    // left past the new length stay in storage.
    std::copy(chars.begin() + end, chars.begin() + length_, chars.begin() + start);
    length_ -= end - start;
    return *this;
}

StringBuilder &StringBuilder::deleteCharAt(int32_t index) {
    if (index < 0 || index >= length_) outOfRange(index);
    std::copy(chars.begin() + index + 1, chars.begin() + length_, chars.begin() + index);
    length_--;
    return *this;
}

void StringBuilder::replace0(int32_t start, int32_t end, std::u16string_view text) {
    if (start < 0) throw IndexException();
    end = std::min(end, length_);
    if (end == start) {
        insert0(start, text);
        return;
    }
    if (end < start) throw IndexException();
    if (owns(text.data())) {
        std::u16string copy(text);
        replace0(start, end, copy);
        return;
    }
    int32_t count = length32(text);
    // Positive when the text shrinks: in "abcdef", 1..4 replaced by "X" gives 2, the tail from 4
    // moves to 2 and the result is "aXef".
    int32_t diff = end - start - count;
    if (diff > 0) {
        std::copy(chars.begin() + end, chars.begin() + length_, chars.begin() + start + count);
    } else if (diff < 0) {
        checkedLength(int64_t{length_} - diff);
        // Replacing 1..2 of "abc" by "XYZ" has diff -2, so a gap of 2 opens at end and shifts only
        // the tail.
        move(-diff, end);
    }
    std::copy(text.begin(), text.end(), chars.begin() + start);
    length_ -= diff;
}

StringBuilder &StringBuilder::replace(int32_t start, int32_t end, std::string_view text) {
    replace0(start, end, toUtf16(text));
    return *this;
}

StringBuilder &StringBuilder::replace(std::string_view find, std::string_view replacement) {
    // The empty text is found everywhere, even right after each replacement: the loop would never end.
    if (find.empty()) throw ArgumentException("find cannot be empty.");
    std::u16string findUnits = toUtf16(find);
    std::u16string replacementUnits = toUtf16(replacement);
    int32_t findLength = length32(findUnits);
    int32_t replacementLength = length32(replacementUnits);
    // The search goes on behind the inserted text, so replacing "a" by "aa" does not find its own
    // output again.
    for (int32_t i = indexOf0(findUnits, 0, false); i != -1; i = indexOf0(findUnits, i + replacementLength, false)) {
        replace0(i, i + findLength, replacementUnits);
    }
    return *this;
}

StringBuilder &StringBuilder::replace(char16_t find, std::string_view replacement) {
    std::u16string units = toUtf16(replacement);
    int32_t replacementLength = length32(units);
    int32_t i = 0;
    // length_ is read anew each round because replace0 changes it; with an empty replacement i
    // stays, and the unit that moved into its place is tested next.
    while (i != length_) {
        if (chars[i] == find) {
            replace0(i, i + 1, units);
            i += replacementLength;
        } else {
            i++;
        }
    }
    return *this;
}

// Swaps units from both ends inward but keeps each surrogate pair in high-low order. frontHigh and
// endLow hold units read ahead of the writes, and allowFront or allowEnd turns false when one half
// of a pair is written and the other is still held, so that the held half is not matched into a
// new pair. For a, D83D, DE00 the first round writes D83D to slot 0 and a to slot 2, and DE00 is
// placed after the loop.
StringBuilder &StringBuilder::reverse() {
    if (length_ < 2) return *this;
    int32_t end = length_ - 1;
    char16_t frontHigh = chars[0];
    char16_t endLow = chars[end];
    bool allowFront = true;
    bool allowEnd = true;
    for (int32_t i = 0, mid = length_ / 2; i < mid; i++, end--) {
        char16_t frontLow = chars[i + 1];
        char16_t endHigh = chars[end - 1];
        bool surrogateFront = allowFront && isHighSurrogate(frontHigh) && isLowSurrogate(frontLow);
        // A lone pair stays as it is.
        if (surrogateFront && length_ < 3) return *this;
        bool surrogateEnd = allowEnd && isHighSurrogate(endHigh) && isLowSurrogate(endLow);
        allowFront = allowEnd = true;
        if (surrogateFront && surrogateEnd) {
            chars[end] = frontLow;
            chars[end - 1] = frontHigh;
            chars[i] = endHigh;
            chars[i + 1] = endLow;
            // Both ends held a pair: four slots are written, so the loop steps one extra unit at
            // each side.
            frontHigh = chars[i + 2];
            endLow = chars[end - 2];
            i++;
            end--;
        } else if (surrogateFront) {
            chars[end] = frontLow;
            chars[i] = endLow;
            endLow = endHigh;
            // The high half waits in frontHigh for the next slot inward from the end.
            allowFront = false;
        } else if (surrogateEnd) {
            chars[end] = frontHigh;
            chars[i] = endHigh;
            frontHigh = frontLow;
            // Mirror case: the low half waits in endLow for the next slot from the front.
            allowEnd = false;
        } else {
            chars[end] = frontHigh;
            chars[i] = endLow;
            frontHigh = frontLow;
            endLow = endHigh;
        }
    }
    // With an odd length the middle slot is outside the loop; it needs a write only when half a
    // pair is still held.
    if ((length_ & 1) == 1 && (!allowFront || !allowEnd)) chars[end] = allowFront ? endLow : frontHigh;
    return *this;
}

bool StringBuilder::equals(const Object *other) const {
    if (other == this) return true;
    auto *builder = dynamic_cast<const StringBuilder *>(other);
    if (builder == nullptr || builder->length_ != length_) return false;
    return std::equal(chars.begin(), chars.begin() + length_, builder->chars.begin());
}

int32_t StringBuilder::hashCode() const {
    // Seeded with the length: "a" gives 32, then 31 * 32 + 97 = 1089. The wrapping helpers are
    // used because overflow of signed integers is undefined in C++.
    int32_t h = 31 + length_;
    for (int32_t i = 0; i < length_; i++)
        h = wrapAdd(wrapMul(31, h), static_cast<int32_t>(chars[i]));
    return h;
}

namespace {
bool sameIgnoringCase(std::u16string_view mine, std::u16string_view other) {
    if (mine.size() != other.size()) return false;
    for (size_t i = 0; i < mine.size(); i++) {
        char16_t upper = toUpperCase(other[i]);
        if (mine[i] != upper && mine[i] != toLowerCase(upper)) return false;
    }
    return true;
}
} // namespace

bool StringBuilder::equalsIgnoreCase(const StringBuilder *other) const {
    if (other == this) return true;
    if (other == nullptr) return false;
    return sameIgnoringCase({chars.data(), static_cast<size_t>(length_)},
                            {other->chars.data(), static_cast<size_t>(other->length_)});
}

bool StringBuilder::equalsIgnoreCase(std::string_view other) const {
    return sameIgnoringCase({chars.data(), static_cast<size_t>(length_)}, toUtf16(other));
}

namespace {
template <class I> int32_t countChars(I value, I radix) {
    // Dividing a non-zero value by 1 or -1 never reaches 0, so the loop below would not end.
    if (radix == 1 || radix == -1) throw ArgumentException("radix can't be 1 or -1: " + toText(radix));
    // One for the sign and one for the first digit: -42 in radix 10 starts at 2, and one division
    // to -4 makes 3.
    int32_t result = value < 0 ? 2 : 1;
    while ((value = divide(value, radix)) != 0)
        ++result;
    return result;
}
} // namespace

int32_t StringBuilder::numChars(int32_t value, int32_t radix) {
    return countChars(value, radix);
}

int32_t StringBuilder::numChars(int64_t value, int32_t radix) {
    return countChars(value, int64_t{radix});
}

} // namespace vuz
