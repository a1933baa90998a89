#include "vuz/utils/JsonValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "support/ErrorMessage.h"
#include "support/JsonLinks.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StringWriter.h"
#include "vuz/utils/Writer.h"

namespace vuz {
namespace {

using Type = JsonValue::ValueType;
using test::errorMessageOf;
using test::expectKeptLastChildrenEndTheirLists;
using test::expectWellLinked;
using test::fullNodesReached;

Ref<JsonValue> read(const std::string &text) {
    return JsonReader().parse(text);
}

// The same tree made of nodes on their own, as a program builds one by hand.
Ref<JsonValue> handMade(const Ref<JsonValue> &node) {
    Ref<JsonValue> copy;
    switch (node->type()) {
    case Type::object:
    case Type::array:
        copy = make<JsonValue>(node->type());
        for (const Ref<JsonValue> &c : *node) {
            Ref<JsonValue> child = handMade(c);
            child->setName(c->name());
            copy->addChild(child);
        }
        break;
    case Type::stringValue:
        copy = make<JsonValue>(node->asString());
        break;
    case Type::doubleValue:
        copy = make<JsonValue>(node->asDouble(), node->asString());
        break;
    case Type::longValue:
        copy = make<JsonValue>(node->asLong(), node->asString());
        break;
    case Type::booleanValue:
        copy = make<JsonValue>(node->asBoolean());
        break;
    case Type::nullValue:
        copy = make<JsonValue>(Type::nullValue);
        break;
    }
    return copy;
}

std::string names(const Ref<JsonValue> &container) {
    std::string out;
    for (const Ref<JsonValue> &c : *container)
        out += c->name() ? *c->name() : "-";
    return out;
}

TEST(JsonValueTest, ConvertsEachKindAsItsTableSays) {
    auto str = make<JsonValue>("12");
    auto dbl = make<JsonValue>(300.7);
    auto lng = make<JsonValue>(int64_t{4294967297});
    auto yes = make<JsonValue>(true);
    EXPECT_EQ(str->asInt(), 12);
    EXPECT_EQ(str->asDouble(), 12.0);
    EXPECT_FALSE(str->asBoolean());
    EXPECT_EQ(str->asChar(), u'1');
    EXPECT_EQ(dbl->asByte(), 44);
    EXPECT_EQ(dbl->asShort(), 300);
    EXPECT_EQ(dbl->asLong(), 300);
    EXPECT_EQ(dbl->asString(), "300.7");
    EXPECT_EQ(lng->asInt(), 1);
    EXPECT_EQ(lng->asString(), "4294967297");
    EXPECT_EQ(lng->asFloat(), 4294967297.0f);
    EXPECT_EQ(yes->asInt(), 1);
    EXPECT_EQ(yes->asString(), "true");
    EXPECT_EQ(yes->asDouble(), 1.0);
    EXPECT_EQ(make<JsonValue>(1e10)->asShort(), -1);
    EXPECT_EQ(make<JsonValue>(1e30)->asLong(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(make<JsonValue>(std::nan(""))->asLong(), 0);
    EXPECT_FALSE(make<JsonValue>(std::nan(""))->asBoolean());
    EXPECT_FALSE(make<JsonValue>(0.0)->asBoolean());
    EXPECT_EQ(make<JsonValue>(int64_t{65601})->asChar(), u'A');
    EXPECT_EQ(make<JsonValue>("")->asChar(), 0);
    EXPECT_TRUE(make<JsonValue>("TRUE")->asBoolean());
    EXPECT_FALSE(make<JsonValue>("yes")->asBoolean());
    EXPECT_EQ(make<JsonValue>(std::nullopt)->asString(), std::nullopt);
    EXPECT_EQ(make<JsonValue>(100000.0)->asString(), "100000.0");
}

TEST(JsonValueTest, RefusedConversionsNameTheOperationAndTheKind) {
    auto object = make<JsonValue>(Type::object);
    auto null = make<JsonValue>(Type::nullValue);
    const std::pair<std::function<void()>, const char *> cases[] = {
        {[&] { object->asInt(); }, "Value cannot be converted to int: object"},
        {[&] { object->asString(); }, "Value cannot be converted to string: object"},
        {[&] { null->asFloat(); }, "Value cannot be converted to float: nullValue"},
        {[&] { null->asBoolean(); }, "Value cannot be converted to boolean: nullValue"},
        {[&] { make<JsonValue>(Type::array)->asChar(); }, "Value cannot be converted to char: array"},
        {[&] { make<JsonValue>("1.5")->asInt(); }, "For input string: \"1.5\""},
        {[&] { make<JsonValue>("+1")->asLong(); }, "For input string: \"+1\""},
        {[&] { make<JsonValue>("300")->asByte(); }, "Value out of range. Value:\"300\" Radix:10"},
        {[&] { make<JsonValue>(int64_t{1})->asStringArray(); }, "Value is not an array: longValue"},
        {[&] { read("[1,{}]")->asIntArray(); }, "Value cannot be converted to int: object"},
        {[&] { read("{a:{}}")->getInt("a"); }, "Value cannot be converted to int: object"},
        {[&] { read("{a:1}")->getInt("b"); }, "Named value not found: b"},
        {[&] { read("[1]")->getString(7); }, "Indexed value not found: null"},
        {[&] { read("{x:[1]}")->get("x")->getString(7); }, "Indexed value not found: x"},
        {[&] { read("[1]")->require(3); }, "Child not found with index: 3"},
        {[&] { read("{a:1}")->require("b"); }, "Child not found with name: b"},
        {[&] { make<JsonValue>(Type::object)->addChild(make<JsonValue>(int64_t{5})); },
         "An object child requires a name: 5"},
        {[&] { make<JsonValue>(Type::array)->addChild(std::nullopt, make<JsonValue>(true)); }, "name cannot be null."},
        {[&] { JsonValue::valueTypeOf("Object"); }, "No enum constant vuz::JsonValue::ValueType.Object"},
    };
    for (const auto &[call, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(errorMessageOf(call), message);
    }
    EXPECT_THROW(make<JsonValue>(Type::object)->asInt(), StateException);
    EXPECT_THROW(make<JsonValue>("x")->asDouble(), NumberFormatException);
    EXPECT_THROW(read("[1]")->getString(7), ArgumentException);
}

TEST(JsonValueTest, ArraysConvertElementByElement) {
    EXPECT_EQ(read("[1, 2.9, \"3\"]")->asIntArray(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(read("[0, 2, \"true\"]")->asBooleanArray(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(read("[a, 1e5, null]")->asStringArray(),
              (std::vector<std::optional<std::string>>{"a", "1e5", std::nullopt}));
    EXPECT_EQ(read("[]")->asFloatArray(), std::vector<float>{});
    EXPECT_EQ(read("[65, \"B\"]")->asCharArray(), (std::vector<char16_t>{u'A', u'B'}));
}

TEST(JsonValueTest, FindsChildrenByIndexAndByNameIgnoringCase) {
    auto root = read("{alpha:1, Beta:2, beta:3, \"\xC3\x89t\xC3\xA9\":4}");
    EXPECT_EQ(root->get(-1)->name(), "alpha");
    EXPECT_EQ(root->get(0)->name(), "alpha");
    EXPECT_EQ(root->get(root->size()), nullptr);
    EXPECT_EQ(root->get("ALPHA")->asInt(), 1);
    EXPECT_EQ(root->get("beta")->asInt(), 2);
    EXPECT_EQ(root->getInt("\xC3\xA9T\xC3\x89"), 4);
    EXPECT_EQ(root->get("alph"), nullptr);
    EXPECT_TRUE(make<JsonValue>(Type::array)->get(0) == nullptr);
    EXPECT_EQ(root->getInt("missing", 5), 5);
    auto nested = read("{a:{b:1}, e:{}, n:null}");
    EXPECT_EQ(nested->getInt("a", 5), 5);
    EXPECT_EQ(nested->getString("n", "d"), "d");
    EXPECT_EQ(nested->getChild("a")->name(), "b");
    EXPECT_FALSE(nested->hasChild("e"));
    EXPECT_FALSE(nested->hasChild("zz"));
    EXPECT_FALSE(nested->iterator("zz").hasNext());
}

TEST(JsonValueTest, RemovingKeepsTheListAndTheRemovedNodesLinks) {
    auto root = read("{a:1,b:2,c:3}");
    Ref<JsonValue> a = root->get("a"), b = root->get("b"), c = root->get("c");
    EXPECT_EQ(root->remove("B"), b);
    EXPECT_EQ(names(root), "ac");
    expectWellLinked(root);
    EXPECT_EQ(b->prev(), a);
    EXPECT_EQ(b->next(), c);
    EXPECT_EQ(b->parent(), root);
    EXPECT_EQ(root->remove("zz"), nullptr);
    EXPECT_EQ(root->remove(0), a);
    EXPECT_EQ(names(root), "c");
    expectWellLinked(root);
    c->remove();
    EXPECT_EQ(root->child(), nullptr);
    EXPECT_EQ(root->size(), 0);
    EXPECT_EQ(errorMessageOf([&] { make<JsonValue>(true)->remove(); }), "");
    EXPECT_THROW(make<JsonValue>(true)->remove(), StateException);
}

TEST(JsonValueTest, ARemovedNodeCannotBeRemovedAgainNorCutItsOldNeighbours) {
    auto root = read("[1,2,3]");
    Ref<JsonValue> two = root->get(1);
    two->remove();
    EXPECT_EQ(errorMessageOf([&] { two->remove(); }), "Value is no longer in its parent's list.");
    EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[1,3]");
    expectWellLinked(root);
}

TEST(JsonValueTest, ARemovedNodeAddedElsewhereBringsNoOldSiblingsAlong) {
    auto from = read("[1,2,3]");
    auto to = read("[9]");
    Ref<JsonValue> two = from->remove(1);
    to->addChild(two);
    EXPECT_EQ(to->size(), 2);
    EXPECT_EQ(*to->toJson(JsonWriter::OutputType::json), "[9,2]");
    EXPECT_EQ(*from->toJson(JsonWriter::OutputType::json), "[1,3]");
    expectWellLinked(to);
    expectWellLinked(from);
    // Back into an empty container: no stale predecessor either.
    auto empty = make<JsonValue>(Type::array);
    empty->addChild(to->remove(1));
    expectWellLinked(empty);
    EXPECT_EQ(*empty->toJson(JsonWriter::OutputType::json), "[2]");
}

TEST(JsonValueTest, AHeldChildOutlivesItsTree) {
    auto root = handMade(read("{a:[1,2,3],b:{c:x}}"));
    Ref<JsonValue> list = root->get("a");
    Ref<JsonValue> middle = list->get(1);
    Ref<JsonValue> removed = root->remove("b");
    root.reset();
    EXPECT_EQ(list->parent(), nullptr);
    EXPECT_EQ(list->size(), 3);
    EXPECT_EQ(middle->next()->asInt(), 3);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(removed->getString("c"), "x");
    EXPECT_EQ(removed->trace(), "{}");
    EXPECT_THROW(removed->remove(), StateException);
}

TEST(JsonValueTest, SuccessorsLeftBehindByAMovedNodeDropTheirLinksWithTheirTree) {
    auto from = handMade(read("[1,2,3]"));
    Ref<JsonValue> one = from->get(0), three = from->get(2);
    auto to = make<JsonValue>(Type::array);
    to->addChild(one); // without removing it first
    EXPECT_EQ(three->parent(), from);
    from.reset();
    EXPECT_EQ(three->parent(), nullptr);
    EXPECT_EQ(three->prev(), nullptr);
    EXPECT_EQ(one->parent(), to);
    to.reset();
    EXPECT_EQ(one->parent(), nullptr);
}

// A parsed document lives as long as any of its nodes is held, whichever way the node was reached; strict and
// lenient text are read by different paths.
TEST(JsonValueTest, AHeldNodeOfAParsedDocumentKeepsTheWholeDocument) {
    const std::function<Ref<JsonValue>(const Ref<JsonValue> &)> ways[] = {
        [](const Ref<JsonValue> &root) { return root->get("a")->get(1); },
        [](const Ref<JsonValue> &root) { return root->child()->child()->next(); },
        [](const Ref<JsonValue> &root) {
            Ref<JsonValue> kept;
            for (Ref<JsonValue> c : *root->get("a"))
                if (c->asInt() == 2) kept = c;
            return kept;
        },
        [](const Ref<JsonValue> &root) { return root->iterator("a").next()->next(); },
        [](const Ref<JsonValue> &root) { return root->getChild("a")->next(); },
    };
    for (const char *text : {R"({"a":[1,2,3],"b":{"c":"x"}})", "{a:[1,2,3],b:{c:x}}"}) {
        for (size_t way = 0; way < std::size(ways); way++) {
            SCOPED_TRACE(std::string(text) + " way " + std::to_string(way));
            Ref<JsonValue> root = read(text);
            std::weak_ptr<JsonValue> rootAlive = root;
            Ref<JsonValue> two = ways[way](root);
            root.reset();
            ASSERT_FALSE(rootAlive.expired());
            EXPECT_EQ(two->asInt(), 2);
            EXPECT_EQ(two->trace(), "{}.a[1]");
            EXPECT_EQ(two->parent()->parent()->get("b")->getString("c"), "x");
            two.reset();
            EXPECT_TRUE(rootAlive.expired());
        }
    }
}

// Nodes of two documents and nodes made on their own link into each other's trees and die with their owners; a
// parsed node goes into a tree outside its document as a copy.
TEST(JsonValueTest, TreesMixNodesOfDocumentsAndHandMadeNodes) {
    Ref<JsonValue> first = read(R"({"a":[1,2,3]})"), second = read("[4,5]");
    Ref<JsonValue> mine = make<JsonValue>(Type::array);
    mine->addChild(second->remove(0));
    mine->addChild(make<JsonValue>(int64_t(6)));
    first->get("a")->addChild(mine);
    mine.reset();
    std::weak_ptr<JsonValue> secondAlive = second;
    second.reset();
    EXPECT_TRUE(secondAlive.expired()); // the tree holds a copy of its node 4
    expectWellLinked(first->get("a"));
    expectWellLinked(first->get("a")->get(3));
    EXPECT_EQ(*first->toJson(JsonWriter::OutputType::json), R"({"a":[1,2,3,[4,6]]})");
    Ref<JsonValue> two = first->get("a")->remove(1);
    expectWellLinked(first->get("a"));
    EXPECT_EQ(*first->toJson(JsonWriter::OutputType::json), R"({"a":[1,3,[4,6]]})");
    std::weak_ptr<JsonValue> firstAlive = first;
    first.reset();
    EXPECT_FALSE(firstAlive.expired());
    EXPECT_EQ(two->asInt(), 2);
    two.reset();
    EXPECT_TRUE(firstAlive.expired());
}

TEST(JsonValueTest, TheIteratorRemovesWhatItReturned) {
    auto root = read("[1,2,3,4]");
    JsonValue::JsonIterator it = root->iterator();
    EXPECT_EQ(errorMessageOf([&] { it.remove(); }), "next() must be called before remove().");
    while (it.hasNext())
        if (it.next()->asInt() % 2 == 0) it.remove();
    EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[1,3]");
    expectWellLinked(root);
    int sum = 0;
    for (const Ref<JsonValue> &v : root->iterator()) {
        sum += v->asInt();
    }
    EXPECT_EQ(sum, 4);
    JsonValue::JsonIterator all = root->iterator();
    while (all.hasNext()) {
        all.next();
        all.remove();
    }
    EXPECT_EQ(root->child(), nullptr);
    EXPECT_EQ(root->size(), 0);
    EXPECT_THROW(all.next(), NoElementException);
}

// An iterator whose last child but one was removed behind its back cuts out the child it returned, not the
// removed node's old link to it: the child left in the list would take its container under it.
TEST(JsonValueTest, TheIteratorRemovesItsChildAfterTheOneBeforeItLeft) {
    for (bool parsed : {true, false}) {
        SCOPED_TRACE(parsed ? "parsed" : "hand-made");
        Ref<JsonValue> root = parsed ? read("[1,[[]],3]") : handMade(read("[1,[[]],3]"));
        JsonValue::JsonIterator it = root->iterator();
        it.next();
        Ref<JsonValue> two = it.next(), inner = two->child();
        root->remove(0);
        it.remove();
        EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[3]");
        EXPECT_EQ(root->size(), 1);
        expectWellLinked(root);
        root->addChild(make<JsonValue>(int64_t{4}));
        // root no longer holds inner, but the removed node's parent link still names root: a loop of parent
        // links would close.
        EXPECT_THROW(inner->addChild(root), ArgumentException);
        EXPECT_EQ(*two->toJson(JsonWriter::OutputType::json), "[[]]");
        EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[3,4]");
    }
}

// Indices below zero stand for the first child, the smallest one included.
TEST(JsonValueTest, NegativeIndicesStandForTheFirstChild) {
    for (int32_t index : {-1, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(index);
        auto root = read("[1,2]");
        EXPECT_EQ(root->get(index)->asInt(), 1);
        EXPECT_EQ(root->getInt(index), 1);
        EXPECT_EQ(root->remove(index)->asInt(), 1);
        EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[2]");
    }
}

// A writer may edit the tree it is given while the tree is printed onto it: what is printed then is
// whatever the lists hold as the print goes on, and nothing is read after it was freed.
TEST(JsonValueTest, AWriterMayEditTheTreeItPrints) {
    class Meddling : public Writer {
    public:
        explicit Meddling(Ref<JsonValue> root) : root_(std::move(root)) {}
        void flush() override {}
        void close() override {}
        int32_t writes = 0;

    protected:
        void writeUnits(std::u16string_view) override {
            if (writes++ == 0)
                while (root_->remove(0)) {
                }
        }

    private:
        Ref<JsonValue> root_;
    };
    for (bool parsed : {true, false}) {
        SCOPED_TRACE(parsed ? "parsed" : "hand-made");
        std::string text = "[";
        for (int i = 0; i < 20000; i++)
            text += (i ? ",[[" : "[[") + std::to_string(i) + "]]";
        Ref<JsonValue> root = parsed ? read(text + "]") : handMade(read(text + "]"));
        auto writer = make<Meddling>(root);
        root->prettyPrint(JsonWriter::OutputType::json, *writer);
        EXPECT_GT(writer->writes, 1);
        EXPECT_EQ(root->size(), 0);
    }
}

// A value added while still in another list leaves that list first, whichever kinds of node take part.
TEST(JsonValueTest, AValueStillInAListLeavesItWhenAddedElsewhere) {
    const std::function<Ref<JsonValue>(const char *)> makers[] = {
        read, [](const char *text) { return handMade(read(text)); }};
    for (size_t from = 0; from < 2; from++)
        for (size_t to = 0; to < 2; to++) {
            SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to));
            Ref<JsonValue> source = makers[from]("[1,2,3]"), target = makers[to]("[9]");
            target->addChild(source->get(1));
            EXPECT_EQ(*source->toJson(JsonWriter::OutputType::json), "[1,3]");
            EXPECT_EQ(*target->toJson(JsonWriter::OutputType::json), "[9,2]");
            expectWellLinked(source);
            expectWellLinked(target);
            // Within one list the value moves to the end.
            source->addChild(source->get(0));
            EXPECT_EQ(*source->toJson(JsonWriter::OutputType::json), "[3,1]");
            expectWellLinked(source);
        }
}

// A node under itself would never print and would keep itself alive: every edit that would link it there is
// refused before anything changes.
TEST(JsonValueTest, ANodeCannotGoUnderItselfOrItsDescendants) {
    for (bool parsed : {true, false}) {
        SCOPED_TRACE(parsed ? "parsed" : "hand-made");
        Ref<JsonValue> root = parsed ? read("{a:{b:[1]}}") : handMade(read("{a:{b:[1]}}"));
        Ref<JsonValue> a = root->get("a"), b = a->get("b"), one = b->get(0);
        const std::function<void()> refused[] = {
            [&] { b->addChild(root); },
            [&] { b->addChild(a); },
            [&] { a->addChild("a", a); },
            [&] { one->addChild(root); },
        };
        for (size_t i = 0; i < std::size(refused); i++) {
            SCOPED_TRACE(i);
            EXPECT_THROW(refused[i](), ArgumentException);
            EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), R"({"a":{"b":[1]}})");
            expectWellLinked(root);
            expectWellLinked(b);
        }
        EXPECT_EQ(errorMessageOf([&] { b->addChild(a); }),
                  "A value cannot be placed under itself or one of its descendants: {}.a");
    }
}

// The loop holds the child it stands on, so removing it goes on with its successor.
TEST(JsonValueTest, ARangeLoopMayRemoveTheChildItVisits) {
    for (bool parsed : {true, false}) {
        SCOPED_TRACE(parsed ? "parsed" : "hand-made");
        Ref<JsonValue> root = parsed ? read("[1,2,3,4,5]") : handMade(read("[1,2,3,4,5]"));
        int32_t seen = 0;
        for (const Ref<JsonValue> &c : *root) {
            seen++;
            if (c->asInt() % 2 == 1) c->remove();
        }
        EXPECT_EQ(seen, 5);
        EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[2,4]");
        expectWellLinked(root);
    }
}

// The setters store what they are given and nothing else, in one step whatever hangs on either node.
TEST(JsonValueTest, TheLinkSettersArePlainStores) {
    Ref<JsonValue> root = read("{a:{b:[1]}}");
    Ref<JsonValue> a = root->get("a"), b = a->get("b"), one = b->get(0);
    a->setParent(one);
    EXPECT_EQ(a->parent(), one);
    one->setPrev(one);
    EXPECT_EQ(one->prev(), one);
    b->setChild(a); // a loop the caller closes is the caller's to open again
    EXPECT_EQ(b->child(), a);
    b->setChild(one);
    a->setParent(root);
    one->setPrev(nullptr);
    EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), R"({"a":{"b":[1]}})");
}

// Where links set by hand disagree with the lists, the edits refuse instead of trusting them: nothing is read
// after it was freed, no node is linked after itself and no loop is closed.
TEST(JsonValueTest, EditsRefuseWhereLinksSetByHandDisagree) {
    Ref<JsonValue> other = make<JsonValue>(Type::array);
    auto listOf = [](std::initializer_list<int64_t> values) {
        Ref<JsonValue> list = make<JsonValue>(Type::array);
        for (int64_t v : values)
            list->addChild(make<JsonValue>(v));
        return list;
    };
    { // the value's parent link points elsewhere while it sits in this list, its successor held by the list only
        Ref<JsonValue> list = listOf({1, 2, 3}), n = list->get(1);
        n->setParent(other);
        EXPECT_EQ(errorMessageOf([&] { list->addChild(n); }), "Value belongs to another container's list.");
        EXPECT_EQ(*list->toJson(JsonWriter::OutputType::json), "[1,2,3]");
    }
    { // the only child, told it sits elsewhere, would be linked after itself
        Ref<JsonValue> list = listOf({1}), n = list->get(0);
        n->setParent(other);
        EXPECT_THROW(list->addChild(n), StateException);
        EXPECT_EQ(n->next(), nullptr);
        EXPECT_EQ(*list->toJson(JsonWriter::OutputType::json), "[1]");
    }
    { // a child link that sets no parent: the value would go under its own descendant
        Ref<JsonValue> outer = make<JsonValue>(Type::array), inner = make<JsonValue>(Type::array);
        outer->setChild(inner);
        EXPECT_THROW(inner->addChild(outer), ArgumentException);
        EXPECT_EQ(inner->child(), nullptr);
        outer->setChild(nullptr);
    }
    { // a link by hand into an earlier sibling of the new parent: the parent links say nothing of it
        Ref<JsonValue> root = listOf({}), first = listOf({}), second = listOf({7}), value = listOf({});
        root->addChild(first);
        root->addChild(second);
        Ref<JsonValue> inside = make<JsonValue>(Type::array);
        value->setChild(inside);
        inside->setNext(first);
        EXPECT_THROW(second->addChild(value), ArgumentException);
        EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[[],[7]]");
        value->setChild(nullptr);
    }
}

// Edits after links set by hand, each in the form a program meets it: the edit that would leave the lists
// disagreeing with their links or sizes, or close a loop, is refused before anything changes (a refused value
// keeps its name too), and the lists stay as a walk from their first child says.
TEST(JsonValueTest, EditsAfterLinksSetByHandKeepTheListsWhole) {
    struct Case {
        const char *what;
        bool parsedToo;
        std::function<void(const std::function<Ref<JsonValue>(const char *)> &)> run;
    };
    auto json = [](const Ref<JsonValue> &node) { return *node->toJson(JsonWriter::OutputType::json); };
    auto number = [](int64_t value) { return make<JsonValue>(value); };
    const Case cases[] = {
        {"a last child whose parent link names another container stays in its list", true,
         [&](const std::function<Ref<JsonValue>(const char *)> &tree) {
             Ref<JsonValue> root = tree("[[1,2],[9]]"), p = root->get(0), other = root->get(1), n = p->get(1);
             n->setParent(other);
             EXPECT_THROW(other->addChild(n), StateException);
             n->setParent(p);
             p->addChild(number(4));
             other->addChild(number(5));
             EXPECT_EQ(json(p), "[1,2,4]");
             EXPECT_EQ(json(other), "[9,5]");
             expectWellLinked(p);
             expectWellLinked(other);
         }},
        {"a child whose parent link names a container that is gone stays in its list", true,
         [&](const std::function<Ref<JsonValue>(const char *)> &tree) {
             Ref<JsonValue> root = tree("[[1,2,3,4,5],[]]"), a = root->get(0), b = root->get(1), three = a->get(2);
             three->setParent(make<JsonValue>(Type::array)); // gone at once: the link only watched it
             EXPECT_EQ(three->parent(), nullptr);
             EXPECT_THROW(b->addChild(three), StateException);
             EXPECT_EQ(json(a), "[1,2,3,4,5]");
             EXPECT_EQ(a->size(), 5);
             EXPECT_EQ(b->size(), 0);
             three->setParent(a);
             b->addChild(three);
             EXPECT_EQ(json(a), "[1,2,4,5]");
             EXPECT_EQ(json(b), "[3]");
             expectWellLinked(a);
         }},
        {"a child link set by hand to a node whose old next link leads into the list", true,
         [&](const std::function<Ref<JsonValue>(const char *)> &tree) {
             Ref<JsonValue> c = tree("[]"), x = number(1), y = number(2);
             {
                 Ref<JsonValue> z = make<JsonValue>(Type::array);
                 z->addChild(x);
                 z->addChild(y);
             }
             c->addChild(y); // x's next link still leads to y
             Ref<JsonValue> v = make<JsonValue>(Type::array);
             v->setChild(x);
             EXPECT_THROW(c->addChild(v), ArgumentException);
             EXPECT_EQ(json(c), "[2]");
             EXPECT_EQ(c->size(), 1);
             EXPECT_EQ(y->next(), nullptr);
             v->setChild(nullptr);
         }},
        {"a next link set by hand back to the first child", true,
         [&](const std::function<Ref<JsonValue>(const char *)> &tree) {
             Ref<JsonValue> c = tree("[1,2]"), x = c->get(0), y = c->get(1);
             y->setNext(x);
             EXPECT_THROW(c->remove(0), StateException);
             EXPECT_THROW(x->remove(), StateException);
             EXPECT_EQ(c->size(), 2);
             EXPECT_EQ(c->child(), x);
             y->setNext(nullptr);
             EXPECT_EQ(c->remove(0), x);
             EXPECT_EQ(json(c), "[2]");
         }},
        {"a refused value keeps its name", true,
         [&](const std::function<Ref<JsonValue>(const char *)> &tree) {
             Ref<JsonValue> root = tree("[{},[1,2]]"), d = root->get(0), p = root->get(1), x = p->get(1);
             x->setName("old");
             x->setNext(x);
             EXPECT_THROW(d->addChild("new", x), StateException);
             EXPECT_EQ(x->name(), "old");
             EXPECT_EQ(json(d), "{}");
             x->setNext(nullptr);
         }},
    };
    for (const Case &c : cases)
        for (bool parsed : {false, true}) {
            if (parsed && !c.parsedToo) continue;
            SCOPED_TRACE(std::string(c.what) + (parsed ? ", parsed" : ", built"));
            EXPECT_NO_THROW(c.run([parsed](const char *text) { return parsed ? read(text) : handMade(read(text)); }));
        }
}

// A parent link whose container does not hold the value is no list to leave: the value goes in like one in no
// list, under that container or any other.
TEST(JsonValueTest, AValueWhoseParentsListDoesNotHoldItGoesInLikeOneInNoList) {
    for (bool parsed : {true, false})
        for (bool underThatParent : {true, false}) {
            SCOPED_TRACE(std::string(parsed ? "parsed, " : "hand-made, ") + (underThatParent ? "p" : "q"));
            Ref<JsonValue> root = parsed ? read("[[1],[2],9]") : handMade(read("[[1],[2],9]"));
            Ref<JsonValue> p = root->get(0), q = root->get(1), n = root->remove(2);
            n->setParent(p);
            Ref<JsonValue> to = underThatParent ? p : q;
            to->addChild(n);
            EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), underThatParent ? "[[1,9],[2]]" : "[[1],[2,9]]");
            expectWellLinked(p);
            expectWellLinked(q);
            EXPECT_EQ(n->parent(), to);
        }
}

// Appending sets the value's parent link: where the container's parent links lead to the value, set by hand
// or kept by a removed node, the loop they would close is refused before anything changes, naming the link that
// no list stands behind (the value is no descendant of the container).
TEST(JsonValueTest, NoEditClosesALoopOfParentLinks) {
    // The container, the value, and the removed node whose parent link leads on (held: a parent link only
    // watches its target).
    const std::function<std::array<Ref<JsonValue>, 3>(const Ref<JsonValue> &)> shapes[] = {
        [](const Ref<JsonValue> &root) { // a container whose parent link was set to the value
            Ref<JsonValue> a = root->get(0), v = root->get(1);
            a->remove();
            a->setParent(v);
            return std::array{a, v, a};
        },
        [](const Ref<JsonValue> &root) { // a removed container, under the container it left
            Ref<JsonValue> a = root->remove(0);
            return std::array{a, root, a};
        },
        [](const Ref<JsonValue> &root) { // below a removed container, its old container's own container
            Ref<JsonValue> inner = root->get(1)->get(0), removed = root->remove(1);
            return std::array{inner, root, removed};
        },
    };
    const char *stale[] = {"this node", "this node", "the node 1 step up"};
    for (bool parsed : {true, false})
        for (size_t shape = 0; shape < std::size(shapes); shape++) {
            SCOPED_TRACE(std::string(parsed ? "parsed, " : "hand-made, ") + std::to_string(shape));
            Ref<JsonValue> root = parsed ? read("[[],[[]]]") : handMade(read("[[],[[]]]"));
            auto [container, value, removed] = shapes[shape](root);
            std::string before = *root->toJson(JsonWriter::OutputType::json);
            Ref<JsonValue> parentBefore = value->parent();
            EXPECT_EQ(errorMessageOf([&] { container->addChild(value); }),
                      std::string("A value cannot be placed where parent links lead back to it: the parent link of ") +
                          stale[shape] +
                          " names a container whose list does not hold it (a removed node keeps its old one); clear "
                          "that link with setParent(nullptr) first.");
            EXPECT_THROW(container->addChild(value), ArgumentException);
            EXPECT_EQ(value->parent(), parentBefore);
            EXPECT_EQ(container->size(), 0);
            EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), before);
            expectWellLinked(root);
        }
}

