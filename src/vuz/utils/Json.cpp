/*
 * Maps object graphs to JSON and back by reflection. Writing goes from toJson through writeValue,
 * which picks a form by the value's actual type and recurses through arrays, containers and fields
 * into the shared writer_. Reading parses the text into a JsonValue tree, and readValue then picks
 * by node kind and wanted type. Both directions share the tags, the serializers and the field
 * lists cached per class. The write methods need a writer set beforehand: toJson sets one for its
 * own run and drops it at the end, so serializers may call them only during that run or after
 * setWriter.
 */
#include "vuz/utils/Json.h"

#include <algorithm>

#include "vuz/files/FileHandle.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StringWriter.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/reflect/ClassReflection.h"
#include "vuz/utils/reflect/Deprecated.h"
#include "vuz/utils/reflect/ReflectionException.h"

namespace vuz {

namespace {

// These types are written as bare JSON values when the reader will know the type. A null type
// means nothing is known and gives false.
bool isValueType(const Class *type) {
    return type && (type->isPrimitive() || type == Class::of<std::string>());
}

std::string fieldLine(const std::string &name, const Class *type) {
    return name + " (" + type->getName() + ")";
}

const Class *typeOf(const Value &object) {
    if (!object.object()) throw NullReferenceException("object cannot be null.");
    return Class::of(*object.object());
}

// Array contents compared element by element, nested arrays the same way.
bool deepEquals(const Value &a, const Value &b) {
    auto x = std::dynamic_pointer_cast<Value::Array>(a.object());
    auto y = std::dynamic_pointer_cast<Value::Array>(b.object());
    // If either side is not an array, null included, the ordinary equality decides. Two separate
    // arrays [1, [2, 3]] match, because the inner pair is compared by content too.
    if (!x || !y) return a.equals(b);
    if (x->items.size() != y->items.size()) return false;
    for (size_t i = 0; i < x->items.size(); i++)
        if (!deepEquals(x->items[i], y->items[i])) return false;
    return true;
}

// Runs writer work, raising the writer's I/O errors as serialization errors.
template <class F> void writing(F work) {
    // Only IOException is translated; other exceptions pass through unchanged, so the calls can
    // nest.
    try {
        work();
    } catch (const IOException &) {
        throw SerializationException(std::current_exception());
    }
}

// Runs one field's work, giving its errors the mapper's messages and trace lines.
template <class F>
void guardField(const std::string &name, const Class *type, F work, const Ref<JsonValue> &child = nullptr) {
    try {
        work();
    } catch (const ReflectionException &) {
        throw SerializationException("Error accessing field: " + fieldLine(name, type), std::current_exception());
    } catch (SerializationException &e) {
        // Caught by non-const reference, so the line is added to the exception in flight and the
        // same object is rethrown. Each enclosing field adds its own line, which makes the trace
        // run from the innermost field outwards.
        e.addTrace(fieldLine(name, type));
        throw;
    } catch (const Exception &) {
        // The general handler must stay last, as handlers are tried in order. The position in the
        // JSON goes into the trace before the field's line, and only reading passes a child.
        SerializationException wrapped(std::current_exception());
        if (child) wrapped.addTrace(child->trace());
        wrapped.addTrace(fieldLine(name, type));
        throw wrapped;
    }
}

} // namespace

// --- Tags, serializers and field lists ---

void Json::addClassTag(const std::string &tag, const Class *type) {
    // Both directions are recorded: writeType looks up the tag by class, readValue the class by
    // tag.
    tagToClass_[tag] = type;
    classToTag_[type] = tag;
}

const Class *Json::getClass(const std::string &tag) const {
    auto found = tagToClass_.find(tag);
    // Null tells readValue to try the text as a class name instead.
    return found == tagToClass_.end() ? nullptr : found->second;
}

std::optional<std::string> Json::getTag(const Class *type) const {
    auto found = classToTag_.find(type);
    if (found == classToTag_.end()) return std::nullopt;
    return found->second;
}

void Json::setSerializer(const Class *type, Ref<Serializer> serializer) {
    classToSerializer_[type] = std::move(serializer);
}

Ref<Json::Serializer> Json::getSerializer(const Class *type) const {
    // The lookup is by exact class, so a serializer set for a base class does not serve its
    // subclasses.
    auto found = classToSerializer_.find(type);
    return found == classToSerializer_.end() ? nullptr : found->second;
}

void Json::setElementType(const Class *type, const std::string &fieldName, const Class *elementType) {
    // getFields builds the list if needed and returns the cached entry, so the change holds for
    // later reads and writes of this class. A subclass has a list with metadata of its own and is
    // not affected.
    Fields &fields = const_cast<Fields &>(getFields(type));
    auto found = fields.byName.find(fieldName);
    if (found == fields.byName.end()) throw SerializationException("Field not found: " + fieldLine(fieldName, type));
    found->second.elementType = elementType;
}

void Json::setDeprecated(const Class *type, const std::string &fieldName, bool deprecated) {
    Fields &fields = const_cast<Fields &>(getFields(type));
    auto found = fields.byName.find(fieldName);
    if (found == fields.byName.end()) throw SerializationException("Field not found: " + fieldLine(fieldName, type));
    // The flag has an effect only while ignoreDeprecated_ is set; writeFields then leaves the
    // field out, and readFields does too unless readDeprecated_ is set.
    found->second.deprecated = deprecated;
}

void Json::sortFields(const Class *, std::vector<std::string> &names) {
    // Without the flag the names stay in the order getFields collected them. The sort takes place
    // once, as a class's list is built, not on each use.
    if (sortFields_)
        std::sort(names.begin(), names.end(),
                  [](const std::string &a, const std::string &b) { return compareStrings(a, b) < 0; });
}

const Json::Fields &Json::getFields(const Class *type) {
    auto cached = typeToFields_.find(type);
    if (cached != typeToFields_.end()) return cached->second;
    // Collects the classes from the type up to, but not including, Object. Walking them backwards
    // then puts inherited fields first: a base with x and y and a subclass with z give x, y, z.
    std::vector<const Class *> chain;
    for (const Class *t = type; t && t != Class::of<Object>(); t = t->getSuperclass())
        chain.push_back(t);
    Fields fields;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const Ref<Field> &field : ClassReflection::getDeclaredFields(*it)) {
            // Transient, static and synthetic fields never enter the list, so a JSON member with
            // such a name counts as unknown.
            if (field->isTransient() || field->isStatic() || field->isSynthetic()) continue;
            if (!field->isAccessible()) field->setAccessible(true);
            // A field hidden by a subclass keeps the earlier position with the later field.
            if (!fields.byName.count(field->getName())) fields.order.push_back(field->getName());
            FieldMetadata metadata{field, field->getElementType(0),
                                   field->isAnnotationPresent(Class::of<Deprecated>())};
            // Assigning instead of inserting lets a subclass's field replace the inherited one of
            // the same name.
            fields.byName[field->getName()] = metadata;
        }
    }
    sortFields(type, fields.order);
    // Callers hold this reference while nested values add more classes, so the cache must be a
    // container whose insertions leave references to its elements valid.
    return typeToFields_.emplace(type, std::move(fields)).first->second;
}

