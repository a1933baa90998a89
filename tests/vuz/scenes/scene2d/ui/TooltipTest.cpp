/*
 * Checks when tooltips appear, where they stand and when they go, on a stage driven by hand.
 * Pointer moves go through hover(), which also acts the stage so that enter and exit events fire,
 * while elapse() advances the test clock and runs the timer tasks that fall due. Animations
 * advance through stage->act(seconds) instead, so delays and fades are timed independently. The
 * fixture's three tooltips share one manager, whose current delay carries over from one target to
 * the next.
 */
#include "vuz/scenes/scene2d/ui/Tooltip.h"

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/SceneSetup.h"
#include "support/scene/WidgetFixture.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/TextTooltip.h"
#include "vuz/scenes/scene2d/ui/TooltipManager.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::errorMessageOf;
using test::near;
using test::StubDrawable;

// Three targets side by side along the bottom half of the stage, each with a tooltip of a 40 x 20 content.
// The mouse counts: the application plays a desktop, where the stage fires enter and exit for it.
class TooltipTest : public test::WidgetTest {
protected:
    TooltipTest() : WidgetTest(128, 96) {
        app.setType(Application::ApplicationType::Desktop);
        for (int i = 0; i < 3; i++) {
            targets[i] = test::actorAt(100 + 150 * static_cast<float>(i), 100, 100, 100, "target");
            tooltips[i] = make<Tooltip>(test::stub(40, 20), manager);
            targets[i]->addListener(tooltips[i]);
            stage->addActor(targets[i]);
        }
    }
    // TooltipManager::getInstance() keeps its manager in static state, so it is dropped here and
    // does not outlive the test.
    ~TooltipTest() override { TooltipManager::resetInstance(); }

    // The mouse moves there and the stage notices what it entered and left.
    void hover(float x, float y) {
        // The move alone raises no enter or exit. act(0) makes the stage look for them without
        // advancing an animation.
        mouseMoved(x, y);
        stage->act(0);
    }
    // Time passes: the timer hands over the tasks that fall due (as many as told) and they run.
    void elapse(std::chrono::milliseconds time, int dueTasks = 0) {
        // The count is read before the clock moves, since a task may be posted right after. With 5
        // posted so far and dueTasks 1, the wait is for 6.
        int posted = app.postedCount();
        app.clock().advance(time);
        // Tasks arrive asynchronously, hence the wait of up to 5 s. With dueTasks 0 nothing is
        // waited for. A failed assertion returns from here before the posted tasks run.
        if (dueTasks > 0) {
            ASSERT_TRUE(app.waitForPosted(posted + dueTasks, 5s));
        }
        app.runPending();
    }
    // A container counts as shown while it has a parent, so a tooltip still fading out is reported
    // as shown.
    bool shown(int i) const { return tooltips[i]->getContainer()->hasParent(); }
    std::vector<float> placed(int i) const {
        const auto &container = tooltips[i]->getContainer();
        return {container->getX(), container->getY()};
    }

    Ref<TooltipManager> manager = make<TooltipManager>();
    Ref<Actor> targets[3];
    Ref<Tooltip> tooltips[3];
};

