/*
 * Checks how layout values turn into numbers: shared constants, sizes read from the actor handed
 * to get, and shares of an actor chosen when the value is made. The tests build a value, call get
 * with an actor, with null or with nothing, and compare the result with sizes set just before. The
 * last two tests are about ownership and use a weak pointer to see whether an actor dies once its
 * outside Ref is reset.
 */
#include "vuz/scenes/scene2d/ui/Value.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace vuz {
namespace {

using test::stub;

TEST(ValueTest, FixedValuesAreSharedOnlyForWholeNumbersFromMinusTenToAHundred) {
    EXPECT_EQ(ui::Value::Fixed::valueOf(0), ui::Value::zero);
    // Negative zero compares equal to zero, so it has to reach the same shared object.
    EXPECT_EQ(ui::Value::Fixed::valueOf(-0.0f), ui::Value::zero);
    EXPECT_EQ(ui::Value::Fixed::valueOf(7), ui::Value::Fixed::valueOf(7));
    EXPECT_EQ(ui::Value::Fixed::valueOf(-10), ui::Value::Fixed::valueOf(-10));
    EXPECT_EQ(ui::Value::Fixed::valueOf(100), ui::Value::Fixed::valueOf(100));
    // One step past each end of the shared range, then a fraction inside it.
    for (float uncached : {101.0f, -11.0f, 2.5f}) {
        SCOPED_TRACE(uncached);
        // Holding the first value keeps its memory in use, so the second cannot turn up at the
        // same address and look shared.
        Ref<ui::Value> first = ui::Value::Fixed::valueOf(uncached);
        EXPECT_NE(first, ui::Value::Fixed::valueOf(uncached));
        EXPECT_EQ(first->get(), uncached);
    }
    EXPECT_EQ(ui::Value::Fixed::valueOf(-10)->get(), -10);
    EXPECT_EQ(ui::Value::Fixed::valueOf(2.5f)->toString(), "2.5");
    EXPECT_EQ(ui::Value::zero->toString(), "0.0");
}

TEST(ValueTest, StockValuesReadLayoutSizesOrThePlainSize) {
    Ref<test::StubWidget> widget = stub(1, 2, 3, 4, 5, 6);
    // 70 and 80 differ from all six stub sizes, so a value that read the actual size of a layout
    // would show up.
    widget->setSize(70, 80);
    Ref<Actor> plain = test::actorAt(0, 0, 70, 80);
    struct Case {
        const char *name;
        const Ref<ui::Value> &value;
        float ofWidget, ofPlain;
    } cases[] = {
        {"minWidth", ui::Value::minWidth, 1, 70},   {"minHeight", ui::Value::minHeight, 2, 80},
        {"prefWidth", ui::Value::prefWidth, 3, 70}, {"prefHeight", ui::Value::prefHeight, 4, 80},
        {"maxWidth", ui::Value::maxWidth, 5, 70},   {"maxHeight", ui::Value::maxHeight, 6, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value->get(widget.get()), c.ofWidget);
        EXPECT_EQ(c.value->get(plain.get()), c.ofPlain);
        EXPECT_EQ(c.value->get(), 0);
    }
}

TEST(ValueTest, PercentOfAnActorIgnoresTheContext) {
    Ref<Actor> actor = test::actorAt(0, 0, 200, 50);
    Ref<Actor> other = test::actorAt(0, 0, 10, 10);
    // Half of the bound actor's 200 is 100; reading the context's width of 10 would give 5.
    EXPECT_EQ(ui::Value::percentWidth(0.5f, actor)->get(other.get()), 100);
    EXPECT_EQ(ui::Value::percentHeight(0.5f, actor)->get(nullptr), 25);
    // With no actor bound, the share is of the context: 0.25 * 200 = 50. The next line shows that
    // shares above 1 are not capped: 2 * 50 = 100.
    EXPECT_EQ(ui::Value::percentWidth(0.25f)->get(actor.get()), 50);
    EXPECT_EQ(ui::Value::percentHeight(2)->get(actor.get()), 100);
    EXPECT_EQ(test::errorMessageOf([] { ui::Value::percentWidth(0.5f, nullptr); }), "actor cannot be null.");
    EXPECT_EQ(test::errorMessageOf([] { ui::Value::percentHeight(0.5f, nullptr); }), "actor cannot be null.");
}

TEST(ValueTest, PercentOfAnActorDoesNotKeepItAlive) {
    Ref<Actor> actor = test::actorAt(0, 0, 200, 50);
    Ref<ui::Value> half = ui::Value::percentWidth(0.5f, actor);
    std::weak_ptr<Actor> watch = actor;
    actor.reset();
    EXPECT_TRUE(watch.expired());
    // Once its actor is gone, the value yields 0.
    EXPECT_EQ(half->get(), 0);
}

// The usual use: a table whose cell is a share of the table itself. The table owns the cell and the cell its
// value, so a value that kept its actor would make the table own itself and never be freed.
TEST(ValueTest, ATableSizedByItsOwnWidthFollowsItAndIsFreed) {
    auto table = make<Table>();
    Ref<Actor> icon = test::actorAt(0, 0, 10, 10);
    table->add(icon).width(ui::Value::percentWidth(0.25f, table)).height(ui::Value::percentHeight(0.5f, table));
    table->setSize(200, 80);
    table->layout();
    EXPECT_EQ(icon->getWidth(), 50);
    EXPECT_EQ(icon->getHeight(), 40);
    // The cell is not set up again: its width is worked out anew at layout, 0.25 * 400 = 100.
    table->setSize(400, 80);
    table->layout();
    EXPECT_EQ(icon->getWidth(), 100);

    std::weak_ptr<Table> watch = table;
    table.reset();
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace vuz