// --- Instances ---

Value Json::newInstance(const Class *type) {
    try {
        return Value(ClassReflection::newInstance(type));
    } catch (const Exception &) {
        // Kept so that the errors below for an array or a missing constructor can carry the first
        // failure as their cause.
        std::exception_ptr first = std::current_exception();
        Ref<Constructor> constructor;
        try {
            constructor = ClassReflection::getDeclaredConstructor(type);
        } catch (const ReflectionException &) {
            // An enum has no constructor to call, so its first constant stands for a new instance;
            // an enum without constants goes on to the errors below.
            if (type->isEnum() && !type->getConstants().empty())
                return Value(Value::EnumConstant{type, type->getConstants().front().value});
            // Arrays get a message of their own, since readValue comes here with an array type
            // when the JSON holds an object in its place.
            if (type->isArray())
                throw SerializationException("Encountered JSON object when expected array of type: " + type->getName(),
                                             first);
            // Every nested C++ type is static, so the non-static member case cannot arise.
            throw SerializationException("Class cannot be created (missing no-arg constructor): " + type->getName(),
                                         first);
        }
        // The registry never refuses access to a declared constructor, so no refusal is told apart here; a
        // constructor that fails is reported as such, not as a missing one.
        try {
            // A constructor that exists is made accessible and tried once more; a failure now is
            // reported with its own cause, not with the first one.
            constructor->setAccessible(true);
            return Value(constructor->newInstance());
        } catch (const Exception &) {
            throw SerializationException("Error constructing instance of class: " + type->getName(),
                                         std::current_exception());
        }
    }
}

