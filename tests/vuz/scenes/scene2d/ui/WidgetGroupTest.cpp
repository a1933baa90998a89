/*
 * Pins down when widgets and groups lay themselves out: while filling a parent, over repeated
 * passes, with layout disabled, when packed and when drawn. The stubs count their layout calls,
 * and the tests compare those counts and needsLayout after validate, pack or draw. Staleness
 * climbs from a child to its ascendants through invalidateHierarchy, while switching layout on or
 * off goes down to the descendants.
 */
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

#include <gtest/gtest.h>

#include "support/scene/LayoutStubs.h"
#include "support/scene/RecordingBatch.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/ui/Widget.h"

namespace vuz {
namespace {

using test::stub;
using test::StubWidget;

// Counts its layouts; can keep asking for more, and can grow its preferred width with each one.
class CountingWidgetGroup : public WidgetGroup {
public:
    int layouts = 0;
    bool nagging = false;
    bool growing = false;

    // Depends on the number of layouts so far: 0 before the first, 10 after it, 20 after the
    // second.
    float getPrefWidth() override { return growing ? static_cast<float>(layouts * 10) : 0; }
    void layout() override {
        layouts++;
        // Invalidating from inside layout leaves the group stale when layout returns, which is
        // what makes validate consider another pass.
        if (nagging) invalidate();
    }
};

class WidgetGroupTest : public test::SceneTest {};

TEST_F(WidgetGroupTest, FillParentUnderTheRootTakesTheStageSize) {
    // Makes the root's size differ from the stage's, so the checks below can tell which of the two
    // was used.
    stage->getRoot().setSize(10, 20);
    Ref<StubWidget> widget = stub(0, 0);
    Ref<CountingWidgetGroup> group = make<CountingWidgetGroup>();
    for (Layout *layout : {static_cast<Layout *>(widget.get()), static_cast<Layout *>(group.get())}) {
        layout->setFillParent(true);
        layout->validate();
    }
    EXPECT_EQ(widget->getWidth(), 0); // no parent: nothing to fill
    stage->addActor(widget);
    stage->addActor(group);
    widget->validate();
    group->validate();
    EXPECT_EQ(widget->getWidth(), WIDTH);
    EXPECT_EQ(widget->getHeight(), HEIGHT);
    EXPECT_EQ(group->getWidth(), WIDTH);
    EXPECT_EQ(group->getHeight(), HEIGHT);

    // Deeper down, the parent's size.
    Ref<Group> holder = test::groupAt(0, 0, 30, 40);
    stage->addActor(holder);
    // Moves the widget from the stage's root to the holder, so its parent is no longer the root
    // and the holder's 30 by 40 applies.
    holder->addActor(widget);
    widget->validate();
    EXPECT_EQ(widget->getWidth(), 30);
    EXPECT_EQ(widget->getHeight(), 40);
}

TEST_F(WidgetGroupTest, FillParentGroupOfTheParentsSizeStaysValid) {
    Ref<Group> holder = test::groupAt(0, 0, 30, 40);
    Ref<CountingWidgetGroup> group = make<CountingWidgetGroup>();
    holder->addActor(group);
    group->setFillParent(true);
    group->validate();
    EXPECT_EQ(group->layouts, 1);
    // The group already has the parent's size, so filling it again must not count as a change;
    // otherwise each validate would cost a layout.
    group->validate();
    EXPECT_FALSE(group->needsLayout());
    EXPECT_EQ(group->layouts, 1);
    // The test does not invalidate the group itself: validate has to pick up the new parent width,
    // 31 instead of 30, and lay out once more.
    holder->setSize(31, 40);
    group->validate();
    EXPECT_EQ(group->layouts, 2);
}

TEST_F(WidgetGroupTest, LayoutPassesAreBoundedAtTheRootAndSingleWhenNested) {
    Ref<CountingWidgetGroup> root = make<CountingWidgetGroup>();
    root->nagging = true;
    root->validate();
    // A group that asks again in every layout would never settle, so validate stops after six
    // passes and leaves it stale.
    EXPECT_EQ(root->layouts, 6);
    EXPECT_TRUE(root->needsLayout());

    Ref<CountingWidgetGroup> nested = make<CountingWidgetGroup>();
    nested->nagging = true;
    Ref<CountingWidgetGroup> parent = make<CountingWidgetGroup>();
    parent->addActor(nested);
    nested->validate();
    // Directly inside another widget group there is one pass and no repeat, even though the group
    // is stale again.
    EXPECT_EQ(nested->layouts, 1);
    EXPECT_TRUE(nested->needsLayout());

    // Under a plain group the bound is the root's again.
    Ref<CountingWidgetGroup> underPlain = make<CountingWidgetGroup>();
    underPlain->nagging = true;
    Ref<Group> plain = make<Group>();
    plain->addActor(underPlain);
    underPlain->validate();
    EXPECT_EQ(underPlain->layouts, 6);
}

TEST_F(WidgetGroupTest, DisabledLayoutStopsAWidgetsInvalidationButNotAGroups) {
    Ref<CountingWidgetGroup> outer = make<CountingWidgetGroup>();
    Ref<CountingWidgetGroup> inner = make<CountingWidgetGroup>();
    Ref<StubWidget> widget = stub(0, 0);
    outer->addActor(inner);
    inner->addActor(widget);
    // Both groups have to be clean first, or the checks after the widget's invalidation would
    // prove nothing.
    outer->validate();
    inner->validate();
    ASSERT_FALSE(outer->needsLayout());
    ASSERT_FALSE(inner->needsLayout());

    widget->setLayoutEnabled(false);
    // With its layout disabled, the widget does not pass the invalidation on to its parent.
    widget->invalidateHierarchy();
    EXPECT_FALSE(inner->needsLayout());

    inner->setLayoutEnabled(false); // reaches the widget too, and does not invalidate the group
    EXPECT_FALSE(inner->needsLayout());
    // Unlike the widget, a disabled group still marks itself and its ascendants stale.
    inner->invalidateHierarchy();
    EXPECT_TRUE(inner->needsLayout());
    EXPECT_TRUE(outer->needsLayout());
    int layouts = inner->layouts;
    // Disabled layout does stop the layout itself: the group is stale, yet validate leaves the
    // count alone.
    inner->validate();
    EXPECT_EQ(inner->layouts, layouts);

    // Enabling a widget again invalidates its ascendants.
    outer->validate();
    widget->setLayoutEnabled(true);
    EXPECT_TRUE(widget->needsLayout());
    EXPECT_TRUE(inner->needsLayout());
}

TEST_F(WidgetGroupTest, DisablingReachesLayoutsInsidePlainGroups) {
    Ref<CountingWidgetGroup> group = make<CountingWidgetGroup>();
    // A plain group has no layout switch of its own, so the setting has to pass through it to
    // reach the two layouts inside.
    Ref<Group> plain = make<Group>();
    Ref<StubWidget> deep = stub(0, 0);
    Ref<CountingWidgetGroup> deepGroup = make<CountingWidgetGroup>();
    group->addActor(plain);
    plain->addActor(deep);
    plain->addActor(deepGroup);
    group->setLayoutEnabled(false);
    EXPECT_FALSE(deep->isLayoutEnabled());
    EXPECT_FALSE(deepGroup->isLayoutEnabled());
    // The widget has never been laid out, so only the disabled switch keeps this validate from
    // doing it.
    deep->validate();
    EXPECT_EQ(deep->layouts, 0);
    group->setLayoutEnabled(true);
    EXPECT_TRUE(deep->isLayoutEnabled());
}

TEST_F(WidgetGroupTest, PackValidatesAGroupTwiceAndAWidgetOnce) {
    Ref<CountingWidgetGroup> group = make<CountingWidgetGroup>();
    group->growing = true;
    group->pack();
    // The first layout changed the preferred width; the second pack step applied it.
    EXPECT_EQ(group->layouts, 2);
    // The first step packs to width 0 and its layout raises the preference to 10; the second step
    // applies 10, and its layout raises the preference to 20. Pack stops there, so the width stays
    // 10.
    EXPECT_EQ(group->getWidth(), 10);

    Ref<StubWidget> widget = stub(12, 7);
    widget->pack();
    EXPECT_EQ(widget->layouts, 1);
    EXPECT_EQ(widget->getWidth(), 12);
    EXPECT_EQ(widget->getHeight(), 7);
}

TEST_F(WidgetGroupTest, ChangesMakeTheTreeStaleAndDrawingValidatesIt) {
    Ref<CountingWidgetGroup> group = make<CountingWidgetGroup>();
    Ref<StubWidget> widget = stub(5, 5);
    group->addActor(widget);
    // No validate call comes first: drawing the group lays out the group and then its child.
    group->draw(*batch, 1);
    EXPECT_EQ(group->layouts, 1);
    EXPECT_EQ(widget->layouts, 1);
    group->draw(*batch, 1);
    EXPECT_EQ(group->layouts, 1); // nothing changed: nothing laid out

    widget->setSize(6, 6); // a real size change invalidates the widget only
    EXPECT_TRUE(widget->needsLayout());
    EXPECT_FALSE(group->needsLayout());
    // Setting the same size again changes nothing. The widget's second layout comes from the
    // change from 5 to 6 above.
    widget->setSize(6, 6);
    group->draw(*batch, 1);
    EXPECT_EQ(widget->layouts, 2);
    EXPECT_EQ(group->layouts, 1);

    widget->remove(); // a child leaving invalidates the group
    EXPECT_TRUE(group->needsLayout());
}

} // namespace
} // namespace vuz
