#pragma once
// Reads and writes properties files: one key and value per logical line, separated by "=", ":" or white
// space; "#" and "!" comment lines; backslash escapes and continuation lines. Works on UTF-16 units: the
// reader and writer it is given decode and encode the text.

#include <cstdint>
#include <optional>
#include <string>

#include "vuz/utils/ObjectMap.h"

namespace vuz {

class Reader;
class Writer;

class PropertiesUtils {
public:
    // The states of the reader.
    static constexpr int32_t NONE = 0, SLASH = 1, UNICODE = 2, CONTINUE = 3, KEY_DONE = 4, IGNORE = 5;
    static constexpr const char *LINE_SEPARATOR = "\n";

    PropertiesUtils() = delete;

    // Reads the reader to its end and puts every entry, replacing values of keys already there; the reader
    // stays open. A malformed \u escape raises an argument error (the entries before it stay); null arguments
    // raise null-reference errors.
    static void load(ObjectMap<std::string, std::string> *properties, Reader *reader);
    // Writes the comment (when given), a date line and every entry in the map's order, then flushes the writer
    // without closing it.
    static void store(ObjectMap<std::string, std::string> *properties, Writer *writer,
                      const std::optional<std::string> &comment);
};

} // namespace vuz