// Appending after links set by hand follows the list as they left it, not the last child the last append saw.
TEST(JsonValueTest, AppendingFollowsAListChangedByHand) {
    Ref<JsonValue> list = handMade(read("[1,2]"));
    list->get(1)->setNext(make<JsonValue>(int64_t{3}));
    list->get(2)->setPrev(list->get(1));
    list->get(2)->setParent(list);
    list->size_++;
    list->addChild(make<JsonValue>(int64_t{4}));
    EXPECT_EQ(*list->toJson(JsonWriter::OutputType::json), "[1,2,3,4]");
    expectWellLinked(list);
    list->get(0)->setNext(nullptr);
    list->size_ = 1;
    list->addChild(make<JsonValue>(int64_t{5}));
    EXPECT_EQ(*list->toJson(JsonWriter::OutputType::json), "[1,5]");
    expectWellLinked(list);
    Ref<JsonValue> other = handMade(read("[6,7]"));
    other->setChild(other->get(1));
    other->size_ = 1;
    other->addChild(make<JsonValue>(int64_t{8}));
    EXPECT_EQ(*other->toJson(JsonWriter::OutputType::json), "[7,8]");
}

// Two lists that share nodes by links set by hand disagree with their sizes and their nodes' parent links:
// every edit that touches either is refused before anything changes, so no append cuts a node out of the
// other; once the links are put right by hand, both take edits again.
TEST(JsonValueTest, ListsThatShareNodesByHandTakeNoEditUntilPutRight) {
    for (bool parsed : {true, false}) {
        SCOPED_TRACE(parsed ? "parsed" : "hand-made");
        Ref<JsonValue> root = parsed ? read("[[],[[],0],[],8,9]") : handMade(read("[[],[[],0],[],8,9]"));
        Ref<JsonValue> hand = root->get(0), list = root->get(1), c = list->get(0), x = list->get(1);
        Ref<JsonValue> y = root->remove(3), z = root->remove(3);
        list->setChild(nullptr); // by hand: c's next link still leads to x
        hand->setChild(c);
        const std::function<void()> refused[] = {
            [&] { c->addChild(x); }, // x's list is empty by its walk, of size 2 by its size
            [&] { hand->addChild(y); }, // hand walks c and x, which name list as parent
            [&] { list->addChild(z); }, [&] { x->remove(); }, [&] { hand->remove(0); },
        };
        for (size_t i = 0; i < std::size(refused); i++) {
            SCOPED_TRACE(i);
            EXPECT_THROW(refused[i](), StateException);
            EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[[[],0],[],[]]");
            EXPECT_EQ(hand->size(), 0);
            EXPECT_EQ(list->size(), 2);
            EXPECT_EQ(c->next(), x);
        }
        hand->setChild(nullptr);
        list->setChild(c);
        c->addChild(x);
        hand->addChild(y);
        list->addChild(z);
        EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[[8],[[0],9],[]]");
        expectWellLinked(hand);
        expectWellLinked(list);
        expectWellLinked(c);
        expectKeptLastChildrenEndTheirLists({root});
    }
}

