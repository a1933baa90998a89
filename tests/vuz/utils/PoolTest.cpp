/*
 * Checks how pools keep, reset, discard and create objects, from a hand-written pool through
 * ReflectionPool up to the shared Pools registry. The fixture types differ in how they can be
 * constructed and are registered with VUZ_TYPE, which is where ReflectionPool finds a constructor.
 * Counters on the items and on ItemPool show whether an object was reset or newly made. The Pools
 * tests share registry state that outlives a single test, so they depend on which pools exist and
 * what those hold.
 */
#include "vuz/utils/Pool.h"

#include <gtest/gtest.h>

#include "vuz/utils/Pools.h"
#include "vuz/utils/ReflectionPool.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace poolfixture {

class PooledItem : public vuz::Object, public vuz::Pool::Poolable {
public:
    // Counts instead of clearing anything, so a test can tell a missed reset from a double one.
    void reset() override { resets++; }
    int resets = 0;
};

class Plain : public vuz::Object {};

// The constructor is private and the friend line admits TypeDescription<Secret>, so the
// registration below can still create one.
class Secret : public vuz::Object {
    friend struct vuz::TypeDescription<Secret>;
    Secret() = default;
};

class Broken : public vuz::Object {
public:
    // Throws on every construction, to show what a pool does when a constructor that exists fails.
    Broken() { throw vuz::StateException("no"); }
};

class Unmakeable : public vuz::Object {};

} // namespace poolfixture

VUZ_TYPE(poolfixture::PooledItem) {
    type.constructor();
}
VUZ_TYPE(poolfixture::Plain) {
    type.constructor();
}
VUZ_TYPE(poolfixture::Secret) {
    type.constructor(vuz::Class::PRIVATE, [] { return vuz::Ref<poolfixture::Secret>(new poolfixture::Secret()); });
}
VUZ_TYPE(poolfixture::Broken) {
    type.constructor();
}
// Registered with no constructor at all, which a reflection pool must reject.
VUZ_TYPE(poolfixture::Unmakeable) {}

