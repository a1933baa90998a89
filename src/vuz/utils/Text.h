#pragma once
// Shared text helpers: UTF-8/UTF-16 conversion, the UTF-16 string hash, the one text form of every number
// type, number parsing, and single-unit case mapping.

#include <cstdint>
#include <string>
#include <string_view>

namespace vuz {

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);
std::string toUtf8(char16_t unit);
// Whether the bytes are well-formed UTF-8: no malformed or truncated sequence, overlong form, surrogate or code
// point past U+10FFFF.
bool isWellFormedUtf8(std::string_view bytes);
// The text itself when it is well-formed UTF-8, else its decoding with every malformed sequence read as U+FFFD.
std::string repairUtf8(std::string_view bytes);
// The number of UTF-16 code units the UTF-8 text stands for.
int32_t utf16Length(std::string_view utf8);

// h = 31 * h + unit over the UTF-16 code units, wrapping; "" hashes to 0.
int32_t stringHash(std::string_view utf8);
int32_t stringHash(std::u16string_view utf16);

// Orders two strings by their UTF-16 code units; only the sign is meaningful.
int compareStrings(std::string_view a, std::string_view b);
// Equal ignoring letter case unit by unit: two UTF-16 units match when equal or when their simple case
// mappings agree; texts of different UTF-16 length never match.
bool equalsIgnoreCase(std::string_view a, std::string_view b);

std::string toText(int32_t value);
std::string toText(int64_t value);
// The shortest decimal that reads back, at least one digit after the point, exponent form ("1.0E7",
// "1.0E-4") below 10^-3 and from 10^7 up, "NaN", "Infinity", "-Infinity".
std::string toText(float value);
std::string toText(double value);
std::string toText(bool value);
std::string toText(char16_t value);
// The unsigned hexadecimal digits of a value, lower case, without leading zeros ("0" for zero).
std::string toHexString(int32_t value);
std::string toHexString(int64_t value);

// Parsing raises NumberFormatException on text that is not a number.
int32_t parseInt(std::string_view text, int radix = 10);
int64_t parseLong(std::string_view text, int radix = 10);
// Accepts surrounding blanks, a sign, "NaN", "Infinity" and a trailing f, F, d or D.
float parseFloat(std::string_view text);
double parseDouble(std::string_view text);

// Simple (one unit to one unit) case mapping; units without a single-unit mapping are returned unchanged.
char16_t toUpperCase(char16_t unit);
char16_t toLowerCase(char16_t unit);
int32_t toUpperCaseCodePoint(int32_t codePoint);
int32_t toLowerCaseCodePoint(int32_t codePoint);

} // namespace vuz
