#include "vuz/utils/JsonValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonDocument.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/Text.h"

namespace vuz {

// Lays a tree out as text. Only containers that hold other containers nest, and those never get a second
// one-line attempt, so the nesting runs on an explicit stack: a deep document cannot exhaust the call stack.
class JsonPrinter {
public:
    enum class Layout { compact, pretty, prettyStream };

    JsonPrinter(std::string &out, Layout layout, std::optional<JsonWriter::OutputType> outputType,
                int32_t singleLineColumns = 0, bool wrapNumericArrays = false, Writer *sink = nullptr)
        : out_(out), layout_(layout), outputType_(outputType), singleLineColumns_(singleLineColumns),
          wrapNumericArrays_(wrapNumericArrays), sink_(sink) {}

    void print(const JsonValue &root);
    void printNested();

    static void appendValueText(std::string &out, const JsonValue &value, JsonWriter::OutputType outputType);

private:
    struct Frame {
        const JsonValue *node;
        const JsonValue *current;
        int32_t level;
    };

    JsonWriter::OutputType outputType() const {
        if (!outputType_) throw NullReferenceException("outputType cannot be null.");
        return *outputType_;
    }
    bool multiLine() const { return layout_ != Layout::compact; }
    void indent(int32_t level) {
        if (level > 0) out_.append(static_cast<size_t>(level), '\t');
    }
    void name(const JsonValue &child) {
        JsonWriter::appendQuotedName(out_, outputType(), child.name().value_or("null"));
    }
    void valueText(const JsonValue &value) {
        if (value.isString() && value.hasText_)
            JsonWriter::appendQuotedValue(out_, outputType(), value.textView());
        else
            appendValueText(out_, value, JsonWriter::OutputType::json);
    }
    static bool isFlat(const JsonValue &node) {
        for (const JsonValue *c = node.child_.get(); c; c = c->next_.get())
            if (!c->isValue()) return false;
        return true;
    }
    static bool isNumeric(const JsonValue &node) {
        for (const JsonValue *c = node.child_.get(); c; c = c->next_.get())
            if (!c->isNumber()) return false;
        return true;
    }
    // Starts a container; true when it was pushed to be finished child by child.
    bool open(const JsonValue &node, int32_t level);
    void flat(const JsonValue &node, int32_t level);
    void finishChild(Frame &frame);
    bool exceeds(size_t start) const {
        size_t bytes = out_.size() - start;
        if (bytes <= static_cast<size_t>(std::max(singleLineColumns_, 0))) return false;
        return utf16Length(std::string_view(out_).substr(start)) > singleLineColumns_;
    }

    std::string &out_;
    Layout layout_;
    std::optional<JsonWriter::OutputType> outputType_;
    int32_t singleLineColumns_;
    bool wrapNumericArrays_;
    // Streamed output goes out in blocks, between children, where nothing is ever taken back.
    Writer *sink_;
    std::vector<Frame> stack_;
};

void JsonPrinter::appendValueText(std::string &out, const JsonValue &value, JsonWriter::OutputType outputType) {
    switch (value.type_) {
    case JsonValue::ValueType::stringValue:
        if (value.hasText_)
            JsonWriter::appendQuotedValue(out, outputType, value.textView());
        else
            out += "null";
        return;
    case JsonValue::ValueType::doubleValue: {
        // An integral double prints through its long, which also turns -0.0 into 0.0.
        double d = value.doubleValue();
        int64_t l = toLong(d);
        out += toText(d == static_cast<double>(l) ? static_cast<double>(l) : d);
        return;
    }
    case JsonValue::ValueType::longValue: {
        char buffer[24];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value.longValue()).ptr;
        out.append(buffer, end);
        return;
    }
    case JsonValue::ValueType::booleanValue:
        out += value.longValue() != 0 ? "true" : "false";
        return;
    case JsonValue::ValueType::nullValue:
        out += "null";
        return;
    default:
        throw SerializationException("Unknown object type: " + value.toString());
    }
}