TEST_F(TooltipTest, TheFirstWaitsTheInitialDelayAndFollowersShowAtOnce) {
    hover(150, 150);
    // The clock stops 1 ms short of the 2 s delay, so no task is due; the next millisecond brings
    // one.
    elapse(1999ms);
    EXPECT_FALSE(shown(0));
    elapse(1ms, 1);
    ASSERT_TRUE(shown(0));
    const auto &first = tooltips[0]->getContainer();
    EXPECT_FLOAT_EQ(first->getColor().a, 0.2f);
    EXPECT_FLOAT_EQ(first->getScaleX(), 0.05f);
    EXPECT_TRUE(first->isTransform());
    stage->act(0.25f);
    EXPECT_GT(first->getColor().a, 0.2f);
    EXPECT_LT(first->getColor().a, 1);
    stage->act(0.25f);
    EXPECT_FLOAT_EQ(first->getColor().a, 1) << "the first tooltip animates for 0.5 s";
    EXPECT_FLOAT_EQ(first->getScaleX(), 1);

    hover(300, 150); // to the second target
    EXPECT_TRUE(shown(0)) << "fading out";
    ASSERT_TRUE(shown(1)) << "within the reset time the next shows at once";
    const auto &second = tooltips[1]->getContainer();
    stage->act(0.15f);
    EXPECT_FLOAT_EQ(second->getScaleX(), 1) << "with a 0.15 s animation";
    // 0.15 + 0.05 completes the first tooltip's 0.2 s fade, and the act(0) after it lets the
    // container leave the stage.
    stage->act(0.05f);
    stage->act(0); // the removal follows the fade
    EXPECT_FALSE(shown(0)) << "gone after its 0.2 s fade";

    hover(10, 450); // over nothing
    stage->act(0.2f);
    stage->act(0);
    EXPECT_FALSE(shown(1));
    // act() does not move the timer's clock, so the full 1.5 s still has to pass before the delay
    // returns from 0 to 2 s.
    elapse(1500ms, 1); // the reset
    EXPECT_EQ(manager->getTime(), 2);
    hover(450, 150);
    EXPECT_FALSE(shown(2)) << "after the reset time the first delay applies again";
    elapse(2s, 1);
    EXPECT_TRUE(shown(2));
}

TEST_F(TooltipTest, APendingTooltipFollowsThePointerUntilShown) {
    // The container starts 15 right of the pointer with its top 19 below it: x = 150 + 15 = 165
    // and, for a height of 20, y = 150 - 19 - 20 = 111.
    hover(150, 150);
    EXPECT_TRUE(near(placed(0), {165, 111})) << "below and right of the pointer";
    mouseMoved(160, 140);
    EXPECT_TRUE(near(placed(0), {175, 101}));
    elapse(2s, 1);
    ASSERT_TRUE(shown(0));
    mouseMoved(120, 120);
    EXPECT_TRUE(near(placed(0), {175, 101})) << "shown: it stays put";
}

TEST_F(TooltipTest, PlacementKeepsClearOfTheStagesEdges) {
    auto wide = test::actorAt(0, 0, 640, 480);
    stage->getRoot().addActorAt(0, wide);
    auto small = make<Tooltip>(test::stub(40, 20), manager), tall = make<Tooltip>(test::stub(40, 460), manager);
    struct Case {
        const char *name;
        Ref<Tooltip> tooltip;
        float x, y;
        std::vector<float> expected;
    } cases[] = {
        {"near the bottom: above the pointer", small, 20, 30, {35, 49}},
        {"near the right: shifted left", small, 620, 300, {593, 261}},
        {"too tall for either side: down from the top edge", tall, 20, 470, {35, 13}},
    };
    // At (20, 30) the place below would start at 30 - 19 - 20 = -9, so the tooltip goes above, at
    // 30 + 19 = 49. At x = 620 it would end at 675, so it keeps 7 from the right edge: 640 - 7 -
    // 40 = 593. The one 460 high fits neither below nor above and hangs from the top: 480 - 7 -
    // 460 = 13.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wide->clearListeners();
        wide->addListener(c.tooltip);
        mouseMoved(c.x, c.y); // a pending tooltip is placed for every move
        const auto &container = c.tooltip->getContainer();
        EXPECT_TRUE(near({container->getX(), container->getY()}, c.expected));
    }
}

TEST_F(TooltipTest, ATouchClosesAtOnceAndRestartsTheDelay) {
    hover(150, 150);
    elapse(2s, 1);
    ASSERT_TRUE(shown(0));
    // The pointer stays on the target, so the touch closes the tooltip and also schedules it anew,
    // with the full 2 s counted from the touch and no new hover needed.
    touchDown(150, 150);
    touchUp(150, 150);
    EXPECT_FALSE(shown(0)) << "closed without animation";
    EXPECT_EQ(manager->getTime(), 2);
    elapse(1999ms);
    EXPECT_FALSE(shown(0));
    elapse(1ms, 1);
    EXPECT_TRUE(shown(0));
}

