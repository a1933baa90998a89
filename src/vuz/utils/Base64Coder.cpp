/*
 * Converts bytes to Base64 text and back, using a regular or a URL alphabet whose CharMap is built
 * on first use. The encode overloads lead to the ranged encode, which pads with '=', and
 * encodeLines calls it once per line. The decode overloads turn text into UTF-16 units and end in
 * decodeUnits, which checks range, length and characters; decodeLines drops whitespace before
 * that. Bad ranges raise IndexException, and malformed input raises ArgumentException.
 */
#include "vuz/utils/Base64Coder.h"

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

// A character's position is its 6-bit value: 'A' is 0, 'a' 26, '0' 52, and the two arguments take
// 62 and 63.
Base64Coder::CharMap::CharMap(char char63, char char64) {
    int i = 0;
    for (char c = 'A'; c <= 'Z'; c++)
        encodingMap_[i++] = c;
    for (char c = 'a'; c <= 'z'; c++)
        encodingMap_[i++] = c;
    for (char c = '0'; c <= '9'; c++)
        encodingMap_[i++] = c;
    encodingMap_[i++] = char63;
    encodingMap_[i] = char64;
    // -1 marks characters outside the alphabet. The fill has to come before the loop, which enters
    // the 64 legal ones.
    decodingMap_.fill(-1);
    for (int k = 0; k < 64; k++)
        decodingMap_[static_cast<unsigned char>(encodingMap_[k])] = static_cast<int8_t>(k);
}

const Base64Coder::CharMap &Base64Coder::regularMap() {
    // Initialized once, on the first call, even if several threads arrive together.
    static const CharMap map('+', '/');
    return map;
}

const Base64Coder::CharMap &Base64Coder::urlsafeMap() {
    static const CharMap map('-', '_');
    return map;
}

std::string Base64Coder::encodeString(std::string_view text, bool useUrlsafeEncoding) {
    std::vector<int8_t> bytes(text.begin(), text.end());
    return encode(bytes, 0, static_cast<int32_t>(bytes.size()), useUrlsafeEncoding ? urlsafeMap() : regularMap());
}

std::string Base64Coder::encode(const std::vector<int8_t> &bytes) {
    return encode(bytes, regularMap());
}

std::string Base64Coder::encode(const std::vector<int8_t> &bytes, const CharMap &map) {
    return encode(bytes, 0, static_cast<int32_t>(bytes.size()), map);
}

std::string Base64Coder::encode(const std::vector<int8_t> &bytes, int32_t length) {
    return encode(bytes, 0, length, regularMap());
}

std::string Base64Coder::encode(const std::vector<int8_t> &bytes, int32_t offset, int32_t length, const CharMap &map) {
    // Negatives are tested first, since the casts would turn them into huge numbers; adding as
    // size_t keeps two large int32_t values from overflowing.
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > bytes.size())
        throw IndexException("offset " + toText(offset) + ", length " + toText(length) + ", size " +
                             toText(static_cast<int64_t>(bytes.size())));
    const auto &chars = map.getEncodingMap();
    size_t n = static_cast<size_t>(length);
    // The characters that carry data, rounded up: 1 byte needs 2, 2 need 3 and 3 need 4.
    size_t dataLength = (n * 4 + 2) / 3;
    // Filled with '=' up front, so positions never written become the padding: 4 bytes give 8
    // characters, 6 of data and 2 of padding.
    std::string out((n + 2) / 3 * 4, '=');
    size_t o = 0;
    for (size_t i = 0; i < n; i += 3) {
        unsigned b0 = static_cast<uint8_t>(bytes[offset + i]);
        unsigned b1 = i + 1 < n ? static_cast<uint8_t>(bytes[offset + i + 1]) : 0;
        unsigned b2 = i + 2 < n ? static_cast<uint8_t>(bytes[offset + i + 2]) : 0;
        // Splits 24 bits into four 6-bit values, with missing bytes counted as 0: bytes 1, 2, 3
        // give 0, 16, 8, 3, which is "AQID".
        unsigned values[4] = {b0 >> 2, ((b0 & 3) << 4) | (b1 >> 4), ((b1 & 15) << 2) | (b2 >> 6), b2 & 63};
        for (unsigned v : values) {
            if (o < dataLength) out[o] = chars[v];
            o++;
        }
    }
    return out;
}

std::string Base64Coder::encodeLines(const std::vector<int8_t> &bytes) {
    return encodeLines(bytes, 0, static_cast<int32_t>(bytes.size()), 76, systemLineSeparator, regularMap());
}

