#pragma once
// One node of a JSON document: an object, array, string, number, boolean or null. Containers hold their
// children as a doubly linked list, so a tree is built one child at a time, walked without indexes and edited
// in place; values are read out by name or index with typed conversions and defaults.
//
// The nodes of a document that JsonReader parses live in storage the document owns and releases in whole
// chunks, 64 bytes each: their links, name and value text are 32-bit positions in that storage. A node that
// links out of its document, or is made on its own, keeps them in a full form beside it instead. A node of a
// document held outside its tree (any Ref from get, child, next, parent, iteration or remove) keeps its whole
// document alive; take nodes through the accessors to hold them.
//
// Ownership runs one way only, so that no two documents or nodes can keep each other alive: a container keeps
// its children made on their own (through child and next), a document keeps its own nodes, and nothing else
// keeps anything. A parsed node therefore sits only in lists of its own document: added anywhere else it goes in
// as a copy. Every other link (parent, prev, and links into another document or out of a list) only watches its
// target and reads as null once the target is gone.
//
// The four link setters store one link each and check nothing, as a reader links nodes; they mark both nodes
// they link, and the containers above them, as touched by hand. Edits that follow (addChild, remove, iteration)
// trust a list that no link set by hand touches: each container edited keeps where its list ends, so appending
// costs the same at any length (a parsed document keeps it for every container edited, beside its nodes). Where
// an edit touches a list or a value that links set by hand touch, it checks the lists it touches whole before
// changing anything, once until a setter touches them again (each walk within its stored size, every node's
// parent link naming its container, the size, the neighbours that link back to the value and the container its
// parent link names, gone or not), and refuses with a state error where they disagree; it walks such a list to
// find the value in it. No edit puts a node under itself or closes a loop of parent, child or next links
// (argument error). A loop that a caller closes with the setters alone is the caller's to open again: every walk
// of a list (lookups, appends, removals, iteration, printing, copying) stops at it with a state error, and the
// nodes on it keep each other alive.

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/utils/JsonWriter.h"
#include "vuz/utils/Object.h"

namespace vuz {

class JsonDocument;

class JsonValue : public Object {
public:
    enum class ValueType : uint8_t { object, array, stringValue, doubleValue, longValue, booleanValue, nullValue };
    class JsonIterator;
    class PrettyPrintSettings;
    // Range-for over the children, in list order.
    class ChildIterator;
    // Ends a walk of one list that loops back on itself (see the class's own comment).
    class LoopCheck;

    // Kinds
    static std::array<ValueType, 7> valueTypes();
    // Looks a kind up by its exact name; any other name raises an argument error.
    static ValueType valueTypeOf(std::string_view name);
    static std::string_view nameOf(ValueType type);

    // The number of children, public so that readers can count as they link. (First of the fields, so that
    // the bit fields pack beside it.)
    int32_t size_ = 0;

    // Construction: no name, no links, no children.
    explicit JsonValue(ValueType type);
    explicit JsonValue(std::optional<std::string> value);
    explicit JsonValue(const char *value) : JsonValue(std::optional<std::string>(value)) {}
    explicit JsonValue(double value);
    explicit JsonValue(int64_t value);
    explicit JsonValue(int32_t value) : JsonValue(static_cast<int64_t>(value)) {}
    JsonValue(double value, std::optional<std::string> stringValue);
    JsonValue(int64_t value, std::optional<std::string> stringValue);
    explicit JsonValue(bool value);
    // Releases the children without recursion, so that neither long sibling lists nor deep nesting can
    // exhaust the stack.
    ~JsonValue() override;

