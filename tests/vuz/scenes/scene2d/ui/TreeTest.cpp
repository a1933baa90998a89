/*
 * Builds small trees of named nodes and checks the tree's flat list of row actors against the
 * nodes' hierarchy. A node's actor is a child of the tree only while the node is visible, so
 * rows() shows the effect of expanding, inserting, moving and removing. Clicks are aimed by row
 * index and turned into coordinates from the fixed row height, and stub drawables record where
 * icons and highlights are drawn. A second, smaller fixture reads tree styles from a skin file.
 */
#include "vuz/scenes/scene2d/ui/Tree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/ErrorMessage.h"
#include "support/scene/Changes.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/SceneFixture.h"
#include "support/scene/SkinFixture.h"
#include "vuz/Input.h"
#include "vuz/math/Rectangle.h"
#include "vuz/scenes/scene2d/ui/Skin.h"

namespace vuz {
namespace {

using Node = Tree::Node;
using test::errorMessageOf;
using test::StubDrawable;

// A tree 100 x 200 at the stage's origin; rows are 40 x 10 stub widgets 14 apart (4 of spacing), and the
// plus and minus icons are 8 wide, so row i's actor stands at y = 200 - 2 - 10 - 14 i and x = 10 + 8 level.
class TreeTest : public test::SceneTest {
protected:
    TreeTest() {
        app.input().setInputProcessor(stage);
        style->plus = plus;
        style->minus = minus;
        style->selection = highlight;
        style->over = over;
        tree = make<Tree>(style);
        tree->setBounds(0, 0, 100, 200);
        stage->addActor(tree);
        tree->addListener(changes);
    }

    // The actor doubles as the node's value, so looking a node up by value and reading the
    // selected value can be checked against the actor.
    Ref<Node> node(const std::string &name) {
        Ref<Node> made = make<Node>(test::stub(40, 10, name));
        made->setValue(made->getActor());
        return made;
    }
    // The names of the tree's children, in order.
    std::vector<std::string> rows() {
        // Descendants of a collapsed node are not children of the tree, so they do not appear in
        // this list.
        std::vector<std::string> names;
        SnapshotArray<Ref<Actor>> &children = tree->getChildren();
        for (int32_t i = 0; i < children.size; i++)
            names.push_back(children.get(i)->getName());
        return names;
    }
    std::vector<std::string> selected() {
        std::vector<std::string> names;
        // The names come in the order of selection, not of the rows, so a range selected upwards
        // reads from the bottom.
        Array<Ref<Node>> &items = *tree->getSelection().items().orderedItems();
        for (int32_t i = 0; i < items.size; i++)
            names.push_back(items.get(i)->getActor()->getName());
        return names;
    }
    // A click at x on the row with that index, laid out first.
    void click(float x, int row) {
        // Expanding, inserting or changing an icon moves rows, and a click aimed before the new
        // layout could land on another one.
        tree->validate();
        // This is the middle of a 14 high row: 193 for row 0, 165 for row 2.
        float y = 200 - 7 - 14 * static_cast<float>(row);
        touchDown(x, y);
        touchUp(x, y);
    }
    void shiftClick(float x, int row) {
        // Shift has to be down during the whole click and is let go afterwards, so that a later
        // plain click does not extend the range.
        app.input().pressKey(Input::Keys::SHIFT_LEFT);
        click(x, row);
        app.input().releaseKey(Input::Keys::SHIFT_LEFT);
        app.frame();
    }
    // Root nodes R0 .. R(count - 1).
    std::vector<Ref<Node>> roots(int count) {
        std::vector<Ref<Node>> made;
        for (int i = 0; i < count; i++) {
            made.push_back(node("R" + std::to_string(i)));
            tree->add(made.back());
        }
        return made;
    }