std::string Base64Coder::encodeLines(const std::vector<int8_t> &bytes, int32_t offset, int32_t length,
                                     int32_t lineLength, std::string_view lineSeparator, const CharMap &map) {
    // The bytes that fit a line: 76 characters hold 57. As 57 is a multiple of 3, only the last
    // line can then carry padding. A line length of 1 gives 0 and is refused, as the loop below
    // would never advance.
    int32_t blockLength = lineLength * 3 / 4;
    if (blockLength <= 0) throw ArgumentException();
    std::string out;
    int32_t done = 0;
    while (done < length) {
        int32_t block = std::min(length - done, blockLength);
        out += encode(bytes, offset + done, block, map);
        // The separator follows the last line as well; empty input gives empty text.
        out += lineSeparator;
        done += block;
    }
    return out;
}

std::string Base64Coder::decodeString(std::string_view text, bool useUrlSafeEncoding) {
    std::vector<int8_t> bytes = decode(text, useUrlSafeEncoding ? urlsafeMap() : regularMap());
    // Decoded bytes can be anything, so they pass through repairUtf8 before being returned as
    // text.
    return repairUtf8(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

std::vector<int8_t> Base64Coder::decode(std::string_view text) {
    return decode(text, regularMap());
}

std::vector<int8_t> Base64Coder::decode(std::string_view text, const CharMap &map) {
    std::u16string units = toUtf16(text);
    return decodeUnits(units, 0, static_cast<int32_t>(units.size()), map);
}

std::vector<int8_t> Base64Coder::decode(std::string_view text, int32_t offset, int32_t length, const CharMap &map) {
    // The temporary UTF-16 string lives until the call returns, so the view passed on stays valid
    // throughout.
    return decodeUnits(toUtf16(text), offset, length, map);
}

// Offsets, lengths and characters count UTF-16 units, so any character beyond ASCII is one illegal character.
std::vector<int8_t> Base64Coder::decodeUnits(std::u16string_view units, int32_t offset, int32_t length,
                                             const CharMap &map) {
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > units.size())
        throw IndexException("offset " + toText(offset) + ", length " + toText(length) + ", size " +
                             toText(static_cast<int64_t>(units.size())));
    // Tested before the padding is stripped, so input that leaves its padding out is refused.
    if (length % 4 != 0) throw ArgumentException("Length of Base64 encoded input string is not a multiple of 4.");
    std::u16string_view in = units.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
    // Only trailing '=' is dropped; one in the middle reaches valueOf and is refused as illegal.
    while (!in.empty() && in.back() == u'=')
        in.remove_suffix(1);
    const auto &values = map.getDecodingMap();
    auto valueOf = [&](char16_t c) {
        // The range test comes first, so the table is never indexed with a unit above 127.
        if (c > 127 || values[c] < 0) throw ArgumentException("Illegal character in Base64 encoded data.");
        return static_cast<unsigned>(values[c]);
    };
    // Inverse of the padding rule: 4 characters give 3 bytes, 3 give 2 and 2 give 1.
    size_t outLength = in.size() * 3 / 4;
    std::vector<int8_t> out(outLength);
    size_t o = 0;
    for (size_t i = 0; i < in.size(); i += 4) {
        // A group of one character has lost its partner to the stripped padding.
        if (i + 1 >= in.size()) throw ArgumentException("Illegal character in Base64 encoded data.");
        unsigned p = valueOf(in[i]), q = valueOf(in[i + 1]);
        unsigned r = i + 2 < in.size() ? valueOf(in[i + 2]) : 0;
        unsigned s = i + 3 < in.size() ? valueOf(in[i + 3]) : 0;
        // A group has at least two characters here, enough for one byte, so only the next two
        // writes need the length test. "AQI=" has values 0, 16, 8 and yields bytes 1 and 2; the
        // third write is skipped.
        out[o++] = static_cast<int8_t>((p << 2) | (q >> 4));
        if (o < outLength) out[o++] = static_cast<int8_t>(((q & 15) << 4) | (r >> 2));
        if (o < outLength) out[o++] = static_cast<int8_t>(((r & 3) << 6) | s);
    }
    return out;
}

std::vector<int8_t> Base64Coder::decodeLines(std::string_view text) {
    return decodeLines(text, regularMap());
}

std::vector<int8_t> Base64Coder::decodeLines(std::string_view text, const CharMap &map) {
    std::string compact;
    compact.reserve(text.size());
    // Whitespace goes first so that the multiple-of-4 rule counts data and padding alone. Other
    // stray characters stay in and are refused by decode.
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t') compact += c;
    return decode(compact, map);
}

} // namespace vuz
