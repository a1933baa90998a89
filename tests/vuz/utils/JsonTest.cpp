/*
 * Turns reflected objects into JSON text and back through the Json mapper, comparing the text
 * character by character. The structs are plain data; the VUZ_TYPE blocks register them with
 * reflection under the names the text uses, and the tests hand them to Json by value or by Class.
 * Many tests parse the very text they have just checked, so one expected string pins both writing
 * and reading. Settings such as class tags and output type stay on a Json instance, which is why a
 * test builds a second one when it needs different behaviour.
 */
#include "vuz/utils/Json.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/OrderedMap.h"
#include "vuz/utils/SerializationException.h"
#include "vuz/utils/StringWriter.h"
#include "vuz/utils/reflect/Deprecated.h"
#include "vuz/utils/reflect/ReflectionException.h"

namespace vuz::jsontest {

// The order matters: ValuesAndWrappers reaches DEMON by the number 1, and a new instance of this
// type is expected to hold 0, which is LAVA.
enum class Cause { LAVA, DEMON, ARROW };

// A score entry of the descent, as the score list stores it.
struct ScoreEntry : Object {
    int32_t versionCode = 0;
    int64_t time = 0;
    bool victory = false;
    int32_t total = 0;
    std::string cause;
    int32_t turns = 0;
    int32_t depth = 0;
    int32_t altars = 0;
    int32_t portals = 0;
};

struct Entity : Object {
    // A fresh hp of 3 is left out of the text while prototypes are in use; the tests set 5 or 8
    // where they need to see it move.
    int32_t hp = 3;
    std::vector<int32_t> tiles;
    Cause killedBy = Cause::LAVA;
    std::string name;
    int32_t cache = 0; // transient
};

struct Player : Entity {
    float speed = 1.5f;
    // Declared as Entity, so a pet that is exactly an Entity is written without a type key, and
    // any other type needs one.
    Ref<Entity> pet;
    // Not empty by default, so reading text without weights shows that absent fields keep what the
    // constructor gave them.
    std::vector<float> weights{1.0f, 2.0f};
};

// Writes and reads its own members.
struct Spell : Object, Json::Serializable {
    // Both members are written even when they hold these defaults, because write() doesn't compare
    // them with a fresh object.
    std::string power = "none";
    int32_t level = 1;
    // Takes the place of field by field writing: the keys are p and l, not the registered names
    // power and level. read() must look for the same two keys.
    void write(Json &json) override {
        json.writeValue("p", Value(power));
        json.writeValue("l", Value(level));
    }
    void read(Json &, const Ref<JsonValue> &data) override {
        // A bare string sets only the power and returns early, so level stays at 1: "ice" gives
        // power ice, level 1.
        if (data->isString()) {
            power = *data->asString();
            return;
        }
        power = *data->getString("p");
        level = data->getInt("l");
    }
};

// Has one member for each kind of container the mapper handles. Null references and empty lists
// equal those of a fresh Book, so a test's text shows only the members it filled.
struct Book : Object {
    Ref<Spell> first;
    std::vector<Ref<Spell>> spells;
    Ref<Array<Ref<Spell>>> shelf;
    Ref<OrderedMap<std::string, int32_t>> index;
    Ref<OrderedMap<std::string, Ref<Entity>>> owners;
};

// A value class, held by value in its owner.
struct Point {
    float x = 0, y = 0;
    // EXPECT_EQ on a whole Point needs this comparison.
    bool operator==(const Point &) const = default;
};

struct Marker : Object {
    Point where;
    int32_t oldScore = 0; // deprecated
};

// Only constructible with an argument.
struct Fixed : Object {
    explicit Fixed(int32_t value) : value(value) {}
    int32_t value;
};

} // namespace vuz::jsontest

using namespace vuz::jsontest;

