/*
 * Pushes and pops clip rectangles and compares three views of the result: the rectangle handed in,
 * the top of the stack and the scissor box the GL reports. The stack is static and so shared by
 * the tests, which is why the fixture empties it at the end. The last test clips through a scaled
 * group to cover the way from actor coordinates to the window.
 */
#include "vuz/scenes/scene2d/utils/ScissorStack.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/SceneFixture.h"
#include "vuz/graphics/GL20.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/NumberBuffer.h"

namespace vuz {
namespace {

class ScissorStackTest : public test::SceneTest {
protected:
    // An assertion that stops a test early can leave clips behind, and these would narrow the
    // clips of the next test. This body runs before the base fixture is torn down.
    ~ScissorStackTest() override {
        while (ScissorStack::peekScissors())
            ScissorStack::popScissors();
    }

    // The GL's own scissor box, read back.
    Rectangle box() {
        Ref<IntBuffer> values = BufferUtils::newIntBuffer(4);
        gl.gl().glGetIntegerv(GL20::GL_SCISSOR_BOX, values.get());
        return Rectangle(static_cast<float>(values->get(0)), static_cast<float>(values->get(1)),
                         static_cast<float>(values->get(2)), static_cast<float>(values->get(3)));
    }
    bool scissorTest() { return gl.gl().glIsEnabled(GL20::GL_SCISSOR_TEST); }
};

void expectRect(const Rectangle &actual, const Rectangle &expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

TEST_F(ScissorStackTest, PushSnapsToPixelsAndSetsTheBox) {
    struct Case {
        const char *name;
        Rectangle pushed, expected;
    };
    // Each value is rounded before negative sizes are turned round. A width of -20 from x = 30
    // becomes 20 from x = 10. A height of -20.6 rounds to -21, so y = 30 moves to 9 and the height
    // is 21.
    for (const Case &c : {Case{"halves up", {10.4f, 20.5f, 100.6f, 50.5f}, {10, 21, 101, 51}},
                          Case{"negative width", {30, 0, -20, 10}, {10, 0, 20, 10}},
                          Case{"negative height", {0, 30, 10, -20.6f}, {0, 9, 10, 21}}}) {
        SCOPED_TRACE(c.name);
        // Pushing rewrites the rectangle it is given, so the case is copied first.
        Rectangle rect = c.pushed;
        ASSERT_TRUE(ScissorStack::pushScissors(rect));
        expectRect(rect, c.expected);
        expectRect(box(), c.expected);
        EXPECT_TRUE(scissorTest());
        ScissorStack::popScissors();
        EXPECT_FALSE(scissorTest());
    }
}

TEST_F(ScissorStackTest, NestedClipsIntersectAndRestore) {
    Rectangle outer(0, 0, 100, 100), inner(50, 50, 100, 100);
    ASSERT_TRUE(ScissorStack::pushScissors(outer));
    ASSERT_TRUE(ScissorStack::pushScissors(inner));
    // The inner rectangle runs from 50 to 150 and the outer ends at 100, so 50 x 50 is left.
    expectRect(*ScissorStack::peekScissors(), Rectangle(50, 50, 50, 50));
    expectRect(box(), Rectangle(50, 50, 50, 50));
    expectRect(ScissorStack::getViewport(), Rectangle(50, 50, 50, 50));

    Rectangle beside(100, 0, 50, 50); // shares no whole pixel
    // This one begins at x = 100, just where the current clip ends. A refused push adds nothing to
    // the stack and leaves the box alone, so it needs no pop: the two pops below are enough.
    EXPECT_FALSE(ScissorStack::pushScissors(beside));
    expectRect(box(), Rectangle(50, 50, 50, 50));

    expectRect(ScissorStack::popScissors(), Rectangle(50, 50, 50, 50));
    expectRect(box(), Rectangle(0, 0, 100, 100));
    ScissorStack::popScissors();
    EXPECT_FALSE(scissorTest());
    // With the stack empty the viewport is the whole window again, and one more pop throws.
    expectRect(ScissorStack::getViewport(), Rectangle(0, 0, WIDTH, HEIGHT));
    EXPECT_EQ(test::errorMessageOf([] { ScissorStack::popScissors(); }), "Array is empty.");
}

TEST_F(ScissorStackTest, TooThinToPushLeavesTheTestOff) {
    Rectangle thin(0, 0, 0.4f, 100);
    // A width of 0.4 rounds to 0. The refusal must not leave the scissor test on, as there would
    // be no pop to turn it off.
    EXPECT_FALSE(ScissorStack::pushScissors(thin));
    EXPECT_FALSE(scissorTest());
    EXPECT_EQ(ScissorStack::peekScissors(), nullptr);
}

// Clips its children to its bounds.
class Clipper : public Group {
public:
    Rectangle seen;
    bool clipped = false;
    void draw(Batch &batch, float parentAlpha) override {
        clipped = clipBegin();
        // When clipBegin() returns false nothing was pushed, so clipEnd() must not run: it would
        // pop somebody else's clip.
        if (!clipped) return;
        // Copied by value, because the entry leaves the stack at clipEnd().
        seen = *ScissorStack::peekScissors();
        Group::draw(batch, parentAlpha);
        clipEnd();
    }
};

TEST_F(ScissorStackTest, AClippedGroupSetsTheBoxOfItsScreenArea) {
    Ref<Group> parent = test::groupAt(10, 20, 300, 300);
    parent->setScale(2);
    Ref<Clipper> clipper = make<Clipper>();
    // The parent's offset adds to the scaled child bounds: 10 + 5 * 2 = 20, 20 + 5 * 2 = 30, and
    // 40 x 30 doubles to 80 x 60.
    clipper->setBounds(5, 5, 40, 30);
    parent->addActor(clipper);
    stage->addActor(parent);
    stage->draw();
    ASSERT_TRUE(clipper->clipped);
    // In the scaled parent's space the area lands at (20, 30) of size 80 x 60 on the window.
    expectRect(clipper->seen, Rectangle(20, 30, 80, 60));
    EXPECT_FALSE(scissorTest());
}

} // namespace
} // namespace vuz