    Ref<StubDrawable> plus = make<StubDrawable>(0, 0, 0, 0, 8, 8);
    Ref<StubDrawable> minus = make<StubDrawable>(0, 0, 0, 0, 8, 8);
    Ref<StubDrawable> highlight = make<StubDrawable>(0, 0, 0, 0);
    Ref<StubDrawable> over = make<StubDrawable>(0, 0, 0, 0);
    Ref<Tree::TreeStyle> style = make<Tree::TreeStyle>();
    Ref<test::Changes> changes = make<test::Changes>();
    Ref<Tree> tree;
};

TEST_F(TreeTest, ExpandingInsertsTheVisibleDescendantsRightAfterTheNode) {
    Ref<Node> a = node("A"), a1 = node("A1"), a2 = node("A2"), a2a = node("A2a"), b = node("B");
    a2->add(a2a);
    // A node can be expanded before it belongs to a tree; the state is kept, so A2a appears as
    // soon as A opens.
    a2->setExpanded(true);
    a->add(a1);
    a->add(a2);
    tree->add(a);
    tree->add(b);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B"}));
    a->setExpanded(true);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "A1", "A2", "A2a", "B"}));
    EXPECT_EQ(a->countActors(), 4);

    // Children inserted into an expanded node land at their row.
    Ref<Node> x = node("X"), y = node("Y"), first = node("F");
    // The index counts A's direct children, not rows. X goes between A1 and A2, and Y, added last,
    // comes after A2a because A2's visible subtree lies before it.
    a->insert(1, x);
    a->add(y);
    a->insert(0, first);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "F", "A1", "X", "A2", "A2a", "Y", "B"}));

    // Removing a node takes its visible descendants out too, so A2a goes along with A2.
    a2->remove();
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "F", "A1", "X", "Y", "B"}));
    a->setExpanded(false);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B"}));
    a->setExpanded(true);
    a->clearChildren();
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(a->hasChildren());
}

TEST_F(TreeTest, MovingARootNodeAccountsForItsRemovalFirst) {
    Ref<Node> a = node("A"), a1 = node("A1"), b = node("B"), c = node("C");
    a->add(a1);
    a->setExpanded(true);
    tree->add(a);
    tree->add(b);
    tree->add(c);
    tree->insert(0, a);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "A1", "B", "C"})) << "at its own index nothing changes";
    // The index refers to the list as it stands before the move. In A, B, C, index 2 means before
    // C; taking A out first makes it 1, giving B, A, C. Index 3 below equals the size and means
    // the end.
    tree->insert(2, a);
    EXPECT_EQ(rows(), (std::vector<std::string>{"B", "A", "A1", "C"}));
    tree->insert(3, a);
    EXPECT_EQ(rows(), (std::vector<std::string>{"B", "C", "A", "A1"}));

    // A child made a root node leaves its parent.
    tree->insert(0, a1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A1", "B", "C", "A"}));
    EXPECT_EQ(a1->getParent(), nullptr);
    EXPECT_FALSE(a->hasChildren());

    // Reordering the root nodes directly, then putting their actors in that order.
    tree->getRootNodes().reverse();
    // Reversing the array changes only the nodes' order; the actors keep their old order until
    // this call.
    tree->updateRootNodes();
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "C", "B", "A1"}));

    // A new actor takes the old one's row.
    b->setActor(test::stub(40, 10, "B2"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "C", "B2", "A1"}));
    tree->remove(c);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B2", "A1"}));
}

