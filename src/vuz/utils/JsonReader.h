#pragma once
// Reads JSON text into a document tree. The dialect is lenient, as the engine's own files and the save text
// use it: comments, names and values without quotes, line breaks in place of commas, and leading and trailing
// commas inside containers. A table-driven machine reports what it reads through the callbacks below, whose
// defaults build the tree; a subclass may override them to read the text another way. Strict JSON read by a
// plain JsonReader takes a faster path that builds the same tree without the callbacks; text that needs the
// lenient rules is read again from its start by the machine.
//
// Usage example:
//     JsonReader reader;
//     Ref<JsonValue> root = reader.parse("{ name: spear, damage: 2 }");
//     int32_t damage = root->getInt("damage");

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/utils/BaseJsonReader.h"
#include "vuz/utils/JsonValue.h"

namespace vuz {

class Reader;

class JsonReader : public Object, public BaseJsonReader {
public:
    // Containers nested deeper than this are refused, as the binary reader and the mapper refuse them.
    static constexpr int32_t MAX_DEPTH = 1000;

    JsonReader() = default;

    // The storage of a document that is gone is kept for the next ones (as much as the last one used, at least
    // 4 MB and at most 128 MB), so that parsing again reuses memory already in hand. This gives it back now.
    static void releaseKeptMemory();

    // Parsing; each returns the root, or null when the text holds no value. Errors raise
    // SerializationException ("Error parsing JSON on line ..." with the text around the fault, or
    // "Error parsing JSON, unmatched brace." / "... bracket."). A callback that parses again with the reader
    // that called it gets a state error (a second reader parses an included text).
    Ref<JsonValue> parse(std::string_view json);
    // The whole stream, decoded as UTF-8 and closed; any failure is "Error reading stream." with its cause.
    Ref<JsonValue> parse(InputStream &input) override;
    // The whole text of the reader, which is closed in every case; an I/O error is "Error reading input.".
    Ref<JsonValue> parse(Reader &reader);
    // Through the file's UTF-8 text reader, within the file handles' text limits: "Error reading file: " when it
    // cannot be opened or is known to be too long, "Error parsing file: " for any later failure, each followed by
    // the handle's text form.
    Ref<JsonValue> parse(const FileHandle &file) override;
    // The UTF-8 text data[offset, end) (end is an index, not a count). Line numbers count from data's start.
    Ref<JsonValue> parse(std::string_view data, int32_t offset, int32_t end);

protected:
    // Callbacks, in text order: a container's start (with its member name, or none in arrays), its members,
    // then pop() at its closing bracket.
    virtual void startObject(std::optional<std::string> name);
    virtual void startArray(std::optional<std::string> name);
    virtual void pop();
    // A null value makes a null node.
    virtual void string(std::optional<std::string> name, std::optional<std::string> value);
    virtual void number(std::optional<std::string> name, double value, std::optional<std::string> stringValue);
    virtual void number(std::optional<std::string> name, int64_t value, std::optional<std::string> stringValue);
    virtual void boolean(std::optional<std::string> name, bool value);
    // Names the child and appends it to the innermost open container (or makes it the root).
    void addChild(std::optional<std::string> name, Ref<JsonValue> child);

private:
    class Machine;
    class StrictParser;

    // A node for a callback: in the document being read, or on its own outside a parse.
    Ref<JsonValue> newNode(JsonValue::ValueType type);
    // A value text in the node's document when it has one.
    static void setText(JsonValue &node, std::optional<std::string> text);
    // The whole stream as UTF-8 text, closed in every case; an I/O error is "Error reading input.". Well-formed
    // text is parsed as it is, other text as the UTF-8 reader decodes it.
    Ref<JsonValue> parseUtf8(InputStream &input);
    // A state error while this reader is in a parse.
    void requireIdle() const;
    // Takes the lenient machine over the text, through the callbacks.
    Ref<JsonValue> parseLenient(std::string_view data, int32_t offset, int32_t end);

    // The document being read.
    std::shared_ptr<JsonDocument> document_;

    // The open containers, innermost last.
    std::vector<Ref<JsonValue>> elements_;
    // For every open container with children, its last child, so appending is O(1).
    std::vector<JsonValue *> lastChild_;
    Ref<JsonValue> root_;
    Ref<JsonValue> current_;
};

} // namespace vuz
