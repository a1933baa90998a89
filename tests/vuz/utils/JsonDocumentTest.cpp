#include "vuz/utils/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ErrorMessage.h"
#include "support/JsonLinks.h"
#include "vuz/utils/JsonReader.h"
#include "vuz/utils/SerializationException.h"

namespace vuz {
namespace {

using Type = JsonValue::ValueType;
using test::causeMessageOf;
using test::errorMessageOf;
using test::expectWellLinked;

Ref<JsonValue> readDocument(const std::string &text) {
    return JsonReader().parse(text);
}

std::string compactOf(const Ref<JsonValue> &node) {
    return *node->toJson(JsonWriter::OutputType::json);
}

// Lowers the bound on a document's positions for one test.
class PositionLimit {
public:
    explicit PositionLimit(uint64_t most) { JsonDocument::limitPositions(most); }
    ~PositionLimit() { JsonDocument::limitPositions(0); }
    PositionLimit(const PositionLimit &) = delete;
    PositionLimit &operator=(const PositionLimit &) = delete;
};

std::string repeatedItems(const std::string &open, const std::string &item, const std::string &separator, int count,
                          const std::string &close) {
    std::string out = open;
    for (int i = 0; i < count; i++)
        out += (i ? separator : "") + item;
    return out + close;
}

// Strict text takes the fast path, lenient text the callbacks; both read into a document.
const char *const DOCUMENT_TEXTS[] = {R"({"a":[1,2,3],"b":{"c":"x"}})", "{a:[1,2,3],b:{c:x}}"};

TEST(JsonDocumentTest, ADocumentPastItsPositionsFailsToParseInsteadOfWrappingAround) {
    PositionLimit limit(1000);
    struct Case {
        std::string text;
        bool fits;
        bool lenient;
    };
    const std::string longText = "\"" + std::string(1100, 'x') + "\"";
    const Case cases[] = {
        {repeatedItems("[", "1", ",", 400, "]"), true, false},
        {repeatedItems("[", "1", ",", 600, "]"), false, false}, // nodes
        {repeatedItems("[", "1", "\n", 600, "]"), false, true}, // nodes, read leniently
        {"[" + longText + "]", false, false},                   // text
        {"{" + std::string(1100, 'n') + ": 1}", false, true},   // a name, read leniently
        {repeatedItems("[", "\"ab\"", ",", 40, "]"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        if (c.fits) {
            EXPECT_NO_THROW(readDocument(c.text));
            continue;
        }
        EXPECT_THROW(readDocument(c.text), SerializationException);
        std::string message =
            c.lenient ? causeMessageOf([&] { readDocument(c.text); }) : errorMessageOf([&] { readDocument(c.text); });
        EXPECT_EQ(message,
                  "Error parsing JSON, the document is too large: its nodes or texts need more than 1000 positions.");
    }
}

TEST(JsonDocumentTest, TextsOfAnyLengthReadBackAsTheyWere) {
    for (size_t size : {0, 1, 127, 128, 300, 16383, 16384, 70000}) {
        SCOPED_TRACE(size);
        std::string text(size, 'q');
        for (size_t i = 0; i < size; i += 7)
            text[i] = static_cast<char>('a' + i % 26);
        for (const std::string &source :
             {"{\"" + text + "\":\"" + text + "\",\"k\":1}",
              "{" + (text.empty() ? "\"\"" : text) + ": " + (text.empty() ? "\"\"" : text) + ", k: 1}"}) {
            Ref<JsonValue> root = readDocument(source);
            ASSERT_EQ(root->size(), 2);
            EXPECT_EQ(root->child()->name(), text);
            EXPECT_EQ(root->child()->asString(), text);
            EXPECT_EQ(root->getInt("k"), 1);
        }
    }
}

TEST(JsonDocumentTest, NumbersKeepTheTextTheyWereReadFrom) {
    for (const char *text : {"[-0,7,-12,1.50,9007199254740993,1e2]", "[-0\n7\n-12\n1.50\n9007199254740993\n1e2]"}) {
        SCOPED_TRACE(text);
        Ref<JsonValue> root = readDocument(text);
        EXPECT_EQ(root->asStringArray(),
                  (std::vector<std::optional<std::string>>{"-0", "7", "-12", "1.50", "9007199254740993", "1e2"}));
        // A boolean keeps its text, even one the long had not kept on its own.
        Ref<JsonValue> seven = root->get(1);
        seven->set(true);
        seven->setType(Type::longValue);
        EXPECT_EQ(seven->asString(), "7");
        EXPECT_EQ(seven->asLong(), 1);
    }
}

// Names are kept once per document: renaming one node changes no other, in its own document or another.
TEST(JsonDocumentTest, SharedNamesStayWithTheirDocumentAndNode) {
    for (const char *text : {R"([{"id":1,"name":"a"},{"id":2,"name":"b"}])", "[{id:1,name:a},{id:2,name:b}]"}) {
        SCOPED_TRACE(text);
        Ref<JsonValue> first = readDocument(text), second = readDocument(text);
        first->get(0)->get("id")->setName("key");
        EXPECT_EQ(compactOf(first), R"([{"key":1,"name":"a"},{"id":2,"name":"b"}])");
        EXPECT_EQ(compactOf(second), R"([{"id":1,"name":"a"},{"id":2,"name":"b"}])");
        Ref<JsonValue> kept = second->get(1)->get("name");
        second.reset();
        first.reset();
        EXPECT_EQ(kept->name(), "name");
        EXPECT_EQ(kept->asString(), "b");
        EXPECT_EQ(kept->parent()->getInt("id"), 2);
    }
}

TEST(JsonDocumentTest, ARemovedNodeOfADocumentKeepsItsBackLinks) {
    for (const char *text : DOCUMENT_TEXTS) {
        SCOPED_TRACE(text);
        Ref<JsonValue> root = readDocument(text);
        Ref<JsonValue> list = root->get("a");
        Ref<JsonValue> two = list->remove(1);
        EXPECT_EQ(compactOf(list), "[1,3]");
        expectWellLinked(list);
        EXPECT_EQ(two->parent(), list);
        EXPECT_EQ(two->prev()->asInt(), 1);
        EXPECT_EQ(two->next()->asInt(), 3);
        EXPECT_EQ(errorMessageOf([&] { two->remove(); }), "Value is no longer in its parent's list.");
        std::weak_ptr<JsonValue> alive = root;
        root.reset();
        list.reset();
        EXPECT_FALSE(alive.expired());
        EXPECT_EQ(two->trace(), "{}.a[]");
        two.reset();
        EXPECT_TRUE(alive.expired());
    }
}

// A node made on its own in a parsed tree, and a parsed node in a tree made by hand or in another document: the
// latter goes in as a copy, so no document keeps another alive.
TEST(JsonDocumentTest, NodesLinkAcrossDocumentsAndHandMadeTrees) {
    for (const char *text : DOCUMENT_TEXTS) {
        SCOPED_TRACE(text);
        Ref<JsonValue> root = readDocument(text), other = readDocument(text);
        Ref<JsonValue> mine = make<JsonValue>(int64_t(4));
        root->get("a")->addChild(mine);
        Ref<JsonValue> moved = other->remove("b");
        root->get("a")->addChild(moved);
        Ref<JsonValue> hand = make<JsonValue>(Type::object);
        hand->addChild("x", other->get("a")->get(0));
        EXPECT_EQ(compactOf(root), R"({"a":[1,2,3,4,{"c":"x"}],"b":{"c":"x"}})");
        EXPECT_EQ(compactOf(hand), R"({"x":1})");
        EXPECT_EQ(compactOf(other), R"({"a":[2,3]})"); // the node left its list for the copy
        expectWellLinked(root->get("a"));
        expectWellLinked(hand);
        expectWellLinked(other->get("a"));
        EXPECT_EQ(mine->parent(), root->get("a"));
        Ref<JsonValue> copy = root->get("a")->get(4);
        EXPECT_NE(copy, moved);
        EXPECT_EQ(copy->prev(), mine);
        EXPECT_EQ(moved->parent(), other);
        std::weak_ptr<JsonValue> otherAlive = other;
        other.reset();
        moved.reset();
        EXPECT_TRUE(otherAlive.expired());
        EXPECT_EQ(copy->getString("c"), "x");
        EXPECT_EQ(compactOf(hand), R"({"x":1})");
        copy.reset();
        root.reset();
        EXPECT_EQ(mine->parent(), nullptr);
        EXPECT_EQ(mine->prev(), nullptr);
        EXPECT_EQ(mine->next()->parent(), nullptr); // a held node keeps its successors, which let go too
    }
}

// A subtree of one document added under a node made on its own that sits in another document: every node dies
// once, in whatever order the holders let go.
TEST(JsonDocumentTest, ASubtreeMovedThroughAHandMadeNodeOutlivesNeitherDocument) {
    for (int order = 0; order < 3; order++) {
        SCOPED_TRACE(order);
        Ref<JsonValue> d1 = readDocument(R"({"a":[1]})"), d2 = readDocument(R"({"b":{"k":2}})");
        Ref<JsonValue> hand = make<JsonValue>(Type::array);
        d1->get("a")->addChild(hand);
        hand->addChild(d2->remove("b"));
        EXPECT_EQ(compactOf(d1), R"({"a":[1,[{"k":2}]]})");
        std::weak_ptr<JsonValue> alive1 = d1, alive2 = d2, handAlive = hand;
        Ref<JsonValue> *drops[3][3] = {{&d2, &hand, &d1}, {&d1, &d2, &hand}, {&hand, &d1, &d2}};
        for (Ref<JsonValue> *drop : drops[order])
            drop->reset();
        EXPECT_TRUE(alive1.expired());
        EXPECT_TRUE(alive2.expired());
        EXPECT_TRUE(handAlive.expired());
    }
}

// Two documents that each take a subtree of the other: neither keeps the other alive.
TEST(JsonDocumentTest, DocumentsThatTradeSubtreesDieWithTheirHolders) {
    for (const char *text : DOCUMENT_TEXTS) {
        SCOPED_TRACE(text);
        Ref<JsonValue> first = readDocument(text), second = readDocument(text);
        first->get("a")->addChild(second->remove("b"));
        second->get("a")->addChild(first->remove("b"));
        Ref<JsonValue> hand = make<JsonValue>(Type::array);
        first->get("a")->addChild(hand);
        hand->addChild(second->get("a")->get(0));
        EXPECT_EQ(compactOf(first), R"({"a":[1,2,3,{"c":"x"},[1]]})");
        EXPECT_EQ(compactOf(second), R"({"a":[2,3,{"c":"x"}]})");
        expectWellLinked(first->get("a"));
        expectWellLinked(second->get("a"));
        std::weak_ptr<JsonValue> firstAlive = first, secondAlive = second;
        first.reset();
        EXPECT_TRUE(firstAlive.expired()); // the node made on its own only looks back at it
        EXPECT_EQ(hand->parent(), nullptr);
        EXPECT_EQ(compactOf(hand), "[1]");
        hand.reset();
        second.reset();
        EXPECT_TRUE(firstAlive.expired());
        EXPECT_TRUE(secondAlive.expired());
    }
}

// A next link set by hand into another document's list: removing through it touches nothing over there.
TEST(JsonDocumentTest, RemovingLeavesAnotherDocumentsListAlone) {
    for (const char *text : DOCUMENT_TEXTS) {
        SCOPED_TRACE(text);
        Ref<JsonValue> mine = readDocument(text), theirs = readDocument(text);
        Ref<JsonValue> list = mine->get("a"), foreign = theirs->get("a");
        list->get(2)->setNext(foreign->get(1));
        EXPECT_EQ(list->get(3)->asInt(), 2);
        EXPECT_THROW(list->remove(3), StateException);
        EXPECT_EQ(list->size(), 3);
        EXPECT_EQ(compactOf(theirs), R"({"a":[1,2,3],"b":{"c":"x"}})");
        expectWellLinked(foreign);
        // A link into another document does not keep it.
        std::weak_ptr<JsonValue> theirsAlive = theirs;
        theirs.reset();
        foreign.reset();
        EXPECT_TRUE(theirsAlive.expired());
        EXPECT_EQ(list->get(3), nullptr);
    }
}

} // namespace
} // namespace vuz
