/*
 * Checks how a chain of input processors hands on events, and what happens when the chain is
 * changed while an event is under way. Probes write what they see to a shared log, answer with
 * their consume flag and can run a callback in the middle of an event. The central rule is that an
 * event walks the list as it stood when the event began; additions, removals and replacements show
 * from the next event on. Numbered keyDown events let the log tell which event reached whom.
 */
#include "vuz/InputMultiplexer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "support/ErrorMessage.h"
#include "vuz/InputAdapter.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/SnapshotArray.h"

namespace vuz {
namespace {

using Calls = std::vector<std::string>;

// Records the events it sees; consumes them when told to, and may act on the chain while it handles one.
class Probe : public InputAdapter {
public:
    Probe(std::string name, Calls &log) : name(std::move(name)), log(log) {}
    bool keyDown(int keycode) override { return seen("keyDown " + std::to_string(keycode)); }
    bool keyTyped(char16_t character) override { return seen("keyTyped " + std::to_string(int(character))); }
    bool touchDown(int x, int y, int pointer, int button) override {
        return seen("touchDown " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(pointer) + " " +
                    std::to_string(button));
    }
    bool scrolled(float amountX, float amountY) override {
        return seen("scrolled " + std::to_string(amountX) + "," + std::to_string(amountY));
    }

    const std::string name;
    Calls &log;
    bool consume = false;
    std::function<void()> onEvent;

private:
    // Logs before it runs the callback, so an event leaves its entry even when the callback
    // throws. consume is read last, so a callback may change the answer to the very event it
    // handles.
    bool seen(const std::string &event) {
        log.push_back(name + " " + event);
        if (onEvent) onEvent();
        return consume;
    }
};

class InputMultiplexerTest : public ::testing::Test {
protected:
    Ref<Probe> probe(const std::string &name) { return make<Probe>(name, log); }
    Calls log;
    Ref<Probe> a = probe("A"), b = probe("B"), c = probe("C");
};

TEST_F(InputMultiplexerTest, EventsGoInOrderUntilOneConsumesThem) {
    InputMultiplexer empty;
    EXPECT_FALSE(empty.touchDown(1, 2, 0, 0));
    EXPECT_FALSE(empty.keyTyped(u'x'));

    auto chain = make<InputMultiplexer>(std::initializer_list<Ref<InputProcessor>>{a, b, c});
    // B ends the touch, so C has no touchDown entry. Probe doesn't override keyUp, so that event
    // returns false and logs nothing.
    b->consume = true;
    EXPECT_TRUE(chain->touchDown(3, 4, 1, 0));
    EXPECT_FALSE(chain->keyUp(7)) << "nobody handles keyUp";
    b->consume = false;
    EXPECT_FALSE(chain->scrolled(0.5f, -1));
    EXPECT_EQ(log, (Calls{"A touchDown 3,4 1 0", "B touchDown 3,4 1 0", "A scrolled 0.500000,-1.000000",
                          "B scrolled 0.500000,-1.000000", "C scrolled 0.500000,-1.000000"}));
}

TEST_F(InputMultiplexerTest, AProcessorThatRemovesItselfLetsTheRestSeeTheEvent) {
    auto chain = make<InputMultiplexer>(std::initializer_list<Ref<InputProcessor>>{a, b, c});
    // During event 1 A drops out and B removes C, yet C still gets event 1. For event 2 the list
    // is just B, whose callback then removes the absent C without effect.
    a->onEvent = [&] { chain->removeProcessor(a); };
    b->onEvent = [&] { chain->removeProcessor(c); };
    chain->keyDown(1);
    chain->keyDown(2);
    EXPECT_EQ(log, (Calls{"A keyDown 1", "B keyDown 1", "C keyDown 1", "B keyDown 2"}))
        << "removals apply from the next event on";
    EXPECT_EQ(chain->size(), 1);
}

TEST_F(InputMultiplexerTest, AProcessorAddedDuringAnEventFirstSeesTheNextOne) {
    auto chain = make<InputMultiplexer>(std::initializer_list<Ref<InputProcessor>>{a, b});
    auto d = probe("D");
    a->onEvent = [&] {
        chain->addProcessor(d);
        // Index 0 puts C in front of A while A is being called. The list becomes C, A, B, D, but
        // the walk goes on to B and doesn't visit A again.
        chain->addProcessor(0, c);
        // Otherwise event 2 would add C and D a second time.
        a->onEvent = nullptr;
    };
    chain->keyDown(1);
    chain->keyDown(2);
    EXPECT_EQ(log, (Calls{"A keyDown 1", "B keyDown 1", "C keyDown 2", "A keyDown 2", "B keyDown 2", "D keyDown 2"}));
}

TEST_F(InputMultiplexerTest, ClearingOrReplacingDuringAnEventStillEndsThatEvent) {
    auto chain = make<InputMultiplexer>(std::initializer_list<Ref<InputProcessor>>{a, b});
    a->onEvent = [&] { chain->clear(); };
    chain->keyDown(1);
    EXPECT_EQ(chain->size(), 0);
    chain->setProcessors(Array<Ref<InputProcessor>>(std::span<const Ref<InputProcessor>>({c, b})));
    // Event 2 walks C and B although C swaps the list for A alone; event 3 then reaches only A,
    // whose callback from above still empties the chain.
    c->onEvent = [&] {
        const Ref<InputProcessor> replaced[] = {a};
        chain->setProcessors(replaced);
    };
    chain->keyDown(2);
    chain->keyDown(3);
    EXPECT_EQ(log, (Calls{"A keyDown 1", "B keyDown 1", "C keyDown 2", "B keyDown 2", "A keyDown 3"}));
}

TEST_F(InputMultiplexerTest, AThrowingProcessorEndsTheWalkAndPassesTheErrorOn) {
    auto chain = make<InputMultiplexer>(std::initializer_list<Ref<InputProcessor>>{a, b});
    a->onEvent = [&] { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(chain->keyDown(1), std::runtime_error);
    a->onEvent = nullptr;
    chain->removeProcessor(b);
    chain->keyDown(2);
    EXPECT_EQ(log, (Calls{"A keyDown 1", "A keyDown 2"})) << "no walk is left open: the removal took effect";
}

TEST_F(InputMultiplexerTest, TheListRefusesNullAndBadIndexesWithoutChanging) {
    InputMultiplexer chain;
    chain.addProcessor(a);
    EXPECT_EQ(test::errorMessageOf([&] { chain.addProcessor(nullptr); }), "processor cannot be null");
    EXPECT_EQ(test::errorMessageOf([&] { chain.addProcessor(0, nullptr); }), "processor cannot be null");
    EXPECT_THROW(chain.addProcessor(0, Ref<InputProcessor>()), NullReferenceException);
    // With one processor in the list, index 1 would still append; 2 is the first index refused.
    EXPECT_EQ(test::errorMessageOf([&] { chain.addProcessor(2, b); }), "index can't be > size: 2 > 1");
    EXPECT_EQ(chain.size(), 1);
    chain.removeProcessor(b);
    EXPECT_EQ(chain.size(), 1) << "removing an absent processor does nothing";
    chain.addProcessor(b);
    // The argument is the list being replaced, so emptying it before reading it would lose both a
    // and b.
    chain.setProcessors(chain.getProcessors());
    EXPECT_EQ(chain.size(), 2) << "the chain's own list may be passed back in";
    chain.removeProcessor(0);
    EXPECT_EQ(chain.getProcessors().get(0), b);
}

} // namespace
} // namespace vuz
