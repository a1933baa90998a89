/*
 * Lays out tables of stub actors with known sizes and compares positions, widths, paddings, grid
 * counts, hits and debug rectangles with exact numbers, without drawing. The largest test runs a
 * list of LayoutCase entries: each builds a table through addStub(), is packed or given a fixed
 * size, and then has its stubs looked up by name. The remaining tests drive a Table directly.
 * Sizes, row counts and computed paddings are results of a measurement, so a test first calls
 * pack(), validate() or a preferred size getter and reads them afterwards. Debug drawing also
 * involves the static Stage::debug, which the tests that turn on debugging set back to false at
 * their end.
 */
#include "vuz/scenes/scene2d/ui/Table.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/ui/Stack.h"

namespace vuz {
namespace {

using test::stub;
using test::StubWidget;

using namespace test::align;

// One layout case: builds a table of named stubs, sizes it (packs it when no size is given), and lists where
// the named actors must land.
struct LayoutCase {
    // Shown by SCOPED_TRACE when an expectation fails, so it states the rule under test.
    const char *name;
    // Fills the empty table and records every stub under its name. It runs before the table gets
    // its size, so it can also set table options such as rounding, alignment and padding.
    std::function<void(Table &, std::map<std::string, Ref<StubWidget>> &)> build;
    // A negative width alone selects pack(); the height is not looked at then. A case that sets a
    // width must set the height too, as both go to setSize().
    float width = -1, height = -1;
    // Bounds in the table's coordinates with y pointing up, so the first row has the largest y.
    // Each name must have been added by build.
    std::vector<std::pair<std::string, Rectangle>> expected;
};

// Adds a named stub of that preferred size to the table and to the map.
Cell &addStub(Table &table, std::map<std::string, Ref<StubWidget>> &stubs, const std::string &name, float prefWidth,
              float prefHeight) {
    // The map's reference lets the test find the actor after the layout. Names must be unique
    // within a case: a second stub of the same name would replace the first in the map while both
    // stay in the table.
    Ref<StubWidget> widget = stub(prefWidth, prefHeight, name);
    stubs[name] = widget;
    return table.add(widget);
}

// The same with a minimum width, which comes before the preferred sizes in the argument list. The
// minimum is set after the actor is in its cell, which is early enough because the table is
// measured only once build has returned.
Cell &addStub(Table &table, std::map<std::string, Ref<StubWidget>> &stubs, const std::string &name, float minWidth,
              float prefWidth, float prefHeight) {
    Cell &cell = addStub(table, stubs, name, prefWidth, prefHeight);
    stubs[name]->minWidth = minWidth;
    return cell;
}

// Each entry isolates one layout rule, with numbers small enough to check by hand. A width of -1
// means the table is packed to its preferred size; otherwise the size left over or lacking is what
// the rule has to share out.
TEST(TableTest, LayoutCases) {
    using Stubs = std::map<std::string, Ref<StubWidget>>;
    // The expected rectangles are x, y, width and height, compared exactly. Fractions such as 2.5
    // can be represented exactly as floats, so no tolerance is needed.
    std::vector<LayoutCase> cases = {
        {"spacing is the larger of the neighbours'",
         [](Table &t, Stubs &s) {
             // Across, 10 beats 4, so b starts at 20 + 10 = 30. Down, a brings its own 3 and c
             // adds the missing 2: the rows are 13 and 12 high and a sits at 12 + 3 = 15. b is
             // centred in its 13, at 13.5, rounded down to 13. c is centred in the 30 wide column,
             // at 5.
             addStub(t, s, "a", 20, 10).spaceRight(10).spaceBottom(3);
             addStub(t, s, "b", 20, 10).spaceLeft(4).row();
             addStub(t, s, "c", 20, 10).spaceTop(5);
         },
         -1,
         -1,
         {{"a", {0, 15, 20, 10}}, {"b", {30, 13, 20, 10}}, {"c", {5, 0, 20, 10}}}},
        {"spacing on the other side wins when larger",
         [](Table &t, Stubs &s) {
             // The right cell asks for 15 against the left one's 10, so b starts at 20 + 15 = 35,
             // not at 20 + 25.
             addStub(t, s, "a", 20, 10).spaceRight(10);
             addStub(t, s, "b", 20, 10).spaceLeft(15);
         },
         -1,
         -1,
         {{"a", {0, 0, 20, 10}}, {"b", {35, 0, 20, 10}}}},
        {"outer cells get no spacing",
         [](Table &t, Stubs &s) { addStub(t, s, "a", 20, 10).space(7); },
         -1,
         -1,
         {{"a", {0, 0, 20, 10}}}},
        {"sizes round up and positions down",
         [](Table &t, Stubs &s) {
             // The column becomes 11 wide and the row 6 high, so b starts at 11 rather than 10.2.
             // Centred in the row it would sit at 1.5 and goes down to 1.
             addStub(t, s, "a", 10.2f, 5.5f);
             addStub(t, s, "b", 3, 3);
         },
         -1,
         -1,
         {{"a", {0, 0, 11, 6}}, {"b", {11, 1, 3, 3}}}},
        {"rounding off keeps fractions",
         [](Table &t, Stubs &s) {
             // Without rounding b keeps its x of 10.5 and its centred y of (4 - 3) / 2 = 0.5.
             t.setRound(false);
             addStub(t, s, "a", 10.5f, 4);
             addStub(t, s, "b", 3, 3);
         },
         -1,
         -1,
         {{"a", {0, 0, 10.5f, 4}}, {"b", {10.5f, 0.5f, 3, 3}}}},
        {"at the minimum size, minimum widths",
         [](Table &t, Stubs &s) {
             // The minimum widths add up to 10 + 20 = 30, exactly the table's width, so nothing is
             // left to grow towards the preferred 30 and 60.
             addStub(t, s, "a", 10, 30, 5).fillX();
             addStub(t, s, "b", 20, 60, 5).fillX();
         },
         30,
         5,
         {{"a", {0, 0, 10, 5}}, {"b", {10, 0, 20, 5}}}},
        {"halfway, every column halfway",
         [](Table &t, Stubs &s) {
             // The width of 60 lies midway between the minimum sum 30 and the preferred sum 90.
             // Each column gets half of its own range: 10 + 20 / 2 = 20 and 20 + 40 / 2 = 40.
             addStub(t, s, "a", 10, 30, 5).fillX();
             addStub(t, s, "b", 20, 60, 5).fillX();
         },
         60,
         5,
         {{"a", {0, 0, 20, 5}}, {"b", {20, 0, 40, 5}}}},
        {"beyond the preferred size, preferred widths centred",
         [](Table &t, Stubs &s) {
             // No column expands, so the spare 120 - 90 = 30 stays outside the columns, 15 on
             // either side.
             addStub(t, s, "a", 10, 30, 5).fillX();
             addStub(t, s, "b", 20, 60, 5).fillX();
         },
         120,
         5,
         {{"a", {15, 0, 30, 5}}, {"b", {45, 0, 60, 5}}}},
        {"expansion goes by weight, and never to a column of weight 0",
         [](Table &t, Stubs &s) {
             // The spare 60 - 30 = 30 is shared by the weights 1, 2 and 0, giving 10, 20 and
             // nothing: widths 20, 30 and 10.
             addStub(t, s, "a", 10, 10).expandX().fillX();
             addStub(t, s, "b", 10, 10).expand(2, 0).fillX();
             addStub(t, s, "c", 10, 10).fillX();
         },
         60,
         10,
         {{"a", {0, 0, 20, 10}}, {"b", {20, 0, 30, 10}}, {"c", {50, 0, 10, 10}}}},
        {"expansion alone never enlarges an actor",
         [](Table &t, Stubs &s) { addStub(t, s, "a", 10, 10).expand(); },
         50,
         30,
         {{"a", {20, 10, 10, 10}}}},
        {"a spanning cell widens the expanding column only",
         [](Table &t, Stubs &s) {
             // The spanning cell needs 100 where the columns below offer 40. The missing 60 all
             // goes to b's column, making it 80, and a keeps its 20.
             addStub(t, s, "wide", 100, 5).colspan(2).fillX().row();
             addStub(t, s, "a", 20, 5).fillX();
             addStub(t, s, "b", 20, 5).expandX().fillX();
         },
         -1,
         -1,
         {{"wide", {0, 5, 100, 5}}, {"a", {0, 0, 20, 5}}, {"b", {20, 0, 80, 5}}}},
        {"without expansion a spanning cell widens its columns evenly",
         [](Table &t, Stubs &s) {
             // With no expanding column the missing 60 is split in halves, so both columns become
             // 20 + 30 = 50 wide.
             addStub(t, s, "wide", 100, 5).colspan(2).row();
             addStub(t, s, "a", 20, 5).fillX();
             addStub(t, s, "b", 20, 5).fillX();
         },
         -1,
         -1,
         {{"wide", {0, 5, 100, 5}}, {"a", {0, 0, 50, 5}}, {"b", {50, 0, 50, 5}}}},
        {"uniform cells take the widest one's size plus their own padding",
         [](Table &t, Stubs &s) {
             // The uniform width is 30, taken without padding. b's column is therefore 34 wide and
             // b starts at 30 + 4 = 34. c is not uniform and keeps its 7.
             addStub(t, s, "a", 10, 5).uniformX().fillX();
             addStub(t, s, "b", 30, 5).uniformX().fillX().padLeft(4);
             addStub(t, s, "c", 7, 5).fillX();
         },
         -1,
         -1,
         {{"a", {0, 0, 30, 5}}, {"b", {34, 0, 30, 5}}, {"c", {64, 0, 7, 5}}}},
        {"uniform rows",
         [](Table &t, Stubs &s) {
             // Both rows become 20 high, so a fills 20 instead of its preferred 10 and starts
             // above b's row at 20.
             addStub(t, s, "a", 5, 10).uniformY().fillY().row();
             addStub(t, s, "b", 5, 20).uniformY().fillY();
         },
         -1,
         -1,
         {{"a", {0, 20, 5, 20}}, {"b", {0, 0, 5, 20}}}},
        {"fill fractions: paddings come off before the fraction horizontally, after it vertically",
         [](Table &t, Stubs &s) { addStub(t, s, "a", 5, 5).expand().fill(0.5f, 0.5f).pad(10); },
         100,
         100,
         {{"a", {30, 35, 40, 30}}}},
        {"a maximum below the minimum wins",
         [](Table &t, Stubs &s) {
             // The actor is cut to 5, yet the column still keeps the minimum of 10, so the actor
             // is centred in it at 2.5. Rounding is off to keep that half visible.
             t.setRound(false);
             addStub(t, s, "a", 10, 30, 5).maxWidth(5);
         },
         -1,
         -1,
         {{"a", {2.5f, 0, 5, 5}}}},
        {"table align right wins over left, cell align left over right",
         [](Table &t, Stubs &s) {
             // The 30 wide content moves to the right edge, x = 70, and to the top. Inside that
             // column a goes left, so it also starts at 70; the right side would have put it at
             // 90.
             t.align(LEFT | RIGHT | TOP);
             addStub(t, s, "wide", 30, 10).row();
             addStub(t, s, "a", 10, 10).align(LEFT | RIGHT);
         },
         100,
         50,
         {{"wide", {70, 40, 30, 10}}, {"a", {70, 30, 10, 10}}}},
        {"cell top wins over bottom, table bottom over top",
         [](Table &t, Stubs &s) {
             // Both columns together are 20 wide and centred in 50, hence x = 15. The row lies on
             // the table's bottom, and a hangs from the top of the 30 high row at y = 20.
             t.align(TOP | BOTTOM);
             addStub(t, s, "tall", 10, 30);
             addStub(t, s, "a", 10, 10).align(TOP | BOTTOM);
         },
         50,
         100,
         {{"tall", {15, 0, 10, 30}}, {"a", {25, 20, 10, 10}}}},
        {"table paddings and cell alignment",
         [](Table &t, Stubs &s) {
             // The paddings are given as top, left, bottom, right. At the right and bottom a ends
             // up at 100 - 4 - 10 = 86 and at 3.
             t.pad(1, 2, 3, 4);
             addStub(t, s, "a", 10, 10).expand().right().bottom();
         },
         100,
         100,
         {{"a", {86, 3, 10, 10}}}},
    };
    for (const LayoutCase &c : cases) {
        // Both traces, the case here and the actor below, are added to a failure message, since
        // all cases share the same expectations.
        SCOPED_TRACE(c.name);
        Ref<Table> table = make<Table>();
        std::map<std::string, Ref<StubWidget>> stubs;
        c.build(*table, stubs);
        if (c.width < 0)
            table->pack();
        else {
            // Setting the size does not hand back a finished layout; validate() runs it before the
            // bounds are read.
            table->setSize(c.width, c.height);
            table->validate();
        }
        for (const auto &[name, rect] : c.expected) {
            SCOPED_TRACE(name);
            // at() throws for a name that build never added, so a misspelt expectation fails
            // instead of passing unnoticed.
            const StubWidget &widget = *stubs.at(name);
            EXPECT_EQ(widget.getX(), rect.x);
            EXPECT_EQ(widget.getY(), rect.y);
            EXPECT_EQ(widget.getWidth(), rect.width);
            EXPECT_EQ(widget.getHeight(), rect.height);
        }
    }
}

// Dividing the spare width in floats rarely comes out even. This pins down which column absorbs
// the difference, so that the columns fill the table.
TEST(TableTest, ExpandRemainderGoesToTheLastExpandingColumn) {
    Ref<Table> table = make<Table>();
    table->setRound(false);
    for (int i = 0; i < 3; i++)
        table->add(stub(10, 10)).expandX();
    table->setSize(40, 10);
    table->validate();
    // The spare width is 40 - 30 = 10 and every weight is 1. EXPECT_EQ compares floats exactly, so
    // the order of multiplication and division matters here: another order could round
    // differently.
    float share = 1.0f * 10.0f / 3.0f;
    EXPECT_EQ(table->getColumnWidth(0), 10 + share);
    EXPECT_EQ(table->getColumnWidth(1), 10 + share);
    // Adding up the three shares may miss 10 by a rounding error; whatever is missing goes on top
    // of the last column's share.
    float used = share + share + share;
    EXPECT_EQ(table->getColumnWidth(2), 10 + share + (10 - used));
}

TEST(TableTest, LayingOutAgainWithoutChangesKeepsTheColumns) {
    // Three expanding columns sharing 10 leave a float residue that a layout reusing the last widths would hand
    // out again, growing the columns a little on every pass.
    Ref<Table> table = make<Table>();
    table->setRound(false);
    for (int i = 0; i < 3; i++)
        table->add(stub(10, 10)).expandX();
    table->setSize(40, 10);
    table->validate();
    float widths[3] = {table->getColumnWidth(0), table->getColumnWidth(1), table->getColumnWidth(2)};
    for (int pass = 0; pass < 3; pass++) {
        // Called directly, because nothing has invalidated the table and the point is to run the
        // layout itself again.
        table->layout();
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(table->getColumnWidth(i), widths[i]);
    }
}

// With no cells the preferred and minimum sizes are the paddings alone: left 2 plus right 4
// across, top 1 plus bottom 3 down. The layout must also cope with a table of no rows and columns.
TEST(TableTest, MeasuresItsPaddingsWhenEmpty) {
    Ref<Table> table = make<Table>();
    EXPECT_EQ(table->getPrefWidth(), 0);
    table->pad(1, 2, 3, 4);
    EXPECT_EQ(table->getPrefWidth(), 6);
    EXPECT_EQ(table->getPrefHeight(), 4);
    EXPECT_EQ(table->getMinWidth(), 6);
    table->setSize(50, 50);
    table->validate();
    EXPECT_EQ(table->getRows(), 0);
}

TEST(TableTest, NestedTablesMeasureAndPlaceTheirContent) {
    Ref<Table> outer = make<Table>();
    Ref<Table> inner = make<Table>();
    Ref<StubWidget> a = stub(10, 10), b = stub(20, 5), c = stub(7, 7);
    inner->add(a);
    inner->add(b).padLeft(2);
    outer->add(inner).pad(3);
    outer->row();
    outer->add(c);
    outer->pack();
    // The inner table is 10 + 2 + 20 = 32 wide and 10 high. Its padding of 3 makes that 38 by 16,
    // and c's row adds 7 to the height.
    EXPECT_EQ(outer->getWidth(), 38);
    EXPECT_EQ(outer->getHeight(), 23);
    EXPECT_EQ(inner->getX(), 3);
    EXPECT_EQ(inner->getY(), 10);
    EXPECT_EQ(inner->getWidth(), 32);
    EXPECT_EQ(b->getX(), 12);
    // Centred in 38, c would start at 15.5 and is rounded down.
    EXPECT_EQ(c->getX(), 15);

    // A change deep down reaches the outer table; validating it lays out both again.
    a->resize(30, 10);
    EXPECT_TRUE(outer->needsLayout());
    outer->pack();
    // a grew by 20, which passes through the inner table to the outer width, 38 + 20, and moves b
    // from 12 to 32.
    EXPECT_EQ(outer->getWidth(), 58);
    EXPECT_EQ(b->getX(), 32);
}

// Follows how add() and row() build the grid, and how measuring an unfinished row affects later
// additions. The cells have no actors, so the preferred width is 0 and only the structure counts.
TEST(TableTest, GridPositionsAndTheCellAbove) {
    Ref<Table> table = make<Table>();
    Cell &first = table->add();
    table->add();
    Cell &rowDefaults = table->row();
    EXPECT_EQ(&table->row(), &rowDefaults); // a second row() ends no empty row
    Cell &third = table->add();
    EXPECT_EQ(third.getColumn(), 0);
    EXPECT_EQ(third.getRow(), 1);
    // Besides returning 0 this call measures the grid, which gives the column and row counts
    // checked next. It also ends the row still open.
    EXPECT_EQ(table->getPrefWidth(), 0);
    EXPECT_EQ(table->getColumns(), 2);
    EXPECT_EQ(table->getRows(), 2);
    (void)first;

    // The row the measurement ended is continued by the next add.
    Cell &fourth = table->add();
    table->add();
    table->add();
    EXPECT_EQ(fourth.getRow(), 1);
    table->invalidate(); // empty cells add no child, so nothing invalidated the table
    table->getPrefWidth();
    EXPECT_EQ(table->getRows(), 2);
    // The second row now holds third, fourth and two more cells, against two in the first row.
    EXPECT_EQ(table->getColumns(), 4);

    Ref<Table> spanned = make<Table>();
    spanned->add().colspan(2);
    spanned->row();
    spanned->add();
    spanned->add();
    spanned->getPrefWidth();
    const Array<Ref<Cell>> &cells = spanned->getCells();
    // Both lower cells sit under the spanning one.
    EXPECT_EQ(cells.items[1]->getComputedPadTop(), 0);
    // The upper cell brings its own 2, so the lower ones add only what is missing: 5 - 2 = 3 and 6
    // - 2 = 4. The second lower cell finds the same cell above it because that one spans both
    // columns.
    spanned->getCells().items[0]->spaceBottom(2);
    spanned->getCells().items[1]->spaceTop(5);
    spanned->getCells().items[2]->spaceTop(6);
    // Makes the next getPrefWidth() measure again with the new spacings.
    spanned->invalidate();
    spanned->getPrefWidth();
    EXPECT_EQ(cells.items[1]->getComputedPadTop(), 3);
    EXPECT_EQ(cells.items[2]->getComputedPadTop(), 4);
}

// A new cell takes each value from the most specific place that sets it: the cell itself, then its
// row, its column, and last the table. Values are merged one by one, so e gets its top padding
// from the row and its left padding from the table.
TEST(TableTest, DefaultsPrecedence) {
    Ref<Table> table = make<Table>();
    table->defaults().pad(1).width(10);
    table->columnDefaults(1).width(50);
    Cell &a = table->add();
    Cell &b = table->add();
    Cell &c = table->add().width(5);
    // row() returns the defaults of the row it begins, so they apply to d and e but not to the
    // cells above.
    table->row().width(70).padTop(3);
    Cell &d = table->add();
    Cell &e = table->add();
    EXPECT_EQ(a.getPrefWidth(), 10);
    EXPECT_EQ(b.getPrefWidth(), 50);
    EXPECT_EQ(c.getPrefWidth(), 5);
    EXPECT_EQ(d.getPrefWidth(), 70); // row defaults over column defaults over the table's defaults
    EXPECT_EQ(e.getPrefWidth(), 70);
    EXPECT_EQ(e.getPadTop(), 3);
    EXPECT_EQ(e.getPadLeft(), 1);
    EXPECT_EQ(test::errorMessageOf([&] { table->columnDefaults(-1); }).empty(), false);
}

TEST(TableTest, BackgroundMarginsAreTheDefaultPaddingUntilPaddingIsSet) {
    Ref<Table> table = make<Table>();
    Ref<test::StubDrawable> background = make<test::StubDrawable>(4, 4, 4, 4, 30, 2);
    EXPECT_EQ(table->getPadTop(), 0);
    table->add(stub(10, 10));
    table->validate();
    EXPECT_FALSE(table->needsLayout());
    table->setBackground(background);
    EXPECT_TRUE(table->needsLayout());
    EXPECT_EQ(table->getPadTop(), 4);
    EXPECT_EQ(table->getPadX(), 8);
    // The content needs 10 + 4 + 4 = 18 in both directions. The background's minimum of 30 wins
    // across, while its 2 is below the 18 needed down.
    EXPECT_EQ(table->getPrefWidth(), 30); // raised to the background's minimum
    EXPECT_EQ(table->getPrefHeight(), 18);
    // An explicit padding replaces the margins instead of adding to them: 10 + 2 + 2 = 14.
    table->pad(2);
    EXPECT_EQ(table->getPadLeft(), 2);
    EXPECT_EQ(table->getPrefHeight(), 14);

    // A background of other margins but the same sums only invalidates the table.
    Ref<Table> parent = make<Table>();
    Ref<Table> child = make<Table>();
    parent->add(child);
    child->setBackground(make<test::StubDrawable>(1, 1, 3, 3));
    parent->validate();
    // The parent has to be valid at this point, or the last expectation could not show that the
    // second background left it alone. The margins add up to 1 + 3 and 2 + 2, so the child's size
    // stays the same.
    ASSERT_FALSE(parent->needsLayout());
    child->setBackground(make<test::StubDrawable>(2, 2, 2, 2));
    EXPECT_TRUE(child->needsLayout());
    EXPECT_FALSE(parent->needsLayout());
}

// The grid keeps its shape when an actor goes: the cell stays, empty, and can no longer be found
// by that actor. clearChildren(), in contrast, drops the cells as well, including empty ones.
TEST(TableTest, RemovingAnActorLeavesItsCell) {
    Ref<Table> table = make<Table>();
    Ref<StubWidget> a = stub(5, 5);
    Cell &cell = table->add(a);
    EXPECT_EQ(table->getCell(a.get()), &cell);
    EXPECT_TRUE(a->remove());
    EXPECT_EQ(table->getCells().size, 1);
    EXPECT_FALSE(cell.hasActor());
    EXPECT_EQ(table->getCell(a.get()), nullptr);
    EXPECT_EQ(test::errorMessageOf([&] { table->getCell(nullptr); }), "actor cannot be null.");

    Ref<StubWidget> b = stub(5, 5), c = stub(6, 6);
    Cell &other = table->add(b);
    other.setActor(c); // the old actor leaves the table
    EXPECT_FALSE(b->hasParent());
    EXPECT_EQ(c->getParent(), table.get());

    table->clearChildren();
    EXPECT_EQ(table->getCells().size, 0);
    EXPECT_EQ(table->getRows(), 0);
    EXPECT_FALSE(c->hasParent());
}

TEST(TableTest, ClippingRefusesHitsOnTheFarEdges) {
    Ref<Table> table = make<Table>();
    Ref<StubWidget> a = stub(100, 50);
    table->add(a);
    table->pack();
    // The hits below ask for touchable actors, so the stub has to be one.
    a->setTouchable(Touchable::enabled);
    EXPECT_EQ(table->hit(100, 10, true), nullptr);
    table->setClip(true);
    EXPECT_TRUE(table->isTransform());
    // With the actor ending at 150, a miss at x = 100 can come only from the table's clip. The
    // left edge counts as inside and the right one does not.
    a->setBounds(0, 0, 150, 50); // an actor reaching past the table is hit only inside it
    EXPECT_EQ(table->hit(99.9f, 10, true), a.get());
    EXPECT_EQ(table->hit(100, 10, true), nullptr);
    EXPECT_EQ(table->hit(0, 50, true), nullptr);
    EXPECT_EQ(table->hit(-0.1f, 10, true), nullptr);
}

TEST(TableTest, StackCellLayersItsActors) {
    Ref<Table> table = make<Table>();
    Ref<StubWidget> back = stub(10, 30), front = stub(20, 5);
    Cell &cell = table->stack({back, front});
    table->pack();
    auto *stack = dynamic_cast<Stack *>(cell.getActor().get());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->getChildren().size, 2);
    // The stack takes the larger size in each direction, 20 from front and 30 from back, and
    // stretches front to the full 30.
    EXPECT_EQ(table->getWidth(), 20);
    EXPECT_EQ(front->getHeight(), 30);
}

TEST(TableTest, PaddingNullsAndMessages) {
    Ref<Table> table = make<Table>();
    Ref<ui::Value> none;
    EXPECT_EQ(test::errorMessageOf([&] { table->pad(none); }), "pad cannot be null.");
    // Both left and right are null; the message names left, the first one found in the order top,
    // left, bottom, right.
    EXPECT_EQ(test::errorMessageOf([&] { table->pad(ui::Value::zero, none, ui::Value::zero, none); }),
              "left cannot be null.");
    EXPECT_EQ(test::errorMessageOf([&] { table->padRight(none); }), "padRight cannot be null.");
    // The refused calls have left this padding at its default, the background's margin.
    EXPECT_EQ(table->getPadLeftValue(), Table::backgroundLeft);
}

TEST(TableTest, DebugRectanglesPerMode) {
    const Color blue = Table::debugTableColor, red = Table::debugCellColor, green = Table::debugActorColor;
    struct Rect {
        float x, y, width, height;
        Color color;
    };
    struct Case {
        Table::Debug mode;
        std::vector<Rect> expected;
    } cases[] = {
        {Table::Debug::table, {{0, 0, 30, 10, blue}, {0, 10, 30, -10, blue}}},
        {Table::Debug::cell, {{0, 10, 10, -10, red}, {10, 10, 20, -10, red}}},
        {Table::Debug::actor, {{0, 0, 10, 10, green}, {10, 2, 20, 5, green}}},
        {Table::Debug::all,
         {{0, 0, 30, 10, blue},
          {0, 10, 30, -10, blue},
          {0, 0, 10, 10, green},
          {0, 10, 10, -10, red},
          {10, 2, 20, 5, green},
          {10, 10, 20, -10, red}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Ref<Table> table = make<Table>();
        table->add(stub(10, 10));
        table->add(stub(20, 5));
        table->debug(c.mode);
        EXPECT_TRUE(table->getDebug());
        table->pack();
        const Array<Ref<Table::DebugRect>> &rects = table->getDebugRects();
        // Stops the test on a wrong count, as the loop indexes both lists by the same i.
        ASSERT_EQ(rects.size, static_cast<int32_t>(c.expected.size()));
        for (int32_t i = 0; i < rects.size; i++) {
            SCOPED_TRACE(i);
            const Table::DebugRect &rect = *rects.items[i];
            EXPECT_EQ(rect.x, c.expected[static_cast<size_t>(i)].x);
            EXPECT_EQ(rect.y, c.expected[static_cast<size_t>(i)].y);
            EXPECT_EQ(rect.width, c.expected[static_cast<size_t>(i)].width);
            EXPECT_EQ(rect.height, c.expected[static_cast<size_t>(i)].height);
            EXPECT_TRUE(rect.color.equals(c.expected[static_cast<size_t>(i)].color));
        }
        // Turning debugging off empties the list at once, without another layout.
        table->debug(Table::Debug::none);
        EXPECT_EQ(table->getDebugRects().size, 0);
        EXPECT_FALSE(table->getDebug());
    }
    // The flag is static and would carry over into later tests.
    Stage::debug = false;
}

TEST(TableTest, ResetPutsEverythingBack) {
    Ref<Table> table = make<Table>();
    table->pad(3).left().debugCell();
    table->defaults().pad(2);
    table->columnDefaults(0).width(9);
    table->add(stub(5, 5));
    table->reset();
    EXPECT_EQ(table->getCells().size, 0);
    EXPECT_EQ(table->getPadTopValue(), Table::backgroundTop);
    EXPECT_EQ(table->getAlign(), 1);
    EXPECT_EQ(table->getTableDebug(), Table::Debug::none);
    // A cell added after the reset shows that the defaults are gone too: neither the padding of 2
    // nor the column's width of 9 reaches it.
    Cell &cell = table->add(stub(5, 5));
    EXPECT_EQ(cell.getPadTop(), 0);
    EXPECT_EQ(cell.getPrefWidth(), 5);
    Stage::debug = false;
}

TEST(TableTest, RowAtAHeight) {
    Ref<Table> table = make<Table>();
    EXPECT_EQ(table->getRow(5), -1);
    table->add(stub(10, 10)).row();
    table->add(stub(10, 20));
    table->pack();
    // Rows count from the top while y counts from the bottom: row 0 covers 20 to 30 and row 1
    // covers 0 to 20. A height below the table, like an empty table, gives -1.
    EXPECT_EQ(table->getRow(25), 0);
    EXPECT_EQ(table->getRow(15), 1);
    EXPECT_EQ(table->getRow(-1), -1);
    EXPECT_EQ(table->getRowHeight(1), 20);
    EXPECT_EQ(table->getRowPrefHeight(0), 10);
    EXPECT_EQ(test::errorMessageOf([&] { table->getRowHeight(2); }), "index can't be >= size: 2 >= 2");
}

} // namespace
} // namespace vuz
