/*
 * Converts text between UTF-8 and UTF-16. UTF-8 is first decoded to whole code points, which are
 * then split into UTF-16 units; the way back joins surrogate pairs before each code point is
 * encoded.
 */
#include "platform/UIKit/UTF16.h"

#include "sysio/Utf8.h"

namespace platform::utf {

std::u32string toCodePoints(const std::string &utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        char32_t code;
        size_t length;
        if (c < 0x80) {
            code = c;
            length = 1;
        } else if ((c >> 5) == 6) {
            code = c & 0x1F;
            length = 2;
        } else if ((c >> 4) == 14) {
            code = c & 0x0F;
            // The lead byte keeps only its payload bits, and each following byte adds six: E2 82
            // AC gives 0x2, then 0x82, then 0x20AC.
            length = 3;
        } else {
            code = c & 0x07;
            length = 4;
        }
        // A sequence cut off by the end of the text is dropped, and what was decoded before it is
        // returned.
        if (i + length > utf8.size()) break;
        for (size_t k = 1; k < length; k++)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        out += code;
    }
    return out;
}

std::u16string toUtf16(const std::string &utf8) {
    std::u16string out;
    for (char32_t code : toCodePoints(utf8)) {
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten bits 0xDE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string toUtf8(const std::u16string &utf16) {
    std::string out;
    for (size_t i = 0; i < utf16.size(); i++) {
        char32_t code = utf16[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // The low half is used up here, so the loop must not visit it again.
            i++;
        }
        sysio::Utf8::append(out, code);
    }
    return out;
}

} // namespace platform::utf
