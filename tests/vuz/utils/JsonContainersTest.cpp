/*
 * Checks how the JSON mapper writes and reads the engine's containers, mostly as fields of one
 * registered type. Arrays and queues become JSON arrays, maps become objects with a member per
 * entry, and sets become objects with a "values" array. A set or map subtype can carry its type in
 * a "class" member, whereas a sequence subtype is refused where another type is declared. Further
 * tests follow read failures through their field traces and create instances through private and
 * throwing constructors. The type registrations below supply the fields and constructors all of
 * this works from.
 */
#include "vuz/utils/Json.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/ArrayMap.h"
#include "vuz/utils/DelayedRemovalArray.h"
#include "vuz/utils/IntMap.h"
#include "vuz/utils/IntSet.h"
#include "vuz/utils/ObjectIntMap.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/ObjectSet.h"
#include "vuz/utils/OrderedMap.h"
#include "vuz/utils/OrderedSet.h"
#include "vuz/utils/Queue.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/reflect/ReflectionException.h"

namespace vuz::jsoncontainers {

// A queue type of the game's own, derived from the engine's.
struct History : Queue<int32_t> {};

// Every engine container kind the mapper writes as its own layout.
struct Pack : Object {
    // The containers start out null. A field that still equals the one in a freshly made instance
    // is left out of the text, so a test only sees those it fills in.
    Ref<Queue<std::string>> queue;
    Ref<ObjectSet<std::string>> names;
    Ref<IntSet> ids;
    Ref<ObjectIntMap<std::string>> counts;
    Ref<Array<int32_t>> array;
    Ref<Queue<int32_t>> history;
    Ref<IntMap<std::string>> byId;
    Ref<ArrayMap<std::string, int32_t>> ranks;
    Ref<ObjectMap<std::string, int32_t>> loot;
};

// Made only through its private constructor.
class Sealed : public Object {
public:
    // The starting value matters: a level of 1 equals the prototype's and is not written.
    int32_t level = 1;

private:
    // The friend declaration lets the type's registration call this constructor from outside the
    // class.
    Sealed() = default;
    friend struct TypeDescription<Sealed>;
};

// A constructor that fails.
struct Cursed : Object {
    Cursed() { throw StateException("cursed"); }
};

} // namespace vuz::jsoncontainers

using namespace vuz::jsoncontainers;

// The names given here are the member names in the JSON text, and the fields are written in this
// order, which the expected strings depend on.
VUZ_TYPE(vuz::jsoncontainers::Pack) {
    type.constructor()
        .field("queue", &Pack::queue)
        .field("names", &Pack::names)
        .field("ids", &Pack::ids)
        .field("counts", &Pack::counts)
        .field("array", &Pack::array)
        .field("history", &Pack::history)
        .field("byId", &Pack::byId)
        .field("ranks", &Pack::ranks)
        .field("loot", &Pack::loot);
}
// The constructor is registered as private, with a function that makes the object. It uses new
// directly, because a general helper such as make would have no access to the constructor.
VUZ_TYPE(vuz::jsoncontainers::Sealed) {
    type.constructor(vuz::Class::PRIVATE, [] { return vuz::Ref<Sealed>(new Sealed()); }).field("level", &Sealed::level);
}
// The constructor is registered like an ordinary one, so creation gets as far as running it and
// fails there rather than for lack of a constructor.
VUZ_TYPE(vuz::jsoncontainers::Cursed) {
    type.constructor();
}

