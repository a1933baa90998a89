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

// The full form. child and next own their targets unless those lie in the node's own document (then their
// use_count() is 0); parent and prev are raw, or weak once no list keeps them in step.
struct JsonValue::Links {
    Ref<JsonValue> child, next;
    JsonValue *parent = nullptr, *prev = nullptr;
    std::string name, text;
    bool weak = false;
    std::weak_ptr<JsonValue> weakParent, weakPrev;
};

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
    // The links and names as the tree's own readers take them, inlined: printing walks every node.
    static const JsonValue *childOf(const JsonValue &node) {
        return node.full_ ? node.links_->child.get() : node.nodeAt(node.at_.child);
    }
    static const JsonValue *nextOf(const JsonValue &node) {
        return node.full_ ? node.links_->next.get() : node.nodeAt(node.at_.next);
    }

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
        JsonWriter::appendQuotedName(out_, outputType(), child.hasName_ ? child.nameView() : "null");
    }
    void valueText(const JsonValue &value) {
        std::array<char, 24> scratch;
        if (value.isString() && value.hasText_)
            JsonWriter::appendQuotedValue(out_, outputType(), value.textView(scratch));
        else
            appendValueText(out_, value, JsonWriter::OutputType::json);
    }
    static bool isFlat(const JsonValue &node) {
        for (const JsonValue *c = childOf(node); c; c = nextOf(*c))
            if (!c->isValue()) return false;
        return true;
    }
    static bool isNumeric(const JsonValue &node) {
        for (const JsonValue *c = childOf(node); c; c = nextOf(*c))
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
    std::array<char, 24> scratch;
    switch (value.type()) {
    case JsonValue::ValueType::stringValue:
        if (value.hasText_)
            JsonWriter::appendQuotedValue(out, outputType, value.textView(scratch));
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
    const JsonValue *first = childOf(node);
    if (!first) {
        out_ += object ? "{}" : "[]";
        return false;
    }
    if (multiLine() && isFlat(node)) {
        flat(node, level);
        return false;
    }
    out_ += object ? '{' : '[';
    if (multiLine()) out_ += '\n';
    stack_.push_back({&node, first, level});
    return true;
}

void JsonPrinter::finishChild(Frame &frame) {
    const JsonValue *child = frame.current;
    const JsonValue *next = nextOf(*child);
    if (next && !(multiLine() && outputType() == JsonWriter::OutputType::minimal)) out_ += ',';
    if (multiLine()) out_ += '\n';
    frame.current = next;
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
        for (const JsonValue *c = childOf(node), *next; c; c = next) {
            next = nextOf(*c);
            if (newLines) indent(level);
            if (object) {
                name(*c);
                out_ += ": ";
            }
            valueText(*c);
            if (next && !(newLines && outputType() == JsonWriter::OutputType::minimal)) out_ += ',';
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

JsonValue::JsonValue(ValueType type) : type_(static_cast<uint32_t>(type)) {}
JsonValue::JsonValue(std::optional<std::string> value) : type_(static_cast<uint32_t>(ValueType::nullValue)) {
    set(std::move(value));
}
JsonValue::JsonValue(double value) : type_(static_cast<uint32_t>(ValueType::doubleValue)) {
    set(value, std::nullopt);
}
JsonValue::JsonValue(int64_t value) : type_(static_cast<uint32_t>(ValueType::longValue)) {
    set(value, std::nullopt);
}
JsonValue::JsonValue(double value, std::optional<std::string> stringValue)
    : type_(static_cast<uint32_t>(ValueType::doubleValue)) {
    set(value, std::move(stringValue));
}
JsonValue::JsonValue(int64_t value, std::optional<std::string> stringValue)
    : type_(static_cast<uint32_t>(ValueType::longValue)) {
    set(value, std::move(stringValue));
}
JsonValue::JsonValue(bool value) : type_(static_cast<uint32_t>(ValueType::booleanValue)) {
    set(value);
}

int64_t JsonValue::longValue() const {
    return numberIsDouble_ ? toLong(number_.asDouble) : number_.asLong;
}

JsonValue::~JsonValue() {
    if (!full_) return; // positions own nothing
    std::unique_ptr<Links> links(links_);
    full_ = false;
    at_ = {};
    if (!links->child && !links->next) return;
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
    if (links->child) push(links->child, this, this);
    // A node dying with its whole document takes its parent there along: held successors must let go of it.
    JsonValue *parent =
        !links->weak && links->parent && sameDocument(links->parent) && JsonDocument::headerOf(*this).document->dying()
            ? links->parent
            : nullptr;
    if (links->next) push(links->next, this, parent);
    while (!pending.empty()) {
        Pending item = std::move(pending.back());
        pending.pop_back();
        JsonValue &node = *item.node;
        if (item.node.use_count() == 1) {
            if (!node.full_) continue;
            Links &own = *node.links_;
            if (own.child) push(own.child, &node, &node);
            if (own.next) {
                bool sameParent = !own.weak && own.parent == item.dyingParent;
                push(own.next, &node, sameParent ? item.dyingParent : nullptr);
            }
        } else if (!node.weak()) {
            if (node.listPrev() == item.from) node.setPrevLink(nullptr);
            if (item.dyingParent && node.listParent() == item.dyingParent)
                for (JsonValue *s = &node; s; s = s->nextNode())
                    if (!s->weak() && s->listParent() == item.dyingParent) s->setParentLink(nullptr);
        }
    }
}

// --- Links ---

// The hot readers of the links and texts, inlined into the printer and the searches of this file.
#define VUZ_JSON_INLINE [[gnu::always_inline]] inline

VUZ_JSON_INLINE JsonDocument *JsonValue::document() const {
    return slot_ ? JsonDocument::headerOf(*this).document : nullptr;
}

bool JsonValue::sameDocument(const JsonValue *other) const {
    return slot_ && other->slot_ && JsonDocument::headerOf(*this).document == JsonDocument::headerOf(*other).document;
}

VUZ_JSON_INLINE JsonValue *JsonValue::nodeAt(uint32_t index) const {
    if (index == 0) return nullptr;
    // Nodes read together mostly share a chunk: its header places them without the document's table.
    const JsonDocument::ChunkHeader &header = JsonDocument::headerOf(*this);
    uint32_t offset = index - header.first;
    if (offset < header.count)
        return reinterpret_cast<JsonValue *>(
            const_cast<char *>(reinterpret_cast<const char *>(&header) + offset * sizeof(JsonValue)));
    return header.document->at(index);
}

JsonValue *JsonValue::childNode() const {
    return full_ ? links_->child.get() : nodeAt(at_.child);
}
JsonValue *JsonValue::nextNode() const {
    return full_ ? links_->next.get() : nodeAt(at_.next);
}
JsonValue *JsonValue::listParent() const {
    return full_ ? links_->parent : nodeAt(at_.parent);
}
JsonValue *JsonValue::listPrev() const {
    return full_ ? links_->prev : nodeAt(at_.prev);
}
bool JsonValue::weak() const {
    return full_ && links_->weak;
}

void JsonValue::makeFull() {
    if (full_) return;
    if (JsonDocument *owner = document()) owner->keepFull(*this);
    auto links = std::make_unique<Links>();
    auto within = [](JsonValue *target) { return Ref<JsonValue>(Ref<JsonValue>(), target); };
    links->child = within(nodeAt(at_.child));
    links->next = within(nodeAt(at_.next));
    links->parent = nodeAt(at_.parent);
    links->prev = nodeAt(at_.prev);
    if (hasName_) links->name = nameView();
    if (hasText_) {
        std::array<char, 24> scratch;
        links->text = textView(scratch);
    }
    links_ = links.release();
    full_ = true;
    derivedText_ = false;
}

bool JsonValue::setPosition(uint32_t Positions::*position, JsonValue *target) {
    if (full_ || (target && !sameDocument(target))) return false;
    at_.*position = target ? JsonDocument::indexOf(*target) : 0;
    return true;
}

void JsonValue::setOwningLink(uint32_t Positions::*position, Ref<JsonValue> Links::*slot, JsonValue *target) {
    if (setPosition(position, target)) return;
    makeFull();
    links_->*slot = target && sameDocument(target) ? Ref<JsonValue>(Ref<JsonValue>(), target) : refOf(target);
}

void JsonValue::setChildLink(JsonValue *target) {
    setOwningLink(&Positions::child, &Links::child, target);
}

void JsonValue::setNextLink(JsonValue *target) {
    setOwningLink(&Positions::next, &Links::next, target);
}

void JsonValue::setParentLink(JsonValue *target) {
    if (setPosition(&Positions::parent, target)) return;
    makeFull();
    links_->parent = target;
}

void JsonValue::setPrevLink(JsonValue *target) {
    if (weak()) {
        links_->weakPrev = refOf(target);
        return;
    }
    if (setPosition(&Positions::prev, target)) return;
    makeFull();
    links_->prev = target;
}

Ref<JsonValue> JsonValue::parent() const {
    return weak() ? links_->weakParent.lock() : refOf(listParent());
}

Ref<JsonValue> JsonValue::prev() const {
    return weak() ? links_->weakPrev.lock() : refOf(listPrev());
}

void JsonValue::setPrev(const Ref<JsonValue> &prev) {
    // A link set from outside is not kept in step by any list, so it is held weakly.
    weakenLinks();
    links_->weakPrev = prev;
}

void JsonValue::weakenLinks() {
    if (weak()) return;
    makeFull();
    links_->weakParent = refOf(links_->parent);
    links_->weakPrev = refOf(links_->prev);
    links_->parent = nullptr;
    links_->prev = nullptr;
    links_->weak = true;
}

// --- Name and text ---

VUZ_JSON_INLINE std::string_view JsonValue::nameView() const {
    if (!hasName_) return {};
    return full_ ? std::string_view(links_->name) : JsonDocument::textOf(*this, at_.name);
}

std::optional<std::string_view> JsonValue::name() const {
    return hasName_ ? std::optional<std::string_view>(nameView()) : std::nullopt;
}

VUZ_JSON_INLINE std::string_view JsonValue::textView(std::array<char, 24> &scratch) const {
    if (!hasText_) return {};
    if (full_) return links_->text;
    if (derivedText_) {
        auto end = std::to_chars(scratch.data(), scratch.data() + scratch.size(), number_.asLong).ptr;
        return {scratch.data(), static_cast<size_t>(end - scratch.data())};
    }
    return JsonDocument::textOf(*this, at_.text);
}

std::optional<std::string> JsonValue::text() const {
    std::array<char, 24> scratch;
    return hasText_ ? std::optional<std::string>(textView(scratch)) : std::nullopt;
}

// --- Finding children ---

JsonValue *JsonValue::find(int32_t index) const {
    JsonValue *current = childNode();
    while (current && index-- > 0)
        current = current->nextNode();
    return current;
}

JsonValue *JsonValue::find(std::string_view name) const {
    for (JsonValue *c = childNode(); c; c = c->nextNode())
        if (c->hasName_) {
            std::string_view own = c->nameView();
            if (own == name || equalsIgnoreCase(own, name)) return c;
        }
    return nullptr;
}

Ref<JsonValue> JsonValue::refOf(const JsonValue *node) {
    if (!node) return nullptr;
    if (JsonDocument *document = node->document()) return document->ref(const_cast<JsonValue *>(node));
    return std::static_pointer_cast<JsonValue>(const_cast<JsonValue *>(node)->shared_from_this());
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
    return found ? refOf(found->childNode()) : nullptr;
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
    return ChildIterator(childNode());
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
    throw StateException(std::string(text) + std::string(nameOf(type())));
}

std::optional<std::string> JsonValue::asString() const {
    switch (type()) {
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
    switch (type()) {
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
    switch (type()) {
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
    switch (type()) {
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
    switch (type()) {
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
    switch (type()) {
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
    switch (type()) {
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
    switch (type()) {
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
    switch (type()) {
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
#undef VUZ_JSON_INLINE

// --- Setting ---

void JsonValue::set(std::optional<std::string> value) {
    setType(value ? ValueType::stringValue : ValueType::nullValue);
    setText(std::move(value));
}

void JsonValue::set(double value, std::optional<std::string> stringValue) {
    setText(std::move(stringValue));
    setDoubleValue(value);
    setType(ValueType::doubleValue);
}

void JsonValue::set(int64_t value, std::optional<std::string> stringValue) {
    setText(std::move(stringValue));
    setLongValue(value);
    setType(ValueType::longValue);
}

void JsonValue::set(bool value) {
    // The text stays, so one derived from the long is taken down first.
    if (derivedText_) makeFull();
    setLongValue(value ? 1 : 0);
    setType(ValueType::booleanValue);
}

void JsonValue::setText(std::optional<std::string> text) {
    if (text && text->size() > std::numeric_limits<uint32_t>::max())
        throw ArgumentException("Value text too long: " + toText(static_cast<int64_t>(text->size())) + " bytes");
    if (text) {
        makeFull();
        links_->text = std::move(*text);
    } else if (full_) {
        links_->text.clear();
    }
    hasText_ = text.has_value();
    derivedText_ = false;
}

void JsonValue::setName(std::optional<std::string_view> name) {
    if (name && name->size() > std::numeric_limits<uint32_t>::max())
        throw ArgumentException("Name too long: " + toText(static_cast<int64_t>(name->size())) + " bytes");
    if (name) {
        makeFull();
        links_->name = *name;
    } else if (full_) {
        links_->name.clear();
    }
    hasName_ = name.has_value();
}

// --- Editing ---

void JsonValue::addChild(std::optional<std::string_view> name, const Ref<JsonValue> &value) {
    if (!name) throw ArgumentException("name cannot be null.");
    value->setName(name);
    addChild(value);
}

void JsonValue::addChild(const Ref<JsonValue> &value) {
    if (type() == ValueType::object && !value->hasName_)
        throw StateException("An object child requires a name: " + value->toString());
    JsonValue *last = childNode();
    if (last)
        while (JsonValue *next = last->nextNode())
            last = next;
    // A value taken from a list it is still in leaves its successors held by it alone; their raw back links
    // would no longer be kept in step.
    if (JsonValue *next = value->nextNode(); next && next->prev().get() == value.get())
        for (JsonValue *s = next; s; s = s->nextNode())
            s->weakenLinks();
    if (value->weak()) {
        value->links_->weak = false;
        value->links_->weakParent.reset();
        value->links_->weakPrev.reset();
    }
    value->setParentLink(this);
    // A value that was removed elsewhere still points at its old successor; appending it as it is would
    // splice the rest of that list in here.
    value->setNextLink(nullptr);
    value->setPrevLink(last);
    if (last)
        last->setNextLink(value.get());
    else
        setChildLink(value.get());
    size_++;
}

bool JsonValue::isChildOf(const JsonValue &parent) const {
    Ref<JsonValue> prev = this->prev();
    if (prev) return prev->nextNode() == this;
    return parent.childNode() == this;
}

void JsonValue::unlink(JsonValue &parent) {
    Ref<JsonValue> prev = this->prev();
    // Out of the list, nothing keeps this node's own back links in step any more.
    weakenLinks();
    JsonValue *next = nextNode();
    if (!prev) {
        parent.setChildLink(next);
        if (next) next->setPrevLink(nullptr);
    } else {
        prev->setNextLink(next);
        if (next) next->setPrevLink(prev.get());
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

JsonValue::JsonIterator::JsonIterator(Ref<JsonValue> owner)
    : entry(refOf(owner->childNode())), owner_(std::move(owner)) {}

Ref<JsonValue> JsonValue::JsonIterator::next() {
    if (!entry) throw NoElementException();
    current = entry;
    entry = refOf(entry->nextNode());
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
            const JsonValue *c = parent->childNode();
            while (c && c != node.get()) {
                c = c->nextNode();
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