    // Finding children
    // Steps index times along the list (an index of 0 or less gives the first child); null past the end.
    Ref<JsonValue> get(int32_t index) const;
    // The first child whose name equals the given one ignoring case; null when there is none.
    Ref<JsonValue> get(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    Ref<JsonValue> require(int32_t index) const;
    Ref<JsonValue> require(std::string_view name) const;
    // The first child of the named child; null when it is missing or empty.
    Ref<JsonValue> getChild(std::string_view name) const;
    bool hasChild(std::string_view name) const { return getChild(name) != nullptr; }
    // Over the named child's children; yields nothing when there is no such child.
    JsonIterator iterator(std::string_view name) const;
    JsonIterator iterator() const;
    ChildIterator begin() const;
    ChildIterator end() const;

    // Reading the node
    ValueType type() const { return static_cast<ValueType>(type_); }
    // The name in the parent object; none for an array element or a root. It stays valid while the node lives
    // and is not renamed.
    std::optional<std::string_view> name() const;
    Ref<JsonValue> parent() const;
    Ref<JsonValue> child() const { return refOf(childNode()); }
    Ref<JsonValue> next() const { return refOf(nextNode()); }
    Ref<JsonValue> prev() const;
    int32_t size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    bool notEmpty() const { return size_ > 0; }
    bool isObject() const { return type() == ValueType::object; }
    bool isArray() const { return type() == ValueType::array; }
    bool isString() const { return type() == ValueType::stringValue; }
    bool isDouble() const { return type() == ValueType::doubleValue; }
    bool isLong() const { return type() == ValueType::longValue; }
    bool isBoolean() const { return type() == ValueType::booleanValue; }
    bool isNull() const { return type() == ValueType::nullValue; }
    bool isNumber() const { return isDouble() || isLong(); }
    bool isValue() const { return !isObject() && !isArray(); }

    // Converting a value node; objects, arrays and impossible cases raise a state error naming the kind.
    // Strings are parsed as numbers (NumberFormatException when they are not).
    std::optional<std::string> asString() const;
    float asFloat() const;
    double asDouble() const;
    int64_t asLong() const;
    int32_t asInt() const;
    bool asBoolean() const;
    int8_t asByte() const;
    int16_t asShort() const;
    char16_t asChar() const;

    // Converting an array node element by element; other kinds raise "Value is not an array: " + kind.
    std::vector<std::optional<std::string>> asStringArray() const;
    std::vector<float> asFloatArray() const;
    std::vector<double> asDoubleArray() const;
    std::vector<int64_t> asLongArray() const;
    std::vector<int32_t> asIntArray() const;
    std::vector<bool> asBooleanArray() const;
    std::vector<int8_t> asByteArray() const;
    std::vector<int16_t> asShortArray() const;
    std::vector<char16_t> asCharArray() const;

    // Typed getters: by name with a default (a missing, container or null child gives the default), by name
    // ("Named value not found: " when missing) and by index ("Indexed value not found: " + this node's name).
    std::optional<std::string> getString(std::string_view name, std::optional<std::string> defaultValue) const;
    float getFloat(std::string_view name, float defaultValue) const;
    double getDouble(std::string_view name, double defaultValue) const;
    int64_t getLong(std::string_view name, int64_t defaultValue) const;
    int32_t getInt(std::string_view name, int32_t defaultValue) const;
    bool getBoolean(std::string_view name, bool defaultValue) const;
    int8_t getByte(std::string_view name, int8_t defaultValue) const;
    int16_t getShort(std::string_view name, int16_t defaultValue) const;
    char16_t getChar(std::string_view name, char16_t defaultValue) const;
    std::optional<std::string> getString(std::string_view name) const;
    float getFloat(std::string_view name) const;
    double getDouble(std::string_view name) const;
    int64_t getLong(std::string_view name) const;
    int32_t getInt(std::string_view name) const;
    bool getBoolean(std::string_view name) const;
    int8_t getByte(std::string_view name) const;
    int16_t getShort(std::string_view name) const;
    char16_t getChar(std::string_view name) const;
    std::optional<std::string> getString(int32_t index) const;
    float getFloat(int32_t index) const;
    double getDouble(int32_t index) const;
    int64_t getLong(int32_t index) const;
    int32_t getInt(int32_t index) const;
    bool getBoolean(int32_t index) const;
    int8_t getByte(int32_t index) const;
    int16_t getShort(int32_t index) const;
    char16_t getChar(int32_t index) const;

    // Setting the value (name, links and children stay as they are)
    void setType(ValueType type) { type_ = static_cast<uint32_t>(type); }
    void set(std::optional<std::string> value);
    void set(const char *value) { set(std::optional<std::string>(value)); }
    void set(double value, std::optional<std::string> stringValue);
    void set(int64_t value, std::optional<std::string> stringValue);
    void set(bool value);
    void setName(std::optional<std::string_view> name);
    // Plain stores of one link, as a reader links nodes: nothing is checked or relinked and size stays as it
    // is, so keeping the list in step (and free of loops) is the caller's part. child and next keep a target
    // made on its own alive, any other target only while something else keeps it. Later edits that touch the
    // nodes they link, or the lists above them, check those lists whole instead of trusting them.
    void setChild(const Ref<JsonValue> &child);
    void setNext(const Ref<JsonValue> &next);
    void setParent(const Ref<JsonValue> &parent);
    void setPrev(const Ref<JsonValue> &prev);

    // Editing
    // Names the value and appends it; a null name is an argument error.
    void addChild(std::optional<std::string_view> name, const Ref<JsonValue> &value);
    // Appends the value as the last child, after taking it out of the list it is still in (its old container's
    // size drops); a value whose parent's list does not hold it is in none, unless a neighbour still links back
    // to it. A node of a parsed document added outside that document goes in as a copy, and the caller's node
    // stays out of any list; a copy that would meet a node twice (links set by hand) is refused with a state
    // error. An object's child needs a name (state error); the node itself or a node above it, by children or by
    // parent links, cannot go under it (argument error; where a parent link that no list stands behind would
    // close the loop, the error names it). State errors: this list or the value's disagrees with its links or
    // its size (see the class's comment), or a neighbour of the value still links back to it while the list its
    // parent link names does not hold it, and its parent link names a container that lives or a list that its
    // neighbours' parent links name holds it: it stands in that list, which moving it would cut. A refused value
    // keeps its name and its links.
    void addChild(const Ref<JsonValue> &value);
    // Unlinks and returns the child; null when there is none. A list that links set by hand touch is checked
    // whole first (state error where it disagrees, as for addChild).
    Ref<JsonValue> remove(int32_t index);
    Ref<JsonValue> remove(std::string_view name);
    // Unlinks this node from its parent (the node keeps its own parent, next and prev, which then only watch
    // their targets). A node without a parent raises a state error, one no longer in its parent's list one
    // with a message.
    void remove();

    // Text forms
    // Compact JSON; for a value node its asString() text, unquoted.
    std::optional<std::string> toJson(JsonWriter::OutputType outputType) const;
    std::string prettyPrint(JsonWriter::OutputType outputType, int32_t singleLineColumns) const;
    std::string prettyPrint(const PrettyPrintSettings &settings) const;
    // Onto a writer, deciding each layout up front: a container without nested containers stays on one line
    // (an object only up to 6 members). The writer's errors pass through; what was written stays.
    void prettyPrint(JsonWriter::OutputType outputType, Writer &writer) const;
    // The path of the node from its root, as {}.a[0].b.
    std::string trace() const;

    // Object
    // A short pretty print: "name: value" for named values, containers in the minimal dialect.
    std::string toString() const override;

private:
    friend class JsonReader;
    friend class UBJsonReader;
    friend class JsonPrinter;
    friend class JsonDocument;
    // The tests' view of a node's form and of the last child it keeps for appending.
    friend struct JsonValueInternals;

    // What a container that edits touched keeps of its list: where it ends, while the list is as edits left it
    // (kept), and whether a node that left it may still name it as parent.
    struct Tail {
        JsonValue *last = nullptr;
        bool kept = false;
        bool strays = false;
    };
    // One link in the full form, and the links, name and value text in that form; see below.
    struct Link;
    struct Links;
    // Where addChild takes a value from and puts it, found before anything changes.
    struct Placement;
    // The same as positions in the node's document: node indices (0 for none) and text positions.
    struct Positions {
        uint32_t child, next, parent, prev, name, text;
    };

    // The child by name or index without touching reference counts.
    JsonValue *find(std::string_view name) const;
    JsonValue *find(int32_t index) const;
    // An owning reference: into the node's document for a node of one, else the node's own.
    static Ref<JsonValue> refOf(const JsonValue *node);

    // The links as they stand (null once a watched target is gone).
    JsonValue *childNode() const;
    JsonValue *nextNode() const;
    JsonValue *parentNode() const;
    JsonValue *prevNode() const;
    // Each points one link at the target: a position while the node is compact and the target lies in its
    // document, else the full form. child and next keep a target made on its own alive (unless told not to,
    // for a node out of its list); every other link to another document or to a node on its own watches.
    void setChildLink(JsonValue *target);
    void setNextLink(JsonValue *target, bool keeps = true);
    void setParentLink(JsonValue *target);
    void setPrevLink(JsonValue *target);
    void setLink(uint32_t Positions::*position, Link Links::*slot, JsonValue *target, bool keeps);
    // The node at a position in this node's document.
    JsonValue *nodeAt(uint32_t index) const;
    // The document whose storage holds this node, or null.
    JsonDocument *document() const;
    bool sameDocument(const JsonValue *other) const;
    // Moves links, name and text to the full form, for a link out of the document or a text set from outside
    // a parse (the document's storage only grows, so a value set again and again would fill it).
    void makeFull();

    // The value text (string value or number text), or none.
    std::optional<std::string> text() const;
    // The name and the value text as they stand; a text derived from the number is written into the scratch.
    std::string_view nameView() const;
    std::string_view textView(std::array<char, 24> &scratch) const;
    void setText(std::optional<std::string> text);
    // The successor of a node along a walk, after checking that the walk has not come round a loop.
    static JsonValue *nextOn(const JsonValue &node, LoopCheck &check);
    [[noreturn]] static void loopFailure();
    // A state error when the list loops from the node on.
    static void requireNoLoopFrom(const JsonValue *node);
    // The predecessor of a node in this node's list (null for the first), or false when it is not there.
    bool findInList(const JsonValue &node, JsonValue *&before) const;
    // The same after checking the list whole where links set by hand touch it; else read off the node's own
    // links, which only edits set.
    bool holds(const JsonValue &node, JsonValue *&before);
    // The last child: kept from the last edit while the list is as edits left it, else found by a walk that
    // checks the list whole where links set by hand touch it (and keeps what it found where the list agrees).
    JsonValue *lastChild();
    // For a list of a parsed document, a child at or near its end found without walking the list, or null.
    const JsonValue *lastChildNearItsEnd() const;
    // The walk that checks the list whole: within the stored size, every node naming this container as parent
    // and the size matching (a state error where not); keeps the last child where the prev links agree too.
    JsonValue *checkWhole();
    void checkWholeIfLinkedByHand() {
        if (handLinked_ && !lastKept()) checkWhole();
    }
    // Whether the last child is kept, and the kept one where appends take it as it stands (else null).
    bool lastKept() const;
    const JsonValue *keptLastChild() const;
    // Keeps the last child for appends (in the full form, or for a compact node in its document; null for an
    // empty list); keepLastChild forgets it for null.
    void keepLast(JsonValue *last);
    void keepLastChild(const JsonValue *last);
    // What this container keeps of its list, if anything; and the same, made where missing.
    const Tail *tail() const;
    Tail &tailToKeep();
    // Whether a node that left this list may still name it as parent.
    bool hasStrays() const;
    // Whether a neighbour of the node, in no list its parent link names, links back to it while it still
    // stands in a list: its parent link names a container that lives, or a list its neighbours name holds it.
    bool standsInAList() const;
    // Takes a child out of this node's list, given its predecessor; the child keeps its own links, watched
    // (its parent link too, unless it goes straight into another list).
    void unlinkChild(JsonValue &child, JsonValue *before, bool keepsParentLink = true);
    // Finds where the value goes and the list it leaves, refusing what would loop or what the links disagree on.
    Placement placeOf(const Ref<JsonValue> &value);
    void place(const Ref<JsonValue> &value, const Placement &placement);
    // Refuses the value when appending it after the anchor (this node's last child, or this node) would close a
    // loop: of parent links up from this node, or of child and next links down from the value.
    void checkNotAbove(const JsonValue &value, const JsonValue &anchor) const;
    // Marks the node and the containers its parent links lead up to as touched by hand (up to one marked
    // already). ownLinks: a setter stores a link of the node, so the list it sits in is checked whole again.
    static void markLinkedByHand(JsonValue *node, bool ownLinks);
    // The text form cut after at most the given bytes, without laying out the rest ("..." marks the cut).
    std::string shortText(size_t most) const;
    // A copy of the subtree made of nodes on their own, for a parsed node added outside its document.
    static Ref<JsonValue> copyOf(const JsonValue &source);
    [[noreturn]] void conversionFailure(const char *text) const;

    // A number keeps the form it was set in; the other form is derived from it when read.
    void setDoubleValue(double value) {
        number_.asDouble = value;
        numberIsDouble_ = true;
    }
    void setLongValue(int64_t value) {
        number_.asLong = value;
        numberIsDouble_ = false;
    }
    double doubleValue() const { return numberIsDouble_ ? number_.asDouble : static_cast<double>(number_.asLong); }
    int64_t longValue() const;

    uint32_t type_ : 3;
    // Whether the node has value text (a null string has none) and a name, whether its text is the decimal
    // form of its long (kept nowhere), which form its number was set in, and whether links_ is in use.
    uint32_t hasText_ : 1 = false;
    uint32_t hasName_ : 1 = false;
    uint32_t derivedText_ : 1 = false;
    uint32_t numberIsDouble_ : 1 = false;
    uint32_t full_ : 1 = false;
    // Whether a link setter linked this node or a node below it (marked up the parent links when it stored
    // the link, and up from a container that takes such a node in): where it is not, the node's subtree and
    // its list are as edits left them, so edits trust them; where it is, edits check what they touch whole.
    uint32_t handLinked_ : 1 = false;
    // The node's place in its document's chunk, whose first place holds the chunk's header; 0 outside one.
    uint32_t slot_ : 16 = 0;
    // Positions while the node is compact (all 0 for a node on its own with nothing linked or named), else
    // the full form.
    union {
        Positions at_ = {};
        Links *links_;
    };
    union {
        double asDouble;
        int64_t asLong = 0;
    } number_;
};

// Compares each node a walk meets with one it met before, which is replaced after 1, 2, 4, ... steps: a walk
// round a loop meets the noted node again within about twice the loop's length, and a walk without one pays a
// comparison per step.
class JsonValue::LoopCheck {
public:
    // Whether the node is the one noted: the walk came round to it again.
    bool meets(const JsonValue *node) {
        if (node == noted_) return true;
        if (++steps_ == span_) {
            noted_ = node;
            steps_ = 0;
            span_ *= 2;
        }
        return false;
    }
    // The same for a walk that lets its caller edit between steps, where a node met again may have been moved
    // there: a state error only when the list really loops from the node on.
    void meetsAfterEdits(const JsonValue *node) {
        if (node && meets(node)) {
            requireNoLoopFrom(node);
            *this = {};
        }
    }

private:
    const JsonValue *noted_ = nullptr;
    uint64_t steps_ = 0, span_ = 1;
};

class JsonValue::PrettyPrintSettings {
public:
    // Dialect of names and strings; must be set before anything quoted is printed.
    std::optional<JsonWriter::OutputType> outputType;
    // Longest text, in UTF-16 units, that a container without nested containers may take on one line.
    int32_t singleLineColumns = 0;
    // Whether arrays of numbers are broken over lines by the column limit too.
    bool wrapNumericArrays = false;
};

class JsonValue::ChildIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Ref<JsonValue>;
    using difference_type = std::ptrdiff_t;
    using pointer = JsonValue *;
    using reference = Ref<JsonValue>;