namespace vuz {
namespace {

using poolfixture::PooledItem;

class ItemPool : public Pool {
public:
    using Pool::Pool;
    Ref<Object> newObject() override {
        made++;
        return make<PooledItem>();
    }
    int made = 0;
};

// The cast is unchecked, so pass only objects that really are PooledItem.
Ref<PooledItem> item(const Ref<Object> &object) {
    return std::static_pointer_cast<PooledItem>(object);
}

TEST(PoolTest, FreedObjectsAreKeptUpToMaxAndResetEitherWay) {
    // The second argument is the limit of kept objects. With 2, a and b are kept and c is dropped,
    // yet c is reset as well.
    auto pool = make<ItemPool>(4, 2);
    Ref<PooledItem> a = make<PooledItem>(), b = make<PooledItem>(), c = make<PooledItem>();
    pool->free(a);
    pool->free(b);
    pool->free(c);
    EXPECT_EQ(pool->getFree(), 2);
    EXPECT_EQ(pool->peak, 2);
    for (auto &freed : {a, b, c})
        EXPECT_EQ(freed->resets, 1);

    EXPECT_EQ(pool->obtain(), b) << "the last freed comes out first";
    EXPECT_EQ(pool->obtain(), a);
    // The two kept objects have been handed out, so this call has to go through newObject.
    Ref<PooledItem> fresh = pool->obtain<PooledItem>();
    EXPECT_EQ(pool->made, 1);
    EXPECT_EQ(fresh->resets, 0) << "new objects are not reset";
    EXPECT_EQ(pool->peak, 2);
    try {
        pool->free(nullptr);
        FAIL();
    } catch (const ArgumentException &e) {
        EXPECT_STREQ(e.what(), "object cannot be null.");
    }
}

TEST(PoolTest, FillFreeAllAndClear) {
    auto pool = make<ItemPool>(16, 3);
    // Filling stops at the limit: of five requested, three are made.
    pool->fill(5);
    EXPECT_EQ(pool->made, 3);
    EXPECT_EQ(pool->peak, 3);
    EXPECT_EQ(item(pool->obtain())->resets, 0) << "filled objects are not reset";
    pool->clear();
    EXPECT_EQ(pool->getFree(), 0);
    EXPECT_EQ(pool->peak, 3);

    Array<Ref<PooledItem>> list;
    for (int i = 0; i < 4; i++)
        list.add(make<PooledItem>());
    // The list becomes item, null, item, item, item. Freeing skips the null and keeps the items at
    // 0, 2 and 3; the one at 4 is over the limit.
    list.insert(1, nullptr);
    pool->freeAll(list);
    EXPECT_EQ(pool->getFree(), 3);
    for (int i = 0; i < 5; i++)
        if (list.items[i]) {
            EXPECT_EQ(list.items[i]->resets, 1);
        }
    pool->clear();
    for (int i = 0; i < 5; i++)
        if (list.items[i]) {
            // The three kept items are reset a second time when the pool is cleared, while the
            // item at 4 was never kept and stays at one.
            EXPECT_EQ(list.items[i]->resets, i == 4 ? 1 : 2) << "clear discards, which resets";
        }
}

TEST(PoolTest, ReflectionPoolsMakeObjectsThroughTheRegistry) {
    auto secret = make<ReflectionPool>(Class::of<poolfixture::Secret>());
    EXPECT_TRUE(std::dynamic_pointer_cast<poolfixture::Secret>(secret->obtain())) << "a private constructor works";

    try {
        // The missing constructor is noticed when the pool is built, before any object is asked
        // for.
        make<ReflectionPool>(Class::of<poolfixture::Unmakeable>());
        FAIL();
    } catch (const RuntimeException &e) {
        EXPECT_STREQ(e.what(), "Class cannot be created (missing no-arg constructor): poolfixture::Unmakeable");
    }
    auto broken = make<ReflectionPool>(Class::of<poolfixture::Broken>());
    // The constructor exists, so building the pool worked and the failure comes on obtain, wrapped
    // with its cause.
    try {
        broken->obtain();
        FAIL();
    } catch (const VuzRuntimeException &e) {
        EXPECT_STREQ(e.what(), "Unable to create new instance: poolfixture::Broken");
        EXPECT_TRUE(e.getCause());
    }
}

TEST(PoolsTest, PoolsAreMadePerExactTypeOnFirstUse) {
    auto plain = make<poolfixture::Plain>();
    // Needs a registry without a pool for Plain. The zero free count below proves that this object
    // was not kept.
    Pools::free(plain); // no pool yet: nothing happens, and none is made
    Ref<Pool> pool = Pools::get<poolfixture::Plain>();
    EXPECT_EQ(pool->max, 100);
    EXPECT_EQ(pool->getFree(), 0);
    EXPECT_EQ(Pools::get<poolfixture::Plain>(), pool);
    Pools::free(plain);
    EXPECT_EQ(Pools::obtain<poolfixture::Plain>(), plain);
    EXPECT_THROW(Pools::get<poolfixture::Unmakeable>(), RuntimeException);
    // A second failure shows that the first one left no half-made entry behind.
    EXPECT_THROW(Pools::get<poolfixture::Unmakeable>(), RuntimeException) << "nothing was registered";
    EXPECT_THROW(Pools::free(nullptr), ArgumentException);
}

// With samePool, every element used to go to the first pooled element's pool whatever its type; now each
// element goes to the pool of its own type.
TEST(PoolsTest, FreeAllPutsEachElementInItsOwnTypesPool) {
    class Listed : public Object {};
    auto items = make<ItemPool>(4, 10);
    Pools::set(Class::of<PooledItem>(), items);
    Ref<Pool> plains = Pools::get<poolfixture::Plain>();
    // The registry is shared between tests, so leftovers are cleared before counting.
    plains->clear();
    for (bool samePool : {true, false}) {
        SCOPED_TRACE(samePool);
        Array<Ref<Object>> list;
        // Listed has no pool, so it is skipped, as is the null added next. That leaves two items
        // for one pool and one for the other, whichever flag is used.
        list.add(make<Listed>(), make<PooledItem>(), make<poolfixture::Plain>(), make<PooledItem>());
        list.add(nullptr);
        Pools::freeAll(list, samePool);
        EXPECT_EQ(items->getFree(), 2);
        EXPECT_EQ(plains->getFree(), 1);
        items->clear();
        plains->clear();
    }
}

} // namespace
} // namespace vuz
