/*
 * Checks the table cell that holds an actor's layout settings: sizes, spacing, padding, alignment,
 * fill, expand and column span. A new cell is filled from a shared default cell, fluent setters
 * then change it, and merge or set bring in settings from another cell. A setting can also be
 * unset, which clear brings about; merge skips such settings while set copies them. Most tests
 * work on a lone cell, and a real table comes in where an actor or a row matters.
 */
#include "vuz/scenes/scene2d/ui/Cell.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/scene/LayoutStubs.h"
#include "vuz/Vuz.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::stub;

using namespace test::align;

TEST(CellTest, ANewCellStartsFromTheDefaults) {
    Ref<Cell> cell = make<Cell>();
    EXPECT_EQ(cell->getAlign(), CENTER);
    EXPECT_EQ(cell->getColspan(), 1);
    EXPECT_EQ(cell->getExpandX(), 0);
    EXPECT_EQ(cell->getFillY(), 0);
    EXPECT_EQ(cell->getSpaceTopValue(), ui::Value::zero);
    EXPECT_EQ(cell->getPadLeftValue(), ui::Value::zero);
    EXPECT_EQ(cell->getPrefWidthValue(), ui::Value::prefWidth);
    EXPECT_EQ(cell->getMaxHeightValue(), ui::Value::maxHeight);
    // The default preferred width is asked of the actor, and comes out as 0 when there is none.
    EXPECT_EQ(cell->getPrefWidth(), 0); // no actor

    Ref<Table> table = make<Table>();
    // The default size values read the stub's own sizes: 1 is its minimum width, 4 its preferred
    // height and 5 its maximum width.
    Cell &held = table->add(stub(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(held.getMinWidth(), 1);
    EXPECT_EQ(held.getPrefHeight(), 4);
    EXPECT_EQ(held.getMaxWidth(), 5);
}

// Top and bottom exclude each other, as do left and right, while the center bit survives both. So
// bottom then top gives CENTER | TOP. A cleared cell has no alignment to add to, so there top
// gives TOP alone.
TEST(CellTest, AlignmentSidesSetTheirBitAndClearTheOpposite) {
    struct Case {
        const char *name;
        std::function<void(Cell &)> change;
        int expected;
    } cases[] = {
        {"top on center", [](Cell &c) { c.top(); }, CENTER | TOP},
        {"top after bottom", [](Cell &c) { c.bottom().top(); }, CENTER | TOP},
        {"left then right", [](Cell &c) { c.left().right(); }, CENTER | RIGHT},
        {"center replaces all", [](Cell &c) { c.top().left().center(); }, CENTER},
        {"top on a cleared cell", [](Cell &c) { c.clear(), c.top(); }, TOP},
        {"right on a cleared cell", [](Cell &c) { c.clear(), c.right(); }, RIGHT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Cell> cell = make<Cell>();
        c.change(*cell);
        EXPECT_EQ(cell->getAlign(), c.expected);
    }
}

TEST(CellTest, SettersRefuseNullsAndNegativeSpacingWithoutChangingAnything) {
    Ref<ui::Value> none;
    // A valid value beside the null ones, to show that the message names the argument at fault.
    Ref<ui::Value> four = ui::Value::Fixed::valueOf(4);
    struct Case {
        // The four-sided forms take top, left, bottom, right and report the first bad one in that
        // order: with left -1 and bottom -2 the message is about left.
        std::function<void(Cell &)> call;
        const char *message;
    } cases[] = {
        {[&](Cell &c) { c.size(none); }, "size cannot be null."},
        {[&](Cell &c) { c.size(none, four); }, "width cannot be null."},
        {[&](Cell &c) { c.size(four, none); }, "height cannot be null."},
        {[&](Cell &c) { c.minWidth(none); }, "minWidth cannot be null."},
        {[&](Cell &c) { c.prefHeight(none); }, "prefHeight cannot be null."},
        {[&](Cell &c) { c.maxSize(none); }, "size cannot be null."},
        {[&](Cell &c) { c.space(none); }, "space cannot be null."},
        {[&](Cell &c) { c.space(four, four, none, none); }, "bottom cannot be null."},
        {[&](Cell &c) { c.spaceLeft(none); }, "spaceLeft cannot be null."},
        {[&](Cell &c) { c.pad(four, none, four, four); }, "left cannot be null."},
        {[&](Cell &c) { c.padBottom(none); }, "padBottom cannot be null."},
        {[](Cell &c) { c.space(-1); }, "space cannot be < 0: -1.0"},
        {[](Cell &c) { c.space(4, 4, 4, -2.5f); }, "right cannot be < 0: -2.5"},
        {[](Cell &c) { c.space(4, -1, -2, 4); }, "left cannot be < 0: -1.0"},
        {[](Cell &c) { c.spaceTop(-3); }, "spaceTop cannot be < 0: -3.0"},
        {[](Cell &c) { c.spaceRight(-3); }, "spaceRight cannot be < 0: -3.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Ref<Cell> cell = make<Cell>();
        EXPECT_EQ(errorMessageOf([&] { c.call(*cell); }), c.message);
        // Arguments are checked before any is stored. After space(4, 4, 4, -2.5f) the top space is
        // still zero, although its own argument was fine.
        EXPECT_EQ(cell->getSpaceTopValue(), ui::Value::zero);
        EXPECT_EQ(cell->getSpaceRightValue(), ui::Value::zero);
        EXPECT_EQ(cell->getPadLeftValue(), ui::Value::zero);
        EXPECT_EQ(cell->getPrefWidthValue(), ui::Value::prefWidth);
    }
    Ref<Cell> cell = make<Cell>();
    // Padding may be negative; the lower limit of 0 holds for spacing only.
    cell->pad(-1);
    EXPECT_EQ(cell->getPadTop(), -1);
}

TEST(CellTest, MergeTakesOnlyWhatIsSetAndSetTakesEverything) {
    Ref<Cell> cleared = make<Cell>();
    cleared->clear();
    Ref<Cell> cell = make<Cell>();
    cell->pad(3).expandX().left();
    // Nothing is set in a cleared cell, so merging it changes nothing, and merging null is
    // accepted and does nothing either.
    cell->merge(cleared.get());
    cell->merge(nullptr);
    EXPECT_EQ(cell->getPadTop(), 3);
    EXPECT_EQ(cell->getExpandX(), 1);
    EXPECT_EQ(cell->getAlign(), CENTER | LEFT);

    // Now two settings exist to be taken: the left padding goes from 3 to 7 while the top keeps
    // its 3.
    cleared->padLeft(7).colspan(2);
    cell->merge(cleared.get());
    EXPECT_EQ(cell->getPadLeft(), 7);
    EXPECT_EQ(cell->getPadTop(), 3);
    EXPECT_EQ(cell->getColspan(), 2);

    // Unlike merge, this copies unset settings as well, so the alignment and the top padding are
    // lost.
    cell->set(*cleared);
    EXPECT_FALSE(cell->hasAlign());
    EXPECT_EQ(cell->getPadTopValue(), nullptr);
    EXPECT_EQ(cell->getPadLeft(), 7);
}

TEST(CellTest, FluentFloatFormsShareFixedValues) {
    Ref<Cell> cell = make<Cell>();
    cell->width(50).height(2.5f).grow();
    // Compares references, not numbers: valueOf must hand out the same object for the same float.
    // Width sets the minimum, preferred and maximum together.
    EXPECT_EQ(cell->getMinWidthValue(), ui::Value::Fixed::valueOf(50));
    EXPECT_EQ(cell->getMaxWidthValue(), ui::Value::Fixed::valueOf(50));
    EXPECT_EQ(cell->getPrefHeight(), 2.5f);
    EXPECT_EQ(cell->getFillX(), 1);
    EXPECT_EQ(cell->getExpandY(), 1);
    // The two-flag forms write both axes, so false takes back what grow set: fill Y and expand X
    // return to 0.
    cell->fill(true, false).expand(false, true).uniform(true, false);
    EXPECT_EQ(cell->getFillX(), 1);
    EXPECT_EQ(cell->getFillY(), 0);
    EXPECT_EQ(cell->getExpandX(), 0);
    EXPECT_TRUE(cell->getUniformX());
    EXPECT_FALSE(cell->getUniformY());
}

TEST(CellTest, TheDefaultCellIsRebuiltForAnotherFileService) {
    Cell *before = Cell::defaults();
    EXPECT_EQ(Cell::defaults(), before);
    {
        // Puts another file service in place for this scope, which makes the next call to defaults
        // build a new cell.
        test::TempFiles files;
        Cell *rebuilt = Cell::defaults();
        // Only the addresses are compared; the earlier cell is not read again.
        EXPECT_NE(rebuilt, before);
        EXPECT_EQ(rebuilt->getAlign(), CENTER);
        EXPECT_EQ(rebuilt->getPadTopValue(), ui::Value::zero);
        EXPECT_EQ(Cell::defaults(), rebuilt);
    }
}

TEST(CellTest, SetActorKeepsTheSameActorAndRowEndsTheTablesRow) {
    Ref<Table> table = make<Table>();
    Ref<test::StubWidget> a = stub(1, 1);
    Cell &cell = table->add(a);
    // Settles the layout first, so that needsLayout below can tell whether setActor invalidated
    // the table.
    table->validate();
    ASSERT_FALSE(table->needsLayout());
    cell.setActor(a);
    EXPECT_FALSE(table->needsLayout());
    // Ends the current row, which makes the table count one, and returns a cell tied to the same
    // table.
    Cell &next = cell.row();
    EXPECT_EQ(table->getRows(), 1);
    EXPECT_EQ(next.getTable(), table.get());
    EXPECT_EQ(cell.toString(), a->toString());
}

} // namespace
} // namespace vuz