// Moving children inside one parsed document links only nodes of that document, which keep their compact form.
TEST(JsonValueTest, MovesInsideAParsedDocumentKeepItsNodesCompact) {
    std::string text = "[";
    for (int i = 0; i < 200; i++)
        text += (i ? ",[" : "[") + std::to_string(i) + ",1,2]";
    const std::function<void(const Ref<JsonValue> &, int32_t)> moves[] = {
        [](const Ref<JsonValue> &root, int32_t i) { // its first child to its end
            Ref<JsonValue> inner = root->get(i);
            inner->addChild(inner->get(0));
        },
        [](const Ref<JsonValue> &root, int32_t i) { // its first child to the end of the next one
            root->get((i + 1) % root->size())->addChild(root->get(i)->get(0));
        },
        [](const Ref<JsonValue> &root, int32_t i) { // itself to the end of the root
            root->addChild(root->get(i));
        },
    };
    for (size_t move = 0; move < std::size(moves); move++) {
        SCOPED_TRACE(move);
        Ref<JsonValue> root = read(text + "]");
        for (int32_t i = 0; i < 200; i++)
            moves[move](root, i);
        EXPECT_EQ(fullNodesReached(root), 0);
        EXPECT_EQ(root->size(), 200);
        expectWellLinked(root);
        expectWellLinked(root->get(7));
    }
}

