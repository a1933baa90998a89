/*
 * Checks how horizontal and vertical groups measure and place their children, with and without
 * wrapping. Most layouts are tables of cases run through one template, which builds stub children,
 * applies the settings, sizes the group and compares each child's bounds with the expected ones.
 * Separate tests cover preferred sizes, settings that do not invalidate by themselves, and layouts
 * run on stale row or column measurements. Coordinates have y pointing up, so the first row or the
 * top child has the largest y unless the order is reversed.
 */
#include "vuz/scenes/scene2d/ui/HorizontalGroup.h"
#include "vuz/scenes/scene2d/ui/VerticalGroup.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "support/scene/LayoutStubs.h"

namespace vuz {
namespace {

using test::stub;
using test::StubWidget;

using namespace test::align;

// Children named a, b, c... of the given sizes (min width, min height, pref width, pref height, max height).
struct Child {
    // A maximum height of 0 means no limit: in the fill case the child with 30 stops there while
    // the one with 0 grows to 36.
    float minWidth, minHeight, prefWidth, prefHeight, maxHeight;
};

// The expected rectangles follow the order in which children are added, even when the group lays
// them out reversed.
template <class Group> struct GroupCase {
    const char *name;
    std::vector<Child> children;
    std::function<void(Group &)> setUp;
    float width, height;
    std::vector<Rectangle> expected;
};

template <class Group> void runCases(const std::vector<GroupCase<Group>> &cases) {
    for (const GroupCase<Group> &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Group> group = make<Group>();
        std::vector<Ref<StubWidget>> children;
        for (const Child &child : c.children) {
            children.push_back(
                stub(child.minWidth, child.minHeight, child.prefWidth, child.prefHeight, 0, child.maxHeight));
            group->addActor(children.back());
        }
        // Settings have to be in place before validate(), because changing them later does not
        // trigger a new layout.
        c.setUp(*group);
        group->setSize(c.width, c.height);
        group->validate();
        ASSERT_EQ(children.size(), c.expected.size());
        for (size_t i = 0; i < children.size(); i++) {
            SCOPED_TRACE(std::string(1, static_cast<char>('a' + i)));
            EXPECT_EQ(children[i]->getX(), c.expected[i].x);
            EXPECT_EQ(children[i]->getY(), c.expected[i].y);
            EXPECT_EQ(children[i]->getWidth(), c.expected[i].width);
            EXPECT_EQ(children[i]->getHeight(), c.expected[i].height);
            // A single validation must lay out each child exactly once, also when its size changed
            // on the way.
            EXPECT_EQ(children[i]->layouts, 1);
        }
    }
}

TEST(HorizontalGroupTest, LayoutCases) {
    // The third child prefers 50 in a group 30 wide, so it is narrowed to 30, which its minimum of
    // 25 allows.
    std::vector<Child> three = {{0, 0, 20, 5, 0}, {0, 5, 20, 8, 0}, {25, 0, 50, 4, 0}};
    // In the first case the row is 10 high in 18 free units, so it starts at 1 + (18 - 10) / 2 =
    // 5; the 5 high child is centred in it at 7.5, rounded to 8. The wrapped rows are 5, 8 and 4
    // high with gaps of 2, 21 in all: running down they start at 16, 6 and 0, running up at 0, 7
    // and 17.
    runCases<HorizontalGroup>({
        {"a row with space and pads",
         {{0, 0, 10, 5, 0}, {0, 0, 20, 10, 0}},
         [](HorizontalGroup &g) { g.space(2).pad(1); },
         50,
         20,
         {{1, 8, 10, 5}, {13, 5, 20, 10}}},
        {"reversed, the last child is leftmost",
         {{0, 0, 10, 5, 0}, {0, 0, 20, 10, 0}},
         [](HorizontalGroup &g) { g.space(2).pad(1).reverse(); },
         50,
         20,
         {{23, 8, 10, 5}, {1, 5, 20, 10}}},
        {"right and top",
         {{0, 0, 10, 5, 0}},
         [](HorizontalGroup &g) { g.right().top().rowTop(); },
         50,
         20,
         {{40, 15, 10, 5}}},
        {"fill with expand, capped by a maximum height",
         {{0, 0, 10, 5, 30}, {0, 0, 10, 5, 0}},
         [](HorizontalGroup &g) { g.pad(2).grow(); },
         50,
         40,
         {{2, 5, 10, 30}, {12, 2, 10, 36}}},
        {"positions round half up",
         {{0, 0, 10, 5, 0}},
         [](HorizontalGroup &g) { g.padLeft(10.5f).rowBottom(); },
         50,
         5,
         {{11, 0, 10, 5}}},
        {"wrapped rows run down",
         three,
         [](HorizontalGroup &g) { g.wrap().wrapSpace(2); },
         30,
         21,
         {{5, 16, 20, 5}, {5, 6, 20, 8}, {0, 0, 30, 4}}},
        {"wrapped rows run up without overlapping",
         three,
         [](HorizontalGroup &g) { g.wrap().wrapSpace(2).wrapReverse(); },
         30,
         21,
         {{5, 0, 20, 5}, {5, 7, 20, 8}, {0, 17, 30, 4}}},
        {"wrapped rows run up from the bottom pad",
         {{0, 0, 20, 5, 0}, {0, 0, 20, 8, 0}},
         [](HorizontalGroup &g) { g.wrap().pad(3).wrapReverse().rowBottom(); },
         26,
         19,
         {{3, 3, 20, 5}, {3, 8, 20, 8}}},
    });
}

TEST(HorizontalGroupTest, Measuring) {
    Ref<HorizontalGroup> empty = make<HorizontalGroup>();
    // The pads are given as top, left, bottom, right, so the height is 1 + 3 and the width 2 + 4.
    empty->space(5).pad(1, 2, 3, 4);
    EXPECT_EQ(empty->getPrefHeight(), 4);
    EXPECT_EQ(empty->getPrefWidth(), 6); // no gap without children, not minus one

    Ref<HorizontalGroup> rounded = make<HorizontalGroup>();
    rounded->padLeft(10.5f);
    rounded->addActor(stub(10, 5));
    // Preferred sizes are rounded too: 10.5 + 10 = 20.5 gives 21.
    EXPECT_EQ(rounded->getPrefWidth(), 21);
    EXPECT_EQ(rounded->getRows(), 1);

    Ref<HorizontalGroup> wrapped = make<HorizontalGroup>();
    wrapped->wrap();
    // A wrapping group without children has no rows, while one that does not wrap reports a single
    // row.
    EXPECT_EQ(wrapped->getRows(), 0);
    wrapped->addActor(stub(20, 5));
    wrapped->addActor(stub(20, 8));
    Ref<StubWidget> wide = stub(25, 0, 50, 4, 0, 0);
    wrapped->addActor(wide);
    wrapped->setWidth(30);
    EXPECT_EQ(wrapped->getPrefWidth(), 0);
    // Two children of 20 do not share a width of 30, so each child gets its own row: 5 + 8 + 4 =
    // 17.
    EXPECT_EQ(wrapped->getPrefHeight(), 17);
    EXPECT_EQ(wrapped->getRows(), 3);
    wrapped->validate();
    EXPECT_EQ(wide->getWidth(), 30);
    wrapped->setWidth(20); // narrower than the wide child's minimum
    wrapped->validate();
    EXPECT_EQ(wide->getWidth(), 25);
}

TEST(HorizontalGroupTest, SettingsWaitForTheNextInvalidation) {
    Ref<HorizontalGroup> group = make<HorizontalGroup>();
    Ref<StubWidget> a = stub(10, 5), b = stub(10, 5);
    group->addActor(a);
    group->addActor(b);
    group->setSize(100, 5);
    group->validate();
    ASSERT_EQ(b->getX(), 10);
    // The setter leaves the layout valid, so the following validate() does nothing and the old
    // position of 10 stays. After an explicit invalidate() the gap counts: 10 + 5 = 15.
    group->space(5);
    group->validate();
    EXPECT_EQ(b->getX(), 10);
    group->invalidate();
    group->validate();
    EXPECT_EQ(b->getX(), 15);
}

TEST(HorizontalGroupTest, AChildThatGrewUnseenStaysInTheLastRow) {
    Ref<HorizontalGroup> group = make<HorizontalGroup>();
    group->wrap();
    Ref<StubWidget> a = stub(10, 5), b = stub(10, 5), c = stub(10, 5);
    for (const auto &child : {a, b, c})
        group->addActor(child);
    group->setSize(30, 5);
    group->validate();
    ASSERT_EQ(group->getRows(), 1);
    a->prefWidth = 25; // no invalidation: the measured rows are stale
    b->prefWidth = 25;
    // The layout is called directly because validate() would skip a group that is still valid. At
    // 25 wide, neither neighbour fits beside the other in 30, so the pass meets two more rows than
    // were measured.
    group->layout();
    // Each overflow starts another row with the sizes of the last measured one, never reading past them.
    EXPECT_EQ(b->getY(), a->getY() - 5);
    EXPECT_EQ(c->getY(), b->getY() - 5);
}

TEST(VerticalGroupTest, LayoutCases) {
    // The third child prefers a height of 30 but can shrink to 12, so in a group 20 high it
    // becomes 20.
    std::vector<Child> tall = {{0, 0, 5, 8, 0}, {0, 0, 6, 8, 0}, {0, 12, 7, 30, 0}};
    // In the first case the top child starts at 30 - 1 - 5 = 24 and the next at 24 - 2 - 10 = 12.
    // Halves round up, also below zero: 2.5 gives 3, -2.5 gives -2. With a fill of 0.5, half of 20
    // is 10, but the second child's minimum keeps it at 12. The last case leaves 25 - 2 - 3 = 20
    // between the pads.
    runCases<VerticalGroup>({
        {"a column with space and pads",
         {{0, 0, 10, 5, 0}, {0, 0, 20, 10, 0}},
         [](VerticalGroup &g) { g.space(2).pad(1); },
         50,
         30,
         {{20, 24, 10, 5}, {15, 12, 20, 10}}},
        {"reversed, the last child is on top",
         {{0, 0, 10, 5, 0}, {0, 0, 20, 10, 0}},
         [](VerticalGroup &g) { g.space(2).pad(1).reverse(); },
         50,
         30,
         {{20, 12, 10, 5}, {15, 19, 20, 10}}},
        {"positions round half up",
         {{0, 0, 5, 5, 0}, {0, 0, 15, 5, 0}},
         [](VerticalGroup &g) { g.expand().left(); },
         10,
         10,
         {{3, 5, 5, 5}, {-2, 0, 15, 5}}},
        {"fill and column alignment",
         {{3, 0, 10, 5, 0}, {12, 0, 2, 5, 0}},
         [](VerticalGroup &g) { g.fill(0.5f).columnLeft().expand().bottom(); },
         20,
         20,
         {{0, 5, 10, 5}, {0, 0, 12, 5}}},
        {"wrapped columns",
         tall,
         [](VerticalGroup &g) { g.wrap(); },
         13,
         20,
         {{1, 10, 5, 8}, {0, 2, 6, 8}, {6, 0, 7, 20}}},
        {"a tall child keeps out of the pads",
         {{0, 12, 7, 30, 0}},
         [](VerticalGroup &g) { g.wrap().pad(2, 0, 3, 0); },
         7,
         25,
         {{0, 3, 7, 20}}},
    });
}

TEST(VerticalGroupTest, Measuring) {
    Ref<VerticalGroup> empty = make<VerticalGroup>();
    empty->space(5).pad(1, 2, 3, 4);
    EXPECT_EQ(empty->getPrefHeight(), 4); // no gap without children, not minus one
    EXPECT_EQ(empty->getPrefWidth(), 6);
    EXPECT_EQ(empty->getColumns(), 1);

    Ref<VerticalGroup> wrapped = make<VerticalGroup>();
    wrapped->wrap();
    wrapped->addActor(stub(5, 8));
    wrapped->addActor(stub(6, 8));
    wrapped->addActor(stub(0, 12, 7, 30, 0, 0));
    wrapped->setHeight(20);
    EXPECT_EQ(wrapped->getPrefHeight(), 0);
    // The first two children share a column, 8 + 8 = 16 within 20, and the third needs its own.
    // The widest of each column add up to 6 + 7 = 13.
    EXPECT_EQ(wrapped->getPrefWidth(), 13);
    EXPECT_EQ(wrapped->getColumns(), 2);
}

// Each setter replaces the bits of its own axis and keeps the other: bottom() drops TOP but leaves
// LEFT. Centring clears both axes and leaves 1.
TEST(VerticalGroupTest, AlignmentSetters) {
    Ref<VerticalGroup> group = make<VerticalGroup>();
    EXPECT_EQ(group->getAlign(), TOP);
    group->left();
    EXPECT_EQ(group->getAlign(), TOP | LEFT);
    group->bottom();
    EXPECT_EQ(group->getAlign(), BOTTOM | LEFT);
    group->center();
    EXPECT_EQ(group->getAlign(), 1);
    group->columnRight().columnLeft();
    group->columnTop();
    EXPECT_EQ(group->getTouchable(), Touchable::childrenOnly);
}

TEST(VerticalGroupTest, AChildThatGrewUnseenStaysInTheLastColumn) {
    Ref<VerticalGroup> group = make<VerticalGroup>();
    group->wrap();
    Ref<StubWidget> a = stub(5, 8), b = stub(6, 8), c = stub(0, 12, 7, 30, 0, 0);
    for (const auto &child : {a, b, c})
        group->addActor(child);
    group->setSize(13, 20);
    group->validate();
    ASSERT_EQ(group->getColumns(), 2);
    // Now 8 + 15 = 23 exceeds 20, so the second child moves to the second column. That one starts
    // at 6 and is 7 wide, which centres a width of 6 at 6.5, rounded to 7. The third child then
    // starts at 6 + 7 = 13.
    b->prefHeight = 15; // no invalidation: the measured columns are stale
    group->layout();
    // Each overflow starts another column with the sizes of the last measured one, never reading past them.
    EXPECT_EQ(b->getX(), 7);
    EXPECT_EQ(c->getX(), 13);
}

} // namespace
} // namespace vuz