void Json::copyFields(Object &from, Object &to) {
    const Fields &toFields = getFields(Class::of(to));
    const Fields &fromFields = getFields(Class::of(from));
    // Each field of the source must exist by name in the target, while extra target fields keep
    // their values. The copy goes field by field, so those before a missing one have already been
    // set when the exception is raised.
    for (const std::string &name : fromFields.order) {
        auto target = toFields.byName.find(name);
        if (target == toFields.byName.end()) throw SerializationException("To object is missing field: " + name);
        try {
            target->second.field->set(&to, fromFields.byName.at(name).field->get(&from));
        } catch (const ReflectionException &) {
            throw SerializationException("Error copying field: " + name, std::current_exception());
        }
    }
}

std::string Json::convertToString(const Value &value) const {
    if (value.holds<Value::EnumConstant>()) {
        const auto &constant = value.get<Value::EnumConstant>();
        // Writing and readString both use this form, so the text written for a constant is the
        // text looked for on reading, provided enumNames_ is the same both times.
        return enumNames_ ? constant.type->constantName(constant.value) : value.toString();
    }
    return value.toString();
}

// --- Writing ---

void Json::setWriter(const Ref<Writer> &writer) {
    // A writer that already is a JsonWriter is used as it stands, keeping its nesting state; any
    // other is wrapped in one. The output settings are applied in both cases.
    writer_ = std::dynamic_pointer_cast<JsonWriter>(writer);
    if (!writer_) writer_ = make<JsonWriter>(writer);
    writer_->setOutputType(outputType_);
    writer_->setQuoteLongValues(quoteLongValues_);
}

std::string Json::toJson(const Value &object, const Class *knownType, const Class *elementType) {
    auto text = make<StringWriter>();
    toJson(object, knownType, elementType, text);
    // The text is taken after the inner call has returned, by which time the JSON writer has been
    // closed.
    return text->toString();
}

void Json::toJson(const Value &object, const Class *knownType, const Class *elementType, const Ref<Writer> &writer) {
    setWriter(writer);
    // Closes and drops the writer on return and on an exception alike. A failing close is
    // swallowed because an exception leaving a destructor, above all during unwinding, would end
    // the program.
    struct Release {
        Json &json;
        ~Release() {
            try {
                json.writer_->close();
            } catch (...) {
            }
            json.writer_.reset();
        }
    } release{*this};
    writeValue(object, knownType, elementType);
}

void Json::toJson(const Value &object, const Class *knownType, const Class *elementType, const FileHandle &file) {
    try {
        toJson(object, knownType, elementType, file.writer(false, std::optional<std::string>("UTF-8")));
    } catch (...) {
        // Whatever went wrong, in opening the file or in mapping the object, is kept as the cause
        // beneath a message naming the file.
        throw SerializationException("Error writing file: " + file.toString(), std::current_exception());
    }
}

// Tries the forms in a fixed order: bare value, wrapped value, the object's own write(), a
// registered serializer, array, container, enum, and last the plain field list. The order matters
// where a type fits several: a Serializable that is also a container writes itself. knownType is
// what the reader will expect, and a type key is needed only where the actual type differs.
void Json::writeValue(const Value &value, const Class *knownType, const Class *elementType) {
    writing([&] {
        if (value.isNull() || isValueType(knownType)) {
            writer_->value(value);
            return;
        }
        const Class *actualType = value.getType();
        // The expected type does not reveal the value's type here, so 5 becomes an object with a
        // type key and the member value: 5. Passing actualType as the known type makes the nested
        // call take the bare branch above, which ends the recursion.
        if (isValueType(actualType)) {
            writeObjectStart(actualType, nullptr);
            writeValue("value", value, actualType);
            writeObjectEnd();
            return;
        }
        Ref<Object> object = value.object();
        if (auto *serializable = dynamic_cast<Serializable *>(object.get())) {
            writeObjectStart(actualType, knownType);
            serializable->write(*this);
            writeObjectEnd();
            return;
        }
        if (Ref<Serializer> serializer = getSerializer(actualType)) {
            // The serializer writes the whole value, including the start and end of any object;
            // nothing is written around it.
            serializer->write(*this, value, knownType);
            return;
        }
        if (auto array = std::dynamic_pointer_cast<Value::Array>(object)) {
            // An element type given by the caller goes before the array's own component type.
            writeArray(*array, elementType ? elementType : array->componentType);
            return;
        }
        if (const Class::ContainerInfo *container = actualType->getContainer()) {
            writeContainer(*container, object.get(), actualType, knownType, elementType);
            return;
        }
        if (value.holds<Value::EnumConstant>()) {
            // Where the enum type is not the expected one, the constant is wrapped like a bare
            // value, with a type key and a value member. With type keys switched off, or the type
            // known, the text stands alone.
            if (typeName_ && knownType != actualType) {
                writeObjectStart(actualType, nullptr);
                writer_->set("value", Value(convertToString(value)));
                writeObjectEnd();
            } else {
                writer_->value(Value(convertToString(value)));
            }
            return;
        }
        writeObjectStart(actualType, knownType);
        writeFields(value);
        writeObjectEnd();
    });
}