// Moving children one at a time between lists of a parsed document appends after the last child the document
// keeps for the list being edited (several lists at once too), not after one found by walking the list.
TEST(JsonValueTest, MovesInsideAParsedDocumentAppendAfterAKeptLastChild) {
    std::string text = "{";
    for (int list = 0; list < 40; list++) {
        text += (list ? ",l" : "l") + std::to_string(list) + ":[";
        for (int i = 0; i < 50; i++)
            text += (i ? "," : "") + std::to_string(list * 100 + i);
        text += "]";
    }
    Ref<JsonValue> root = read(text + ",to:[]}");
    Ref<JsonValue> to = root->get("to");
    for (int32_t round = 0; round < 50; round++)
        for (int32_t list = 0; list < 40; list += 1 + round % 3) {
            Ref<JsonValue> from = root->get(list);
            if (from->isEmpty()) continue;
            Ref<JsonValue> moved = from->child();
            // Into the shared list, or to the end of the next list.
            Ref<JsonValue> into = round % 2 ? to : root->get((list + 1) % 40);
            into->addChild(moved);
            ASSERT_EQ(JsonValueInternals::keptLast(*into), moved.get()) << "round " << round << ", list " << list;
        }
    expectKeptLastChildrenEndTheirLists({root});
    int32_t total = 0;
    for (const Ref<JsonValue> &list : *root) {
        expectWellLinked(list);
        total += list->size();
    }
    EXPECT_EQ(total, 40 * 50);
    EXPECT_EQ(fullNodesReached(root), 0);
}

