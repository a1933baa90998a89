#pragma once
// Internal to NSMutableDictionary: the XML property-list form of a dictionary, read and written in one pass
// over the text, so that a store costs time in step with its size (the plist library's dictionaries search
// their entries on every insertion). The text written is the plist library's own XML form, byte for byte.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Foundation/NSMutableDictionary.h"

namespace platform {

class PropertyListXml {
public:
    // The XML document of the entries, in their order: what the plist library writes for a dictionary of them.
    static std::string write(const std::map<std::string, NSMutableDictionary::Value> &entries);
    // The dictionary at the root of an XML property list; none when the text is not a well-formed property list
    // or its root is not a dictionary. As the plist library takes them: a key given twice keeps its last value,
    // and a key closing its dictionary without a value is dropped. Entries of other kinds (dates, data, arrays,
    // dictionaries) are left out; skipped, when given, gets one "<key> (<kind>)" for each.
    static std::optional<NSMutableDictionary> read(std::string_view text, std::vector<std::string> *skipped);
    // The text a real is written as: "0.0" for zeros, "nan", "+infinity", "-infinity", else 17 significant digits
    // as printf's %.17g gives them.
    static void appendReal(std::string &out, double value);
};

} // namespace platform