void Json::writeContainer(const Class::ContainerInfo &container, Object *object, const Class *actualType,
                          const Class *knownType, const Class *elementType) {
    using Kind = Class::ContainerInfo::Kind;
    // The caller's element type, such as one set through setElementType, goes before the
    // container's own. Items whose actual type equals it need no type key.
    const Class *element = elementType ? elementType : container.elementType();
    auto items = [&] {
        writer_->array();
        container.forEach(object, [&](const Value &, const Value &item) { writeValue(item, element, nullptr); });
        writer_->pop();
    };
    // Where no type is declared, the family's own root type is taken as declared, so only a subtype gets a key.
    if (!knownType && !container.subtype) knownType = actualType;
    switch (container.kind) {
    case Kind::ARRAY:
    case Kind::QUEUE:
        // A JSON array has no place for a type key, so a subtype other than the declared one could
        // not be restored and is refused. With no declared type, or for a container that is no
        // subtype, the items are written as a plain list.
        if (knownType && knownType != actualType && container.subtype)
            throw SerializationException(
                std::string("Serialization of ") + (container.kind == Kind::ARRAY ? "an Array" : "a Queue") +
                " other than the known type is not supported.\nKnown type: " + knownType->toString() +
                "\nActual type: " + actualType->toString());
        items();
        return;
    case Kind::OBJECT_SET:
    case Kind::INT_SET:
        // Sets become an object with their items under values, which leaves room for a type key;
        // readValue looks for the same member.
        writeObjectStart(actualType, knownType);
        writer_->name("values");
        items();
        writeObjectEnd();
        return;
    case Kind::MAP:
        writeObjectStart(actualType, knownType);
        container.forEach(object, [&](const Value &key, const Value &item) {
            // JSON names are text, so keys are converted, enum constants in the same form as enum
            // values.
            writer_->name(convertToString(key));
            writeValue(item, element, nullptr);
        });
        writeObjectEnd();
        return;
    }
}

void Json::writeArray(const Value::Array &array, const Class *elementType) {
    writer_->array();
    for (const Value &item : array.items)
        writeValue(item, elementType, nullptr);
    writer_->pop();
}

void Json::writeValue(std::string_view name, const Value &value, const Class *knownType, const Class *elementType) {
    writing([&] { writer_->name(name); });
    // Without a declared type the value's own type is taken as known, so no type key is written:
    // the name n with the int 5 gives n: 5, not a wrapped object.
    writeValue(value, knownType ? knownType : value.getType(), elementType);
}

const std::optional<std::vector<Value>> &Json::getDefaultValues(const Class *type) {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::optional<std::vector<Value>> none;
    if (!usePrototypes_) return none;
    auto cached = classToDefaultValues_.find(type);
    if (cached != classToDefaultValues_.end()) return cached->second;
    Value prototype;
    try {
        prototype = newInstance(type);
    } catch (const Exception &) {
        // The failure is cached as well, so a class that cannot be created is not tried again on
        // each write; its fields are then written without comparison.
        return classToDefaultValues_.emplace(type, std::nullopt).first->second;
    }
    const Fields &fields = getFields(type);
    std::vector<Value> values;
    for (const std::string &name : fields.order) {
        const FieldMetadata &metadata = fields.byName.at(name);
        // The values are stored by position, not by name, so this loop must skip the same fields
        // as the one in writeFields.
        if (ignoreDeprecated_ && metadata.deprecated) continue;
        guardField(name, type, [&] { values.push_back(metadata.field->get(prototype.object().get())); });
    }
    return classToDefaultValues_.emplace(type, std::move(values)).first->second;
}

