/*
 * Checks the two simple layout parents: a stack lays its children over one another, a container
 * places a single actor with alignment, fill and padding. Sizes are first measured from the
 * children, then setSize() and validate() turn them into bounds, which is why tests set all
 * options before validating. Throughout, a maximum of 0 means that there is none. The drawing
 * tests read the order of steps from a recording batch instead of pixels.
 */
#include "vuz/scenes/scene2d/ui/Container.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/RecordingBatch.h"
#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/ui/Stack.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::stub;
using test::StubWidget;

TEST(StackTest, MeasuresAsTheLargestChildBoundedByTheSmallestBoundedOne) {
    Ref<Stack> empty = make<Stack>();
    EXPECT_EQ(empty->getPrefWidth(), 0);
    EXPECT_EQ(empty->getMinHeight(), 0);
    // With nothing to measure the stack still starts with a default size of 150, though its
    // preferred size is 0.
    EXPECT_EQ(empty->getWidth(), 150);
    EXPECT_EQ(empty->getHeight(), 150);

    struct Case {
        float firstMax, secondMax, expected;
    } cases[] = {{100, 0, 100}, {100, 80, 80}, {0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        Ref<Stack> stack = make<Stack>();
        stack->add(stub(5, 6, 10, 20, c.firstMax, 0));
        stack->add(stub(7, 3, 30, 15, c.secondMax, 0));
        EXPECT_EQ(stack->getMaxWidth(), c.expected);
        // Width and height are taken separately and may come from different children: 30 from the
        // second, 20 from the first.
        EXPECT_EQ(stack->getPrefWidth(), 30);
        EXPECT_EQ(stack->getPrefHeight(), 20);
        EXPECT_EQ(stack->getMinWidth(), 7);
        EXPECT_EQ(stack->getMinHeight(), 6);
    }

    // A plain actor counts with its current size as minimum and preferred size.
    Ref<Stack> stack = make<Stack>(std::initializer_list<Ref<Actor>>{test::actorAt(0, 0, 40, 2)});
    EXPECT_EQ(stack->getMinWidth(), 40);
    EXPECT_EQ(stack->getMaxWidth(), 0);
}

TEST(StackTest, LaysEveryChildOverItsWholeArea) {
    Ref<StubWidget> back = stub(10, 10), front = stub(4, 4);
    Ref<Stack> stack = make<Stack>(std::initializer_list<Ref<Actor>>{back, front});
    stack->setSize(60, 30);
    stack->validate();
    for (StubWidget *child : {back.get(), front.get()}) {
        EXPECT_EQ(child->getX(), 0);
        EXPECT_EQ(child->getWidth(), 60);
        EXPECT_EQ(child->getHeight(), 30);
        // One validation must lay out each child once, not once for every setter.
        EXPECT_EQ(child->layouts, 1);
    }
    // The stack itself takes no touches, so its empty area does not block what lies below.
    EXPECT_EQ(stack->getTouchable(), Touchable::childrenOnly);
    front->resize(100, 4); // the stack hears of it and measures again
    EXPECT_EQ(stack->getPrefWidth(), 100);
}

// The area is 100 by 100 and the actor prefers 30 by 20, so the centre is at (100 - 30) / 2 = 35
// and (100 - 20) / 2 = 40. Padding is given as top, left, bottom, right, hence the lower left
// corner at 20, 30. For the half fill y is (100 - 25) / 2 = 37.5 and rounds to 38. A fill is
// capped by the maximum before it is aligned.
TEST(ContainerTest, PlacesItsActorLikeACell) {
    struct Case {
        const char *name;
        std::function<void(Container &)> change;
        Rectangle expected;
    } cases[] = {
        {"centred", [](Container &) {}, {35, 40, 30, 20}},
        {"fill x", [](Container &c) { c.fillX(); }, {0, 40, 100, 20}},
        {"right", [](Container &c) { c.right(); }, {70, 40, 30, 20}},
        {"right wins over left, top over bottom", [](Container &c) { c.align(8 | 16 | 2 | 4); }, {70, 80, 30, 20}},
        {"padded", [](Container &c) { c.pad(10, 20, 30, 40).left().bottom(); }, {20, 30, 30, 20}},
        {"half fill", [](Container &c) { c.fill(0.5f, 0.25f); }, {25, 38, 50, 25}},
        {"capped", [](Container &c) { c.fill().maxSize(60, 50); }, {20, 25, 60, 50}},
        {"rounded half up", [](Container &c) { c.prefWidth(25); }, {38, 40, 25, 20}},
        {"not rounded", [](Container &c) { c.prefWidth(25).setRound(false); }, {37.5f, 40, 25, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<StubWidget> actor = stub(30, 20);
        Ref<Container> container = make<Container>(actor);
        // A fresh container per case, changed before it gets its size, keeps the options of one
        // case out of the next.
        c.change(*container);
        container->setSize(100, 100);
        container->validate();
        EXPECT_EQ(actor->getX(), c.expected.x);
        EXPECT_EQ(actor->getY(), c.expected.y);
        EXPECT_EQ(actor->getWidth(), c.expected.width);
        EXPECT_EQ(actor->getHeight(), c.expected.height);
        EXPECT_EQ(actor->layouts, 1);
    }
}

TEST(ContainerTest, MeasuresTheActorPlusPadding) {
    Ref<Container> container = make<Container>(stub(1, 2, 30, 20, 50, 0));
    // Left and right add 2 + 4 = 6 to widths, top and bottom 1 + 3 = 4 to heights.
    container->pad(1, 2, 3, 4);
    EXPECT_EQ(container->getMinWidth(), 7);
    EXPECT_EQ(container->getPrefWidth(), 36);
    EXPECT_EQ(container->getPrefHeight(), 24);
    EXPECT_EQ(container->getMaxWidth(), 0); // the container's own maximum is none by default
    container->maxWidth(ui::Value::maxWidth);
    // Now the maximum is asked of the actor: 50 plus the padding of 6. An absent maximum stays 0
    // and gets no padding added.
    EXPECT_EQ(container->getMaxWidth(), 56);
    EXPECT_EQ(container->getMaxHeight(), 0);
    container->setBackground(make<test::StubDrawable>(0, 0, 0, 0, 100, 0), false);
    // The background's minimum width of 100 exceeds the actor's 30, and the padding comes on top.
    EXPECT_EQ(container->getPrefWidth(), 106);
    EXPECT_EQ(container->getPadLeft(), 2); // without adjusting, the padding stays
    container->setBackground(make<test::StubDrawable>(5, 6, 7, 8));
    // By default a background replaces the padding with its own borders: 6 + 8 across and 5 + 7
    // down.
    EXPECT_EQ(container->getPadX(), 14);
    EXPECT_EQ(container->getPadY(), 12);
}

TEST(ContainerTest, ChildrenGoThroughSetActor) {
    Ref<Container> container = make<Container>();
    Ref<StubWidget> a = stub(1, 1), b = stub(1, 1);
    EXPECT_EQ(errorMessageOf([&] { container->addActor(a); }), "Use Container#setActor.");
    EXPECT_EQ(errorMessageOf([&] { container->addActorAt(0, a); }), "Use Container#setActor.");
    // A container inside itself would make a loop in the actor tree.
    EXPECT_EQ(errorMessageOf([&] { container->setActor(container); }), "actor cannot be the Container.");
    EXPECT_EQ(errorMessageOf([&] { container->removeActor(nullptr); }), "actor cannot be null.");
    container->setActor(a);
    container->setActor(b);
    EXPECT_FALSE(a->hasParent());
    EXPECT_EQ(container->getChildren().size, 1);
    // The first actor left when the second was set, so it is no longer a child to remove.
    EXPECT_FALSE(container->removeActor(a.get()));
    // Removal started by the child must clear the slot too, as must removal by index below.
    EXPECT_TRUE(b->remove());
    EXPECT_EQ(container->getActor(), nullptr);
    container->setActor(a);
    EXPECT_EQ(container->removeActorAt(0, true), a);
    EXPECT_EQ(container->getActor(), nullptr);
}

TEST(ContainerTest, ClippingRefusesHitsOutsideAndSwitchesTransform) {
    Ref<StubWidget> a = stub(200, 10);
    Ref<Container> container = make<Container>(a);
    container->fill();
    container->setSize(100, 100);
    container->validate();
    // The bounds are set by hand after the layout, which would have fitted the actor into the
    // container's 100 units.
    a->setBounds(0, 0, 200, 200);
    EXPECT_EQ(container->hit(150, 50, true), a.get());
    container->setClip(true);
    // Clipping needs the container's own transform, so switching it on turns that on as well.
    EXPECT_TRUE(container->isTransform());
    EXPECT_EQ(container->hit(150, 50, true), nullptr);
    EXPECT_EQ(container->hit(99, 99, true), a.get());
}

// Notes its drawing in the recording batch.
class NotingActor : public Actor {
public:
    // The cast holds only with the fixture's recording batch, so this actor must not be drawn by
    // another.
    void draw(Batch &batch, float) override { static_cast<test::RecordingBatch &>(batch).note("child"); }
};

class FramedDrawTest : public test::SceneTest {};

TEST_F(FramedDrawTest, TheBackgroundGoesBehindTheChildrenAndClippingFlushesAroundThem) {
    for (bool clip : {false, true}) {
        SCOPED_TRACE(clip);
        Ref<test::StubDrawable> background = make<test::StubDrawable>(1, 2, 3, 4);
        Ref<Container> container = make<Container>(make<NotingActor>());
        container->setBackground(background);
        container->setBounds(10, 20, 30, 40);
        container->getColor().a = 0.5f;
        container->setClip(clip);
        stage->addActor(container);
        // Drops what was recorded earlier, so that the list holds this one draw.
        batch->calls.clear();
        container->draw(*batch, 0.5f);
        ASSERT_EQ(background->draws.size(), 1u);
        const Rectangle &drawn = background->draws[0];
        // Through the transform the background is drawn at the origin, otherwise at the position.
        EXPECT_EQ(drawn.x, clip ? 0 : 10);
        EXPECT_EQ(drawn.y, clip ? 0 : 20);
        EXPECT_EQ(drawn.width, 30);
        EXPECT_EQ(drawn.height, 40);
        // The container's alpha is multiplied by the parent's: 0.5 * 0.5.
        EXPECT_EQ(batch->getColor().a, 0.25f);
        // A flush before the child keeps earlier drawing out of the clip, and one after it gets
        // the child drawn while the clip still applies. The background is missing from the list
        // because the stub keeps its draws itself.
        EXPECT_EQ(batch->names(), clip ? (std::vector<std::string>{"transform", "flush", "child", "flush", "transform"})
                                       : (std::vector<std::string>{"child"}));
        // Takes the container off the stage before the next turn adds another.
        container->remove();
    }
}

TEST_F(FramedDrawTest, NothingIsDrawnWhenTheClipIsEmpty) {
    Ref<Table> table = make<Table>();
    table->addActor(make<NotingActor>());
    // 20 on each side of 30 units leaves 30 - 40 = -10.
    table->pad(20).clip();
    table->setBounds(0, 0, 30, 30); // the padded area is negative
    stage->addActor(table);
    table->draw(*batch, 1);
    // The child and the closing flush are skipped, but the transform must still be put back for
    // whatever is drawn next.
    EXPECT_EQ(batch->names(), (std::vector<std::string>{"transform", "flush", "transform"}));
}

} // namespace
} // namespace vuz
