#pragma once
// The dialects in which JSON text is written (json, javascript and a minimal one that leaves names and values
// bare where the engine's reader takes them back unchanged) and their quoting rules.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vuz {

class JsonWriter {
public:
    enum class OutputType : uint8_t { json, javascript, minimal };

    // Dialects
    static std::array<OutputType, 3> outputTypes() {
        return {OutputType::json, OutputType::javascript, OutputType::minimal};
    }
    // Looks a dialect up by its exact name; any other name raises an argument error.
    static OutputType outputTypeOf(std::string_view name);
    static std::string_view nameOf(OutputType type);
    // The text of a string value in the dialect; an absent string is "null".
    static std::string quoteValue(OutputType type, const std::optional<std::string> &value);
    static std::string quoteName(OutputType type, std::string_view name);
    // The same, appended to a buffer.
    static void appendQuotedValue(std::string &out, OutputType type, std::string_view value);
    static void appendQuotedName(std::string &out, OutputType type, std::string_view name);
};

} // namespace vuz