void Json::writeFields(const Value &object) {
    const Class *type = typeOf(object);
    // Fields equal to those of a newly created instance are left out, and reading gets them back
    // by creating an instance first. If a new object has speed 1, an object with speed 1 writes no
    // member and one with speed 2 writes speed: 2.
    const std::optional<std::vector<Value>> &defaults = getDefaultValues(type);
    const Fields &fields = getFields(type);
    size_t index = 0;
    for (const std::string &name : fields.order) {
        const FieldMetadata &metadata = fields.byName.at(name);
        if (ignoreDeprecated_ && metadata.deprecated) continue;
        guardField(name, type, [&] {
            Value value = metadata.field->get(object.object().get());
            if (defaults) {
                // The index moves on for each compared field, even one that is then left out,
                // which keeps the two lists in step.
                const Value &fresh = (*defaults)[index++];
                // Two nulls count as equal and are left out; if only one side is null, the field
                // is written, null included.
                if (value.isNull() && fresh.isNull()) return;
                if (!value.isNull() && !fresh.isNull() && deepEquals(value, fresh)) return;
            }
            // The declared field type is passed as the known type, so a type key appears only when
            // the field holds something of another class.
            writeValue(name, value, metadata.field->getType(), metadata.elementType);
        });
    }
}

void Json::writeField(const Value &object, const std::string &fieldName, std::optional<std::string> jsonName,
                      const Class *elementType) {
    const Class *type = typeOf(object);
    const Fields &fields = getFields(type);
    auto found = fields.byName.find(fieldName);
    if (found == fields.byName.end()) throw SerializationException("Field not found: " + fieldLine(fieldName, type));
    const FieldMetadata &metadata = found->second;
    // Unlike writeFields, this writes the field even when it equals the default or is deprecated.
    // jsonName changes only the name in the output; errors still give the field's own name.
    guardField(fieldName, type, [&] {
        writeValue(jsonName ? *jsonName : fieldName, metadata.field->get(object.object().get()),
                   metadata.field->getType(), elementType ? elementType : metadata.elementType);
    });
}

void Json::writeObjectStart(const Class *actualType, const Class *knownType) {
    writeObjectStart();
    // Passing null as the known type forces the key; passing the actual type suppresses it.
    if (!knownType || knownType != actualType) writeType(actualType);
}

void Json::writeObjectStart() {
    writing([&] { writer_->object(); });
}

void Json::writeObjectStart(std::string_view name) {
    writing([&] { writer_->name(name); });
    writeObjectStart();
}

void Json::writeObjectStart(std::string_view name, const Class *actualType, const Class *knownType) {
    // The name has to come first, as the object opened next becomes that member's value.
    writing([&] { writer_->name(name); });
    writeObjectStart(actualType, knownType);
}

void Json::writeObjectEnd() {
    writing([&] { writer_->pop(); });
}

void Json::writeArrayStart() {
    writing([&] { writer_->array(); });
}

void Json::writeArrayStart(std::string_view name) {
    writing([&] {
        writer_->name(name);
        writer_->array();
    });
}

void Json::writeArrayEnd() {
    // The writer's pop closes whichever level is open, object or array, so one call serves both.
    writeObjectEnd();
}

void Json::writeType(const Class *type) {
    // Without a type key name no types are written, and the reader then depends on the types it is
    // given. A registered tag goes before the class name.
    if (!typeName_) return;
    std::optional<std::string> tag = getTag(type);
    writing([&] { writer_->set(*typeName_, Value(tag ? *tag : type->getName())); });
}

std::string Json::prettyPrint(const Value &object, int32_t singleLineColumns) {
    // The object is first written as JSON text, then parsed again for layout. Giving its own type
    // as the known one keeps a type key off the root when it is written as an object.
    return prettyPrint(toJson(object, object.getType(), nullptr), singleLineColumns);
}

std::string Json::prettyPrint(std::string_view json, int32_t singleLineColumns) {
    return JsonReader().parse(json)->prettyPrint(outputType_, singleLineColumns);
}

std::string Json::prettyPrint(std::string_view json, const JsonValue::PrettyPrintSettings &settings) {
    return JsonReader().parse(json)->prettyPrint(settings);
}

// --- Reading ---

Value Json::fromJson(const Class *type, std::string_view json, const Class *elementType) {
    // The whole text is parsed into a tree before mapping starts, so a syntax error is raised
    // before an object is created.
    return readValue(type, elementType, JsonReader().parse(json));
}