void JsonPrinter::print(const JsonValue &root) {
    if (root.isValue()) {
        valueText(root);
    } else if (open(root, 0)) {
        printNested();
    }
    if (sink_) {
        sink_->write(out_);
        out_.clear();
    }
}

void JsonPrinter::printNested() {
    while (!stack_.empty()) {
        if (sink_ && out_.size() >= 65536) {
            sink_->write(out_);
            out_.clear();
        }
        Frame &frame = stack_.back();
        const JsonValue *child = frame.current;
        if (!child) {
            bool object = frame.node->isObject();
            if (multiLine()) indent(frame.level - 1);
            out_ += object ? '}' : ']';
            stack_.pop_back();
            if (!stack_.empty()) finishChild(stack_.back());
            continue;
        }
        if (multiLine()) indent(frame.level);
        if (frame.node->isObject()) {
            name(*child);
            out_ += multiLine() ? ": " : ":";
        }
        if (child->isValue()) {
            valueText(*child);
            finishChild(frame);
        } else if (!open(*child, frame.level + 1)) {
            finishChild(stack_.back());
        }
    }
}

bool JsonPrinter::open(const JsonValue &node, int32_t level) {
    bool object = node.isObject();
    if (!node.child_) {
        out_ += object ? "{}" : "[]";
        return false;
    }
    if (multiLine() && isFlat(node)) {
        flat(node, level);
        return false;
    }
    out_ += object ? '{' : '[';
    if (multiLine()) out_ += '\n';
    stack_.push_back({&node, node.child_.get(), level});
    return true;
}

void JsonPrinter::finishChild(Frame &frame) {
    const JsonValue *child = frame.current;
    if (child->next_ && !(multiLine() && outputType() == JsonWriter::OutputType::minimal)) out_ += ',';
    if (multiLine()) out_ += '\n';
    frame.current = child->next_.get();
}

void JsonPrinter::flat(const JsonValue &node, int32_t level) {
    bool object = node.isObject();
    bool newLines, check;
    if (layout_ == Layout::prettyStream) {
        // Streamed text cannot be taken back, so the layout is decided up front.
        newLines = object && node.size_ >= 7;
        check = false;
    } else {
        newLines = false;
        check = object || wrapNumericArrays_ || !isNumeric(node);
    }
    size_t start = out_.size();
    bool again = true;
    while (again) {
        again = false;
        out_ += object ? '{' : '[';
        out_ += newLines ? '\n' : ' ';
        for (const JsonValue *c = node.child_.get(); c; c = c->next_.get()) {
            if (newLines) indent(level);
            if (object) {
                name(*c);
                out_ += ": ";
            }
            valueText(*c);
            if (c->next_ && !(newLines && outputType() == JsonWriter::OutputType::minimal)) out_ += ',';
            out_ += newLines ? '\n' : ' ';
            if (!newLines && check && exceeds(start)) {
                out_.resize(start);
                newLines = true;
                again = true;
                break;
            }
        }
    }
    if (newLines) indent(level - 1);
    out_ += object ? '}' : ']';
}

// ---------------------------------------------------------------------------------------------------------

std::array<JsonValue::ValueType, 7> JsonValue::valueTypes() {
    return {ValueType::object,    ValueType::array,        ValueType::stringValue, ValueType::doubleValue,
            ValueType::longValue, ValueType::booleanValue, ValueType::nullValue};
}

JsonValue::ValueType JsonValue::valueTypeOf(std::string_view name) {
    for (ValueType type : valueTypes())
        if (nameOf(type) == name) return type;
    throw ArgumentException("No enum constant vuz::JsonValue::ValueType." + std::string(name));
}

