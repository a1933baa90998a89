#pragma once
// The UTF-8 form of a code point, shared by the engine's text helpers and the platform's stand-ins (which know
// nothing of the engine). Plain C++ with no engine or platform types, so that every layer may use it.

#include <string>

namespace sysio {

class Utf8 {
public:
    // Appends the code point's UTF-8 bytes; a lone surrogate is encoded like any other code point.
    static void append(std::string &out, char32_t code);
};

} // namespace sysio