Value Json::fromJson(const Class *type, InputStream &input, const Class *elementType) {
    return readValue(type, elementType, JsonReader().parse(input));
}

Value Json::fromJson(const Class *type, Reader &reader, const Class *elementType) {
    return readValue(type, elementType, JsonReader().parse(reader));
}

Value Json::fromJson(const Class *type, const FileHandle &file, const Class *elementType) {
    try {
        return readValue(type, elementType, JsonReader().parse(file));
    } catch (...) {
        // Parse errors and mapping errors alike become the cause of an exception that names the
        // file.
        throw SerializationException("Error reading file: " + file.toString(), std::current_exception());
    }
}

Value Json::readValue(std::string_view name, const Class *type, const Class *elementType,
                      const Ref<JsonValue> &jsonData, const Value &defaultValue) {
    Ref<JsonValue> member = jsonData->get(name);
    // The default stands in only for a missing member. A member that is present but null goes
    // through readValue and gives none, unless a serializer for the type decides otherwise.
    if (!member) return defaultValue;
    return readValue(type, elementType, member);
}

void Json::unableToConvert(const Ref<JsonValue> &jsonData, const Class *type) const {
    // This throws on each call, which is why readString can end with it and return nothing.
    throw SerializationException("Unable to convert value to required type: " + jsonData->toString() + " (" +
                                 type->getName() + ")");
}