std::string_view JsonValue::nameOf(ValueType type) {
    switch (type) {
    case ValueType::object:
        return "object";
    case ValueType::array:
        return "array";
    case ValueType::stringValue:
        return "stringValue";
    case ValueType::doubleValue:
        return "doubleValue";
    case ValueType::longValue:
        return "longValue";
    case ValueType::booleanValue:
        return "booleanValue";
    case ValueType::nullValue:
        return "nullValue";
    }
    return "";
}

JsonValue::JsonValue(ValueType type) : type_(type) {}
JsonValue::JsonValue(std::optional<std::string> value) : type_(ValueType::nullValue) {
    set(std::move(value));
}
JsonValue::JsonValue(double value) : type_(ValueType::doubleValue) {
    set(value, std::nullopt);
}
JsonValue::JsonValue(int64_t value) : type_(ValueType::longValue) {
    set(value, std::nullopt);
}
JsonValue::JsonValue(double value, std::optional<std::string> stringValue) : type_(ValueType::doubleValue) {
    set(value, std::move(stringValue));
}
JsonValue::JsonValue(int64_t value, std::optional<std::string> stringValue) : type_(ValueType::longValue) {
    set(value, std::move(stringValue));
}
JsonValue::JsonValue(bool value) : type_(ValueType::booleanValue) {
    set(value);
}

int64_t JsonValue::longValue() const {
    return numberIsDouble_ ? toLong(number_.asDouble) : number_.asLong;
}

struct JsonValue::WeakLinks {
    std::weak_ptr<JsonValue> parent;
    std::weak_ptr<JsonValue> prev;
};

JsonValue::~JsonValue() {
    releaseOwned();
    if (!child_ && !next_) return;
    // Nodes owned by nothing but this subtree are emptied before they die, so each dies without children;
    // nodes that someone else still holds keep their own children and siblings, and lose their back links
    // into what dies. Each entry carries the node it was reached from and, where known, the dying parent of
    // its list.
    struct Pending {
        Ref<JsonValue> node;
        JsonValue *from;
        JsonValue *dyingParent;
    };
    std::vector<Pending> pending;
    // A link within one document owns nothing: its target dies with the document.
    auto push = [&pending](Ref<JsonValue> &link, JsonValue *from, JsonValue *dyingParent) {
        if (link.use_count() != 0) pending.push_back({std::move(link), from, dyingParent});
    };
    if (child_) push(child_, this, this);
    if (next_) push(next_, this, nullptr);
    while (!pending.empty()) {
        Pending item = std::move(pending.back());
        pending.pop_back();
        JsonValue &node = *item.node;
        if (item.node.use_count() == 1) {
            if (node.child_) push(node.child_, &node, &node);
            if (node.next_) {
                bool sameParent = !node.weakLinks_ && node.parent_ == item.dyingParent;
                push(node.next_, &node, sameParent ? item.dyingParent : nullptr);
            }
        } else if (!node.weakLinks_) {
            if (node.prev_ == item.from) node.prev_ = nullptr;
            if (item.dyingParent && node.parent_ == item.dyingParent)
                for (JsonValue *s = &node; s; s = s->next_.get())
                    if (!s->weakLinks_ && s->parent_ == item.dyingParent) s->parent_ = nullptr;
        }
    }
}

Ref<JsonValue> JsonValue::parent() const {
    return weakLinks_ ? weakLinks_->parent.lock() : refOf(parent_);
}

Ref<JsonValue> JsonValue::prev() const {
    return weakLinks_ ? weakLinks_->prev.lock() : refOf(prev_);
}

void JsonValue::setPrev(const Ref<JsonValue> &prev) {
    // A link set from outside is not kept in step by any list, so it is held weakly.
    weakenLinks();
    weakLinks_->prev = prev;
}

void JsonValue::setPrevLink(JsonValue *prev) {
    if (weakLinks_)
        weakLinks_->prev = refOf(prev);
    else
        prev_ = prev;
}

