#pragma once
// Writes JSON text onto another writer as a stream of names, values and brackets: it keeps the stack of open
// objects and arrays, puts the commas in and refuses tokens out of order. It never indents (the document tree
// pretty prints). The dialects (json, javascript, and a minimal one that leaves names and values bare where the
// engine's reader takes them back unchanged) decide the quoting.
//
// Usage example:
//     auto text = make<StringWriter>();
//     JsonWriter json(text);
//     json.object().set("name", "spear").name("hits").array().value(int32_t{1}).pop().pop();

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/utils/Writer.h"
#include "vuz/utils/reflect/Value.h"

namespace vuz {

class JsonWriter : public Writer {
public:
    enum class OutputType : uint8_t { json, javascript, minimal };

    // Construction
    explicit JsonWriter(Ref<Writer> writer);

    // Settings; they affect what is written afterwards.
    const Ref<Writer> &getWriter() const { return writer_; }
    void setOutputType(OutputType outputType) { outputType_ = outputType; }
    void setQuoteLongValues(bool quoteLongValues) { quoteLongValues_ = quoteLongValues; }

    // Writing. State errors: "Current item must be an object." (a name outside an object), "Name must be
    // set." (a value in an object without a name), "Expected an object, array, or value since a name was
    // set." (pop after a name) and "Array is empty." (pop with nothing open).
    JsonWriter &name(std::string_view name);
    JsonWriter &object();
    JsonWriter &array();
    // A value of any kind: null, a boolean, a number (integral numbers as integers), a string, an enumeration
    // constant's name or an object's text form.
    JsonWriter &value(const Value &value);
    // Text the caller vouches is valid JSON, unchanged.
    JsonWriter &json(std::string_view json);
    JsonWriter &object(std::string_view name) { return this->name(name).object(); }
    JsonWriter &array(std::string_view name) { return this->name(name).array(); }
    JsonWriter &set(std::string_view name, const Value &value) { return this->name(name).value(value); }
    JsonWriter &json(std::string_view name, std::string_view json) { return this->name(name).json(json); }
    JsonWriter &pop();
    void flush() override;
    // Pops every open container, then closes the underlying writer.
    void close() override;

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

protected:
    // Straight to the underlying writer, past every check.
    void writeUnits(std::u16string_view text) override;

private:
    // One open object or array.
    struct JsonObject {
        bool array;
        bool needsComma = false;
    };

    void requireCommaOrName();
    void open(bool array);

    Ref<Writer> writer_;
    std::vector<JsonObject> stack_;
    bool named_ = false;
    OutputType outputType_ = OutputType::json;
    bool quoteLongValues_ = false;
};

} // namespace vuz