// Chooses by node kind first, then by type: objects, then types that read themselves from other
// nodes, then arrays, numbers, booleans and strings. A missing node gives none. An elementType
// from the caller goes before the one the container or array declares.
Value Json::readValue(const Class *type, const Class *elementType, const Ref<JsonValue> &jsonData) {
    if (!jsonData) return Value();
    // The limit bounds the recursion before deep input can exhaust the stack. The counter is a
    // member, so nested calls made by serializers through this object count too.
    if (readDepth_ >= MAX_READ_DEPTH)
        throw SerializationException("Nesting deeper than " + toText(MAX_READ_DEPTH) + " levels");
    // Counts down in the destructor, so the depth is right again after an exception and the object
    // can go on to other reads.
    struct Depth {
        int32_t &depth;
        explicit Depth(int32_t &depth) : depth(depth) { depth++; }
        ~Depth() { depth--; }
    } depth(readDepth_);
    if (jsonData->isObject()) {
        if (typeName_) {
            // A type named in the JSON replaces the requested one, which is how a subclass stored
            // in a base-typed field comes back. The name is tried as a tag first, then as a class
            // name; a key that is null, an object or an array is ignored.
            Ref<JsonValue> key = jsonData->get(*typeName_);
            if (key && key->isValue() && !key->isNull()) {
                std::string name = *key->asString();
                type = getClass(name);
                if (!type) {
                    try {
                        type = ClassReflection::forName(name);
                    } catch (const ReflectionException &) {
                        throw SerializationException(std::current_exception());
                    }
                }
            }
        }
        // With no concrete type to build, the default serializer decides if there is one;
        // otherwise the caller gets the JSON tree itself.
        if (!type || type == Class::of<Object>()) {
            if (defaultSerializer_) return defaultSerializer_->read(*this, jsonData, nullptr);
            return Value(jsonData);
        }
        if (Ref<Serializer> serializer = getSerializer(type)) return serializer->read(*this, jsonData, type);
        // Undoes the wrapping done by writeValue: the type key gave the type, and the member value
        // holds the content.
        if (isValueType(type) || type->isEnum()) return readValue("value", type, nullptr, jsonData);
        Value instance = newInstance(type);
        if (auto *serializable = dynamic_cast<Serializable *>(instance.object().get())) {
            serializable->read(*this, jsonData);
            return instance;
        }
        if (instance.holds<Value::EnumConstant>()) return instance;
        if (const Class::ContainerInfo *container = type->getContainer()) {
            using Kind = Class::ContainerInfo::Kind;
            const Class *element = elementType ? elementType : container->elementType();
            if (container->kind == Kind::MAP) {
                for (const Ref<JsonValue> &child : *jsonData) {
                    // The type key sits among the entries and must not become one of them. While
                    // type keys are on, a map entry of that name cannot be read back.
                    if (typeName_ && child->name() == *typeName_) continue;
                    container->add(instance.object().get(), std::string(child->name().value_or("null")),
                                   readValue(element, nullptr, child));
                }
                return instance;
            }
            if (container->kind == Kind::OBJECT_SET || container->kind == Kind::INT_SET) {
                // Without this member the set is returned empty.
                if (Ref<JsonValue> values = jsonData->get("values")) {
                    for (const Ref<JsonValue> &child : *values)
                        container->add(instance.object().get(), std::string(),
                                       container->kind == Kind::INT_SET ? Value(child->asInt())
                                                                        : readValue(element, nullptr, child));
                }
                return instance;
            }
        }
        readFields(instance, jsonData);
        return instance;
    }
    if (type) {
        // Serializers are asked before the null test, so they also receive null nodes and decide
        // what those become.
        if (Ref<Serializer> serializer = getSerializer(type)) return serializer->read(*this, jsonData, type);
        // A self-reading type may take any node but null, which stays none so that written nulls read back;
        // only types with a constructor can be one.
        if (!jsonData->isNull() && !isValueType(type) && !type->isArray() && !type->isEnum() &&
            type->getConstructor()) {
            Value instance = newInstance(type);
            if (auto *serializable = dynamic_cast<Serializable *>(instance.object().get())) {
                serializable->read(*this, jsonData);
                return instance;
            }
        }
    }
    if (jsonData->isArray()) {
        // With no type to go by, the items are read into an array of Object, and each item then
        // picks its own type.
        if (!type || type == Class::of<Object>()) type = Class::arrayOf(Class::of<Object>());
        // Only the array and queue kinds take a JSON array. Sets and maps are written as objects,
        // so for them an array ends in the conversion error below.
        if (const Class::ContainerInfo *container = type->getContainer();
            container && (container->kind == Class::ContainerInfo::Kind::ARRAY ||
                          container->kind == Class::ContainerInfo::Kind::QUEUE)) {
            Value instance = newInstance(type);
            const Class *element = elementType ? elementType : container->elementType();
            for (const Ref<JsonValue> &child : *jsonData)
                container->add(instance.object().get(), std::string(), readValue(element, nullptr, child));
            return instance;
        }
        if (!type->isArray()) unableToConvert(jsonData, type);
        const Class *component = elementType ? elementType : type->getComponentType();
        std::vector<Value> items;
        for (const Ref<JsonValue> &child : *jsonData)
            items.push_back(readValue(component, nullptr, child));
        // The element type guides only how the items are read; the array keeps the component type
        // of the requested type.
        return Value(make<Value::Array>(type->getComponentType(), std::move(items)));
    }
    if (jsonData->isNumber()) {
        try {
            // With no type given, a number is read as float, so 5 comes back as 5.0f and a long
            // integer can lose digits.
            if (!type || type == Class::of<float>() || type == Class::of<Object>()) return Value(jsonData->asFloat());
            if (type == Class::of<int32_t>()) return Value(jsonData->asInt());
            if (type == Class::of<int64_t>()) return Value(jsonData->asLong());
            if (type == Class::of<double>()) return Value(jsonData->asDouble());
            if (type == Class::of<std::string>()) return Value(*jsonData->asString());
            if (type == Class::of<int16_t>()) return Value(jsonData->asShort());
            if (type == Class::of<int8_t>()) return Value(jsonData->asByte());
        } catch (const NumberFormatException &) {
        }
        // Numbers that do not fit the type's parser, and types not listed above, get a second try
        // as text. Where a bool is wanted, 1 becomes the text 1 and so gives false.
        return readString(type, make<JsonValue>(jsonData->asString()));
    }
    if (jsonData->isBoolean()) {
        if (!type || type == Class::of<bool>() || type == Class::of<Object>()) return Value(jsonData->asBoolean());
        // The same detour through text turns true into the string true for a string field, and
        // raises the conversion error for an int.
        return readString(type, make<JsonValue>(jsonData->asString()));
    }
    if (jsonData->isString()) return readString(type, jsonData);
    // What is left are null nodes that no serializer took.
    return Value();
}