void JsonValue::weakenLinks() {
    if (weakLinks_) return;
    weakLinks_ = std::make_unique<WeakLinks>();
    weakLinks_->parent = refOf(parent_);
    weakLinks_->prev = refOf(prev_);
    parent_ = nullptr;
    prev_ = nullptr;
}

// --- Finding children ---

JsonValue *JsonValue::find(int32_t index) const {
    JsonValue *current = child_.get();
    while (current && index-- > 0)
        current = current->next_.get();
    return current;
}

JsonValue *JsonValue::find(std::string_view name) const {
    for (JsonValue *c = child_.get(); c; c = c->next_.get())
        if (c->hasName_) {
            std::string_view own(c->name_, c->nameLength_);
            if (own == name || equalsIgnoreCase(own, name)) return c;
        }
    return nullptr;
}

Ref<JsonValue> JsonValue::refOf(const JsonValue *node) {
    if (!node) return nullptr;
    if (node->document_) return node->document_->ref(const_cast<JsonValue *>(node));
    return std::static_pointer_cast<JsonValue>(const_cast<JsonValue *>(node)->shared_from_this());
}

void JsonValue::setLink(Ref<JsonValue> &slot, const Ref<JsonValue> &target) const {
    if (target && document_ && target->document_ == document_)
        slot = Ref<JsonValue>(Ref<JsonValue>(), target.get());
    else
        slot = own(target);
}

Ref<JsonValue> JsonValue::get(int32_t index) const {
    return refOf(find(index));
}
Ref<JsonValue> JsonValue::get(std::string_view name) const {
    return refOf(find(name));
}

Ref<JsonValue> JsonValue::require(int32_t index) const {
    JsonValue *found = find(index);
    if (!found) throw ArgumentException("Child not found with index: " + toText(index));
    return refOf(found);
}

Ref<JsonValue> JsonValue::require(std::string_view name) const {
    JsonValue *found = find(name);
    if (!found) throw ArgumentException("Child not found with name: " + std::string(name));
    return refOf(found);
}

Ref<JsonValue> JsonValue::getChild(std::string_view name) const {
    JsonValue *found = find(name);
    return found ? own(found->child_) : nullptr;
}

JsonValue::JsonIterator JsonValue::iterator(std::string_view name) const {
    JsonValue *found = find(name);
    if (!found) return JsonIterator(make<JsonValue>(ValueType::array));
    return JsonIterator(refOf(found));
}

JsonValue::JsonIterator JsonValue::iterator() const {
    return JsonIterator(refOf(this));
}
JsonValue::ChildIterator JsonValue::begin() const {
    return ChildIterator(child_.get());
}
JsonValue::ChildIterator JsonValue::end() const {
    return ChildIterator();
}

// --- Conversions ---

namespace {

// Decimal integer text of a width: an optional minus sign (no plus) and digits that fit.
template <class I> I parseDecimal(const std::string &text) {
    if (!text.empty() && text[0] == '+') throw NumberFormatException("For input string: \"" + text + "\"");
    if constexpr (sizeof(I) == 8) {
        return parseLong(text);
    } else {
        int32_t value = parseInt(text);
        if (value < std::numeric_limits<I>::min() || value > std::numeric_limits<I>::max())
            throw NumberFormatException("Value out of range. Value:\"" + text + "\" Radix:10");
        return static_cast<I>(value);
    }
}

} // namespace

void JsonValue::conversionFailure(const char *text) const {
    throw StateException(std::string(text) + std::string(nameOf(type_)));
}

std::optional<std::string> JsonValue::asString() const {
    switch (type_) {
    case ValueType::stringValue:
        return text();
    case ValueType::doubleValue:
        return hasText_ ? text() : toText(doubleValue());
    case ValueType::longValue:
        return hasText_ ? text() : toText(longValue());
    case ValueType::booleanValue:
        return std::string(longValue() != 0 ? "true" : "false");
    case ValueType::nullValue:
        return std::nullopt;
    default:
        conversionFailure("Value cannot be converted to string: ");
    }
}

