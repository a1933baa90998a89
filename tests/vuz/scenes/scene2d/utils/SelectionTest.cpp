/*
 * Changes selections by user choice and by program calls, then checks the items, the change events
 * heard by the actor's listener and the hook that follows an accepted change. A change is applied
 * first, then announced; if the listener cancels it the items are put back and the hook does not
 * run. Every case builds a new selection, while the actor and its watcher are shared, so attach()
 * resets their state. The later tests cover ArraySelection, which adds ranges from an anchor and
 * validation against a backing array.
 */
#include "vuz/scenes/scene2d/utils/Selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/ErrorMessage.h"
#include "support/scene/SceneFixture.h"
#include "vuz/Input.h"
#include "vuz/scenes/scene2d/utils/ArraySelection.h"
#include "vuz/utils/Pool.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using Items = std::vector<std::string>;

// Counts change events and cancels them while told to.
class Watcher : public ChangeListener {
public:
    bool cancel = false;
    int heard = 0;
    std::function<void()> during;
    void changed(ChangeEvent &event, Actor *) override {
        heard++;
        // Runs before the cancel, so a function that throws leaves the event uncancelled.
        if (during) during();
        if (cancel) event.cancel();
    }
};

// Counts the hook that runs after each change that stays in effect.
template <class Base> class Counting : public Base {
public:
    using Base::Base;
    int changes = 0;
    void changed() override {
        changes++;
        // The base hook still has to run, since a selection class can keep state of its own there.
        Base::changed();
    }
};

Ref<Array<std::string>> arrayOf(const Items &items) {
    auto array = make<Array<std::string>>();
    for (const auto &item : items)
        array->add(item);
    return array;
}

// Returns the items in the order the selection holds them, so the tests also notice when a
// rollback changes the order.
template <class S> Items selectedOf(S &selection) {
    Items out;
    for (const auto &item : *selection.items().orderedItems())
        out.push_back(item);
    return out;
}

class SelectionTest : public test::SceneTest {
protected:
    SelectionTest() {
        actor = make<Actor>();
        watcher = make<Watcher>();
        actor->addListener(watcher);
    }
    // The order matters. Cancelling is switched off before the initial items go in, otherwise they
    // would be rolled back, and the counters are cleared afterwards so that the event of this
    // setup is not counted. The counters are the reason S has to be a Counting type.
    template <class S> void attach(S &selection, const Items &initial) {
        selection.setActor(actor.get());
        watcher->cancel = false;
        if (!initial.empty()) selection.setAll(*arrayOf(initial));
        watcher->heard = 0;
        selection.changes = 0;
    }
    void hold(int keycode) { app.input().pressKey(keycode); }

    Ref<Actor> actor;
    Ref<Watcher> watcher;
};

struct ChooseCase {
    const char *name;
    bool multiple, toggle, required, ctrl;
    Items initial;
    std::string chosen;
    Items expected;
    // Expected count for both the listener and the hook, since no event is cancelled in these
    // cases.
    int events;
};

