#pragma once
// Maps registered objects to JSON text and back through the type registry: an object is written as a JSON
// object with one member per serialisable field (omitting fields that still hold the values of a fresh
// instance), and read back by constructing an instance and setting those fields. A type key ("class") names
// the concrete type where it differs from the expected one, by its tag or full name; reading creates only
// registered types. Types may write and read themselves (Serializable) or get a custom Serializer.
// Engine arrays and queues are JSON arrays, sets an object with "values", maps an object of their entries;
// std::vector fields are plain arrays, and no other standard container is described by the registry.
//
// Usage example:
//     Json json;
//     json.addClassTag("PLAYER", Class::of<Player>());
//     std::string text = json.toJson(box(player), Class::of<Entity>());
//     Ref<Entity> back = json.fromJson<Ref<Entity>>(text);

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vuz/utils/JsonValue.h"
#include "vuz/utils/JsonWriter.h"
#include "vuz/utils/reflect/Class.h"

namespace vuz {

class Field;
class FileHandle;
class InputStream;
class Reader;

class Json : public Object {
public:
    // A type that writes and reads its own members.
    class Serializable {
    public:
        virtual ~Serializable() = default;
        // Writes the members; the mapper has opened the object (with its type key where due) and closes it.
        virtual void write(Json &json) = 0;
        // Fills a fresh instance from the node (usually an object, but any node can arrive).
        virtual void read(Json &json, const Ref<JsonValue> &jsonData) = 0;
    };
    // Converts the values of one registered type, brackets included.
    class Serializer {
    public:
        virtual ~Serializer() = default;
        virtual void write(Json &json, const Value &object, const Class *knownType) = 0;
        virtual Value read(Json &json, const Ref<JsonValue> &jsonData, const Class *type) = 0;
    };
    // A serializer that only reads.
    class ReadOnlySerializer : public Serializer {
    public:
        void write(Json &, const Value &, const Class *) override {}
    };
    // One serialisable field.
    struct FieldMetadata {
        Ref<Field> field;
        const Class *elementType = nullptr;
        bool deprecated = false;
    };

    // Construction
    Json() = default;
    explicit Json(JsonWriter::OutputType outputType) : outputType_(outputType) {}

    // Settings; they apply to writers installed and types listed afterwards.
    void setIgnoreUnknownFields(bool ignore) { ignoreUnknownFields_ = ignore; }
    bool getIgnoreUnknownFields() const { return ignoreUnknownFields_; }
    void setIgnoreDeprecated(bool ignore) { ignoreDeprecated_ = ignore; }
    void setReadDeprecated(bool read) { readDeprecated_ = read; }
    void setOutputType(JsonWriter::OutputType outputType) { outputType_ = outputType; }
    void setQuoteLongValues(bool quote) { quoteLongValues_ = quote; }
    void setEnumNames(bool enumNames) { enumNames_ = enumNames; }
    // An absent name writes no type keys and reads none.
    void setTypeName(std::optional<std::string> typeName) { typeName_ = std::move(typeName); }
    void setUsePrototypes(bool use) { usePrototypes_ = use; }
    void setSortFields(bool sort) { sortFields_ = sort; }
    void setDefaultSerializer(Ref<Serializer> serializer) { defaultSerializer_ = std::move(serializer); }

    // Tags and serializers
    // A later tag for the same type replaces its tag; the older one still reads back to the type.
    void addClassTag(const std::string &tag, const Class *type);
    const Class *getClass(const std::string &tag) const;
    std::optional<std::string> getTag(const Class *type) const;
    // Exact types only: a serializer of a base type does not serve its subtypes.
    void setSerializer(const Class *type, Ref<Serializer> serializer);
    Ref<Serializer> getSerializer(const Class *type) const;
    // "Field not found: " + name + " (" + type + ")" when the type has no such serialisable field.
    void setElementType(const Class *type, const std::string &fieldName, const Class *elementType);
    void setDeprecated(const Class *type, const std::string &fieldName, bool deprecated);

    // Instances
    // Through the public no-argument constructor, else the declared one; an enumeration gives its first
    // constant. Failures are SerializationExceptions naming the type.
    virtual Value newInstance(const Class *type);
    // Every serialisable field of from into the like-named field of to.
    void copyFields(Object &from, Object &to);

    // Writing whole values
    std::string toJson(const Value &object, const Class *knownType = nullptr, const Class *elementType = nullptr);
    // Onto a writer, which is closed (quietly) afterwards.
    void toJson(const Value &object, const Class *knownType, const Class *elementType, const Ref<Writer> &writer);
    // Into the file, overwritten as UTF-8; any failure is "Error writing file: " + the handle's text form.
    void toJson(const Value &object, const Class *knownType, const Class *elementType, const FileHandle &file);
    template <class T> std::string toJson(const T &object) { return toJson(box(object), Class::of<T>()); }