namespace {
std::string textOf(const std::optional<std::string> &text) {
    if (!text) throw NumberFormatException("Cannot parse null string: null");
    return *text;
}
} // namespace

float JsonValue::asFloat() const {
    switch (type_) {
    case ValueType::stringValue:
        return parseFloat(textOf(text()));
    case ValueType::doubleValue:
        return static_cast<float>(doubleValue());
    case ValueType::longValue:
        return static_cast<float>(longValue());
    case ValueType::booleanValue:
        return longValue() != 0 ? 1.0f : 0.0f;
    default:
        conversionFailure("Value cannot be converted to float: ");
    }
}

double JsonValue::asDouble() const {
    switch (type_) {
    case ValueType::stringValue:
        return parseDouble(textOf(text()));
    case ValueType::doubleValue:
        return doubleValue();
    case ValueType::longValue:
        return static_cast<double>(longValue());
    case ValueType::booleanValue:
        return longValue() != 0 ? 1.0 : 0.0;
    default:
        conversionFailure("Value cannot be converted to double: ");
    }
}

int64_t JsonValue::asLong() const {
    switch (type_) {
    case ValueType::stringValue:
        return parseDecimal<int64_t>(textOf(text()));
    case ValueType::doubleValue:
        return toLong(doubleValue());
    case ValueType::longValue:
        return longValue();
    case ValueType::booleanValue:
        return longValue() != 0 ? 1 : 0;
    default:
        conversionFailure("Value cannot be converted to long: ");
    }
}

int32_t JsonValue::asInt() const {
    switch (type_) {
    case ValueType::stringValue:
        return parseDecimal<int32_t>(textOf(text()));
    case ValueType::doubleValue:
        return toInt(doubleValue());
    case ValueType::longValue:
        return static_cast<int32_t>(longValue());
    case ValueType::booleanValue:
        return longValue() != 0 ? 1 : 0;
    default:
        conversionFailure("Value cannot be converted to int: ");
    }
}

bool JsonValue::asBoolean() const {
    switch (type_) {
    case ValueType::stringValue:
        return equalsIgnoreCase(textOf(text()), "true");
    case ValueType::doubleValue:
        return doubleValue() != 0 && !std::isnan(doubleValue());
    case ValueType::longValue:
    case ValueType::booleanValue:
        return longValue() != 0;
    default:
        conversionFailure("Value cannot be converted to boolean: ");
    }
}

int8_t JsonValue::asByte() const {
    switch (type_) {
    case ValueType::stringValue:
        return parseDecimal<int8_t>(textOf(text()));
    case ValueType::doubleValue:
        return static_cast<int8_t>(toInt(doubleValue()));
    case ValueType::longValue:
        return static_cast<int8_t>(longValue());
    case ValueType::booleanValue:
        return longValue() != 0 ? 1 : 0;
    default:
        conversionFailure("Value cannot be converted to byte: ");
    }
}

int16_t JsonValue::asShort() const {
    switch (type_) {
    case ValueType::stringValue:
        return parseDecimal<int16_t>(textOf(text()));
    case ValueType::doubleValue:
        return static_cast<int16_t>(toInt(doubleValue()));
    case ValueType::longValue:
        return static_cast<int16_t>(longValue());
    case ValueType::booleanValue:
        return longValue() != 0 ? 1 : 0;
    default:
        conversionFailure("Value cannot be converted to short: ");
    }
}

char16_t JsonValue::asChar() const {
    switch (type_) {
    case ValueType::stringValue: {
        const std::string text = textOf(this->text());
        if (text.empty()) return 0;
        // The first UTF-16 unit: decoding at most one code point's bytes is enough.
        return toUtf16(std::string_view(text).substr(0, std::min<size_t>(4, text.size())))[0];
    }
    case ValueType::doubleValue:
        return static_cast<char16_t>(toInt(doubleValue()));
    case ValueType::longValue:
        return static_cast<char16_t>(longValue());
    case ValueType::booleanValue:
        return longValue() != 0 ? 1 : 0;
    default:
        conversionFailure("Value cannot be converted to char: ");
    }
}

