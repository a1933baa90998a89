#pragma once
// The engine's growable buffer of UTF-16 code units: appends numbers digit by digit without temporary strings,
// searches, replaces and compares (also ignoring case), and exposes its backing storage.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "vuz/utils/Object.h"
#include "vuz/utils/ObjectTraits.h"

namespace vuz {

class StringBuilder;

namespace appending {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// Pointers and references to builders, appended by their chars rather than through their text form.
template <class T> struct BuilderHandle : std::false_type {};
template <class T>
requires std::is_base_of_v<StringBuilder, std::remove_cv_t<T>>
struct BuilderHandle<T *> : std::true_type {
};
template <class T>
requires std::is_base_of_v<StringBuilder, std::remove_cv_t<T>>
struct BuilderHandle<std::shared_ptr<T>> : std::true_type {
};

// What the generic append and insert take: anything with a text form that no exact overload takes.
template <class T>
concept Appendable = !std::is_convertible_v<const T &, std::string_view> &&
                     !std::is_convertible_v<const T &, std::u16string_view> && !std::is_same_v<T, char>;
} // namespace appending

// UTF-8 strings (std::string_view) are read as text and indexed in UTF-16 units once converted; UTF-16 data
// (std::u16string_view, std::span<const char16_t>) stands for a plain char array.
class StringBuilder : public Object {
public:
    static constexpr int32_t INITIAL_CAPACITY = 16;

    StringBuilder();
    // A negative capacity is refused with an argument error.
    explicit StringBuilder(int32_t capacity);
    explicit StringBuilder(std::string_view text);
    explicit StringBuilder(std::u16string_view text);
    // Holds a copy of the other's used chars, with room for 16 more.
    explicit StringBuilder(const StringBuilder &other);
    StringBuilder(StringBuilder &&other) noexcept;
    StringBuilder &operator=(StringBuilder &&other) noexcept;
    StringBuilder &operator=(const StringBuilder &) = delete;

    // The live backing storage (capacity chars); the view is only valid until the builder next grows or trims.
    std::span<char16_t> getValue() { return chars; }
    std::span<const char16_t> getValue() const { return chars; }
    int32_t capacity() const { return static_cast<int32_t>(chars.size()); }
    int32_t length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    bool notEmpty() const { return length_ != 0; }

    char16_t charAt(int32_t index) const;
    void setCharAt(int32_t index, char16_t ch);
    void ensureCapacity(int32_t min);
    void getChars(int32_t start, int32_t end, std::span<char16_t> dst, int32_t offset) const;
    void setLength(int32_t newLength);
    void trimToSize();
    void clear() { length_ = 0; }

    std::string substring(int32_t start) const;
    std::string substring(int32_t start, int32_t end) const;
    std::string subSequence(int32_t start, int32_t end) const { return substring(start, end); }
    std::string toString() const override;
    std::string toStringAndClear();

    int32_t indexOf(std::string_view text) const { return indexOf(text, 0); }
    int32_t indexOf(std::string_view text, int32_t start) const;
    int32_t indexOf(std::u16string_view text, int32_t start = 0) const;
    int32_t indexOfIgnoreCase(std::string_view text, int32_t start) const;
    int32_t indexOfIgnoreCase(std::u16string_view text, int32_t start) const;
    bool contains(std::string_view text) const { return indexOf(text, 0) != -1; }
    bool containsIgnoreCase(std::string_view text) const { return indexOfIgnoreCase(text, 0) != -1; }
    int32_t lastIndexOf(std::string_view text) const { return lastIndexOf(text, length_); }
    int32_t lastIndexOf(std::string_view text, int32_t start) const;
    int32_t lastIndexOf(std::u16string_view text, int32_t start) const;

    int32_t codePointAt(int32_t index) const;
    int32_t codePointBefore(int32_t index) const;
    int32_t codePointCount(int32_t begin, int32_t end) const;
    int32_t offsetByCodePoints(int32_t index, int32_t offset) const;

    StringBuilder &append(bool value);
    StringBuilder &append(char16_t ch);
    // An ASCII char; a byte of a longer UTF-8 sequence belongs in a string instead.
    StringBuilder &append(char ch) { return append(static_cast<char16_t>(static_cast<unsigned char>(ch))); }
    StringBuilder &append(int32_t value) { return append(value, 0, u'0'); }
    StringBuilder &append(int32_t value, int32_t width) { return append(value, width, u'0'); }
    // Decimal digits filled on the left with fill up to width digits; the minus sign stands before the fill.
    StringBuilder &append(int32_t value, int32_t width, char16_t fill);
    StringBuilder &append(int64_t value) { return append(value, 0, u'0'); }
    StringBuilder &append(int64_t value, int32_t width) { return append(value, width, u'0'); }
    StringBuilder &append(int64_t value, int32_t width, char16_t fill);
    StringBuilder &append(float value);
    StringBuilder &append(double value);
    StringBuilder &append(std::string_view text);
    // Keeps literals away from append(bool); a null pointer reads "null".
    StringBuilder &append(const char *text) { return text ? append(std::string_view(text)) : appendNull(); }
    StringBuilder &append(std::u16string_view chars);
    StringBuilder &append(const char16_t *text) { return text ? append(std::u16string_view(text)) : appendNull(); }
    // The separator goes first unless the builder is empty.
    StringBuilder &append(std::string_view text, std::string_view separator);
    // count chars of a char array from offset.
    StringBuilder &append(std::span<const char16_t> chars, int32_t offset, int32_t count);
    // The UTF-16 units start to end-1 of a text.
    StringBuilder &append(std::string_view text, int32_t start, int32_t end);
    // "null" for a null builder.
    StringBuilder &append(const StringBuilder *other);
    StringBuilder &append(const StringBuilder &other) { return append(&other); }
    // count chars from offset of the other's backing storage, bounded by its capacity rather than its length.
    StringBuilder &append(const StringBuilder *other, int32_t offset, int32_t count);
    StringBuilder &append(const StringBuilder &other, int32_t offset, int32_t count) {
        return append(&other, offset, count);
    }
    // Any item by its text form; null references and empty optionals read "null".
    template <class T>
    requires appending::Appendable<T> StringBuilder &append(const T &value) {
        if constexpr (appending::IsOptional<T>::value) {
            if (!value) return appendNull();
            return append(*value);
        } else if constexpr (appending::BuilderHandle<T>::value) {
            return append(static_cast<const StringBuilder *>(&*value));
        } else {
            return append(std::string_view(textOf(value)));
        }
    }
    StringBuilder &appendLine(std::string_view text);
    template <class S>
    requires std::same_as<S, std::optional<std::string>> StringBuilder &appendLine(const S &text) {
        return text ? appendLine(std::string_view(*text)) : appendNull().append(u'\n');
    }
    StringBuilder &appendCodePoint(int32_t codePoint);