TEST_F(TreeTest, AClickLeftOfTheRowTogglesAndAClickOnTheRowSelects) {
    Ref<Node> a = node("A"), a1 = node("A1");
    a->add(a1);
    tree->add(a);
    // The row's actor starts at x = 10, so x = 4 lies in the area of the expand icon and does not
    // select.
    click(4, 0);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(tree->getSelection().isEmpty());
    click(4, 0);
    EXPECT_FALSE(a->isExpanded());
    app.clock().advance(std::chrono::seconds(1));
    click(20, 0);
    EXPECT_EQ(selected(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(tree->getSelectedNode(), a);
    EXPECT_EQ(tree->getSelectedValue(), a->getActor());
    EXPECT_EQ(changes->count, 1);

    // A node with an icon toggles only left of the icon.
    a->setIcon(make<StubDrawable>(0, 0, 0, 0, 6, 6));
    // A node's icon widens its row, so the tree is told to lay out again; click() then validates
    // it.
    tree->invalidate();
    // The row's actor now starts at 18, its icon at 10.
    app.clock().advance(std::chrono::seconds(1));
    // The icon starts at 10, so x = 11 is on it and does not toggle, while x = 9 is left of it and
    // does.
    click(11, 0);
    EXPECT_FALSE(a->isExpanded());
    click(9, 0);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(selected(), (std::vector<std::string>{"A"}));
}

TEST_F(TreeTest, ShiftRangesRunFromTheAnchorInBothDirections) {
    std::vector<Ref<Node>> r = roots(6);
    click(20, 2);
    shiftClick(20, 5);
    EXPECT_EQ(selected(), (std::vector<std::string>{"R2", "R3", "R4", "R5"}));

    app.clock().advance(std::chrono::seconds(1));
    click(20, 4);
    EXPECT_EQ(selected(), (std::vector<std::string>{"R4"}));
    // The range runs from R4, the last row clicked without shift, so going up it is collected as
    // R4, R3, R2, R1.
    shiftClick(20, 1);
    EXPECT_EQ(selected(), (std::vector<std::string>{"R4", "R3", "R2", "R1"}));
    // Another shift click keeps the anchor.
    app.clock().advance(std::chrono::seconds(1));
    // The new range replaces the old one instead of adding to it, so R3 to R1 drop out and R4
    // remains as the start.
    shiftClick(20, 5);
    EXPECT_EQ(selected(), (std::vector<std::string>{"R4", "R5"}));
}

TEST_F(TreeTest, ANodeThatIsNotSelectableIsNeitherChosenNorCollected) {
    std::vector<Ref<Node>> r = roots(5);
    Ref<Node> child = node("C");
    r[2]->add(child);
    r[2]->setExpanded(true);
    r[2]->setSelectable(false);
    click(20, 2);
    EXPECT_TRUE(tree->getSelection().isEmpty());
    app.clock().advance(std::chrono::seconds(1));
    click(20, 1);
    // The rows are R0, R1, R2, C, R3, R4, so index 5 is R4. The range skips R2 together with its
    // visible child, which is why C is missing although nothing made C itself unselectable.
    shiftClick(20, 5);
    EXPECT_EQ(selected(), (std::vector<std::string>{"R1", "R3", "R4"}));
}

TEST_F(TreeTest, RowsOutsideTheCullingAreaGetNoIcons) {
    Ref<StubDrawable> icon = make<StubDrawable>(0, 0, 0, 0, 4, 4);
    for (const Ref<Node> &root : roots(8))
        root->setIcon(icon);
    tree->validate();
    tree->draw(*batch, 1);
    EXPECT_EQ(icon->draws.size(), 8u);

    // Rows 2 and 3 stand at y 160 and 146.
    Rectangle area(0, 150, 100, 15);
    // The area spans y 150 to 165. Row 2 covers 160 to 170 and row 3 covers 146 to 156, so both
    // overlap it in part and are still drawn; rows 1 and 4, at 174 and 132, lie outside.
    tree->setCullingArea(&area);
    icon->draws.clear();
    tree->draw(*batch, 1);
    ASSERT_EQ(icon->draws.size(), 2u);
    // The 4 high icon is centred in the 10 high row: (10 - 4) / 2 = 3.
    EXPECT_EQ(icon->draws[0].y, 160 + 3);
    EXPECT_EQ(icon->draws[1].y, 146 + 3);
    // The tree was given the address of a local variable and lives longer than it, so the pointer
    // is taken back before the test ends.
    tree->setCullingArea(nullptr);
}

TEST_F(TreeTest, DrawingHighlightsTheSelectedAndHoveredRowsAndPlacesTheExpandIcons) {
    Ref<Node> a = node("A"), a1 = node("A1"), b = node("B");
    a->add(a1);
    tree->add(a);
    tree->add(b);
    a->setExpanded(true);
    tree->getSelection().set(a1);
    tree->validate();
    // Screen y runs down and stage y up on a stage 480 high, so this is stage y 165, the middle of
    // row 2, which is B.
    stage->mouseMoved(30, 480 - (200 - 7 - 28));
    EXPECT_EQ(tree->getOverNode(), b);
    EXPECT_EQ(tree->getOverValue(), b->getActor());
    tree->draw(*batch, 1);
    ASSERT_EQ(highlight->draws.size(), 1u);
    // A band covers the whole row including its spacing, so it starts 2 below the actor and is 10
    // + 4 = 14 high.
    EXPECT_EQ(highlight->draws[0].y, 174 - 2);
    EXPECT_EQ(highlight->draws[0].height, 14);
    EXPECT_EQ(highlight->draws[0].width, 100);
    ASSERT_EQ(over->draws.size(), 1u);
    EXPECT_EQ(over->draws[0].y, 160 - 2);
    ASSERT_EQ(minus->draws.size(), 1u);
    EXPECT_EQ(minus->draws[0].x, 0);
    EXPECT_EQ(minus->draws[0].y, 188 + 1);
    EXPECT_TRUE(plus->draws.empty());
    EXPECT_EQ(a1->getActor()->getX(), 18) << "one indent further";

    // On the desktop the pointer left of the icons shows the hover form of the expand icon.
    Ref<StubDrawable> minusOver = make<StubDrawable>(0, 0, 0, 0, 8, 8);
    // The tree holds this same style object, so the new drawable takes effect without another
    // setStyle().
    style->minusOver = minusOver;
    app.setType(Application::ApplicationType::Desktop);
    // The position is given to the input as well as to the stage. Stage y 193 is the middle of row
    // 0, and x = 4 is left of its actor at 10.
    app.input().moveTouch(4, 480 - 193, 0);
    stage->mouseMoved(4, 480 - 193);
    tree->draw(*batch, 1);
    EXPECT_EQ(minusOver->draws.size(), 1u);
}

TEST_F(TreeTest, PreferredSizeCountsIndentsIconsAndSpacing) {
    Ref<Node> a = node("A"), a1 = node("A1");
    a->add(a1);
    tree->add(a);
    EXPECT_EQ(tree->getPrefWidth(), 8 + 40);
    EXPECT_EQ(tree->getPrefHeight(), 14);
    a->setExpanded(true);
    EXPECT_EQ(tree->getPrefWidth(), 8 + 8 + 40) << "the child is indented";
    EXPECT_EQ(tree->getPrefHeight(), 28);
    // The icon adds its width 6 and 4 of spacing, and the padding of 3 counts on both sides, so
    // the width is 56 + 10 + 6 = 72. Being higher than the actor, the icon also sets its row's
    // height: 12 + 4 = 16, next to 14 for A.
    a1->setIcon(make<StubDrawable>(0, 0, 0, 0, 6, 12));
    tree->setPadding(3);
    tree->invalidate();
    EXPECT_EQ(tree->getPrefWidth(), 8 + 8 + 40 + 4 + 6 + 6);
    EXPECT_EQ(tree->getPrefHeight(), 14 + 16);
    EXPECT_EQ(tree->getIndentSpacing(), 8) << "taken from the plus and minus icons";
}

TEST_F(TreeTest, FindingAndRestoringExpandedNodes) {
    Ref<Node> a = node("A"), a1 = node("A1"), a1x = node("A1x"), b = node("B"), b1 = node("B1");
    a1->add(a1x);
    a->add(a1);
    b->add(b1);
    tree->add(a);
    tree->add(b);
    EXPECT_EQ(tree->findNode(a1x->getValue()), a1x) << "inside a collapsed subtree";
    EXPECT_EQ(tree->findNode(make<Object>()), nullptr);
    EXPECT_EQ(a->findNode(b1->getValue()), nullptr);
    EXPECT_EQ(a1x->getLevel(), 3);
    EXPECT_EQ(a->getLevel(), 1);
    EXPECT_TRUE(a->isAscendantOf(a1x.get()));
    EXPECT_TRUE(a1x->isDescendantOf(a.get()));
    EXPECT_TRUE(a->isDescendantOf(a.get()));
    EXPECT_FALSE(b->isAscendantOf(a1x.get()));

    // expandTo() opens the ancestors A1 and A but not the node itself, so A1x is not among the
    // values collected below.
    a1x->expandTo();
    b->setExpanded(true);
    Array<Ref<Object>> values;
    tree->findExpandedValues(values);
    ASSERT_EQ(values.size, 3);
    EXPECT_EQ(values.get(0), a1->getValue()) << "descendants before their node";
    EXPECT_EQ(values.get(1), a->getValue());
    EXPECT_EQ(values.get(2), b->getValue());
    std::vector<std::string> before = rows();
    tree->collapseAll();
    EXPECT_EQ(rows(), (std::vector<std::string>{"A", "B"}));
    // A1 comes first in the values while A is still collapsed, so restoring has to find and expand
    // nodes that are not visible yet.
    tree->restoreExpandedValues(values);
    EXPECT_EQ(rows(), before);
    tree->expandAll();
    EXPECT_TRUE(a1->isExpanded());

    EXPECT_EQ(errorMessageOf([] { make<Node>(nullptr); }), "actor cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { tree->findNode(nullptr); }), "value cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { a->findNode(nullptr); }), "value cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { a->isAscendantOf(nullptr); }), "node cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { a->isDescendantOf(nullptr); }), "node cannot be null.");
    EXPECT_EQ(errorMessageOf([&] { tree->setStyle(nullptr); }), "style cannot be null.");
}