// These strings are what the text holds for a constant, and a name outside this list, such as
// FIRE, fails to convert.
VUZ_TYPE(vuz::jsontest::Cause) {
    type.constant("LAVA", Cause::LAVA).constant("DEMON", Cause::DEMON).constant("ARROW", Cause::ARROW);
}
VUZ_TYPE(vuz::jsontest::ScoreEntry) {
    type.constructor()
        .field("versionCode", &ScoreEntry::versionCode)
        .field("time", &ScoreEntry::time)
        .field("victory", &ScoreEntry::victory)
        .field("total", &ScoreEntry::total)
        .field("cause", &ScoreEntry::cause)
        .field("turns", &ScoreEntry::turns)
        .field("depth", &ScoreEntry::depth)
        .field("altars", &ScoreEntry::altars)
        .field("portals", &ScoreEntry::portals);
}
// The transient flag on cache keeps it out of the text even when prototypes are off, and
// setElementType then reports it as a field not found.
VUZ_TYPE(vuz::jsontest::Entity) {
    type.constructor()
        .field("hp", &Entity::hp)
        .field("tiles", &Entity::tiles)
        .field("killedBy", &Entity::killedBy)
        .field("name", &Entity::name)
        .field("cache", &Entity::cache, vuz::Class::TRANSIENT);
}
// Naming the base brings in the Entity fields, which are written ahead of Player's own. Errors in
// them still name Player, as in "hp (vuz::jsontest::Player)".
VUZ_TYPE(vuz::jsontest::Player) {
    type.base<Entity>()
        .constructor()
        .field("speed", &Player::speed)
        .field("pet", &Player::pet)
        .field("weights", &Player::weights);
}
VUZ_TYPE(vuz::jsontest::Spell) {
    type.constructor().field("power", &Spell::power).field("level", &Spell::level);
}
VUZ_TYPE(vuz::jsontest::Book) {
    type.constructor()
        .field("first", &Book::first)
        .field("spells", &Book::spells)
        .field("shelf", &Book::shelf)
        .field("index", &Book::index)
        .field("owners", &Book::owners);
}
VUZ_TYPE(vuz::jsontest::Point) {
    type.constructor().field("x", &Point::x).field("y", &Point::y);
}
// The annotation applies to the field registered just before it, so oldScore is deprecated and
// where is not.
VUZ_TYPE(vuz::jsontest::Marker) {
    type.constructor().field("where", &Marker::where).field("oldScore", &Marker::oldScore).annotate<vuz::Deprecated>();
}
// No constructor is registered, so the mapper can write a Fixed but fails when asked to create
// one.
VUZ_TYPE(vuz::jsontest::Fixed) {
    type.field("value", &Fixed::value);
}

