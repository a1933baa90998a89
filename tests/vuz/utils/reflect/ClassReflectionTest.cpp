/*
 * Checks run-time lookup, creation, field access, method calls, arrays, boxes and enumerations
 * through type descriptions. The fixture types come first, then the descriptions that register
 * their members, and the tests query the resulting Class objects. Values pass through the
 * reflective calls boxed, and the tests compare them with the real C++ members. Failures are
 * mostly compared by message, through a helper that also demands a cause. Order of registration
 * matters, as the field and constant tests expect it back.
 */
#include "vuz/utils/reflect/ClassReflection.h"

#include <gtest/gtest.h>

#include "vuz/utils/reflect/ArrayReflection.h"
#include "vuz/utils/reflect/Deprecated.h"
#include "vuz/utils/reflect/ReflectionException.h"

namespace fixture {

// The pure virtual function makes this type abstract, so it serves as a base and an array element
// type but cannot be instantiated.
class Shape : public vuz::Object {
public:
    virtual float area() const = 0;
    int32_t id = 0;
};

class Item : public Shape {
public:
    float area() const override { return weight; }
    // Changes the object as well as returning the name, so a test can tell whether a call really
    // ran. With name "x", prefix "a" and times 2 it goes "x", "ax", "aax"; zero or negative times
    // change nothing.
    std::string rename(const std::string &prefix, int32_t times) {
        for (int32_t i = 0; i < times; i++)
            name = prefix + name;
        return name;
    }
    void fail() { throw vuz::StateException("broken"); }

    std::string name;
    float weight = 1.5f;
    std::vector<std::string> tags;
    std::vector<vuz::Ref<Item>> children;
    int64_t cache = 0;
    // Shared by all instances and left at 11 by the field-writing test, so a new test should not
    // count on finding 7 here.
    static inline int32_t count = 7;

private:
    // Lets the type description take the address of the private field below, which is how a
    // private member becomes reflectable.
    friend struct vuz::TypeDescription<Item>;
    int32_t secret = 42;
};

class Hidden : public vuz::Object {
public:
    struct Inner : vuz::Object {};

private:
    friend struct vuz::TypeDescription<Hidden>;
    // Private so that the tests can tell a constructor that exists from one that may be called.
    Hidden() = default;
};

enum class Mode { EASY = 3, HARD = 9 };

// A value class: it travels boxed.
struct ReflectedPoint {
    // Both coordinates default to zero, so an instance made by reflection starts at (0, 0) and a
    // test needs to set just one of them.
    float x = 0, y = 0;
    bool equals(const ReflectedPoint &other) const { return x == other.x && y == other.y; }
};

} // namespace fixture

VUZ_TYPE(fixture::Shape) {
    type.field("id", &fixture::Shape::id);
}

// The calls form a chain in which annotate and elements apply to the field named just before them:
// the annotation belongs to "weight" and the element type to "children". Moving a field between
// such a pair would attach the detail to the wrong one.
VUZ_TYPE(fixture::Item) {
    type.base<fixture::Shape>()
        .constructor()
        .field("name", &fixture::Item::name)
        .field("weight", &fixture::Item::weight)
        .annotate<vuz::Deprecated>()
        .field("tags", &fixture::Item::tags)
        .field("children", &fixture::Item::children)
        .elements<fixture::Item>()
        .field("cache", &fixture::Item::cache, vuz::Class::TRANSIENT)
        .field("count", &fixture::Item::count)
        .field("secret", &fixture::Item::secret, vuz::Class::PRIVATE)
        .method("rename", &fixture::Item::rename)
        .method("area", &fixture::Item::area)
        .method("fail", &fixture::Item::fail);
}

VUZ_TYPE(fixture::Hidden) {
    // The factory uses new directly because std::make_shared could not reach the private
    // constructor, whereas this code can through the friend declaration.
    type.constructor(vuz::Class::PRIVATE, [] { return vuz::Ref<fixture::Hidden>(new fixture::Hidden()); });
}

VUZ_TYPE(fixture::Hidden::Inner) {
    // Marking the type as nested is what the member-class and static-class checks rely on.
    type.nested().constructor();
}

VUZ_TYPE(fixture::ReflectedPoint) {
    type.constructor().field("x", &fixture::ReflectedPoint::x).field("y", &fixture::ReflectedPoint::y);
}