    StringBuilder &insert(int32_t index, bool value);
    // Refuses an index outside 0..length with "index=" and the index.
    StringBuilder &insert(int32_t index, char16_t ch);
    StringBuilder &insert(int32_t index, char ch) {
        return insert(index, static_cast<char16_t>(static_cast<unsigned char>(ch)));
    }
    StringBuilder &insert(int32_t index, int32_t value);
    StringBuilder &insert(int32_t index, int64_t value);
    StringBuilder &insert(int32_t index, float value);
    StringBuilder &insert(int32_t index, double value);
    StringBuilder &insert(int32_t index, std::string_view text);
    StringBuilder &insert(int32_t index, const char *text) {
        return insert(index, text ? std::string_view(text) : std::string_view("null"));
    }
    StringBuilder &insert(int32_t index, std::u16string_view chars);
    StringBuilder &insert(int32_t index, const char16_t *text) {
        return insert(index, text ? std::u16string_view(text) : std::u16string_view(u"null"));
    }
    // count chars of a char array from start.
    StringBuilder &insert(int32_t index, std::span<const char16_t> chars, int32_t start, int32_t count);
    // The UTF-16 units start to end-1 of a text.
    StringBuilder &insert(int32_t index, std::string_view text, int32_t start, int32_t end);
    template <class T>
    requires appending::Appendable<T> StringBuilder &insert(int32_t index, const T &value) {
        if constexpr (appending::IsOptional<T>::value) {
            if (!value) return insert(index, std::u16string_view(u"null"));
            return insert(index, *value);
        } else if constexpr (appending::BuilderHandle<T>::value) {
            if (isNull(value)) return insert(index, std::u16string_view(u"null"));
            return insert(index, std::u16string_view(value->chars.data(), value->length_));
        } else if constexpr (std::is_base_of_v<StringBuilder, T>) {
            return insert(index, std::u16string_view(value.chars.data(), value.length_));
        } else {
            return insert(index, std::string_view(textOf(value)));
        }
    }

    // Named with a trailing underscore because delete is a keyword.
    StringBuilder &delete_(int32_t start, int32_t end);
    StringBuilder &deleteCharAt(int32_t index);
    StringBuilder &replace(int32_t start, int32_t end, std::string_view text);
    // Every occurrence, left to right; the search resumes after each inserted replacement. An empty find text
    // is refused with an argument error.
    StringBuilder &replace(std::string_view find, std::string_view replacement);
    StringBuilder &replace(char16_t find, std::string_view replacement);
    // Reverses the units, keeping each well-formed surrogate pair in order.
    StringBuilder &reverse();

    bool equals(const Object *other) const override;
    bool equals(const StringBuilder &other) const { return equals(static_cast<const Object *>(&other)); }
    int32_t hashCode() const override;
    bool equalsIgnoreCase(const StringBuilder *other) const;
    bool equalsIgnoreCase(const StringBuilder &other) const { return equalsIgnoreCase(&other); }
    bool equalsIgnoreCase(std::string_view other) const;

    // The chars the value takes in the radix: a minus sign plus the digits of its magnitude.
    static int32_t numChars(int32_t value, int32_t radix);
    static int32_t numChars(int64_t value, int32_t radix);

private:
    static constexpr char16_t digits[10] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9'};

    void enlargeBuffer(int32_t min);
    void move(int32_t size, int32_t index);
    StringBuilder &appendNull();
    void append0(const char16_t *source, int32_t count);
    void append0(char16_t ch);
    void append0(std::string_view utf8);
    void insert0(int32_t index, std::u16string_view text);
    void replace0(int32_t start, int32_t end, std::u16string_view text);
    int32_t indexOf0(std::u16string_view text, int32_t start, bool ignoreCase) const;
    template <class I> void appendInteger(I value, int32_t width, char16_t fill);
    bool owns(const char16_t *pointer) const;

    std::vector<char16_t> chars;
    int32_t length_ = 0;
};

} // namespace vuz