TEST_F(TooltipTest, ADisabledManagerShowsOnlyTooltipsMarkedAlways) {
    manager->enabled = false;
    tooltips[1]->setAlways(true);
    hover(150, 150);
    hover(300, 150);
    elapse(2s, 1);
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
}

TEST_F(TooltipTest, InstantTooltipsShowAtOnceWithoutStartingTheQuickFollow) {
    tooltips[0]->setInstant(true);
    hover(150, 150);
    EXPECT_TRUE(shown(0));
    // An instant tooltip leaves the manager's delay at 2 s, so the next target still waits;
    // instant() below is what drops it to 0.
    EXPECT_EQ(manager->getTime(), 2);
    hover(300, 150);
    EXPECT_FALSE(shown(1)) << "the next still waits";
    manager->instant();
    EXPECT_TRUE(shown(1)) << "the manager can show the pending one now";
    EXPECT_EQ(manager->getTime(), 0);
}

TEST_F(TooltipTest, TouchIndependentTooltipsIgnoreHoversWhileTheScreenIsTouched) {
    tooltips[0]->setTouchIndependent(true);
    // With a touch down, entering the target makes no tooltip pending. elapse() is therefore given
    // no due task; waiting for one would time out and fail the test.
    app.input().pressTouch(5, 5, 1);
    hover(150, 150);
    elapse(2s);
    EXPECT_FALSE(shown(0));
    app.input().releaseTouch(5, 5, 1);
}

TEST_F(TooltipTest, ATargetLeavingTheStageTakesItsTooltipAlong) {
    hover(150, 150);
    elapse(2s, 1);
    ASSERT_TRUE(shown(0));
    targets[0]->remove();
    // act(0) leaves no time for the 0.2 s fade, so the tooltip of a target that left the stage has
    // to go at once.
    stage->act(0);
    EXPECT_FALSE(shown(0));
}

TEST_F(TooltipTest, HideAllHidesEveryShownTooltip) {
    // Instant tooltips on nested actors: entering the innermost enters all three.
    auto outer = test::groupAt(0, 250, 200, 200), middle = test::groupAt(10, 10, 150, 150);
    // The offsets add up, so this actor covers (20, 270) to (120, 370) and the pointer at (50,
    // 300) lies inside all three.
    auto inner = test::actorAt(10, 10, 100, 100);
    outer->addActor(middle);
    middle->addActor(inner);
    stage->addActor(outer);
    Ref<Actor> nested[] = {outer, middle, inner};
    for (int i = 0; i < 3; i++) {
        nested[i]->addListener(tooltips[i]);
        tooltips[i]->setInstant(true);
    }
    hover(50, 300);
    for (int i = 0; i < 3; i++)
        ASSERT_TRUE(shown(i)) << i;
    manager->hideAll();
    stage->act(0.2f);
    stage->act(0);
    for (int i = 0; i < 3; i++)
        EXPECT_FALSE(shown(i)) << i;
    EXPECT_EQ(manager->getTime(), 2);
}