    // Writing in pieces (for Serializable and Serializer implementations)
    void setWriter(const Ref<Writer> &writer);
    const Ref<JsonWriter> &getWriter() const { return writer_; }
    virtual void writeValue(const Value &value, const Class *knownType, const Class *elementType);
    void writeValue(const Value &value) { writeValue(value, value.getType(), nullptr); }
    void writeValue(std::string_view name, const Value &value, const Class *knownType = nullptr,
                    const Class *elementType = nullptr);
    virtual void writeFields(const Value &object);
    void writeField(const Value &object, const std::string &fieldName, std::optional<std::string> jsonName = {},
                    const Class *elementType = nullptr);
    virtual void writeObjectStart(const Class *actualType, const Class *knownType);
    void writeObjectStart();
    void writeObjectStart(std::string_view name);
    void writeObjectStart(std::string_view name, const Class *actualType, const Class *knownType);
    void writeObjectEnd();
    void writeArrayStart();
    void writeArrayStart(std::string_view name);
    void writeArrayEnd();
    virtual void writeType(const Class *type);

    // Pretty printing: the object's text (or the given JSON text) laid out by the document tree, in the
    // mapper's dialect.
    std::string prettyPrint(const Value &object, int32_t singleLineColumns = 0);
    std::string prettyPrint(std::string_view json, int32_t singleLineColumns = 0);
    std::string prettyPrint(const std::string &json, int32_t singleLineColumns = 0) {
        return prettyPrint(std::string_view(json), singleLineColumns);
    }
    std::string prettyPrint(std::string_view json, const JsonValue::PrettyPrintSettings &settings);

    // Reading. Documents nested deeper than MAX_READ_DEPTH are refused rather than exhausting the stack.
    static constexpr int32_t MAX_READ_DEPTH = 1000;
    Value fromJson(const Class *type, std::string_view json, const Class *elementType = nullptr);
    template <class T> T fromJson(std::string_view json) { return unbox<T>(fromJson(Class::of<T>(), json)); }
    // The whole stream or reader, parsed as the text reader does; its errors pass through.
    Value fromJson(const Class *type, InputStream &input, const Class *elementType = nullptr);
    Value fromJson(const Class *type, Reader &reader, const Class *elementType = nullptr);
    // Any failure, parsing included, is "Error reading file: " + the handle's text form.
    Value fromJson(const Class *type, const FileHandle &file, const Class *elementType = nullptr);
    virtual Value readValue(const Class *type, const Class *elementType, const Ref<JsonValue> &jsonData);
    // The named member (found ignoring case), or the default when it is missing.
    Value readValue(std::string_view name, const Class *type, const Class *elementType, const Ref<JsonValue> &jsonData,
                    const Value &defaultValue = Value());
    virtual void readFields(const Value &object, const Ref<JsonValue> &jsonData);
    void readField(const Value &object, const std::string &fieldName, const Ref<JsonValue> &jsonData,
                   std::optional<std::string> jsonName = {}, const Class *elementType = nullptr);
    // Consulted for members without a field; true skips the member.
    virtual bool ignoreUnknownField(const Class *type, const std::string &fieldName);

protected:
    // Called once per type with its field names in listing order; sorts them when sortFields is set.
    virtual void sortFields(const Class *type, std::vector<std::string> &names);

private:
    struct Fields {
        std::vector<std::string> order;
        std::unordered_map<std::string, FieldMetadata> byName;
    };

    const Fields &getFields(const Class *type);
    const std::optional<std::vector<Value>> &getDefaultValues(const Class *type);
    std::string convertToString(const Value &value) const;
    void writeArray(const Value::Array &array, const Class *elementType);
    void writeContainer(const Class::ContainerInfo &container, Object *object, const Class *actualType,
                        const Class *knownType, const Class *elementType);
    [[noreturn]] void unableToConvert(const Ref<JsonValue> &jsonData, const Class *type) const;
    Value readString(const Class *type, const Ref<JsonValue> &jsonData);
    void readInto(const Value &object, const FieldMetadata &metadata, const Class *elementType,
                  const Ref<JsonValue> &child, const Class *namedType);

    Ref<JsonWriter> writer_;
    int32_t readDepth_ = 0;
    std::optional<std::string> typeName_ = std::string("class");
    bool usePrototypes_ = true;
    JsonWriter::OutputType outputType_ = JsonWriter::OutputType::minimal;
    bool quoteLongValues_ = false;
    bool ignoreUnknownFields_ = false;
    bool ignoreDeprecated_ = false;
    bool readDeprecated_ = false;
    bool enumNames_ = true;
    bool sortFields_ = false;
    Ref<Serializer> defaultSerializer_;
    std::unordered_map<const Class *, Fields> typeToFields_;
    std::unordered_map<std::string, const Class *> tagToClass_;
    std::unordered_map<const Class *, std::string> classToTag_;
    std::unordered_map<const Class *, Ref<Serializer>> classToSerializer_;
    std::unordered_map<const Class *, std::optional<std::vector<Value>>> classToDefaultValues_;
};

} // namespace vuz