namespace vuz {
namespace {

using test::errorMessageOf;

TEST(JsonContainersTest, EveryContainerKindRoundTripsThroughAFile) {
    auto pack = make<Pack>();
    pack->queue = make<Queue<std::string>>();
    pack->queue->addLast("b");
    pack->queue->addFirst("a"); // the head moves off slot 0, so order comes from the head
    pack->names = make<ObjectSet<std::string>>();
    pack->names->add("imp");
    pack->ids = make<IntSet>();
    // Includes 0 and a negative number, two keys a round trip could easily lose: 0 is also the
    // mark of an empty slot in the set's table.
    for (int32_t id : {0, 7, -3})
        pack->ids->add(id);
    pack->counts = make<ObjectIntMap<std::string>>();
    pack->counts->put("gold", 12);
    pack->byId = make<IntMap<std::string>>();
    pack->byId->put(-4, "bat");
    pack->ranks = make<ArrayMap<std::string, int32_t>>();
    // The keys go in as z, a so that an order by name would show; the map must keep the order of
    // insertion both in the text and after reading.
    pack->ranks->put("z", 1);
    pack->ranks->put("a", 2);
    Json json;
    std::string text = json.toJson(pack);
    // Sets hold their items under "values"; the int set's order is its table's.
    EXPECT_EQ(text.substr(0, text.find("ids:")), "{queue:[a,b],names:{values:[imp]},");
    EXPECT_NE(text.find(",counts:{gold:12},byId:{-4:bat},ranks:{z:1,a:2}}"), std::string::npos) << text;

    test::TempFiles files;
    Ref<FileHandle> file = files.local("pack.json");
    // The known type given for writing is the one used for reading, so the text needs no type of
    // its own at the top.
    json.toJson(Value(pack), Class::of<Pack>(), nullptr, *file);
    auto back = unbox<Ref<Pack>>(json.fromJson(Class::of<Pack>(), *file));
    ASSERT_EQ(back->queue->size, 2);
    EXPECT_EQ(back->queue->first(), "a");
    EXPECT_EQ(back->queue->last(), "b");
    EXPECT_TRUE(back->names->contains("imp"));
    EXPECT_EQ(back->names->size, 1);
    EXPECT_EQ(back->ids->size, 3);
    for (int32_t id : {0, 7, -3})
        EXPECT_TRUE(back->ids->contains(id)) << id;
    EXPECT_EQ(back->counts->get("gold", 0), 12);
    EXPECT_EQ(back->byId->get(-4), "bat");
    EXPECT_EQ(back->ranks->getKeyAt(1), "a");
    // Writing the result again must give the same text, which also covers the int set's order.
    EXPECT_EQ(json.toJson(back), text);
}

TEST(JsonContainersTest, SetAndMapSubtypesCarryTheirTypeAndReadBackAsIt) {
    Json json;
    // Without a tag the full type name would stand in the text. The tag works in both directions,
    // so the same Json object has to do the reading.
    json.addClassTag("ORDERED", Class::of<OrderedSet<std::string>>());
    auto pack = make<Pack>();
    auto ordered = make<OrderedSet<std::string>>();
    for (const char *name : {"zed", "amy", "kim"})
        ordered->add(name);
    // The field is declared as an ObjectSet, so the subtype would be lost on reading unless the
    // text names it.
    pack->names = ordered;
    std::string text = json.toJson(pack);
    EXPECT_EQ(text, "{names:{class:ORDERED,values:[zed,amy,kim]}}");
    // The cast gives null if the set was read back as the declared ObjectSet, so the next check
    // tests the actual type and not just the items.
    auto back = std::dynamic_pointer_cast<OrderedSet<std::string>>(json.fromJson<Ref<Pack>>(text)->names);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toString(), ordered->toString());
    // With no declared type only a subtype of a set or map family carries its type.
    EXPECT_EQ(json.toJson(Value(ordered), nullptr, nullptr), "{class:ORDERED,values:[zed,amy,kim]}");
    EXPECT_EQ(json.toJson(Value(ObjectSet<std::string>::with({"x"})), nullptr, nullptr), "{values:[x]}");
    json.addClassTag("ORDERED_MAP", Class::of<OrderedMap<std::string, int32_t>>());
    auto map = make<ObjectMap<std::string, int32_t>>();
    auto orderedMap = make<OrderedMap<std::string, int32_t>>();
    map->put("k", 1);
    orderedMap->put("k", 1);
    auto loot = make<Pack>();
    loot->loot = orderedMap;
    EXPECT_EQ(json.toJson(loot), "{loot:{class:ORDERED_MAP,k:1}}");
    // The reader takes "class" as the type to create and leaves it out of the entries, so the map
    // must end up with k alone.
    auto lootBack = json.fromJson<Ref<Pack>>("{loot:{class:ORDERED_MAP,k:1}}")->loot;
    EXPECT_TRUE((std::dynamic_pointer_cast<OrderedMap<std::string, int32_t>>(lootBack)));
    EXPECT_EQ(lootBack->size, 1); // the type key is no entry
    EXPECT_EQ(json.toJson(Value(map), nullptr, nullptr), "{k:1}");
    EXPECT_EQ(json.toJson(Value(orderedMap), nullptr, nullptr), "{class:ORDERED_MAP,k:1}");
    // A set needs its "values" member; without one it stays empty.
    EXPECT_EQ(json.fromJson<Ref<Pack>>("{ids:{}}")->ids->size, 0);
}

// A sequence is written as a bare JSON array, which has no place for a type name. Where a subtype
// stands under another declared type the mapper raises, since reading would give back a different
// type without notice.
TEST(JsonContainersTest, SequenceSubtypesAreOnlyWrittenWhereTheirOwnTypeIsDeclared) {
    Json json;
    auto pack = make<Pack>();
    auto delayed = make<DelayedRemovalArray<int32_t>>();
    delayed->add(4);
    pack->array = delayed;
    auto history = make<History>();
    history->addLast(9);
    const std::string arrayType = Class::of<DelayedRemovalArray<int32_t>>()->toString();
    const std::string historyType = Class::of<History>()->toString();
    EXPECT_EQ(arrayType, "class vuz::DelayedRemovalArray<int>");
    // The first case fails inside a field of Pack, so its message ends with a trace naming array.
    // The other two write the value directly and have no field to name. Even Object as the known
    // type counts as a mismatch for an Array subtype.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { json.toJson(pack); },
         "Serialization of an Array other than the known type is not supported.\nKnown type: " +
             Class::of<Array<int32_t>>()->toString() + "\nActual type: " + arrayType +
             "\nSerialization trace:\narray (vuz::jsoncontainers::Pack)"},
        {[&] { json.toJson(Value(delayed), Class::of<Object>(), nullptr); },
         "Serialization of an Array other than the known type is not supported.\nKnown type: class vuz::Object\n"
         "Actual type: " +
             arrayType},
        {[&] { json.toJson(Value(Ref<Queue<int32_t>>(history)), Class::of<Queue<int32_t>>(), nullptr); },
         "Serialization of a Queue other than the known type is not supported.\nKnown type: " +
             Class::of<Queue<int32_t>>()->toString() + "\nActual type: " + historyType},
    };
    // Each write runs twice, once for its text and once for its type, so a failed write must leave
    // the Json object usable for the next.
    for (const auto &[write, message] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(errorMessageOf(write), message);
        EXPECT_THROW(write(), SerializationException);
    }
    // With no known type, or its own, a subtype is a plain array; so is an Array itself wherever it stands.
    EXPECT_EQ(json.toJson(Value(delayed), nullptr, nullptr), "[4]");
    EXPECT_EQ(json.toJson(Value(Ref<Queue<int32_t>>(history)), Class::of<History>(), nullptr), "[9]");
    auto plain = make<Array<int32_t>>();
    plain->add(5);
    EXPECT_EQ(json.toJson(Value(plain), Class::of<Object>(), nullptr), "[5]");
    // The field is declared as the plain Queue, so a JSON array can be read into it without a type
    // name.
    EXPECT_EQ(json.fromJson<Ref<Pack>>("{history:[1,2,3]}")->history->last(), 3);
}