// Appends round many lists of one parsed document: each list edited keeps where it ends, however many are edited.
TEST(JsonValueTest, EveryEditedListOfAParsedDocumentKeepsWhereItEnds) {
    std::string text = "[";
    for (int list = 0; list < 64; list++)
        text += list ? ",[1,[2],3]" : "[1,[2],3]";
    Ref<JsonValue> root = read(text + "]");
    for (int round = 0; round < 2; round++)
        for (const Ref<JsonValue> &list : *root)
            list->addChild(make<JsonValue>(int64_t{round}));
    for (const Ref<JsonValue> &list : *root) {
        ASSERT_EQ(JsonValueInternals::keptLast(*list), list->get(4).get()) << list->trace();
        expectWellLinked(list);
    }
    expectKeptLastChildrenEndTheirLists({root});
}

// A value whose parent link was pointed elsewhere by hand while the sibling after it still links back to it
// stands in that list: appending it would cut the list after it (and leave its size and the nodes after it
// behind), so the append is refused and nothing changes.
TEST(JsonValueTest, AValueWhoseSuccessorStillLinksBackIsRefusedWhateverItsParentLinkSays) {
    for (bool parsed : {true, false})
        for (int pointedAt = 0; pointedAt < 3; pointedAt++) {
            SCOPED_TRACE(std::string(parsed ? "parsed, " : "hand-made, ") + std::to_string(pointedAt));
            Ref<JsonValue> root =
                parsed ? read("[[1,2,3,4,5],[6,7,8],[9]]") : handMade(read("[[1,2,3,4,5],[6,7,8],[9]]"));
            Ref<JsonValue> a = root->get(0), b = root->get(1), c = root->get(2), three = a->get(2);
            const Ref<JsonValue> parents[] = {b, nullptr, c};
            three->setParent(parents[pointedAt]);
            EXPECT_THROW(b->addChild(three), StateException);
            EXPECT_THROW(c->addChild(three), StateException);
            EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[[1,2,3,4,5],[6,7,8],[9]]");
            EXPECT_EQ(a->size(), 5);
            EXPECT_EQ(b->size(), 3);
            EXPECT_EQ(three->next(), a->get(3));
            EXPECT_EQ(three->prev(), a->get(1));
            EXPECT_EQ(three->parent(), parents[pointedAt]);
            // Its own list still takes it: its parent link goes back to that list.
            three->setParent(a);
            b->addChild(three);
            EXPECT_EQ(*root->toJson(JsonWriter::OutputType::json), "[[1,2,4,5],[6,7,8,3],[9]]");
            expectWellLinked(a);
            expectWellLinked(b);
        }
}

