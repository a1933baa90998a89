#pragma once
// Base64 with "=" padding in the standard or the URL-safe alphabet, optionally broken into lines; decoding
// refuses anything but whole groups of the chosen alphabet.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vuz {

class Base64Coder {
public:
    // One alphabet: "A"-"Z", "a"-"z", "0"-"9" and two characters of its own for 62 and 63.
    class CharMap {
    public:
        CharMap(char char63, char char64);
        const std::array<char, 64> &getEncodingMap() const { return encodingMap_; }
        // The 6-bit value of each character code below 128; -1 for codes outside the alphabet.
        const std::array<int8_t, 128> &getDecodingMap() const { return decodingMap_; }

    private:
        std::array<char, 64> encodingMap_{};
        std::array<int8_t, 128> decodingMap_{};
    };

    Base64Coder() = delete;

    // Alphabets
    static const CharMap &regularMap();
    static const CharMap &urlsafeMap();
    static constexpr std::string_view systemLineSeparator = "\n";

    // Encoding
    // The UTF-8 bytes of the text.
    static std::string encodeString(std::string_view text, bool useUrlsafeEncoding = false);
    static std::string encode(const std::vector<int8_t> &bytes);
    static std::string encode(const std::vector<int8_t> &bytes, const CharMap &map);
    static std::string encode(const std::vector<int8_t> &bytes, int32_t length);
    static std::string encode(const std::vector<int8_t> &bytes, int32_t offset, int32_t length, const CharMap &map);
    // Lines of 76 characters, each ended by a line feed.
    static std::string encodeLines(const std::vector<int8_t> &bytes);
    // A line length below 2 holds no whole byte: an argument error.
    static std::string encodeLines(const std::vector<int8_t> &bytes, int32_t offset, int32_t length, int32_t lineLength,
                                   std::string_view lineSeparator, const CharMap &map);

    // Decoding; a length that is no multiple of 4 or a character outside the alphabet is an argument error.
    // Offsets, lengths and characters count UTF-16 units, as the text's characters.
    // The bytes read as UTF-8 text.
    static std::string decodeString(std::string_view text, bool useUrlSafeEncoding = false);
    static std::vector<int8_t> decode(std::string_view text);
    static std::vector<int8_t> decode(std::string_view text, const CharMap &map);
    static std::vector<int8_t> decode(std::string_view text, int32_t offset, int32_t length, const CharMap &map);
    // Ignores spaces, tabs, carriage returns and line feeds.
    static std::vector<int8_t> decodeLines(std::string_view text);
    static std::vector<int8_t> decodeLines(std::string_view text, const CharMap &map);

private:
    static std::vector<int8_t> decodeUnits(std::u16string_view units, int32_t offset, int32_t length,
                                           const CharMap &map);
};

} // namespace vuz
