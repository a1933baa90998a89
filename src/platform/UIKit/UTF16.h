#pragma once
// Internal to the platform stand-ins: UTF-8 from the desktop (typed text, the clipboard) to the UTF-16 units that
// text fields hold, and back for drawing. Malformed input ends the conversion rather than reading past it.

#include <string>

namespace platform::utf {

std::u16string toUtf16(const std::string &utf8);
std::string toUtf8(const std::u16string &utf16);
// The code points of UTF-8 text.
std::u32string toCodePoints(const std::string &utf8);

} // namespace platform::utf