TEST_F(TreeTest, ARefusedNodeLeavesEveryTreeAsItWas) {
    Ref<Node> a = node("A"), a1 = node("A1"), b = node("B");
    a->add(a1);
    a->setExpanded(true);
    tree->add(a);
    tree->add(b);
    // A node may be made without an actor; it is refused only when it is added to a tree or a
    // parent.
    Ref<Node> bare = make<Node>();
    struct Case {
        const char *name;
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {"a null root", [&] { tree->add(nullptr); }, "node cannot be null."},
        {"a null child", [&] { a->insert(0, nullptr); }, "node cannot be null."},
        {"removing null from the tree", [&] { tree->remove(nullptr); }, "node cannot be null."},
        {"removing a null child", [&] { a->remove(nullptr); }, "node cannot be null."},
        {"a root without an actor", [&] { tree->add(bare); }, "actor cannot be null."},
        {"a child without an actor", [&] { a->add(bare); }, "actor cannot be null."},
        {"taking the actor away", [&] { b->setActor(nullptr); }, "actor cannot be null."},
        {"a child moved to a root index past the end", [&] { tree->insert(3, a1); }, "index can't be > size: 3 > 2"},
        {"a root moved past the end", [&] { tree->insert(3, a); }, "index can't be > size: 3 > 2"},
        {"a child index past the end", [&] { a->insert(2, node("X")); }, "index can't be > size: 2 > 1"},
    };
    // The cases share one tree, so the arguments have to be checked before anything is detached.
    // If moving A1 to root index 3 took it from A first, the refusal would leave it with no place,
    // and the checks after the call would fail.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
        EXPECT_EQ(rows(), (std::vector<std::string>{"A", "A1", "B"}));
        EXPECT_EQ(a1->getParent(), a.get());
        EXPECT_EQ(tree->getRootNodes().size, 2);
    }
    tree->insert(2, a);
    EXPECT_EQ(rows(), (std::vector<std::string>{"B", "A", "A1"})) << "the last index still moves a root to the end";
}