// A node that once had a link set by hand and then went in and out of a list built by edits leaves the list
// appending after its kept last child: only a list whose own links were set by hand is walked.
TEST(JsonValueTest, ANodeOnceLinkedByHandLeavesTheListsItPassesThroughTrusted) {
    for (bool parsed : {true, false})
        for (bool fromTheMiddle : {true, false}) {
            SCOPED_TRACE(std::string(parsed ? "parsed, " : "hand-made, ") + (fromTheMiddle ? "middle" : "end"));
            Ref<JsonValue> list = parsed ? read("[1,2,3]") : handMade(read("[1,2,3]"));
            Ref<JsonValue> x = make<JsonValue>(int64_t{9});
            x->setPrev(nullptr);
            list->addChild(x);
            if (fromTheMiddle) list->addChild(make<JsonValue>(int64_t{4}));
            x->remove();
            list->addChild(make<JsonValue>(int64_t{5}));
            EXPECT_EQ(JsonValueInternals::keptLast(*list), list->get(list->size() - 1).get());
            EXPECT_EQ(*list->toJson(JsonWriter::OutputType::json), fromTheMiddle ? "[1,2,3,4,5]" : "[1,2,3,5]");
            expectWellLinked(list);
        }
}

// Every walk of a list stops with a state error at a loop that the caller closed by hand, instead of going
// round it for ever; the tree stays as it was.
TEST(JsonValueTest, EveryWalkStopsAtALoopClosedByHand) {
    // The list and the loop closed in it: one node linked to itself, and the last linked back to the second.
    const std::function<Ref<JsonValue>(const Ref<JsonValue> &)> loops[] = {
        [](const Ref<JsonValue> &a) {
            Ref<JsonValue> x = make<JsonValue>(int64_t{1});
            a->addChild(x);
            x->setNext(x);
            return x;
        },
        [](const Ref<JsonValue> &a) {
            Ref<JsonValue> last = a->get(a->size() - 1);
            last->setNext(a->get(1));
            return last;
        },
    };
    const std::function<void(const Ref<JsonValue> &)> walks[] = {
        [](const Ref<JsonValue> &a) { a->get("k"); },
        [](const Ref<JsonValue> &a) { a->get(1000); },
        [](const Ref<JsonValue> &a) { a->has("k"); },
        [](const Ref<JsonValue> &a) { a->getInt(1000); },
        [](const Ref<JsonValue> &a) { a->remove(1000); },
        [](const Ref<JsonValue> &a) { a->remove(std::string_view("k")); },
        [](const Ref<JsonValue> &a) { a->addChild(make<JsonValue>(int64_t{5})); },
        [](const Ref<JsonValue> &a) { a->addChild(a->get(0)); },
        [](const Ref<JsonValue> &a) { a->toJson(JsonWriter::OutputType::json); },
        [](const Ref<JsonValue> &a) { a->prettyPrint(JsonWriter::OutputType::minimal, 40); },
        [](const Ref<JsonValue> &a) { a->toString(); },
        [](const Ref<JsonValue> &a) { a->asIntArray(); },
        [](const Ref<JsonValue> &a) {
            for (const Ref<JsonValue> &c : *a)
                c->isNumber();
        },
        [](const Ref<JsonValue> &a) {
            for (JsonValue::JsonIterator it = a->iterator(); it.hasNext();)
                it.next();
        },
    };
    for (bool parsed : {true, false})
        for (size_t loop = 0; loop < std::size(loops); loop++)
            for (size_t walk = 0; walk < std::size(walks); walk++) {
                SCOPED_TRACE(std::string(parsed ? "parsed, " : "hand-made, ") + "loop " + std::to_string(loop) +
                             ", walk " + std::to_string(walk));
                Ref<JsonValue> root = parsed ? read("[[1,2,3,4]]") : handMade(read("[[1,2,3,4]]"));
                Ref<JsonValue> a = root->get(0);
                Ref<JsonValue> closer = loops[loop](a);
                int32_t size = a->size();
                EXPECT_THROW(walks[walk](a), StateException);
                EXPECT_EQ(a->size(), size);
                EXPECT_EQ(a->get(0)->asInt(), 1);
                closer->setNext(nullptr); // opened again, so that its nodes can go
            }
}

