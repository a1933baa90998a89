/*
 * Checks which input events a listener marks as handled, when a touch down makes the stage record
 * a touch focus, and how the marks on an event are set and reset. One test sends its touch through
 * the stage; the others build an event and fire it at the button, or hand it to the listener
 * directly.
 */
#include "vuz/scenes/scene2d/InputListener.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "support/scene/SceneFixture.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/utils/ChangeListener.h"

namespace vuz {
namespace {

class InputListenerTest : public test::SceneTest {
protected:
    // Members are set up before this body runs, so the button exists; it covers 100..150 both
    // ways, which takes in the touch at (110, 110).
    InputListenerTest() { stage->addActor(button); }
    Ref<Actor> button = test::actorAt(100, 100, 50, 50, "button");
};

// Takes touch downs when told; ignores everything else.
class Taker : public InputListener {
public:
    explicit Taker(bool takes) : takes_(takes) {}
    bool touchDown(InputEvent &, float, float, int, int) override { return takes_; }
    void enter(InputEvent &, float, float, int, Actor *) override { entered++; }
    int entered = 0;

private:
    bool takes_;
};

TEST_F(InputListenerTest, APlainListenerTakesNoFocusButHandlesTheRest) {
    button->addListener(make<InputListener>());
    EXPECT_FALSE(touchDown(110, 110));
    EXPECT_EQ(stage->getTouchFocuses().size, 0);
    auto event = make<InputEvent>();
    event->setType(InputEvent::Type::touchDragged);
    event->setStage(stage.get());
    // fire reports cancelling, not handling, so the two differ here.
    EXPECT_TRUE(button->fire(*event) == false && event->isHandled());
}

TEST_F(InputListenerTest, TakingWithoutFocusLeavesNoRecord) {
    button->addListener(make<Taker>(true));
    auto event = make<InputEvent>();
    event->setType(InputEvent::Type::touchDown);
    event->setStage(stage.get());
    // The listener still takes the touch and the event counts as handled, but the stage must not
    // record a focus.
    event->setTouchFocus(false);
    button->fire(*event);
    EXPECT_TRUE(event->isHandled());
    EXPECT_EQ(stage->getTouchFocuses().size, 0);
}

TEST_F(InputListenerTest, EnterIsNeverHandled) {
    auto taker = make<Taker>(true);
    button->addListener(taker);
    auto event = make<InputEvent>();
    event->setType(InputEvent::Type::enter);
    button->fire(*event);
    EXPECT_EQ(taker->entered, 1);
    EXPECT_FALSE(event->isHandled());
    auto change = make<ChangeListener::ChangeEvent>();
    // An event that is not an InputEvent is turned away without reaching a callback.
    EXPECT_FALSE(taker->handle(*change));
}

TEST(InputEventTest, FlagsResetAndTheCancelMark) {
    auto event = make<InputEvent>();
    EXPECT_FALSE(event->isTouchFocusCancel());
    // The mark on y alone is enough. INT32_MIN is a power of two, so float holds it exactly and
    // the comparison is reliable.
    event->setStageY(static_cast<float>(INT32_MIN));
    EXPECT_TRUE(event->isTouchFocusCancel());
    event->setType(InputEvent::Type::keyUp);
    event->setButton(3);
    // Cancelling sets all three marks, whereas stop further down leaves handled and cancelled
    // alone.
    event->cancel();
    EXPECT_TRUE(event->isHandled() && event->isStopped() && event->isCancelled());
    event->reset();
    EXPECT_EQ(event->getButton(), -1);
    // reset puts the button back to -1 but keeps the type, so an event used again for another
    // purpose needs a new setType.
    EXPECT_EQ(event->getType(), InputEvent::Type::keyUp);
    EXPECT_EQ(event->toString(), "keyUp");
    EXPECT_FALSE(event->isHandled() || event->isStopped() || event->isCancelled());
    event->stop();
    EXPECT_FALSE(event->isHandled() || event->isCancelled());
    EXPECT_EQ(enumValueOf<InputEvent::Type>("scrolled"), InputEvent::Type::scrolled);
    EXPECT_EQ(enumValueOf<Touchable>("childrenOnly"), Touchable::childrenOnly);
}

} // namespace
} // namespace vuz