TEST_F(TreeTest, AChildOutlivingItsParentForgetsIt) {
    Ref<Node> a = node("A"), a1 = node("A1"), a1x = node("A1x");
    a1->add(a1x);
    a->add(a1);
    a->setExpanded(true);
    tree->add(a);
    a->remove(a1);
    EXPECT_EQ(a1->getParent(), a.get()) << "a removed child keeps its link";
    tree->clearChildren();
    // The tree has let go of A, so this drops the last reference. A child does not own its parent,
    // and the link reads as null once the parent is gone.
    a.reset();
    EXPECT_EQ(a1->getParent(), nullptr);
    EXPECT_EQ(a1->getLevel(), 1);
    EXPECT_EQ(a1x->getLevel(), 2);
    // Climbing from A1x stops at A1, whose parent no longer exists; A1 is expanded, so both rows
    // appear when it is added.
    a1x->expandTo();
    tree->add(a1);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A1", "A1x"}));
}

TEST_F(TreeTest, ClearingForgetsRootsHoverAndSelection) {
    std::vector<Ref<Node>> r = roots(3);
    tree->getSelection().set(r[1]);
    tree->setOverNode(r[0]);
    tree->clearChildren();
    EXPECT_TRUE(tree->getRootNodes().isEmpty());
    EXPECT_TRUE(tree->getSelection().isEmpty());
    EXPECT_EQ(tree->getOverNode(), nullptr);
    EXPECT_TRUE(rows().empty());
}

class TreeSkinTest : public test::SkinFixture {
protected:
    // The skin is disposed while the base fixture, which made its atlas, still exists.
    ~TreeSkinTest() override { skin->dispose(); }
    Ref<Skin> skin = make<Skin>(atlas());
};

TEST_F(TreeSkinTest, AStyleReadFromASkinFileBuildsATree) {
    skin->load(skinFile("{ TreeStyle: { default: { plus: frame, minus: plain },"
                        " marked: { parent: default, selection: frame } } }"));
    Ref<Tree> plain = make<Tree>(skin);
    EXPECT_EQ(plain->getStyle()->plus, skin->getDrawable("frame"));
    EXPECT_EQ(plain->getStyle()->selection, nullptr);
    EXPECT_EQ(plain->getIndentSpacing(), 24) << "the wider of plus and minus";
    // The marked style names only a selection; plus and minus come from the default style given as
    // its parent.
    Ref<Tree> marked = make<Tree>(skin, "marked");
    EXPECT_EQ(marked->getStyle()->minus, skin->getDrawable("plain"));
    EXPECT_EQ(marked->getStyle()->selection, skin->getDrawable("frame"));
    Tree::TreeStyle copy(*marked->getStyle());
    EXPECT_EQ(copy.selection, marked->getStyle()->selection);
}

} // namespace
} // namespace vuz