// Copying a parsed value into another document stops at a loop that the caller closed by hand, instead of
// copying round it without end; nothing changes.
TEST(JsonValueTest, ACopyStopsAtALoopClosedByHand) {
    const std::function<void(const Ref<JsonValue> &)> loops[] = {
        [](const Ref<JsonValue> &root) { root->get(0)->get(1)->setNext(root->get(0)->get(0)); },
        [](const Ref<JsonValue> &root) { root->get(0)->get(1)->setChild(root->get(0)); },
    };
    for (size_t loop = 0; loop < std::size(loops); loop++) {
        SCOPED_TRACE(loop);
        Ref<JsonValue> root = read("[[1,2],3]");
        loops[loop](root);
        Ref<JsonValue> target = make<JsonValue>(Type::array);
        EXPECT_EQ(errorMessageOf([&] { target->addChild(root); }),
                  "Value leads to one node twice by links set by hand: it cannot be copied.");
        EXPECT_EQ(target->size(), 0);
        EXPECT_EQ(target->child(), nullptr);
        // Opened again, so that the document can go.
        root->get(0)->get(1)->setNext(nullptr);
        root->get(0)->get(1)->setChild(nullptr);
    }
}

// A removed node still points at its old successor; linked into a tree by hand, that link is part of the tree,
// however many removed nodes it runs through before it meets a list.
TEST(JsonValueTest, ARemovedNodeLinkedByHandLeadsOnToItsOldSuccessors) {
    for (bool parsed : {true, false})
        for (int removed : {1, 2}) {
            SCOPED_TRACE(std::string(parsed ? "parsed, " : "hand-made, ") + std::to_string(removed) + " removed");
            Ref<JsonValue> list = parsed ? read("[1,2,3]") : handMade(read("[1,2,3]"));
            // Held, so that the old links (which only watch) still lead on.
            Ref<JsonValue> first = list->get(0), second = list->get(1);
            for (int i = 0; i < removed; i++)
                list->remove(0);
            Ref<JsonValue> holder = make<JsonValue>(Type::array);
            holder->setChild(first); // holder -> 1 -> ... -> 3, no loop
            EXPECT_THROW(list->addChild(holder), ArgumentException);
            EXPECT_EQ(*list->toJson(JsonWriter::OutputType::json), removed == 1 ? "[2,3]" : "[3]");
            holder->setChild(nullptr);
        }
}

// A node taken out of one list and linked into another by hand, as a reader links, is in that list for edits.
TEST(JsonValueTest, ANodeRemovedAndLinkedByHandRemovesItselfAgain) {
    Ref<JsonValue> from = read("[1,2]"), to = handMade(read("[9]"));
    Ref<JsonValue> n = handMade(from)->remove(1), nine = to->get(0);
    nine->setNext(n);
    n->setPrev(nine);
    n->setParent(to);
    n->setNext(nullptr);
    to->size_++;
    expectWellLinked(to);
    n->remove();
    EXPECT_EQ(*to->toJson(JsonWriter::OutputType::json), "[9]");
    expectWellLinked(to);
    to->addChild(n);
    EXPECT_EQ(*to->toJson(JsonWriter::OutputType::json), "[9,2]");
}

// The printer holds what it stands on while the writer runs, each open level once however much it writes.
TEST(JsonValueTest, PrintingOntoAWriterHoldsEachOpenLevelOnce) {
    class Counting : public Writer {
    public:
        Counting(const Ref<JsonValue> &root, const Ref<JsonValue> &inner) : root_(root), inner_(inner) {}
        void flush() override {}
        void close() override {}
        int32_t writes = 0;
        long mostRoot = 0, mostInner = 0;

    protected:
        void writeUnits(std::u16string_view) override {
            writes++;
            mostRoot = std::max(mostRoot, root_.use_count());
            mostInner = std::max(mostInner, inner_.use_count());
        }

    private:
        std::weak_ptr<JsonValue> root_, inner_;
    };
    Ref<JsonValue> root = make<JsonValue>(Type::array), inner = make<JsonValue>(Type::array);
    for (int i = 0; i < 2000; i++) {
        Ref<JsonValue> row = make<JsonValue>(Type::array);
        for (int k = 0; k < 20; k++)
            row->addChild(make<JsonValue>(int64_t{1000000 + k}));
        inner->addChild(row);
    }
    root->addChild(inner);
    long rootBefore = root.use_count(), innerBefore = inner.use_count();
    auto writer = make<Counting>(root, inner);
    root->prettyPrint(JsonWriter::OutputType::json, *writer);
    EXPECT_GE(writer->writes, 4);
    EXPECT_LE(writer->mostRoot, rootBefore + 1);
    EXPECT_LE(writer->mostInner, innerBefore + 1);
}