    ChildIterator() = default;
    explicit ChildIterator(JsonValue *node) : node_(refOf(node)) {}
    // An owning reference, so a child kept from the walk keeps its document alive; the walk holds the child
    // it stands on, so the loop may remove it and go on with its successor.
    reference operator*() const { return node_; }
    pointer operator->() const { return node_.get(); }
    // A state error at a loop of the list.
    ChildIterator &operator++() {
        JsonValue *next = node_->nextNode();
        loop_.meetsAfterEdits(next);
        node_ = refOf(next);
        return *this;
    }
    ChildIterator operator++(int) {
        ChildIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const ChildIterator &other) const { return node_ == other.node_; }

private:
    Ref<JsonValue> node_;
    LoopCheck loop_;
};

// Walks one node's children and may remove the one it returned last; iteration goes on with its successor.
class JsonValue::JsonIterator {
public:
    explicit JsonIterator(Ref<JsonValue> owner);

    bool hasNext() const { return entry != nullptr; }
    // The next child; NoElementException past the end, a state error at a loop of the list.
    Ref<JsonValue> next();
    // Unlinks the child returned last; a state error before any next() or twice for one child.
    void remove();
    JsonIterator &iterator() { return *this; }

    // Range-for over what is left.
    class Position {
    public:
        explicit Position(JsonIterator *owner) : owner_(owner) {}
        Ref<JsonValue> operator*() const { return owner_->next(); }
        Position &operator++() { return *this; }
        bool operator!=(const Position &) const { return owner_->hasNext(); }

    private:
        JsonIterator *owner_;
    };
    Position begin() { return Position(this); }
    Position end() { return Position(this); }

    // The child the next call of next() returns, and the one it returned last.
    Ref<JsonValue> entry;
    Ref<JsonValue> current;

private:
    Ref<JsonValue> owner_;
    LoopCheck loop_;
};

} // namespace vuz