TEST_F(SelectionTest, ChoosingFollowsTheModesAndTheCtrlKey) {
    const ChooseCase cases[] = {
        {"single, same item again", false, false, false, false, {"a"}, "a", {"a"}, 0},
        {"single, another item", false, false, false, false, {"a"}, "b", {"b"}, 1},
        {"single with ctrl on a new item", false, false, false, true, {"a"}, "b", {"b"}, 1},
        {"single toggle removes", false, true, false, false, {"a"}, "a", {}, 1},
        {"required toggle keeps the last", false, true, true, false, {"a"}, "a", {"a"}, 0},
        {"multiple plain click replaces", true, false, false, false, {"a", "b", "c"}, "d", {"d"}, 1},
        {"multiple plain click on one of several", true, false, false, false, {"a", "b", "c"}, "b", {"b"}, 1},
        {"multiple plain click on the only one", true, false, false, false, {"a"}, "a", {"a"}, 0},
        {"multiple ctrl adds", true, false, false, true, {"a"}, "b", {"a", "b"}, 1},
        {"multiple ctrl removes", true, false, false, true, {"a", "b"}, "a", {"b"}, 1},
        {"multiple toggle adds", true, true, false, false, {"a"}, "c", {"a", "c"}, 1},
        {"required lets one of two go", true, true, true, false, {"a", "b"}, "a", {"b"}, 1},
        {"first choice", false, false, false, false, {}, "a", {"a"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto selection = make<Counting<Selection<std::string>>>();
        selection->setMultiple(c.multiple);
        selection->setToggle(c.toggle);
        selection->setRequired(c.required);
        attach(*selection, c.initial);
        if (c.ctrl) hold(Input::Keys::CONTROL_LEFT);
        // Ctrl turns an item on or off only where several may be selected; in single mode a new
        // item replaces the old one even with ctrl held. Required blocks the removal of the last
        // item only: from {a, b} a may go, from {a} it may not. Choosing what is already the whole
        // selection fires nothing.
        selection->choose(c.chosen);
        // Released at once, because the input is shared by the cases and a held key would turn the
        // next plain click into a ctrl click.
        if (c.ctrl) app.input().releaseKey(Input::Keys::CONTROL_LEFT);
        EXPECT_EQ(selectedOf(*selection), c.expected);
        EXPECT_EQ(watcher->heard, c.events);
        EXPECT_EQ(selection->changes, c.events);
    }
}

TEST_F(SelectionTest, ACancelledChoiceLeavesTheSelectionAsItWas) {
    auto selection = make<Counting<Selection<std::string>>>();
    selection->setMultiple(true);
    attach(*selection, {"a", "b", "c"});
    watcher->cancel = true;
    selection->choose("d");
    // The choice had already replaced all three items when the event fired, so the rollback has to
    // bring back the full set and not just drop d.
    EXPECT_EQ(selectedOf(*selection), (Items{"a", "b", "c"}));
    EXPECT_EQ(watcher->heard, 1);
    EXPECT_EQ(selection->changes, 0);
    // The rolled-back choice still counts as the last one made.
    EXPECT_EQ(selection->getLastSelected(), "d");
}

TEST_F(SelectionTest, ADisabledSelectionIgnoresChoicesButNotTheProgram) {
    auto selection = make<Counting<Selection<std::string>>>();
    attach(*selection, {"a"});
    selection->setDisabled(true);
    // Only choose() looks at the disabled flag; set() below goes through.
    selection->choose("b");
    EXPECT_EQ(selectedOf(*selection), Items{"a"});
    selection->set("b");
    EXPECT_EQ(selectedOf(*selection), Items{"b"});
}

struct ProgramCase {
    const char *name;
    std::function<void(Selection<std::string> &)> change;
    Items expected;
    // A call that touches several items still fires a single event: addAll of a and c adds c alone
    // and reports once.
    int events;
    std::string lastSelected; // after the change stays in effect
    // The items left when the listener cancels. Where no event fires there is nothing to cancel,
    // so setAll with an empty array leaves the selection empty in both passes.
    Items afterCancel;
};

TEST_F(SelectionTest, ProgrammaticChangesFireEventsAndRollBackWhenCancelled) {
    const ProgramCase cases[] = {
        {"set", [](auto &s) { s.set("c"); }, {"c"}, 1, "c", {"a", "b"}},
        {"setAll",
         [](auto &s) {
             s.setAll(*arrayOf({"c", "d"}));
         },
         {"c", "d"},
         1,
         "d",
         {"a", "b"}},
        {"setAll empty", [](auto &s) { s.setAll(*arrayOf({})); }, {}, 0, "", {}},
        {"add new", [](auto &s) { s.add("c"); }, {"a", "b", "c"}, 1, "c", {"a", "b"}},
        {"add present", [](auto &s) { s.add("a"); }, {"a", "b"}, 0, "a", {"a", "b"}},
        {"addAll",
         [](auto &s) {
             s.addAll(*arrayOf({"a", "c"}));
         },
         {"a", "b", "c"},
         1,
         "c",
         {"a", "b"}},
        {"remove", [](auto &s) { s.remove("a"); }, {"b"}, 1, "b", {"b", "a"}}, // re-added at the end
        {"remove absent", [](auto &s) { s.remove("z"); }, {"a", "b"}, 0, "a", {"a", "b"}},
        {"removeAll",
         [](auto &s) {
             s.removeAll(*arrayOf({"b", "z"}));
         },
         {"a"},
         1,
         "a",
         {"a", "b"}},
        {"clear", [](auto &s) { s.clear(); }, {}, 1, "", {"a", "b"}},
    };
    // The same table runs twice, first with the changes accepted and then with each event
    // cancelled.
    for (bool cancel : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (cancel ? " cancelled" : ""));
            auto selection = make<Counting<Selection<std::string>>>();
            selection->setMultiple(true);
            attach(*selection, {"a", "b"});
            watcher->cancel = cancel;
            c.change(*selection);
            EXPECT_EQ(watcher->heard, c.events);
            if (cancel) {
                EXPECT_EQ(selectedOf(*selection), c.afterCancel);
                EXPECT_EQ(selection->changes, 0);
            } else {
                EXPECT_EQ(selectedOf(*selection), c.expected);
                EXPECT_EQ(selection->changes, c.events);
                // Checked only after a real change, since a call that changes nothing need not
                // touch the last selected item.
                if (c.events > 0) {
                    EXPECT_EQ(selection->getLastSelected(), c.lastSelected);
                }
            }
        }
    }
}

