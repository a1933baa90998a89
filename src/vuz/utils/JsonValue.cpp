#include "vuz/utils/JsonValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "vuz/utils/Exceptions.h"
#include "vuz/utils/JsonDocument.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/Text.h"

namespace vuz {

// A link in the full form. It keeps its target alive (a node on its own, linked from a list by child or next),
// only points at it (a node of the same document, which lives as long as the link's own node), or watches it
// (anything else: it reads as null once the target is gone, so it can neither dangle nor keep anything alive).
struct JsonValue::Link {
    enum class Hold : uint8_t { points, keeps, watches };
    JsonValue *node = nullptr;
    Ref<JsonValue> kept;
    // Only ever asked whether it expired: of a node on its own, or of the document a node lies in.
    std::weak_ptr<const void> watched;
    Hold hold = Hold::points;

    JsonValue *get() const { return hold == Hold::watches && watched.expired() ? nullptr : node; }
};

struct JsonValue::Links {
    Link child, next, parent, prev;
    std::string name, text;
    Tail tail;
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
    // Stops laying out once the text reaches this many bytes (0: no limit).
    void limit(size_t bytes) { limit_ = bytes; }

    static void appendValueText(std::string &out, const JsonValue &value, JsonWriter::OutputType outputType);

private:
    // The links and names as the tree's own readers take them, inlined: printing walks every node.
    static const JsonValue *childOf(const JsonValue &node) {
        return node.full_ ? node.links_->child.get() : node.nodeAt(node.at_.child);
    }
    static const JsonValue *nextOf(const JsonValue &node) {
        return node.full_ ? node.links_->next.get() : node.nodeAt(node.at_.next);
    }
    // The same along a walk of one list, which stops with a state error at a loop.
    static const JsonValue *nextOf(const JsonValue &node, JsonValue::LoopCheck &check) {
        const JsonValue *next = nextOf(node);
        if (next && check.meets(next)) JsonValue::loopFailure();
        return next;
    }

    struct Frame {
        const JsonValue *node;
        const JsonValue *current;
        int32_t level;
        // Once the writer was called with the level open: the writer may edit the tree, so the child the walk
        // stands on is held (which holds the next level's container).
        Ref<JsonValue> held;
        JsonValue::LoopCheck loop;
    };