Value Json::readString(const Class *type, const Ref<JsonValue> &jsonData) {
    std::string text = *jsonData->asString();
    if (!type || type == Class::of<std::string>() || type == Class::of<Object>()) return Value(text);
    try {
        // A number that cannot be parsed leaves this block, matches none of the later tests and
        // ends in the conversion error, which names both the value and the type.
        if (type == Class::of<int32_t>()) return Value(parseInt(text));
        if (type == Class::of<float>()) return Value(parseFloat(text));
        if (type == Class::of<int64_t>()) return Value(parseLong(text));
        if (type == Class::of<double>()) return Value(parseDouble(text));
        if (type == Class::of<int16_t>()) return Value(jsonData->asShort());
        if (type == Class::of<int8_t>()) return Value(jsonData->asByte());
    } catch (const NumberFormatException &) {
    }
    // Only true, in whatever case, counts as true; other text, such as yes or an empty string,
    // gives false without an error.
    if (type == Class::of<bool>()) return Value(equalsIgnoreCase(text, "true"));
    if (type == Class::of<char16_t>()) {
        // There is no first character to take, so empty text raises an error of its own instead of
        // the conversion error.
        if (text.empty()) throw IndexException("index 0 out of bounds for length 0");
        return Value(jsonData->asChar());
    }
    if (type->isEnum()) {
        for (const Class::Constant &constant : type->getConstants()) {
            Value candidate(Value::EnumConstant{type, constant.value});
            // Compares the written form of each constant, so the match depends on enumNames_ and
            // on case; the first match wins.
            if (convertToString(candidate) == text) return candidate;
        }
    }
    unableToConvert(jsonData, type);
}

void Json::readInto(const Value &object, const FieldMetadata &metadata, const Class *elementType,
                    const Ref<JsonValue> &child, const Class *namedType) {
    const std::string &name = metadata.field->getName();
    // Conversion and assignment share one guard, so a failure in either carries the field and the
    // class given as namedType in its trace, and for general exceptions the JSON position as well.
    guardField(
        name, namedType,
        [&] {
            Value value = readValue(metadata.field->getType(), elementType, child);
            metadata.field->set(object.object().get(), value);
        },
        child);
}

void Json::readFields(const Value &object, const Ref<JsonValue> &jsonData) {
    const Class *type = typeOf(object);
    const Fields &fields = getFields(type);
    // Driven by the members in the JSON, not by the field list: a field without a member keeps the
    // value its constructor gave it, which is what lets writeFields leave out defaults. If a name
    // occurs twice, the later member is set last.
    for (const Ref<JsonValue> &child : *jsonData) {
        std::string name(child->name().value_or("null"));
        std::string fieldName = name;
        // A member may be written with spaces where the field has underscores: max speed finds
        // max_speed. Errors and the type key test use the name as it was written.
        std::replace(fieldName.begin(), fieldName.end(), ' ', '_');
        auto found = fields.byName.find(fieldName);
        if (found == fields.byName.end()) {
            // The type key was already used by readValue and is skipped; this comes after the
            // field lookup, so a real field of that name is still filled.
            if (typeName_ && name == *typeName_) continue;
            if (ignoreUnknownFields_ || ignoreUnknownField(type, name)) continue;
            SerializationException error("Field not found: " + fieldLine(name, type));
            error.addTrace(child->trace());
            throw error;
        }
        const FieldMetadata &metadata = found->second;
        // Old data can still be loaded while deprecated fields are no longer written, by setting
        // readDeprecated_ together with ignoreDeprecated_.
        if (ignoreDeprecated_ && !readDeprecated_ && metadata.deprecated) continue;
        readInto(object, metadata, metadata.elementType, child, type);
    }
}

void Json::readField(const Value &object, const std::string &fieldName, const Ref<JsonValue> &jsonData,
                     std::optional<std::string> jsonName, const Class *elementType) {
    const Class *type = typeOf(object);
    const Fields &fields = getFields(type);
    auto found = fields.byName.find(fieldName);
    if (found == fields.byName.end()) throw SerializationException("Field not found: " + fieldLine(fieldName, type));
    const FieldMetadata &metadata = found->second;
    Ref<JsonValue> child = jsonData->get(jsonName ? *jsonName : fieldName);
    // A missing member is no error and leaves the field as it was, while an unknown field name
    // raises one. The deprecated flag is not consulted here.
    if (!child) return;
    // Errors name the class that declares the field, which may be a base class of the object's
    // own; readFields passes the object's class instead.
    readInto(object, metadata, elementType ? elementType : metadata.elementType, child,
             metadata.field->getDeclaringClass());
}

bool Json::ignoreUnknownField(const Class *, const std::string &) {
    // The answer is no for each field, so an unknown member is an error unless
    // ignoreUnknownFields_ is set.
    return false;
}

} // namespace vuz