namespace {

template <class T, class F> std::vector<T> arrayOf(const JsonValue &node, F convert) {
    if (!node.isArray()) throw StateException("Value is not an array: " + std::string(JsonValue::nameOf(node.type())));
    std::vector<T> out;
    for (const Ref<JsonValue> &c : node)
        out.push_back(convert(*c));
    return out;
}

} // namespace

std::vector<std::optional<std::string>> JsonValue::asStringArray() const {
    return arrayOf<std::optional<std::string>>(*this, [](const JsonValue &v) { return v.asString(); });
}
std::vector<float> JsonValue::asFloatArray() const {
    return arrayOf<float>(*this, [](const JsonValue &v) { return v.asFloat(); });
}
std::vector<double> JsonValue::asDoubleArray() const {
    return arrayOf<double>(*this, [](const JsonValue &v) { return v.asDouble(); });
}
std::vector<int64_t> JsonValue::asLongArray() const {
    return arrayOf<int64_t>(*this, [](const JsonValue &v) { return v.asLong(); });
}
std::vector<int32_t> JsonValue::asIntArray() const {
    return arrayOf<int32_t>(*this, [](const JsonValue &v) { return v.asInt(); });
}
std::vector<bool> JsonValue::asBooleanArray() const {
    return arrayOf<bool>(*this, [](const JsonValue &v) { return v.asBoolean(); });
}
std::vector<int8_t> JsonValue::asByteArray() const {
    return arrayOf<int8_t>(*this, [](const JsonValue &v) { return v.asByte(); });
}
std::vector<int16_t> JsonValue::asShortArray() const {
    return arrayOf<int16_t>(*this, [](const JsonValue &v) { return v.asShort(); });
}
std::vector<char16_t> JsonValue::asCharArray() const {
    return arrayOf<char16_t>(*this, [](const JsonValue &v) { return v.asChar(); });
}

// --- Typed getters ---

// The three getter forms of every type, spelled once: with a default, by name, by index.
#define VUZ_JSON_GETTERS(Type, Name)                                                                                   \
    Type JsonValue::get##Name(std::string_view name, Type defaultValue) const {                                        \
        const JsonValue *child = find(name);                                                                           \
        if (!child || !child->isValue() || child->isNull()) return defaultValue;                                       \
        return child->as##Name();                                                                                      \
    }                                                                                                                  \
    Type JsonValue::get##Name(std::string_view name) const {                                                           \
        const JsonValue *child = find(name);                                                                           \
        if (!child) throw ArgumentException("Named value not found: " + std::string(name));                            \
        return child->as##Name();                                                                                      \
    }                                                                                                                  \
    Type JsonValue::get##Name(int32_t index) const {                                                                   \
        const JsonValue *child = find(index);                                                                          \
        if (!child) throw ArgumentException("Indexed value not found: " + std::string(name().value_or("null")));       \
        return child->as##Name();                                                                                      \
    }

VUZ_JSON_GETTERS(std::optional<std::string>, String)
VUZ_JSON_GETTERS(float, Float)
VUZ_JSON_GETTERS(double, Double)
VUZ_JSON_GETTERS(int64_t, Long)
VUZ_JSON_GETTERS(int32_t, Int)
VUZ_JSON_GETTERS(bool, Boolean)
VUZ_JSON_GETTERS(int8_t, Byte)
VUZ_JSON_GETTERS(int16_t, Short)
VUZ_JSON_GETTERS(char16_t, Char)

#undef VUZ_JSON_GETTERS

// --- Setting ---

void JsonValue::set(std::optional<std::string> value) {
    type_ = value ? ValueType::stringValue : ValueType::nullValue;
    setText(std::move(value));
}