TEST_F(TooltipTest, TextTooltipsWrapTheirLabelInTheStylesWidth) {
    auto labelStyle = make<Label::LabelStyle>(font, Color(1, 1, 1, 1));
    auto style = make<TextTooltip::TextTooltipStyle>(labelStyle, make<StubDrawable>(2, 3, 4, 5));
    style->wrapWidth = 30;
    auto text = make<TextTooltip>("AbM AbM AbM", manager, style);
    auto label = std::dynamic_pointer_cast<Label>(text->getActor());
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->getWrap());
    EXPECT_EQ(label->getStyle(), labelStyle);
    EXPECT_EQ(text->getContainer()->getPadLeft(), 3) << "the background's margins";
    EXPECT_EQ(text->getContainer()->getMaxWidth(), 30 + 3 + 5) << "the wrap width and the margins";

    targets[0]->addListener(text);
    hover(150, 150);
    EXPECT_LE(text->getContainer()->getWidth(), 38);
    EXPECT_GT(text->getContainer()->getHeight(), 2 * font->getLineHeight()) << "wrapped onto several lines";

    auto copy = make<TextTooltip::TextTooltipStyle>(*style);
    EXPECT_NE(copy->label, labelStyle) << "the label style is copied";
    EXPECT_EQ(copy->background, style->background);
    EXPECT_EQ(copy->wrapWidth, 30);

    EXPECT_EQ(errorMessageOf([&] { make<TextTooltip>("x", manager, Ref<TextTooltip::TextTooltipStyle>()); }),
              "style cannot be null");
    EXPECT_EQ(errorMessageOf([&] { text->setStyle(nullptr); }), "style cannot be null");
}

// A text tooltip whose label is made by the subclass.
class BigLabelTooltip : public TextTooltip {
public:
    using TextTooltip::TextTooltip;
    // A base class constructor cannot reach an override in C++, so the name set here can appear
    // only if newLabel() is called once the whole object exists.
    Ref<Label> newLabel(std::string_view text, const Ref<Label::LabelStyle> &style) override {
        auto label = TextTooltip::newLabel(text, style);
        label->setName("made by the subclass");
        return label;
    }
};

TEST_F(TooltipTest, TheLabelComesFromTheOverridableFactory) {
    skin->add("default", make<TextTooltip::TextTooltipStyle>(make<Label::LabelStyle>(font, std::nullopt), nullptr));
    auto text = make<BigLabelTooltip>("AbM", manager, skin);
    EXPECT_EQ(text->getActor()->getName(), "made by the subclass");
}

TEST_F(TooltipTest, ATooltipWithoutContentShowsAnEmptyContainer) {
    tooltips[0]->setActor(nullptr);
    hover(150, 150);
    elapse(2s, 1);
    EXPECT_TRUE(shown(0));
    EXPECT_EQ(tooltips[0]->getContainer()->getWidth(), 0);
}

TEST_F(TooltipTest, OneManagerPerApplication) {
    TooltipManager::resetInstance();
    // This reference is held through the test, so a manager created later cannot reuse its address
    // and upset the comparisons.
    Ref<TooltipManager> first = TooltipManager::getInstance();
    EXPECT_EQ(TooltipManager::getInstance(), first);
    EXPECT_EQ(make<Tooltip>(nullptr)->getManager(), first);
    Files *files = Vuz::files;
    Vuz::files = nullptr;
    EXPECT_NE(TooltipManager::getInstance(), first) << "another application's files: a fresh manager";
    Vuz::files = files;
}

TEST_F(TooltipTest, Screenshot) {
    auto labelStyle = make<Label::LabelStyle>(font, Color(1, 1, 0, 1));
    auto style = make<TextTooltip::TextTooltipStyle>(labelStyle, skin->getDrawable("frame"));
    style->wrapWidth = 60;
    auto text = make<TextTooltip>("AbM bAg MA", manager, style);
    auto corner = test::actorAt(0, 0, 60, 60);
    corner->addListener(text);
    stage->addActor(corner);
    hover(10, 20);
    elapse(2s, 1);
    // Half a second finishes the first tooltip's animation. At a lower alpha the text would blend
    // with what lies behind it and not be pure yellow.
    stage->act(0.5f);
    screenshot("tooltip.png");
    const auto &container = text->getContainer();
    EXPECT_TRUE(near({container->getX(), container->getY()}, {25, 39})) << "above the pointer, near the bottom";
    int yellow = 0;
    for (int y = 0; y < context.height(); y++)
        for (int x = 0; x < context.width(); x++)
            yellow += context.pixel(x, y) == 0xffff00ffu;
    EXPECT_GT(yellow, 40);
}

} // namespace
} // namespace vuz
