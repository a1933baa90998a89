/*
 * Sends change and focus events to recording listeners and checks that each reacts to its own kind
 * of event and returns false. The event therefore stays unhandled, and hearing it does not claim
 * it. The events are built or obtained directly, without a stage.
 */
#include "vuz/scenes/scene2d/utils/ChangeListener.h"
#include "vuz/scenes/scene2d/utils/FocusListener.h"

#include <gtest/gtest.h>

#include "vuz/scenes/scene2d/Actor.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/utils/Pools.h"

namespace vuz {
namespace {

class Changes : public ChangeListener {
public:
    std::vector<Actor *> changedActors;
    void changed(ChangeEvent &, Actor *actor) override { changedActors.push_back(actor); }
};

TEST(ChangeListenerTest, HearsChangesWithoutHandlingThem) {
    Ref<Actor> widget = make<Actor>();
    auto changes = make<Changes>();
    widget->addListener(changes);
    Ref<ChangeListener::ChangeEvent> event = Pools::obtain<ChangeListener::ChangeEvent>();
    EXPECT_FALSE(widget->fire(*event));
    EXPECT_FALSE(event->isHandled());
    // An input event is not a change event: it must be turned down without a call to changed(),
    // which is why the list below still holds one actor.
    auto other = make<InputEvent>();
    EXPECT_FALSE(changes->handle(*other));
    EXPECT_EQ(changes->changedActors, (std::vector<Actor *>{widget.get()}));
}

class Focuses : public FocusListener {
public:
    std::vector<std::string> log;
    void keyboardFocusChanged(FocusEvent &, Actor *, bool focused) override {
        log.push_back(std::string("keyboard ") + (focused ? "in" : "out"));
    }
    void scrollFocusChanged(FocusEvent &, Actor *, bool focused) override {
        log.push_back(std::string("scroll ") + (focused ? "in" : "out"));
    }
};

TEST(FocusListenerTest, SplitsByTypeAndResetKeepsTypeAndFlag) {
    auto focuses = make<Focuses>();
    auto event = make<FocusListener::FocusEvent>();
    Ref<Actor> related = make<Actor>();
    event->setTarget(related.get());
    // The type picks the callback. With scroll set, only the scroll line may appear in the log.
    event->setType(FocusListener::FocusEvent::Type::scroll);
    event->setFocused(true);
    event->setRelatedActor(related.get());
    EXPECT_FALSE(focuses->handle(*event));
    // Reset drops the related actor but leaves type and focus flag as they were. Whoever reuses an
    // event has to set both again, or it carries the values of its last use.
    event->reset();
    EXPECT_EQ(event->getRelatedActor(), nullptr);
    EXPECT_EQ(event->getType(), FocusListener::FocusEvent::Type::scroll);
    EXPECT_TRUE(event->isFocused());
    EXPECT_EQ(focuses->log, (std::vector<std::string>{"scroll in"}));
}

} // namespace
} // namespace vuz