void JsonValue::set(double value, std::optional<std::string> stringValue) {
    setDoubleValue(value);
    setText(std::move(stringValue));
    type_ = ValueType::doubleValue;
}

void JsonValue::set(int64_t value, std::optional<std::string> stringValue) {
    setLongValue(value);
    setText(std::move(stringValue));
    type_ = ValueType::longValue;
}

void JsonValue::set(bool value) {
    setLongValue(value ? 1 : 0);
    type_ = ValueType::booleanValue;
}

void JsonValue::setText(std::optional<std::string> text) {
    if (text && text->size() > std::numeric_limits<uint32_t>::max())
        throw ArgumentException("Value text too long: " + toText(static_cast<int64_t>(text->size())) + " bytes");
    hasText_ = text.has_value();
    textLength_ = text ? static_cast<uint32_t>(text->size()) : 0;
    if (ownsText_) delete[] text_;
    text_ = text ? ownCopy(*text) : nullptr;
    ownsText_ = text_ != nullptr;
}

void JsonValue::setName(std::optional<std::string_view> name) {
    if (name && name->size() > std::numeric_limits<uint32_t>::max())
        throw ArgumentException("Name too long: " + toText(static_cast<int64_t>(name->size())) + " bytes");
    const char *copy = name ? ownCopy(*name) : nullptr;
    if (ownsName_) delete[] name_;
    name_ = copy;
    ownsName_ = copy != nullptr;
    hasName_ = name.has_value();
    nameLength_ = name ? static_cast<uint32_t>(name->size()) : 0;
}

const char *JsonValue::ownCopy(std::string_view text) {
    if (text.empty()) return nullptr;
    char *copy = new char[text.size()];
    std::char_traits<char>::copy(copy, text.data(), text.size());
    return copy;
}

void JsonValue::releaseOwned() {
    if (ownsText_) delete[] text_;
    if (ownsName_) delete[] name_;
    ownsText_ = ownsName_ = false;
}

// --- Editing ---

void JsonValue::addChild(std::optional<std::string_view> name, const Ref<JsonValue> &value) {
    if (!name) throw ArgumentException("name cannot be null.");
    value->setName(name);
    addChild(value);
}

void JsonValue::addChild(const Ref<JsonValue> &value) {
    if (type_ == ValueType::object && !value->hasName_)
        throw StateException("An object child requires a name: " + value->toString());
    JsonValue *last = child_.get();
    if (last)
        while (last->next_)
            last = last->next_.get();
    // A value taken from a list it is still in leaves its successors held by it alone; their raw back links
    // would no longer be kept in step.
    if (value->next_ && value->next_->prev().get() == value.get())
        for (JsonValue *s = value->next_.get(); s; s = s->next_.get())
            s->weakenLinks();
    value->weakLinks_.reset();
    value->parent_ = this;
    // A value that was removed elsewhere still points at its old successor; appending it as it is would
    // splice the rest of that list in here.
    value->next_.reset();
    if (last) {
        value->prev_ = last;
        last->setLink(last->next_, value);
    } else {
        value->prev_ = nullptr;
        setLink(child_, value);
    }
    size_++;
}

bool JsonValue::isChildOf(const JsonValue &parent) const {
    Ref<JsonValue> prev = this->prev();
    if (prev) return prev->next_.get() == this;
    return parent.child_.get() == this;
}

void JsonValue::unlink(JsonValue &parent) {
    Ref<JsonValue> prev = this->prev();
    // Out of the list, nothing keeps this node's own back links in step any more.
    weakenLinks();
    if (!prev) {
        parent.setLink(parent.child_, next_);
        if (next_) next_->setPrevLink(nullptr);
    } else {
        prev->setLink(prev->next_, next_);
        if (next_) next_->setPrevLink(prev.get());
    }
    parent.size_--;
}