TEST(JsonContainersTest, ReadingFailuresCarryTheFieldTrace) {
    Json json;
    // A set is written as an object, so a bare array in its place is refused. The message shows
    // the offending value, the type that was needed and the field that led there.
    EXPECT_EQ(errorMessageOf([&] { json.fromJson(Class::of<Pack>(), "{names:[imp]}"); }),
              "Unable to convert value to required type: names: [\nimp\n] (" +
                  Class::of<ObjectSet<std::string>>()->getName() +
                  ")\nSerialization trace:\nnames (vuz::jsoncontainers::Pack)");
    // Members that are no numbers where numbers are needed: the number error, wrapped with both trace lines.
    const std::pair<const char *, const char *> cases[] = {
        {"{ids:{values:[1,x]}}", "Serialization trace:\n{}.ids\nids (vuz::jsoncontainers::Pack)"},
        {"{byId:{x:bat}}", "Serialization trace:\n{}.byId\nbyId (vuz::jsoncontainers::Pack)"},
        {"{byId:{99999999999:bat}}", "Serialization trace:\n{}.byId\nbyId (vuz::jsoncontainers::Pack)"},
    };
    // The message consists of the trace alone, with the inner step first and the Pack field after
    // it; the number error is found only through causedBy. The key 99999999999 is made of digits
    // but does not fit 32 bits, so it must fail in the same way as x and not wrap around.
    for (const auto &[text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            json.fromJson(Class::of<Pack>(), text);
            ADD_FAILURE() << "nothing raised";
        } catch (const SerializationException &e) {
            EXPECT_STREQ(e.what(), message);
            EXPECT_TRUE(e.causedBy<NumberFormatException>());
        }
    }
}

TEST(JsonContainersTest, InstancesThroughPrivateAndFailingConstructors) {
    Json json;
    // Reading works although the constructor is private, because the mapper goes through the
    // function registered for the type.
    EXPECT_EQ(json.fromJson<Ref<Sealed>>("{level:4}")->level, 4);
    // Its prototype is made the same way, so a level still at 1 is left out.
    EXPECT_EQ(json.toJson(json.fromJson<Ref<Sealed>>("{}")), "{}");
    try {
        // The exception thrown by the constructor arrives wrapped: reflection reports it as a
        // ReflectionException, and the mapper puts that under a SerializationException that names
        // the class.
        json.newInstance(Class::of<Cursed>());
        ADD_FAILURE() << "nothing raised";
    } catch (const SerializationException &e) {
        EXPECT_STREQ(e.what(), "Error constructing instance of class: vuz::jsoncontainers::Cursed");
        EXPECT_TRUE(e.causedBy<ReflectionException>());
    }
}

} // namespace
} // namespace vuz