VUZ_TYPE(fixture::Mode) {
    // Constants are listed in this order, and their numbers 3 and 9 differ from their positions 0
    // and 1, so a mix-up of value and index would show.
    type.constant("EASY", fixture::Mode::EASY).constant("HARD", fixture::Mode::HARD);
}

namespace vuz {
namespace {

using fixture::Item;

// Runs the callable and returns the message of the ReflectionException it raises. A missing cause
// or a missing exception is recorded as a test failure without stopping the test; in the latter
// case the result is empty. Exceptions of other types pass through to the caller.
template <class F> std::string reflectionMessage(F &&f) {
    try {
        f();
    } catch (const ReflectionException &e) {
        EXPECT_TRUE(e.getCause()) << "a wrapped failure carries its cause";
        return e.what();
    }
    ADD_FAILURE() << "no ReflectionException";
    return "";
}

// Keeps the order of the given list, so comparing the result checks order as well as content.
std::vector<std::string> fieldNamesOf(const std::vector<Ref<Field>> &fields) {
    std::vector<std::string> names;
    for (auto &field : fields)
        names.push_back(field->getName());
    return names;
}

TEST(ClassReflectionTest, TypesAreFoundByTheirFullNameOnlyWhenRegistered) {
    const Class *item = ClassReflection::forName("fixture::Item");
    EXPECT_EQ(item, Class::of<Item>());
    EXPECT_EQ(ClassReflection::getSimpleName(item), "Item");
    EXPECT_EQ(item->toString(), "class fixture::Item");
    EXPECT_EQ(ClassReflection::forName("int32_t"), Class::of<int32_t>());
    EXPECT_EQ(ClassReflection::forName("fixture::Item[]"), Class::arrayOf(item));
    EXPECT_EQ(reflectionMessage([] { ClassReflection::forName("fixture::Missing"); }),
              "Class not found: fixture::Missing");
    // A Class object can be had for a type without a description, and it has a name, yet looking
    // up that name must fail: using a type does not register it.
    struct Unregistered : Object {};
    Class::of<Unregistered>();
    EXPECT_THROW(ClassReflection::forName(Class::of<Unregistered>()->getName()), ReflectionException);
}

TEST(ClassReflectionTest, SubtypeTestsFollowRegisteredBasesAndRuntimeTypes) {
    const Class *shape = Class::of<fixture::Shape>(), *item = Class::of<Item>(), *object = Class::of<Object>();
    auto made = make<Item>();
    EXPECT_TRUE(ClassReflection::isInstance(shape, made.get()));
    // The object is of an unrelated type that shares just the root Object with Item.
    EXPECT_FALSE(ClassReflection::isInstance(item, make<fixture::Hidden::Inner>().get()));
    EXPECT_FALSE(ClassReflection::isInstance(item, nullptr));
    EXPECT_TRUE(ClassReflection::isAssignableFrom(shape, item));
    EXPECT_TRUE(ClassReflection::isAssignableFrom(object, item));
    EXPECT_FALSE(ClassReflection::isAssignableFrom(item, shape));
    // Arrays follow their elements: an array of the derived type is accepted where an array of the
    // base is wanted.
    EXPECT_TRUE(ClassReflection::isAssignableFrom(Class::arrayOf(shape), Class::arrayOf(item)));
    EXPECT_EQ(item->getSuperclass(), shape);
    // The class is taken from the object itself at run time, not from the static type of the
    // expression.
    EXPECT_EQ(Class::of(*made), item);
    EXPECT_TRUE(ClassReflection::isAbstract(shape));
    EXPECT_TRUE(ClassReflection::isMemberClass(Class::of<fixture::Hidden::Inner>()));
    EXPECT_TRUE(ClassReflection::isStaticClass(Class::of<fixture::Hidden::Inner>()));
    EXPECT_FALSE(ClassReflection::isMemberClass(item));
    EXPECT_EQ(ClassReflection::getSimpleName(Class::of<fixture::Hidden::Inner>()), "Inner");
}

TEST(ClassReflectionTest, InstancesAreMadeThroughTheNoArgumentConstructor) {
    Ref<Object> made = ClassReflection::newInstance(Class::of<Item>());
    ASSERT_TRUE(std::dynamic_pointer_cast<Item>(made));
    EXPECT_EQ(reflectionMessage([] { ClassReflection::newInstance(Class::of<fixture::Shape>()); }),
              "Could not instantiate instance of class: fixture::Shape");

    const Class *hidden = Class::of<fixture::Hidden>();
    // The public lookup does not reveal the private constructor, while the declared lookup below
    // finds it.
    EXPECT_EQ(reflectionMessage([&] { ClassReflection::getConstructor(hidden); }),
              "Constructor not found for class: fixture::Hidden");
    EXPECT_TRUE(ClassReflection::getConstructors(hidden).empty());
    Ref<Constructor> constructor = ClassReflection::getDeclaredConstructor(hidden);
    // Finding the constructor is not enough. The call is refused until setAccessible(true) is
    // applied to this same Constructor object.
    EXPECT_EQ(reflectionMessage([&] { constructor->newInstance(); }),
              "Could not instantiate instance of class: fixture::Hidden");
    constructor->setAccessible(true);
    EXPECT_TRUE(std::dynamic_pointer_cast<fixture::Hidden>(constructor->newInstance()));
    // Access is already granted here, so the remaining reason for refusal is the surplus argument.
    EXPECT_EQ(reflectionMessage([&] { constructor->newInstance({Value(1)}); }),
              "Illegal argument(s) supplied to constructor for class: fixture::Hidden");
}

TEST(ClassReflectionTest, DeclaredFieldsKeepDeclarationOrderWithTheirKinds) {
    auto fields = ClassReflection::getDeclaredFields(Class::of<Item>());
    EXPECT_EQ(fieldNamesOf(fields),
              (std::vector<std::string>{"name", "weight", "tags", "children", "cache", "count", "secret"}));
    // Inherited fields come after the type's own, which puts "id" from the base last.
    EXPECT_EQ(fieldNamesOf(ClassReflection::getFields(Class::of<Item>())).back(), "id") << "public inherited fields";

    auto field = [&](const std::string &name) { return ClassReflection::getDeclaredField(Class::of<Item>(), name); };
    EXPECT_EQ(field("name")->getType(), Class::of<std::string>());
    EXPECT_EQ(field("tags")->getType()->getName(), "std::string[]");
    EXPECT_EQ(field("children")->getType(), Class::arrayOf(Class::of<Item>()));
    EXPECT_TRUE(field("cache")->isTransient());
    EXPECT_TRUE(field("count")->isStatic());
    EXPECT_TRUE(field("secret")->isPrivate());
    EXPECT_FALSE(field("name")->isSynthetic());
    EXPECT_EQ(field("name")->getDeclaringClass(), Class::of<Item>());

    // Element types exist just where the description gave them. An index past the last one yields
    // null, but a negative index raises.
    EXPECT_EQ(field("tags")->getElementType(0), nullptr) << "an array has no type arguments";
    EXPECT_EQ(field("children")->getElementType(0), Class::of<Item>());
    EXPECT_EQ(field("children")->getElementType(1), nullptr);
    EXPECT_THROW(field("children")->getElementType(-1), IndexException);

    EXPECT_TRUE(field("weight")->isAnnotationPresent(Class::of<Deprecated>()));
    EXPECT_EQ(field("name")->getDeclaredAnnotation(Class::of<Deprecated>()), nullptr);
    EXPECT_TRUE(ClassReflection::isAnnotation(Class::of<Deprecated>()));
    // "secret" is registered, but getField looks among public fields, so it reports the field as
    // not found rather than as inaccessible.
    EXPECT_EQ(reflectionMessage([] { ClassReflection::getField(Class::of<Item>(), "secret"); }),
              "Field not found: secret, for class: fixture::Item");
}

TEST(ClassReflectionTest, FieldsReadAndWriteBoxedValues) {
    auto item = make<Item>();
    auto field = [&](const std::string &name) { return ClassReflection::getField(Class::of<Item>(), name); };

    // Boxed numbers are converted when the field's type is wider: a 16-bit 3 becomes 3.0f here,
    // and an 8-bit 5 becomes a 32-bit 5 below.
    field("weight")->set(item.get(), Value(int16_t(3)));
    EXPECT_EQ(item->weight, 3.0f) << "a short widens to a float";
    EXPECT_EQ(field("weight")->get(item.get()).get<float>(), 3.0f);
    field("id")->set(item.get(), Value(int8_t(5)));
    EXPECT_EQ(item->id, 5);
    field("name")->set(item.get(), Value("lamp"));
    EXPECT_EQ(field("name")->get(item.get()).get<std::string>(), "lamp");
    // A static field belongs to no object, so null is accepted as the instance; for an instance
    // field it raises, as checked further down.
    field("count")->set(nullptr, Value(11));
    EXPECT_EQ(Item::count, 11);

    auto child = make<Item>();
    Value children = ArrayReflection::newInstance(Class::of<Item>(), 2);
    // Slot 0 is deliberately left unset to show that a null element survives the conversion from
    // reflective array to typed vector.
    ArrayReflection::set(children, 1, Value(child));
    field("children")->set(item.get(), children);
    ASSERT_EQ(item->children.size(), 2u);
    EXPECT_EQ(item->children[0], nullptr);
    EXPECT_EQ(item->children[1], child);
    EXPECT_EQ(ArrayReflection::getLength(field("children")->get(item.get())), 2);

    struct Case {
        const char *field;
        Value value;
        const char *message;
    };
    // Each value has a type the field cannot take: narrowing from double to float or from 64 to 32
    // bits, a number for a string, and a single object for an array.
    const Case cases[] = {
        {"weight", Value(2.0), "Argument not valid for field: weight"}, // a double does not narrow
        {"id", Value(int64_t(1)), "Argument not valid for field: id"},
        {"name", Value(3), "Argument not valid for field: name"},
        {"children", Value(make<fixture::Hidden::Inner>()), "Argument not valid for field: children"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(reflectionMessage([&] { field(c.field)->set(item.get(), c.value); }), c.message);
    }
    // The weight written at the start must still be there after the refused double.
    EXPECT_EQ(item->weight, 3.0f) << "a refused value changes nothing";

    auto other = make<fixture::Hidden::Inner>();
    // An object of the wrong type and a null object fail differently: the first with a
    // ReflectionException, the second with a NullReferenceException that the helper would not
    // catch.
    EXPECT_EQ(reflectionMessage([&] { field("name")->get(other.get()); }),
              "Object is not an instance of class fixture::Item");
    EXPECT_THROW(field("name")->get(nullptr), NullReferenceException);

    Ref<Field> secret = ClassReflection::getDeclaredField(Class::of<Item>(), "secret");
    // The declared lookup returns the private field, but reading it is refused until this Field
    // object is made accessible.
    EXPECT_EQ(reflectionMessage([&] { secret->get(item.get()); }), "Illegal access to field: secret");
    secret->setAccessible(true);
    EXPECT_EQ(secret->get(item.get()).get<int32_t>(), 42);
}

TEST(ClassReflectionTest, MethodsAreFoundByNameAndInvokedWithBoxedArguments) {
    auto item = make<Item>();
    item->name = "x";
    Ref<Method> rename;
    // Searches by name alone because getMethod takes the parameter types into account, and these
    // are what the next check wants to learn.
    for (auto &method : ClassReflection::getMethods(Class::of<Item>()))
        if (method->getName() == "rename") rename = method;
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->getParameterTypes(),
              (std::vector<const Class *>{Class::of<std::string>(), Class::of<int32_t>()}));
    // The 16-bit 2 is widened to the 32-bit parameter, and the prefix is put on twice, turning "x"
    // into "aax".
    EXPECT_EQ(rename->invoke(item.get(), {Value("a"), Value(int16_t(2))}).get<std::string>(), "aax");
    EXPECT_EQ(ClassReflection::getMethod(Class::of<Item>(), "area")->invoke(item.get()).get<float>(), 1.5f);

    EXPECT_EQ(reflectionMessage([&] { rename->invoke(item.get(), {Value("a")}); }),
              "Illegal argument(s) supplied to method: rename");
    // The count is right here but the first argument is a number where a string is required, so
    // types are checked as well as the count.
    EXPECT_EQ(reflectionMessage([&] {
                  rename->invoke(item.get(), {Value(1), Value(1)});
              }),
              "Illegal argument(s) supplied to method: rename");
    // The name is still the result of the one valid call, which shows that the refused calls never
    // entered the method.
    EXPECT_EQ(item->name, "aax");
    try {
        ClassReflection::getMethod(Class::of<Item>(), "fail")->invoke(item.get());
        FAIL();
    } catch (const ReflectionException &e) {
        EXPECT_STREQ(e.what(), "Exception occurred in method: fail");
        // The message names just the method; the exception thrown by its body is kept, with its
        // own type, as the cause.
        EXPECT_THROW(std::rethrow_exception(e.getCause()), StateException);
    }
    // Parameter types are part of the lookup: "area" exists without parameters, so asking for one
    // taking an int finds nothing.
    EXPECT_EQ(reflectionMessage([] { ClassReflection::getMethod(Class::of<Item>(), "area", {Class::of<int32_t>()}); }),
              "Method not found: area, for class: fixture::Item");
}

TEST(ClassReflectionTest, ArraysOfRuntimeElementTypes) {
    Value ints = ArrayReflection::newInstance(Class::of<int32_t>(), 3);
    EXPECT_EQ(ArrayReflection::getLength(ints), 3);
    // New elements of a number type start at zero, whereas those of an object type start as null,
    // as the second array shows.
    EXPECT_EQ(ArrayReflection::get(ints, 2).get<int32_t>(), 0);
    ArrayReflection::set(ints, 1, Value(char16_t(u'A')));
    EXPECT_EQ(ArrayReflection::get(ints, 1).get<int32_t>(), 65) << "a character widens to an int";
    EXPECT_EQ(ints.getType(), Class::arrayOf(Class::of<int32_t>()));
    // A float does not narrow to an int, and the array reports this with an ArgumentException,
    // where a field raises a ReflectionException.
    EXPECT_THROW(ArrayReflection::set(ints, 0, Value(1.5f)), ArgumentException);
    EXPECT_THROW(ArrayReflection::set(ints, 3, Value(1)), IndexException);
    EXPECT_THROW(ArrayReflection::get(ints, -1), IndexException);
    EXPECT_THROW(ArrayReflection::getLength(Value(1)), ArgumentException);

    Value items = ArrayReflection::newInstance(Class::of<fixture::Shape>(), 1);
    EXPECT_TRUE(ArrayReflection::get(items, 0).isNull());
    // The element type is abstract, but instances of a derived type may be stored; unrelated
    // values are refused.
    ArrayReflection::set(items, 0, Value(make<Item>()));
    EXPECT_THROW(ArrayReflection::set(items, 0, Value("text")), ArgumentException);
}

TEST(ClassReflectionTest, ValueClassesAreMadeReadAndWrittenAsBoxes) {
    const Class *point = ClassReflection::forName("fixture::ReflectedPoint");
    Ref<Object> made = ClassReflection::newInstance(point);
    EXPECT_EQ(Class::of(*made), point);
    EXPECT_TRUE(point->isInstance(made.get()));
    // Writes into the boxed object itself, so the unboxing that follows must see 2.5 in y.
    ClassReflection::getField(point, "y")->set(made.get(), Value(2.5f));
    fixture::ReflectedPoint unboxed = unbox<fixture::ReflectedPoint>(Value(made));
    EXPECT_EQ(unboxed.y, 2.5f);
    // The new box is built from the unboxed value, so equality here depends on the content of the
    // boxes.
    EXPECT_TRUE(box(unboxed).equals(Value(made)));
    EXPECT_EQ(box(unboxed).getType(), point);
}

TEST(ClassReflectionTest, EnumerationsListTheirConstantsInOrder) {
    auto constants = ClassReflection::getEnumConstants(Class::of<fixture::Mode>());
    // Stops the test when there is no list, because the lines below dereference it. A type that is
    // no enumeration yields such an empty result, as the last check shows.
    ASSERT_TRUE(constants);
    ASSERT_EQ(constants->size(), 2u);
    EXPECT_EQ((*constants)[1].toString(), "HARD");
    EXPECT_EQ(unbox<fixture::Mode>((*constants)[1]), fixture::Mode::HARD);
    EXPECT_TRUE(ClassReflection::isEnum(Class::of<fixture::Mode>()));
    EXPECT_FALSE(ClassReflection::getEnumConstants(Class::of<Item>()));
}

} // namespace
} // namespace vuz