Ref<JsonValue> JsonValue::remove(int32_t index) {
    Ref<JsonValue> child = refOf(find(index));
    if (child) child->unlink(*this);
    return child;
}

Ref<JsonValue> JsonValue::remove(std::string_view name) {
    Ref<JsonValue> child = refOf(find(name));
    if (child) child->unlink(*this);
    return child;
}

void JsonValue::remove() {
    Ref<JsonValue> parent = this->parent();
    if (!parent) throw StateException();
    // Unlinking a node that already left the list would cut its old neighbours out instead.
    if (!isChildOf(*parent)) throw StateException("Value is no longer in its parent's list.");
    Ref<JsonValue> self = refOf(this);
    unlink(*parent);
}

// --- Iteration ---

JsonValue::JsonIterator::JsonIterator(Ref<JsonValue> owner) : entry(own(owner->child_)), owner_(std::move(owner)) {}

Ref<JsonValue> JsonValue::JsonIterator::next() {
    if (!entry) throw NoElementException();
    current = entry;
    entry = own(entry->next_);
    return current;
}

void JsonValue::JsonIterator::remove() {
    if (!current) throw StateException("next() must be called before remove().");
    if (!current->isChildOf(*owner_)) throw StateException("Value is no longer in its parent's list.");
    current->unlink(*owner_);
    current = nullptr;
}

// --- Text forms ---

std::optional<std::string> JsonValue::toJson(JsonWriter::OutputType outputType) const {
    if (isValue()) return asString();
    std::string out;
    out.reserve(512);
    JsonPrinter(out, JsonPrinter::Layout::compact, outputType).print(*this);
    return out;
}

std::string JsonValue::prettyPrint(JsonWriter::OutputType outputType, int32_t singleLineColumns) const {
    PrettyPrintSettings settings;
    settings.outputType = outputType;
    settings.singleLineColumns = singleLineColumns;
    return prettyPrint(settings);
}

std::string JsonValue::prettyPrint(const PrettyPrintSettings &settings) const {
    std::string out;
    out.reserve(512);
    JsonPrinter(out, JsonPrinter::Layout::pretty, settings.outputType, settings.singleLineColumns,
                settings.wrapNumericArrays)
        .print(*this);
    return out;
}

void JsonValue::prettyPrint(JsonWriter::OutputType outputType, Writer &writer) const {
    std::string out;
    JsonPrinter(out, JsonPrinter::Layout::prettyStream, outputType, 0, false, &writer).print(*this);
}

std::string JsonValue::toString() const {
    if (isValue()) {
        std::optional<std::string> text = asString();
        if (!hasName_) return text ? *text : "null";
        return std::string(*name()) + ": " + (text ? *text : "null");
    }
    return (hasName_ ? std::string(*name()) + ": " : std::string()) + prettyPrint(JsonWriter::OutputType::minimal, 0);
}

std::string JsonValue::trace() const {
    std::vector<std::string> parts;
    Ref<const JsonValue> node = refOf(this);
    while (true) {
        Ref<JsonValue> parent = node->parent();
        if (!parent) {
            parts.push_back(node->isArray() ? "[]" : node->isObject() ? "{}" : "");
            break;
        }
        if (parent->isArray()) {
            int32_t index = 0;
            const JsonValue *c = parent->child_.get();
            while (c && c != node.get()) {
                c = c->next_.get();
                index++;
            }
            parts.push_back(c ? "[" + toText(index) + "]" : "[]");
        } else if (!node->hasName_) {
            parts.push_back(".null");
        } else if (std::string_view name = *node->name(); name.find('.') == std::string::npos) {
            parts.push_back("." + std::string(name));
        } else {
            std::string quoted = ".\"";
            for (char c : name) {
                if (c == '"') quoted += '\\';
                quoted += c;
            }
            parts.push_back(quoted + "\"");
        }
        node = parent;
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        out += *it;
    return out;
}

} // namespace vuz