// The message for an unnamed object child quotes the start of the value, not all of it: a value nested deep would
// print one line per level, each indented by its depth.
TEST(JsonValueTest, AnUnnamedObjectChildIsQuotedOnlyInPart) {
    Ref<JsonValue> deep = make<JsonValue>(Type::array);
    for (int i = 0; i < 20000; i++) {
        Ref<JsonValue> outer = make<JsonValue>(Type::array);
        outer->addChild(deep);
        deep = outer;
    }
    std::string message = errorMessageOf([&] { make<JsonValue>(Type::object)->addChild(deep); });
    EXPECT_LE(message.size(), 200u);
    EXPECT_EQ(message.rfind("An object child requires a name: [\n[\n\t[", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with("...")) << message;
    Ref<JsonValue> text = make<JsonValue>(std::string(1000, 'x'));
    EXPECT_EQ(errorMessageOf([&] { make<JsonValue>(Type::object)->addChild(text); }),
              "An object child requires a name: " + std::string(100, 'x') + "...");
}

// Links set by hand, as a reader sets them, make a list like addChild does.
TEST(JsonValueTest, ChildAndParentLinksCanBeSetByHand) {
    Ref<JsonValue> list = make<JsonValue>(Type::array);
    Ref<JsonValue> one = make<JsonValue>(int64_t(1)), two = make<JsonValue>(int64_t(2));
    list->setChild(one);
    one->setParent(list);
    one->setNext(two);
    two->setParent(list);
    two->setPrev(one);
    list->size_ = 2;
    EXPECT_EQ(*list->toJson(JsonWriter::OutputType::json), "[1,2]");
    expectWellLinked(list);
    std::weak_ptr<JsonValue> twoAlive = two;
    one.reset();
    two.reset();
    EXPECT_EQ(list->get(1)->asInt(), 2); // child and next keep what they link
    EXPECT_EQ(list->remove(0)->asInt(), 1);
    expectWellLinked(list);
    list.reset();
    EXPECT_TRUE(twoAlive.expired());
}

TEST(JsonValueTest, SettingAValueKeepsTheRest) {
    auto node = make<JsonValue>("text");
    node->setName("n");
    node->set(true);
    EXPECT_EQ(node->type(), Type::booleanValue);
    EXPECT_EQ(node->asString(), "true");
    EXPECT_EQ(node->name(), "n");
    node->set(-2.5, "-2.50");
    EXPECT_EQ(node->asLong(), -2);
    EXPECT_EQ(node->asString(), "-2.50");
    node->set(std::nullopt);
    EXPECT_TRUE(node->isNull());
    EXPECT_EQ(JsonValue::valueTypeOf("booleanValue"), Type::booleanValue);
    EXPECT_EQ(JsonValue::nameOf(Type::nullValue), "nullValue");
}

// --- Text forms ---

TEST(JsonValueTest, PrettyPrintsWithTheLayoutRules) {
    using OT = JsonWriter::OutputType;
    auto ab = read("{a:1,b:[1,2]}");
    EXPECT_EQ(ab->toString(), "{\na: 1\nb: [ 1, 2 ]\n}");
    auto flat = read("{a:1,b:2}");
    EXPECT_EQ(flat->prettyPrint(OT::json, 40), "{ \"a\": 1, \"b\": 2 }");
    EXPECT_EQ(flat->prettyPrint(OT::json, 5), "{\n\"a\": 1,\n\"b\": 2\n}");
    EXPECT_EQ(read("{a:{b:{c:1}}}")->prettyPrint(OT::minimal, 0), "{\na: {\n\tb: {\n\t\tc: 1\n\t}\n}\n}");
    EXPECT_EQ(read("[aaaa,bbbb,cccc]")->prettyPrint(OT::minimal, 10), "[\naaaa\nbbbb\ncccc\n]");
    EXPECT_EQ(read("[1111,2222,3333]")->prettyPrint(OT::minimal, 10), "[ 1111, 2222, 3333 ]");
    JsonValue::PrettyPrintSettings wrap;
    wrap.outputType = OT::json;
    wrap.singleLineColumns = 10;
    wrap.wrapNumericArrays = true;
    EXPECT_EQ(read("[1111,2222,3333]")->prettyPrint(wrap), "[\n1111,\n2222,\n3333\n]");
    EXPECT_EQ(read("{a:[{b:1},[]]}")->prettyPrint(OT::json, 80), "{\n\"a\": [\n\t{ \"b\": 1 },\n\t[]\n]\n}");
    EXPECT_EQ(read("[]")->prettyPrint(OT::json, 0), "[]");
    EXPECT_EQ(read("[-0.0, 2.0, 1e5, 0.5]")->prettyPrint(OT::json, 80), "[ 0.0, 2.0, 100000.0, 0.5 ]");
    // Column limits count UTF-16 units: six two-byte letters fit a limit of 15.
    EXPECT_EQ(read("[\xC3\xA9\xC3\xA9\xC3\xA9,\xC3\xA9\xC3\xA9\xC3\xA9]")->prettyPrint(OT::minimal, 15),
              "[ \xC3\xA9\xC3\xA9\xC3\xA9, \xC3\xA9\xC3\xA9\xC3\xA9 ]");
    JsonValue::PrettyPrintSettings unset;
    EXPECT_EQ(read("[1]")->prettyPrint(unset), "[ 1 ]");
    EXPECT_EQ(errorMessageOf([&] { read("[a]")->prettyPrint(unset); }), "outputType cannot be null.");
}

TEST(JsonValueTest, PrettyPrintsOntoAWriterWithLayoutsDecidedUpFront) {
    auto text = make<StringWriter>();
    read("{a:1,b:2,c:3,d:4,e:5,f:6}")->prettyPrint(JsonWriter::OutputType::minimal, *text);
    EXPECT_EQ(text->toString(), "{ a: 1, b: 2, c: 3, d: 4, e: 5, f: 6 }");
    auto seven = make<StringWriter>();
    read("{a:1,b:2,c:3,d:4,e:5,f:6,g:7}")->prettyPrint(JsonWriter::OutputType::minimal, *seven);
    EXPECT_EQ(seven->toString(), "{\na: 1\nb: 2\nc: 3\nd: 4\ne: 5\nf: 6\ng: 7\n}");
    auto nested = make<StringWriter>();
    read("{list:[1,2,3],o:{x:[a]}}")->prettyPrint(JsonWriter::OutputType::json, *nested);
    EXPECT_EQ(nested->toString(), "{\n\"list\": [ 1, 2, 3 ],\n\"o\": {\n\t\"x\": [ \"a\" ]\n}\n}");
}

TEST(JsonValueTest, CompactFormQuotesChildrenButNotATopLevelValue) {
    auto quote = make<JsonValue>("say \"hi\"");
    EXPECT_EQ(quote->toJson(JsonWriter::OutputType::json), "say \"hi\"");
    auto array = make<JsonValue>(Type::array);
    array->addChild(quote);
    EXPECT_EQ(array->toJson(JsonWriter::OutputType::json), "[\"say \\\"hi\\\"\"]");
    EXPECT_EQ(make<JsonValue>(Type::nullValue)->toJson(JsonWriter::OutputType::json), std::nullopt);
    EXPECT_EQ(read("{a b:[x,{}], c:null}")->toJson(JsonWriter::OutputType::minimal), "{a b:[x,{}],c:null}");
    EXPECT_EQ(read("{a b:[x,{}]}")->toJson(JsonWriter::OutputType::javascript), "{\"a b\":[\"x\",{}]}");
}

TEST(JsonValueTest, TextFormsOfNamedValuesAndContainers) {
    auto root = read("{n:5, s:null, o:{x:1}}");
    EXPECT_EQ(root->get("n")->toString(), "n: 5");
    EXPECT_EQ(root->get("s")->toString(), "s: null");
    EXPECT_EQ(root->get("o")->toString(), "o: {\nx: 1\n}");
    EXPECT_EQ(make<JsonValue>(2.0)->toString(), "2.0");
}

TEST(JsonValueTest, TracesThePathFromTheRoot) {
    auto root = read("{a:[{b:1}], \"x.y\":{\"q\\\"z.w\":2}}");
    EXPECT_EQ(root->get("a")->get(0)->get("b")->trace(), "{}.a[0].b");
    EXPECT_EQ(root->get("x.y")->trace(), "{}.\"x.y\"");
    EXPECT_EQ(root->get("x.y")->get(0)->trace(), "{}.\"x.y\".\"q\\\"z.w\"");
    EXPECT_EQ(read("[1,2,3]")->get(2)->trace(), "[][2]");
    EXPECT_EQ(make<JsonValue>(true)->trace(), "");
}

} // namespace
} // namespace vuz