TEST_F(SelectionTest, WithoutProgrammaticEventsTheHookStillRuns) {
    auto selection = make<Counting<Selection<std::string>>>();
    attach(*selection, {"a"});
    selection->setProgrammaticChangeEvents(false);
    selection->set("b");
    // Without an event no listener can cancel, so the change stands and the hook runs once.
    EXPECT_EQ(watcher->heard, 0);
    EXPECT_EQ(selection->changes, 1);
    EXPECT_EQ(selectedOf(*selection), Items{"b"});
}

TEST_F(SelectionTest, TheLastSelectedFallsBackToTheFirstRemaining) {
    auto selection = make<Counting<Selection<std::string>>>();
    // Multiple mode is off here, yet three items go in: the mode governs choose(), not setAll().
    attach(*selection, {"a", "b", "c"});
    EXPECT_EQ(selection->getLastSelected(), "c");
    // c was the last one added. With it gone the first item still selected, a, takes its place,
    // not the neighbour b.
    selection->remove("c");
    EXPECT_EQ(selection->getLastSelected(), "a");
    EXPECT_EQ(selection->first(), "a");
    selection->clear();
    EXPECT_EQ(selection->getLastSelected(), "");
    EXPECT_TRUE(selection->isEmpty());
}

TEST_F(SelectionTest, NullItemsAreRefusedWhereTheLoopReachesThem) {
    auto selection = make<Selection<Ref<Actor>>>();
    auto x = make<Actor>();
    auto y = make<Actor>();
    const std::function<void()> calls[] = {
        [&] { selection->choose(nullptr); },
        [&] { selection->set(nullptr); },
        [&] { selection->add(nullptr); },
        [&] { selection->remove(nullptr); },
    };
    for (const auto &call : calls)
        EXPECT_EQ(errorMessageOf(call), "item cannot be null.");
    Array<Ref<Actor>> withNull;
    withNull.add(x);
    withNull.add(nullptr);
    withNull.add(y);
    // Items are added one by one until the null is reached. x is already in by then and stays,
    // while y was never looked at.
    EXPECT_EQ(errorMessageOf([&] { selection->addAll(withNull); }), "item cannot be null.");
    EXPECT_TRUE(selection->contains(x));
    EXPECT_FALSE(selection->contains(y));
    // Asking for null is allowed and answers false, unlike the calls that would change the
    // selection.
    EXPECT_FALSE(selection->contains(nullptr));
}

TEST_F(SelectionTest, TheChangeEventGoesBackToThePoolWhenAListenerThrows) {
    auto selection = make<Selection<std::string>>();
    selection->setActor(actor.get());
    watcher->during = [] { throw StateException("listener failed"); };
    auto pool = Pools::get<ChangeListener::ChangeEvent>();
    int32_t freeBefore = pool->getFree();
    // The listener's exception arrives as the cause of another one, so the cause's message is
    // compared.
    EXPECT_EQ(test::causeMessageOf([&] { selection->choose("a"); }), "listener failed");
    // An empty pool creates an event and gets it back, which leaves 1 free. Otherwise one is taken
    // and returned: 3 free becomes 2 during the call and 3 again. A lost event would leave one
    // fewer.
    EXPECT_EQ(pool->getFree(), freeBefore == 0 ? 1 : freeBefore);
}