namespace vuz {
namespace {

using test::errorMessageOf;

TEST(JsonTest, ARecordOfNineFieldsRoundTripsThroughAFile) {
    auto entry = make<ScoreEntry>();
    entry->versionCode = 27;
    // Too large for 32 bits, so a reader that narrowed it would be caught.
    entry->time = 1700000000123;
    entry->victory = true;
    entry->total = 4200;
    entry->cause = "Killed by a \"demon\"";
    entry->turns = 311;
    entry->depth = 16;
    entry->portals = 2;
    Json json;
    // The known type given here is the entry's own, so no type key is written.
    std::string text = json.toJson(Value(entry), Class::of<ScoreEntry>(), nullptr);
    // Fields in declaration order; altars still holds its fresh value and is left out.
    EXPECT_EQ(text, "{versionCode:27,time:1700000000123,victory:true,total:4200,cause:Killed by a \"demon\","
                    "turns:311,depth:16,portals:2}");

    test::TempFiles files;
    Ref<FileHandle> scores = files.local("fleece-scores.json");
    json.toJson(Value(entry), Class::of<ScoreEntry>(), nullptr, *scores);
    EXPECT_EQ(scores->readString(), text);
    auto back = unbox<Ref<ScoreEntry>>(json.fromJson(Class::of<ScoreEntry>(), *scores));
    // The same text is read once through the file handle and once through an opened stream, to
    // cover both overloads.
    auto viaStream = unbox<Ref<ScoreEntry>>(json.fromJson(Class::of<ScoreEntry>(), *scores->read()));
    EXPECT_EQ(viaStream->turns, 311);
    EXPECT_EQ(back->versionCode, 27);
    EXPECT_EQ(back->time, 1700000000123);
    EXPECT_TRUE(back->victory);
    EXPECT_EQ(back->total, 4200);
    EXPECT_EQ(back->cause, "Killed by a \"demon\"");
    EXPECT_EQ(back->turns, 311);
    EXPECT_EQ(back->depth, 16);
    // Missing from the text, so this 0 comes from the freshly constructed entry.
    EXPECT_EQ(back->altars, 0);
    EXPECT_EQ(back->portals, 2);

    // The text ends before the value, so parsing fails, and the message expected names the file.
    scores->writeString("{versionCode:", false);
    EXPECT_EQ(errorMessageOf([&] { json.fromJson(Class::of<ScoreEntry>(), *scores); }),
              "Error reading file: fleece-scores.json");
    // Writing to an internal file fails, and here the message carries the path with its directory.
    Ref<FileHandle> internal = files.internal("data/scores.json");
    EXPECT_EQ(errorMessageOf([&] { json.toJson(Value(entry), nullptr, nullptr, *internal); }),
              "Error writing file: data/scores.json");
}

TEST(JsonTest, ATaggedSubclassReadsBackThroughItsBaseType) {
    Json json;
    json.addClassTag("ENTITY", Class::of<Entity>());
    // Two tags lead to Player. Both can be read, but the one added last is written, so OLD_PLAYER
    // keeps older text readable while new text says PLAYER. Swapping these two calls would change
    // the output below.
    json.addClassTag("OLD_PLAYER", Class::of<Player>());
    json.addClassTag("PLAYER", Class::of<Player>());
    auto player = make<Player>();
    player->hp = 5;
    player->tiles = {3, 14, 15};
    player->killedBy = Cause::ARROW;
    player->pet = make<Entity>();
    player->pet->name = "dog";
    // Passing the player as a Ref<Entity> makes Entity the declared type; the difference from the
    // real type is what brings in class:PLAYER.
    Ref<Entity> asBase = player;
    std::string text = json.toJson(asBase);
    // Superclass fields first; the type key only where the type differs from the declared one.
    EXPECT_EQ(text, "{class:PLAYER,hp:5,tiles:[3,14,15],killedBy:ARROW,pet:{name:dog}}");
    auto back = std::dynamic_pointer_cast<Player>(json.fromJson<Ref<Entity>>(text));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->hp, 5);
    EXPECT_EQ(back->tiles, (std::vector<int32_t>{3, 14, 15}));
    EXPECT_EQ(back->killedBy, Cause::ARROW);
    EXPECT_EQ(back->pet->name, "dog");
    EXPECT_EQ(back->weights, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_NE(std::dynamic_pointer_cast<Player>(json.fromJson<Ref<Entity>>("{class:OLD_PLAYER}")), nullptr);
    // A full type name works in place of a tag.
    EXPECT_NE(std::dynamic_pointer_cast<Player>(json.fromJson<Ref<Entity>>("{class:vuz::jsontest::Player}")), nullptr);

    Json untyped;
    // Without a type key the output no longer says that this was a Player, so the text is only
    // compared and not read back as one.
    untyped.setTypeName(std::nullopt);
    EXPECT_EQ(untyped.toJson(asBase), "{hp:5,tiles:[3,14,15],killedBy:ARROW,pet:{name:dog}}");
}

TEST(JsonTest, EveryFieldIsWrittenWithoutPrototypes) {
    Json json(JsonWriter::OutputType::json);
    json.setUsePrototypes(false);
    // This dialect quotes names and strings, unlike the default one. All the defaults appear, yet
    // cache stays out because it is transient.
    EXPECT_EQ(json.toJson(make<Entity>()), R"({"hp":3,"tiles":[],"killedBy":"LAVA","name":""})");
    // No prototype can be made of a type without a no-argument constructor, so all of it is written.
    Json plain;
    EXPECT_EQ(plain.toJson(make<Fixed>(0)), "{value:0}");
}

TEST(JsonTest, SelfWritingObjectsAndArraysOfThem) {
    Json json;
    auto book = make<Book>();
    book->first = make<Spell>();
    book->first->power = "fire";
    book->spells = {make<Spell>(), make<Spell>()};
    book->spells[1]->level = 3;
    std::string text = json.toJson(book);
    // The first spell is written in full although it equals a fresh one; only the Book's own
    // untouched members are dropped.
    EXPECT_EQ(text, "{first:{p:fire,l:1},spells:[{p:none,l:1},{p:none,l:3}]}");
    auto back = json.fromJson<Ref<Book>>(text);
    EXPECT_EQ(back->first->power, "fire");
    ASSERT_EQ(back->spells.size(), 2u);
    EXPECT_EQ(back->spells[1]->level, 3);
    // A self-reading type may be given a plain string.
    EXPECT_EQ(json.fromJson<Ref<Spell>>("\"ice\"")->power, "ice");
}

TEST(JsonTest, EngineArraysAndOrderedMapsRoundTrip) {
    Json json;
    json.addClassTag("PLAYER", Class::of<Player>());
    auto book = make<Book>();
    book->shelf = make<Array<Ref<Spell>>>();
    book->shelf->add(make<Spell>());
    // A null element must keep its place, so that the array comes back with size 2.
    book->shelf->add(nullptr);
    book->shelf->items[0]->power = "wind";
    book->index = make<OrderedMap<std::string, int32_t>>();
    // The keys are put in an order that isn't alphabetical, with their lengths as values (4, 5,
    // 3), so a map that sorted them would give different text.
    for (const char *key : {"zeta", "alpha", "mid"})
        book->index->put(key, static_cast<int32_t>(std::string(key).size()));
    book->owners = make<OrderedMap<std::string, Ref<Entity>>>();
    // A Player with nothing changed shrinks to {class:PLAYER}; the type key must survive or an
    // Entity would come back.
    book->owners->put("hero", make<Player>());
    book->owners->put("nobody", nullptr);
    std::string text = json.toJson(book);
    EXPECT_EQ(text,
              "{shelf:[{p:wind,l:1},null],index:{zeta:4,alpha:5,mid:3},owners:{hero:{class:PLAYER},nobody:null}}");
    auto back = json.fromJson<Ref<Book>>(text);
    ASSERT_EQ(back->shelf->size, 2);
    EXPECT_EQ(back->shelf->items[0]->power, "wind");
    EXPECT_EQ(back->shelf->items[1], nullptr);
    std::string order;
    for (auto &entry : *back->index)
        order += entry.key + "=" + std::to_string(entry.value) + " ";
    EXPECT_EQ(order, "zeta=4 alpha=5 mid=3 ");
    EXPECT_NE(std::dynamic_pointer_cast<Player>(back->owners->get("hero")), nullptr);
    // A null value and a missing key are different things, so the key itself is checked.
    EXPECT_TRUE(back->owners->containsKey("nobody"));
    // Writing the result again catches whatever the single checks above don't look at.
    EXPECT_EQ(json.toJson(back), text);
}

TEST(JsonTest, ValuesAndWrappers) {
    Json json;
    EXPECT_EQ(json.toJson(Value()), "null");
    EXPECT_EQ(json.toJson(std::string("abc")), "abc");
    // A number where any object may stand carries its type.
    EXPECT_EQ(json.toJson(Value(int32_t{5}), Class::of<Object>(), nullptr), "{class:int32_t,value:5}");
    // The number 1 is the position of DEMON in Cause; the wrapper writes the constant's name and
    // not the number.
    EXPECT_EQ(json.toJson(Value(Value::EnumConstant{Class::of<Cause>(), 1}), Class::of<Object>(), nullptr),
              "{class:vuz::jsontest::Cause,value:DEMON}");
    EXPECT_EQ(json.toJson(Cause::DEMON), "DEMON");
    EXPECT_EQ(json.fromJson<Cause>("ARROW"), Cause::ARROW);
    EXPECT_EQ(json.fromJson<Cause>("{class:vuz::jsontest::Cause,value:DEMON}"), Cause::DEMON);
    EXPECT_EQ(json.fromJson<int32_t>("{class:int32_t,value:7}"), 7);
    // With no type asked for, a bare number becomes a float, even one written without a fraction.
    EXPECT_TRUE(json.fromJson(nullptr, "5").holds<float>());
    EXPECT_EQ(json.fromJson<std::string>("5"), "5");
    // A number is not taken as true when a bool is wanted: 5 reads as false.
    EXPECT_EQ(json.fromJson<bool>("5"), false);
    // A quoted number still converts when the wanted type is numeric.
    EXPECT_EQ(json.fromJson<int32_t>("\"12\""), 12);
    EXPECT_EQ(json.fromJson<std::vector<double>>("[1, 2.5]"), (std::vector<double>{1.0, 2.5}));
    // With no type to build, an object stays a JsonValue tree.
    Value untyped = json.fromJson(nullptr, "{a:1}");
    ASSERT_TRUE(std::dynamic_pointer_cast<JsonValue>(untyped.object()));
}

TEST(JsonTest, ReadingFailuresCarryTheFieldTrace) {
    Json json;
    // Each pair is a text read as a Player and its exact message. The trace runs from the
    // innermost field outwards: a bad element in the pet's tiles lists tiles (Entity) first, then
    // pet (Player). An unknown type at the top has no field to trace, hence the empty message.
    const std::pair<const char *, const char *> cases[] = {
        {"{hp:x}", "Unable to convert value to required type: hp: x (int32_t)\nSerialization trace:\nhp "
                   "(vuz::jsontest::Player)"},
        {"{hp:1,nope:2}", "Field not found: nope (vuz::jsontest::Player)\nSerialization trace:\n{}.nope"},
        {"{class:Unknown}", ""},
        {"{killedBy:FIRE}", "Unable to convert value to required type: killedBy: FIRE (vuz::jsontest::Cause)\n"
                            "Serialization trace:\nkilledBy (vuz::jsontest::Player)"},
        {"{pet:{class:vuz::jsontest::Fixed}}", "Class cannot be created (missing no-arg constructor): "
                                               "vuz::jsontest::Fixed\nSerialization trace:\npet "
                                               "(vuz::jsontest::Player)"},
        {"{pet:{class:Nope}}", "Serialization trace:\npet (vuz::jsontest::Player)"},
        {"{pet:{class:vuz::jsontest::ScoreEntry}}", "Error accessing field: pet (vuz::jsontest::Player)"},
        {"{tiles:{a:1}}", "Encountered JSON object when expected array of type: int32_t[]\nSerialization "
                          "trace:\ntiles (vuz::jsontest::Player)"},
        {"{pet:{tiles:[1,x]}}", "Unable to convert value to required type: x (int32_t)\nSerialization trace:\ntiles "
                                "(vuz::jsontest::Entity)\npet (vuz::jsontest::Player)"},
    };
    for (const auto &[text, message] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(errorMessageOf([&] { json.fromJson(Class::of<Player>(), text); }), message);
        // Reads the text a second time, since the line above compares only the message and not the
        // exception's type.
        EXPECT_THROW(json.fromJson(Class::of<Player>(), text), SerializationException);
    }
    // The loop has shown that this text throws with an empty message; the reason is carried by the
    // cause, which is checked here.
    try {
        json.fromJson(Class::of<Player>(), "{class:Unknown}");
    } catch (const SerializationException &e) {
        EXPECT_TRUE(e.causedBy<ReflectionException>());
        EXPECT_EQ(exceptionToString(e.getCause()), "vuz::ReflectionException: Class not found: Unknown");
    }
    Json lenient;
    // Unknown names are skipped, also a quoted one with a space, and the known hp beside them is
    // still set.
    lenient.setIgnoreUnknownFields(true);
    EXPECT_EQ(lenient.fromJson<Ref<Entity>>("{hp:9,nope:2,\"my name\":1}")->hp, 9);
}

TEST(JsonTest, ValueClassesAndDeprecatedFields) {
    Json json;
    auto marker = make<Marker>();
    marker->where = {1.5f, -2};
    marker->oldScore = 9;
    std::string text = json.toJson(marker);
    // Whole floats are written without a fraction, so -2 and not -2.0.
    EXPECT_EQ(text, "{where:{x:1.5,y:-2},oldScore:9}");
    auto back = json.fromJson<Ref<Marker>>(text);
    EXPECT_EQ(back->where, (Point{1.5f, -2}));
    EXPECT_EQ(back->oldScore, 9);

    Json modern;
    // Leaves deprecated fields out in both directions: the 9 in the text is passed over and
    // oldScore keeps its 0.
    modern.setIgnoreDeprecated(true);
    EXPECT_EQ(modern.toJson(marker), "{where:{x:1.5,y:-2}}");
    EXPECT_EQ(modern.fromJson<Ref<Marker>>(text)->oldScore, 0);
    // Lifts the restriction for reading only, so old text still loads its deprecated values.
    modern.setReadDeprecated(true);
    EXPECT_EQ(modern.fromJson<Ref<Marker>>(text)->oldScore, 9);
}

TEST(JsonTest, AnInstalledWriterKeepsTheDialectItWasGiven) {
    Json json;
    auto text = make<StringWriter>();
    json.setWriter(text);
    // Comes after setWriter on purpose: the installed writer goes on without quotes, giving a b,
    // while the later toJson call follows the new type and gives "a b" in quotes.
    json.setOutputType(JsonWriter::OutputType::json);
    json.writeArrayStart();
    // A fresh entry differs from its prototype in nothing, so it is written as {}.
    json.writeValue(Value(make<ScoreEntry>()), Class::of<ScoreEntry>(), nullptr);
    json.writeValue(Value(std::string("a b")), Class::of<std::string>(), nullptr);
    json.writeArrayEnd();
    EXPECT_EQ(text->toString(), "[{},a b]");
    EXPECT_EQ(json.toJson(std::string("a b")), "\"a b\"");
    EXPECT_EQ(json.prettyPrint(std::string_view("{a:1,b:[1,2]}"), 40), "{\n\"a\": 1,\n\"b\": [ 1, 2 ]\n}");
}

TEST(JsonTest, RefusesDocumentsNestedBeyondItsLimit) {
    Json json;
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The text reader refuses it already, with the mapper's own words.
    EXPECT_EQ(test::causeMessageOf([&] { json.fromJson(nullptr, deep); }), "Nesting deeper than 1000 levels");
    // Fifty levels are well inside the limit of 1000, so ordinary nesting must still parse.
    std::string fine = std::string(50, '[') + std::string(50, ']');
    EXPECT_TRUE(json.fromJson(nullptr, fine).object());
}

TEST(JsonTest, FieldMetadataAndCopying) {
    Json json;
    EXPECT_EQ(errorMessageOf([&] { json.setElementType(Class::of<Entity>(), "cache", nullptr); }),
              "Field not found: cache (vuz::jsontest::Entity)");
    Json sorted;
    sorted.setSortFields(true);
    // Needed to see the sorting at all, as a fresh entry would otherwise be written as {}. The
    // empty cause appears as a pair of quotes even in the unquoted dialect.
    sorted.setUsePrototypes(false);
    EXPECT_EQ(sorted.toJson(make<ScoreEntry>()),
              "{altars:0,cause:\"\",depth:0,portals:0,time:0,total:0,turns:0,versionCode:0,victory:false}");
    auto from = make<Player>(), to = make<Player>();
    from->hp = 8;
    from->speed = 4;
    json.copyFields(*from, *to);
    EXPECT_EQ(to->hp, 8);
    EXPECT_EQ(to->speed, 4);
    auto base = make<Entity>();
    // Fields are copied one at a time and nothing is undone on failure: hp has already arrived in
    // base when speed, which Entity lacks, raises the error.
    EXPECT_EQ(errorMessageOf([&] { json.copyFields(*from, *base); }), "To object is missing field: speed");
    EXPECT_EQ(base->hp, 8);
    // An enum has no constructor to call, so a new instance is its first constant, LAVA.
    EXPECT_EQ(json.newInstance(Class::of<Cause>()).get<Value::EnumConstant>().value, 0);
}

} // namespace
} // namespace vuz
