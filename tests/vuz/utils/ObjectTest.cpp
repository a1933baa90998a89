/*
 * Tests the common object base, the free functions that treat references and plain values alike,
 * and the exception types. Small subclasses supply overrides, so the tests can see whether
 * equality, hash, text and order reach the object's own methods. The trait functions also accept
 * null references, which a direct method call could not.
 */
#include "vuz/utils/Object.h"

#include <gtest/gtest.h>

#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/VuzRuntimeException.h"

using namespace vuz;

namespace {
class NamedObject : public Object {
public:
    explicit NamedObject(std::string name) : name(std::move(name)) {}
    bool equals(const Object *other) const override {
        // The cast yields null for a null argument and for other types, so both compare unequal.
        auto o = dynamic_cast<const NamedObject *>(other);
        return o && o->name == name;
    }
    // Derived from the same field as equals, so equal objects have equal hashes.
    int32_t hashCode() const override { return stringHash(name); }
    std::string toString() const override { return name; }
    int compareTo(const NamedObject &other) const { return compareStrings(name, other.name); }
    std::string name;
};

class Hooked : public Object {
public:
    virtual std::string step() { return "base"; }
    // Called once construction is complete, so step reaches the subclass override. Called from the
    // Hooked constructor, it would run the base version.
    void constructed() override { seen = step(); }
    std::string seen;
};
class HookedChild : public Hooked {
public:
    std::string step() override { return "child"; }
};
} // namespace

TEST(ObjectTest, MakeRunsTheConstructedHookWithOverrides) {
    EXPECT_EQ(make<HookedChild>()->seen, "child");
}

TEST(ObjectTest, DefaultIdentityAndTextForm) {
    auto a = make<Object>();
    auto b = make<Object>();
    EXPECT_TRUE(a->equals(a.get()));
    EXPECT_FALSE(a->equals(b.get()));
    EXPECT_EQ(a->toString(), "vuz::Object@" + toHexString(a->hashCode()));
}

TEST(ObjectTest, TraitsFollowEachKindOfItem) {
    auto x = make<NamedObject>("x"), x2 = make<NamedObject>("x");
    Ref<NamedObject> none;
    EXPECT_TRUE(equalsOf(x, x2));
    EXPECT_FALSE(equalsOf(x, none));
    EXPECT_TRUE(equalsOf(none, none));
    EXPECT_EQ(hashOf(x), 120);
    EXPECT_EQ(hashOf(none), 0);
    EXPECT_EQ(textOf(none), "null");
    EXPECT_EQ(textOf(x), "x");
    EXPECT_LT(compareOf(x, make<NamedObject>("y")), 0);

    // 97 * 31 * 31 + 98 * 31 + 99 = 96354.
    EXPECT_EQ(hashOf(std::string("abc")), 96354);
    // The upper and lower halves are combined by exclusive or: 1 ^ 1 = 0.
    EXPECT_EQ(hashOf(int64_t(0x100000001LL)), 0);
    EXPECT_EQ(hashOf(1.0f), 0x3F800000);
    EXPECT_EQ(hashOf(true), 1231);
    // Here NaN equals NaN and the zeros differ, the reverse of how ObjectFloatMap compares its
    // values.
    EXPECT_TRUE(equalsOf(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(equalsOf(0.0f, -0.0f));
    EXPECT_EQ(textOf(2.0f), "2.0");
    EXPECT_EQ(textOf(7), "7");
}

TEST(ObjectTest, ExceptionsCarryMessageAndCause) {
    auto cause = std::make_exception_ptr(IndexException("index can't be >= size: 3 >= 2"));
    VuzRuntimeException fromCause(cause);
    // With no message of its own, the exception takes the type name and message of its cause.
    EXPECT_STREQ(fromCause.what(), "vuz::IndexException: index can't be >= size: 3 >= 2");
    EXPECT_EQ(fromCause.getCause(), cause);
    VuzRuntimeException noCause(std::exception_ptr{});
    // Without a cause there is no message at all, which differs from an empty one, and the text is
    // just the type name.
    EXPECT_FALSE(noCause.getMessage().has_value());
    EXPECT_EQ(noCause.toString(), "vuz::VuzRuntimeException");

    auto outer = std::make_exception_ptr(VuzRuntimeException("outer", cause));
    EXPECT_EQ(describeException(outer),
              "vuz::VuzRuntimeException: outer\nCaused by: vuz::IndexException: index can't be >= size: 3 >= 2");
    try {
        throw VuzRuntimeException("x");
    } catch (const RuntimeException &) {
        SUCCEED();
    }
}