class ArraySelectionTest : public SelectionTest {
protected:
    ArraySelectionTest() {
        items = arrayOf({"a", "b", "c", "d", "e", "f", "g", "h"});
        selection = make<Counting<ArraySelection<std::string>>>(items);
        selection->setMultiple(true);
        // With no initial items this only attaches the actor and clears the counters, so no anchor
        // is set yet.
        attach(*selection, {});
    }
    // The keys are read while choose() runs, so they are pressed before it and released afterwards
    // to keep later calls plain.
    void shiftChoose(const std::string &item, bool ctrl = false) {
        hold(Input::Keys::SHIFT_LEFT);
        if (ctrl) hold(Input::Keys::CONTROL_LEFT);
        selection->choose(item);
        app.input().releaseKey(Input::Keys::SHIFT_LEFT);
        if (ctrl) app.input().releaseKey(Input::Keys::CONTROL_LEFT);
    }

    Ref<Array<std::string>> items;
    Ref<Counting<ArraySelection<std::string>>> selection;
};

// The plain choice of g sets the anchor, and each shift choice measures from it again. Shift with
// c gives c to g in array order; shift with h starts over from g and gives g, h. With ctrl the
// range a to g is added to those two, and g keeps its place because it is already selected.
TEST_F(ArraySelectionTest, ShiftSelectsRangesFromAnAnchorThatSurvives) {
    selection->choose("g");
    shiftChoose("c");
    EXPECT_EQ(selectedOf(*selection), (Items{"c", "d", "e", "f", "g"}));
    shiftChoose("h");
    EXPECT_EQ(selectedOf(*selection), (Items{"g", "h"}));
    shiftChoose("a", true); // ctrl keeps what is selected
    EXPECT_EQ(selectedOf(*selection), (Items{"g", "h", "a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(watcher->heard, 4);
}

TEST_F(ArraySelectionTest, RangesNeedMultipleModeAnAnchorAndAnUncancelledEvent) {
    selection->choose("b");
    selection->set("d"); // a programmatic change drops the anchor
    // With the anchor gone there is no range to span, so f is chosen alone and becomes the new
    // anchor.
    shiftChoose("f");
    EXPECT_EQ(selectedOf(*selection), Items{"f"});

    watcher->cancel = true;
    shiftChoose("b");
    EXPECT_EQ(selectedOf(*selection), Items{"f"});
    watcher->cancel = false;
    // The cancelled range was rolled back to f, and f is still the anchor, so this range runs from
    // c to f.
    shiftChoose("c"); // the anchor survived the cancelled range
    EXPECT_EQ(selectedOf(*selection), (Items{"c", "d", "e", "f"}));

    selection->setRangeSelect(false);
    selection->choose("a");
    // With ranges off shift has no effect, and c replaces a like a plain click.
    shiftChoose("c");
    EXPECT_EQ(selectedOf(*selection), Items{"c"});
}

TEST_F(ArraySelectionTest, AnItemOutsideTheArrayIsChosenAlone) {
    selection->choose("b");
    // There is an anchor at b, but z has no index in the array, so no range can be formed and the
    // choice is handled as a single one.
    shiftChoose("z");
    EXPECT_EQ(selectedOf(*selection), Items{"z"});
}

TEST_F(ArraySelectionTest, ValidateDropsVanishedItemsWithoutAnEvent) {
    selection->setAll(*arrayOf({"b", "c", "e"}));
    watcher->heard = 0;
    selection->changes = 0;
    // The selection works on this same array, so the removal is visible to it, but it keeps c
    // until validate() is called.
    items->removeValue("c", false);
    selection->validate();
    EXPECT_EQ(selectedOf(*selection), (Items{"b", "e"}));
    EXPECT_EQ(watcher->heard, 0);
    EXPECT_EQ(selection->changes, 1);

    selection->setRequired(true);
    items->removeValue("b", false);
    items->removeValue("e", false);
    selection->validate();
    EXPECT_EQ(selectedOf(*selection), Items{"a"}); // required: the first item is set, with its event
    EXPECT_EQ(watcher->heard, 1);

    // With nothing left in the array even a required selection ends up empty.
    items->clear();
    selection->validate();
    EXPECT_TRUE(selection->isEmpty());
}

} // namespace
} // namespace vuz