    JsonWriter::OutputType outputType() const {
        if (!outputType_) throw NullReferenceException("outputType cannot be null.");
        return *outputType_;
    }
    bool multiLine() const { return layout_ != Layout::compact; }
    bool full() const { return limit_ != 0 && out_.size() >= limit_; }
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
        JsonValue::LoopCheck check;
        for (const JsonValue *c = childOf(node); c; c = nextOf(*c, check))
            if (!c->isValue()) return false;
        return true;
    }
    static bool isNumeric(const JsonValue &node) {
        JsonValue::LoopCheck check;
        for (const JsonValue *c = childOf(node); c; c = nextOf(*c, check))
            if (!c->isNumber()) return false;
        return true;
    }
    // Whether the container is open already: a child link set by hand led back up to it.
    bool isOpen(const JsonValue &node) const {
        for (const Frame &frame : stack_)
            if (frame.node == &node) return true;
        return false;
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
    size_t limit_ = 0;
    std::vector<Frame> stack_;
    Ref<JsonValue> heldRoot_;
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
        if (full()) {
            stack_.clear();
            return;
        }
        if (sink_ && out_.size() >= 65536) {
            // Each open level is held once: the root, and every level's child as the walk moves on.
            if (!heldRoot_) heldRoot_ = JsonValue::refOf(stack_.front().node);
            for (Frame &frame : stack_)
                if (frame.held.get() != frame.current) frame.held = JsonValue::refOf(frame.current);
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
        } else if ((child->handLinked_ || frame.node->handLinked_) && isOpen(*child)) {
            JsonValue::loopFailure();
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
    stack_.push_back({&node, first, level, nullptr, {}});
    return true;
}

void JsonPrinter::finishChild(Frame &frame) {
    const JsonValue *child = frame.current;
    const JsonValue *next = nextOf(*child);
    // The writer may have moved a node here since it was met.
    frame.loop.meetsAfterEdits(next);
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
        JsonValue::LoopCheck loop;
        for (const JsonValue *c = childOf(node), *next; c; c = next) {
            next = nextOf(*c, loop);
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
            if (full()) return;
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
    // Nodes kept by nothing but this subtree are emptied before they die, so each dies without children:
    // neither long sibling lists nor deep nesting recurse. Nodes held elsewhere keep what they have.
    std::vector<Ref<JsonValue>> pending;
    auto take = [&pending](Link &link) {
        if (link.kept) pending.push_back(std::move(link.kept));
    };
    take(links->child);
    take(links->next);
    links.reset();
    while (!pending.empty()) {
        Ref<JsonValue> node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() == 1 && node->full_) {
            take(node->links_->child);
            take(node->links_->next);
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
JsonValue *JsonValue::parentNode() const {
    return full_ ? links_->parent.get() : nodeAt(at_.parent);
}
JsonValue *JsonValue::prevNode() const {
    return full_ ? links_->prev.get() : nodeAt(at_.prev);
}

void JsonValue::makeFull() {
    if (full_) return;
    if (JsonDocument *owner = document()) owner->keepFull(*this);
    auto links = std::make_unique<Links>();
    links->child.node = nodeAt(at_.child);
    links->next.node = nodeAt(at_.next);
    links->parent.node = nodeAt(at_.parent);
    links->prev.node = nodeAt(at_.prev);
    if (hasName_) links->name = nameView();
    if (hasText_) {
        std::array<char, 24> scratch;
        links->text = textView(scratch);
    }
    if (const Tail *kept = tail()) links->tail = *kept;
    links_ = links.release();
    full_ = true;
    derivedText_ = false;
}

void JsonValue::setLink(uint32_t Positions::*position, Link Links::*slot, JsonValue *target, bool keeps) {
    bool within = target && sameDocument(target);
    if (!full_ && (!target || within)) {
        at_.*position = target ? JsonDocument::indexOf(*target) : 0;
        return;
    }
    makeFull();
    Link link;
    link.node = target;
    if (target && !within) {
        // Only a node on its own is ever kept: a document is kept by the references into it alone, so no
        // chain of links can lead back to what keeps it.
        if (keeps && !target->slot_) {
            link.hold = Link::Hold::keeps;
            link.kept = refOf(target);
        } else {
            link.hold = Link::Hold::watches;
            // Watching takes no lock of a node on its own.
            if (target->slot_)
                link.watched = refOf(target);
            else
                link.watched = target->weak_from_this();
        }
    }
    // The old target is let go only after the new one is held: it may be what holds the new one.
    links_->*slot = std::move(link);
}

void JsonValue::setChildLink(JsonValue *target) {
    setLink(&Positions::child, &Links::child, target, true);
}
void JsonValue::setNextLink(JsonValue *target, bool keeps) {
    setLink(&Positions::next, &Links::next, target, keeps);
}
void JsonValue::setParentLink(JsonValue *target) {
    setLink(&Positions::parent, &Links::parent, target, false);
}
void JsonValue::setPrevLink(JsonValue *target) {
    setLink(&Positions::prev, &Links::prev, target, false);
}

Ref<JsonValue> JsonValue::parent() const {
    return refOf(parentNode());
}

Ref<JsonValue> JsonValue::prev() const {
    return refOf(prevNode());
}

void JsonValue::checkNotAbove(const JsonValue &value, const JsonValue &anchor) const {
    // Appending points the value's parent link at this node, so a loop of parent links would close where this
    // node's parent links lead to the value (a removed node's old one too). It links the anchor to the value
    // and cuts the value from its successors, so a loop of child and next links would run from the value's
    // child to the anchor. Where no link set by hand touches the value, its child links lead through its own
    // subtree only, which the parent links from here enter only through the value; and only its children, or
    // nodes that left its list, name it as parent.
    if (!value.handLinked_ && !value.childNode() && !value.hasStrays()) return;
    auto refuse = [&value] {
        throw ArgumentException("A value cannot be placed under itself or one of its descendants: " + value.trace());
    };
    // The parent links from here reached the value: through lists that hold each node on the way the value is
    // really above, else the first link that no list stands behind is what would close the loop.
    auto refuseUp = [this, &value, &refuse] {
        std::unordered_set<const JsonValue *> seen;
        int32_t steps = 0;
        for (JsonValue *n = const_cast<JsonValue *>(this); n != &value && seen.insert(n).second;
             n = n->parentNode(), steps++) {
            JsonValue *up = n->parentNode();
            if (!up) break;
            JsonValue *before;
            bool held;
            try {
                held = up->holds(*n, before);
            } catch (const StateException &) { // a list that disagrees with its links holds nothing
                held = false;
            }
            if (!held)
                throw ArgumentException(
                    "A value cannot be placed where parent links lead back to it: the parent link of " +
                    (steps == 0 ? std::string("this node")
                                : "the node " + toText(steps) + (steps == 1 ? " step up" : " steps up")) +
                    " names a container whose list does not hold it (a removed node keeps its old one); clear that "
                    "link with setParent(nullptr) first.");
        }
        refuse();
    };
    // A loop of parent links closed by hand above this node is the caller's: the walk ends there.
    LoopCheck up;
    for (const JsonValue *n = this; n; n = n->parentNode()) {
        if (n == &value) refuseUp();
        if (up.meets(n)) break;
    }
    if (!value.handLinked_) return;
    // Links set by hand may lead anywhere from the value's child: every node they reach is met once.
    std::unordered_set<const JsonValue *> seen;
    std::vector<const JsonValue *> pending;
    if (const JsonValue *first = value.childNode()) pending.push_back(first);
    while (!pending.empty()) {
        const JsonValue *node = pending.back();
        pending.pop_back();
        if (node == &anchor || node == this || node == &value) refuse();
        if (!seen.insert(node).second) continue;
        if (const JsonValue *c = node->childNode()) pending.push_back(c);
        if (const JsonValue *n = node->nextNode()) pending.push_back(n);
    }
}

void JsonValue::markLinkedByHand(JsonValue *node, bool ownLinks) {
    if (!node) return;
    // The list the node sits in, if any, no longer is as edits left it.
    if (ownLinks)
        if (JsonValue *container = node->parentNode()) container->keepLastChild(nullptr);
    // Each node is marked once: the walk ends at one marked before (a loop of parent links too).
    for (; node && !node->handLinked_; node = node->parentNode())
        node->handLinked_ = true;
}

void JsonValue::setChild(const Ref<JsonValue> &child) {
    keepLastChild(nullptr);
    markLinkedByHand(this, false);
    markLinkedByHand(child.get(), false);
    setChildLink(child.get());
}

void JsonValue::setNext(const Ref<JsonValue> &next) {
    markLinkedByHand(this, true);
    markLinkedByHand(next.get(), false);
    setNextLink(next.get());
}

void JsonValue::setParent(const Ref<JsonValue> &parent) {
    // Marked while the old parent link still names the list that holds the node.
    markLinkedByHand(this, true);
    markLinkedByHand(parent.get(), false);
    setParentLink(parent.get());
}

void JsonValue::setPrev(const Ref<JsonValue> &prev) {
    markLinkedByHand(this, true);
    markLinkedByHand(prev.get(), false);
    setPrevLink(prev.get());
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

void JsonValue::loopFailure() {
    throw StateException("Value's list loops back on itself.");
}

JsonValue *JsonValue::nextOn(const JsonValue &node, LoopCheck &check) {
    JsonValue *next = node.nextNode();
    if (next && check.meets(next)) loopFailure();
    return next;
}

void JsonValue::requireNoLoopFrom(const JsonValue *node) {
    LoopCheck check;
    while (node)
        node = nextOn(*node, check);
}

JsonValue *JsonValue::find(int32_t index) const {
    JsonValue *current = childNode();
    LoopCheck check;
    for (; current && index > 0; index--)
        current = nextOn(*current, check);
    return current;
}

JsonValue *JsonValue::find(std::string_view name) const {
    LoopCheck check;
    for (JsonValue *c = childNode(); c; c = nextOn(*c, check))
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

// The value that goes in (a copy for a parsed node from another document), the list it leaves and its
// predecessor there (none for a value in no list), and the child it is appended after (none for an empty list).
// Held, so that no step of the edit frees what a later one uses.
struct JsonValue::Placement {
    Ref<JsonValue> child, from, before, last;
    JsonValue *lastNode = nullptr;
    // Whether this list is as edits left it, so that it keeps its new last child.
    bool keep = false;
};

void JsonValue::addChild(std::optional<std::string_view> name, const Ref<JsonValue> &value) {
    if (!name) throw ArgumentException("name cannot be null.");
    if (!value) throw NullReferenceException("value cannot be null.");
    // A refused value keeps its old name too.
    Placement placement = placeOf(value);
    value->setName(name);
    if (placement.child != value) placement.child->setName(name);
    place(value, placement);
}

void JsonValue::addChild(const Ref<JsonValue> &value) {
    if (!value) throw NullReferenceException("value cannot be null.");
    if (type() == ValueType::object && !value->hasName_)
        throw StateException("An object child requires a name: " + value->shortText(100));
    place(value, placeOf(value));
}

JsonValue::Placement JsonValue::placeOf(const Ref<JsonValue> &value) {
    if (value.get() == this)
        throw ArgumentException("A value cannot be placed under itself or one of its descendants: " + trace());
    // Both lists the edit touches are checked whole here where links set by hand touch them.
    JsonValue *last = lastChild(), *before = nullptr;
    Placement placement;
    placement.keep = lastKept();
    bool here = holds(*value, before);
    if (here) {
        placement.from = refOf(this);
        if (last == value.get()) last = before;
    } else if (JsonValue *parent = value->parentNode(); parent && parent->holds(*value, before)) {
        // A value still in a list leaves it first, so both containers keep their sizes right.
        placement.from = refOf(parent);
    }
    if (placement.from && placement.from->size_ == std::numeric_limits<int32_t>::min())
        throw StateException("Stored size disagrees with the list: " + toText(placement.from->size_));
    if (!here && size_ == std::numeric_limits<int32_t>::max())
        throw StateException("Stored size disagrees with the list: " + toText(size_));
    checkNotAbove(*value, last ? *last : *this);
    // Parsed nodes sit only in lists of their own document: a document then never keeps another one alive.
    bool copied = value->slot_ && !sameDocument(value.get());
    if (!placement.from && !copied && value->standsInAList())
        throw StateException("Value still stands in a list that its parent link does not name: " +
                             value->shortText(100));
    placement.child = copied ? copyOf(*value) : value;
    if (placement.from) placement.before = refOf(before);
    // Only leaving a list, or a list linked by hand, could free the last child before it is linked to.
    if (placement.from || handLinked_) placement.last = refOf(last);
    placement.lastNode = last;
    return placement;
}

void JsonValue::place(const Ref<JsonValue> &value, const Placement &placement) {
    JsonValue &child = *placement.child;
    // The value keeps naming the list it leaves only when a copy of it goes in.
    if (placement.from) placement.from->unlinkChild(*value, placement.before.get(), &child != value.get());
    JsonValue *last = placement.lastNode;
    child.setParentLink(this);
    // A value that was removed elsewhere still points at its old successor; appending it as it is would
    // splice the rest of that list in here.
    child.setNextLink(nullptr);
    child.setPrevLink(last);
    if (last)
        last->setNextLink(&child);
    else
        setChildLink(&child);
    size_++;
    // Links set by hand that touch the child now touch the lists above it too.
    if (child.handLinked_) markLinkedByHand(this, false);
    // A list checked whole whose prev links disagree stays checked at each edit.
    if (placement.keep) keepLastChild(&child);
}

bool JsonValue::findInList(const JsonValue &node, JsonValue *&before) const {
    before = nullptr;
    LoopCheck check;
    for (JsonValue *c = childNode(); c; before = c, c = nextOn(*c, check))
        if (c == &node) return true;
    return false;
}

bool JsonValue::holds(const JsonValue &node, JsonValue *&before) {
    before = nullptr;
    if (handLinked_) {
        // Checked whole, a list holds only nodes that name it as parent.
        checkWholeIfLinkedByHand();
        return node.parentNode() == this && findInList(node, before);
    }
    // Only edits linked this list and the nodes that name it as parent (a link set by hand to or from one
    // marks this container), so a node that it holds names it as parent, and its predecessor, or this node
    // when it is the first, links on to it; a removed node keeps its old links but is linked to by neither.
    if (node.parentNode() != this) return false;
    JsonValue *prev = node.prevNode();
    if (prev ? prev->nextNode() != &node : childNode() != &node) return false;
    before = prev;
    return true;
}

bool JsonValue::standsInAList() const {
    JsonValue *prev = prevNode(), *next = nextNode();
    JsonValue *neighbours[] = {prev && prev->nextNode() == this ? prev : nullptr,
                               next && next->prevNode() == this ? next : nullptr};
    if (!neighbours[0] && !neighbours[1]) return false;
    if (parentNode()) return true;
    // Its parent link names no container that lives (none, or one that is gone): the list it stood in may
    // still hold it, under the container its neighbours name. A list that loops holds it too.
    for (JsonValue *neighbour : neighbours) {
        JsonValue *container = neighbour ? neighbour->parentNode() : nullptr;
        JsonValue *before;
        if (container && container->findInList(*this, before)) return true;
    }
    return false;
}

const JsonValue::Tail *JsonValue::tail() const {
    if (full_) return &links_->tail;
    JsonDocument *owner = document();
    return owner ? owner->tail(*this) : nullptr;
}

JsonValue::Tail &JsonValue::tailToKeep() {
    // A node on its own keeps it in the full form; a compact one of a document, in the document's table.
    if (!full_)
        if (JsonDocument *owner = document()) return owner->tailToKeep(*this);
    makeFull();
    return links_->tail;
}

bool JsonValue::hasStrays() const {
    const Tail *kept = tail();
    return kept && kept->strays;
}

bool JsonValue::lastKept() const {
    const Tail *kept = tail();
    return kept && kept->kept;
}

const JsonValue *JsonValue::keptLastChild() const {
    return lastKept() ? tail()->last : nullptr;
}

void JsonValue::keepLast(JsonValue *last) {
    Tail &kept = tailToKeep();
    kept.last = last;
    kept.kept = true;
}

void JsonValue::keepLastChild(const JsonValue *last) {
    if (last)
        keepLast(const_cast<JsonValue *>(last));
    else if (const Tail *kept = tail())
        const_cast<Tail *>(kept)->kept = false;
}

JsonValue *JsonValue::lastChild() {
    if (lastKept()) return tail()->last;
    if (handLinked_) return checkWhole();
    const JsonValue *near = lastChildNearItsEnd();
    JsonValue *last = near ? const_cast<JsonValue *>(near) : childNode();
    LoopCheck check;
    for (JsonValue *c = last; c; c = nextOn(*c, check))
        last = c;
    keepLast(last);
    return last;
}

const JsonValue *JsonValue::lastChildNearItsEnd() const {
    // In a list of a parsed document that no link set by hand touches and that no node left with its parent
    // link, the nodes that name the container as parent are its children. The document made them in document
    // order, so the last one is where the parent links from the node made just before the container's
    // subtree ends lead to it; that subtree ends where the next sibling, as read, of the container or of a
    // node above it begins. Edits since may have moved any of these: what is found is checked, and the walk
    // goes on from it to the end of the list.
    JsonDocument *owner = document();
    if (!owner || full_ || !at_.child || hasStrays()) return nullptr;
    uint32_t self = JsonDocument::indexOf(*this);
    const JsonValue *after = nullptr;
    int32_t steps = 0;
    for (const JsonValue *n = this; n && !n->full_ && !after && steps < 64; n = n->parentNode(), steps++)
        if (n->at_.next > self) after = nodeAt(n->at_.next);
    steps = 0;
    for (const JsonValue *n = owner->madeBefore(after); n && steps < 64; n = n->parentNode(), steps++)
        if (n->parentNode() == this) return n;
    return nullptr;
}

JsonValue *JsonValue::checkWhole() {
    JsonValue *last = nullptr;
    bool prevsAgree = true;
    int64_t count = 0;
    auto sizeDisagrees = [this] { throw StateException("Stored size disagrees with the list: " + toText(size_)); };
    LoopCheck check;
    for (JsonValue *c = childNode(); c; last = c, c = nextOn(*c, check)) {
        if (++count > size_) sizeDisagrees();
        if (c->parentNode() != this) throw StateException("Value belongs to another container's list.");
        prevsAgree = prevsAgree && c->prevNode() == last;
    }
    if (count != size_) sizeDisagrees();
    if (prevsAgree) keepLast(last);
    return last;
}

void JsonValue::unlinkChild(JsonValue &child, JsonValue *before, bool keepsParentLink) {
    // A node linked into this list by hand from another container's list is that container's to unlink.
    if (child.parentNode() != this) throw StateException("Value belongs to another container's list.");
    if (size_ == std::numeric_limits<int32_t>::min())
        throw StateException("Stored size disagrees with the list: " + toText(size_));
    // The list may have been all that kept them.
    Ref<JsonValue> self = refOf(&child), previous = refOf(before), next = refOf(child.nextNode());
    // Unlinking from a loop closed by hand would link a node to itself.
    if (next.get() == &child || (before && next.get() == before)) loopFailure();
    if (before)
        before->setNextLink(next.get());
    else
        setChildLink(next.get());
    if (next && next->parentNode() == this) next->setPrevLink(before);
    size_--;
    if (lastKept() && tail()->last == &child) keepLast(before);
    if (keepsParentLink) tailToKeep().strays = true;
    // Out of the list, the node keeps its old neighbours only to look at: it no longer keeps its successor.
    child.setNextLink(next.get(), false);
}

Ref<JsonValue> JsonValue::remove(int32_t index) {
    checkWholeIfLinkedByHand();
    JsonValue *before = nullptr, *child = childNode();
    LoopCheck check;
    for (; child && index > 0; index--, child = nextOn(*child, check))
        before = child;
    if (!child) return nullptr;
    Ref<JsonValue> removed = refOf(child);
    unlinkChild(*child, before);
    return removed;
}

Ref<JsonValue> JsonValue::remove(std::string_view name) {
    checkWholeIfLinkedByHand();
    JsonValue *before = nullptr, *child = childNode();
    LoopCheck check;
    for (; child; before = child, child = nextOn(*child, check))
        if (child->hasName_) {
            std::string_view own = child->nameView();
            if (own == name || equalsIgnoreCase(own, name)) break;
        }
    if (!child) return nullptr;
    Ref<JsonValue> removed = refOf(child);
    unlinkChild(*child, before);
    return removed;
}

void JsonValue::remove() {
    Ref<JsonValue> parent = this->parent();
    if (!parent) throw StateException();
    // Unlinking a node that already left the list would cut its old neighbours out instead.
    JsonValue *before;
    if (!parent->holds(*this, before)) throw StateException("Value is no longer in its parent's list.");
    parent->unlinkChild(*this, before);
}

Ref<JsonValue> JsonValue::copyOf(const JsonValue &source) {
    auto single = [](const JsonValue &from) {
        Ref<JsonValue> made = make<JsonValue>(from.type());
        made->number_ = from.number_;
        made->numberIsDouble_ = from.numberIsDouble_;
        if (from.hasText_) made->setText(from.text());
        if (from.hasName_) made->setName(from.nameView());
        return made;
    };
    Ref<JsonValue> root = single(source);
    // Only links set by hand can lead to a node twice (a loop closed by hand would be copied without end), and
    // only below a node they touch.
    std::unordered_set<const JsonValue *> seen;
    auto meet = [&seen, byHand = source.handLinked_](const JsonValue &node) {
        if (byHand && !seen.insert(&node).second)
            throw StateException("Value leads to one node twice by links set by hand: it cannot be copied.");
    };
    meet(source);
    // An explicit stack: a document may nest as deep as its reader allows.
    std::vector<std::pair<const JsonValue *, JsonValue *>> pending{{&source, root.get()}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        JsonValue *last = nullptr;
        for (const JsonValue *c = from->childNode(); c; c = c->nextNode()) {
            meet(*c);
            Ref<JsonValue> made = single(*c);
            made->setParentLink(to);
            made->setPrevLink(last);
            if (last)
                last->setNextLink(made.get());
            else
                to->setChildLink(made.get());
            to->size_++;
            last = made.get();
            if (c->childNode()) pending.emplace_back(c, last);
        }
    }
    return root;
}

// --- Iteration ---

JsonValue::JsonIterator::JsonIterator(Ref<JsonValue> owner)
    : entry(refOf(owner->childNode())), owner_(std::move(owner)) {}

Ref<JsonValue> JsonValue::JsonIterator::next() {
    if (!entry) throw NoElementException();
    current = entry;
    JsonValue *next = entry->nextNode();
    loop_.meetsAfterEdits(next);
    entry = refOf(next);
    return current;
}

void JsonValue::JsonIterator::remove() {
    if (!current) throw StateException("next() must be called before remove().");
    // The list may have changed since next(): the child may have left it.
    JsonValue *before;
    if (!owner_->holds(*current, before)) throw StateException("Value is no longer in its parent's list.");
    owner_->unlinkChild(*current, before);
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

std::string JsonValue::shortText(size_t most) const {
    std::string out;
    if (hasName_) out.append(nameView().substr(0, most)).append(": ");
    if (hasText_ && (isString() || isNumber())) {
        std::array<char, 24> scratch;
        out.append(textView(scratch).substr(0, most + 1));
    } else if (isValue()) {
        out += asString().value_or("null");
    } else {
        JsonPrinter printer(out, JsonPrinter::Layout::pretty, JsonWriter::OutputType::minimal);
        printer.limit(most + 1);
        printer.print(*this);
    }
    if (out.size() <= most) return out;
    // Cut on a character boundary.
    size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
        cut--;
    out.resize(cut);
    return out + "...";
}

std::string JsonValue::trace() const {
    std::vector<std::string> parts;
    Ref<const JsonValue> node = refOf(this);
    // A removed node's old parent may since have gone under it: the path ends where it would repeat.
    std::unordered_set<const JsonValue *> seen{this};
    while (true) {
        Ref<JsonValue> parent = node->parent();
        if (parent && !seen.insert(parent.get()).second) parent = nullptr;
        if (!parent) {
            parts.push_back(node->isArray() ? "[]" : node->isObject() ? "{}" : "");
            break;
        }
        if (parent->isArray()) {
            // A node in its list stands before the stored size; links set by hand may say otherwise, or loop.
            int32_t index = 0;
            const JsonValue *c = parent->childNode();
            LoopCheck check;
            while (c && c != node.get()) {
                c = ++index < parent->size_ ? c->nextNode() : nullptr;
                if (c && check.meets(c)) c = nullptr;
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
