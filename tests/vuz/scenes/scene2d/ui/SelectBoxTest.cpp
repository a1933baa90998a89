/*
 * Drives a string select box the way a user would, with taps, mouse moves and keys on a stage, and
 * checks the drop-down it opens, closes and places. The fixture builds one box with shared style
 * objects. Tests then read the box's choice, the list's highlight and the scroll pane separately,
 * because the highlight can differ from the choice while the list is open. Closing has two phases:
 * the list stops taking touches at once, while the pane stays on the stage until its fade has run.
 * Tests that need it gone therefore step the stage's time first.
 */
#include "vuz/scenes/scene2d/ui/SelectBox.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/SceneSetup.h"
#include "support/scene/WidgetFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::near;
using test::StubDrawable;
using StringBox = SelectBox<std::string>;

constexpr int UP = 19, DOWN = 20, ENTER = 66, ESCAPE = 111, NUMPAD_ENTER = 160;

// A box of three items at (100, 200) on the stage, its drop-down list lines as high as the font's, no
// backgrounds anywhere.
class SelectBoxTest : public test::WidgetTest {
protected:
    SelectBoxTest() : WidgetTest(128, 96) {
        // The selection drawable has no margins, so a row is exactly as high as the font makes it,
        // which line() relies on. The list style comes first because the box's style is built
        // around it.
        listStyle =
            make<ListBase::ListStyle>(font, Color(1, 1, 0, 1), Color(1, 1, 1, 1), make<StubDrawable>(0, 0, 0, 0));
        style = make<SelectBoxBase::SelectBoxStyle>(font, Color(1, 1, 1, 1), nullptr,
                                                    make<ScrollPane::ScrollPaneStyle>(), listStyle);
        box = make<StringBox>(style);
        box->setItems({"AbM", "bAg", "MMA"});
        box->setBounds(100, 200, 80, 20);
        box->addListener(changes);
        stage->addActor(box);
    }
    // Expected height of one row with the fixture's marginless selection. A test that gives the
    // selection top or bottom margins can't use it for drop-down heights.
    float line() const { return font->getCapHeight() - font->getDescent() * 2; }
    const Ref<SelectBoxBase::SelectBoxScrollPane> &pane() const { return box->getScrollPane(); }
    // Reads the list's touchability rather than the pane's parent: a closing drop-down still has a
    // parent while it fades, yet already counts as closed.
    bool open() const { return pane()->getList()->isTouchable(); }
    // The centre of a row of the open list, in stage coordinates.
    Vector2 row(int index) const {
        const Ref<ListBase> &list = pane()->getList();
        // Rows count from the top while y grows upwards, so the index is subtracted from the
        // height. With three rows of height h, row 0 has its centre at 2.5h and row 2 at 0.5h. The
        // list must already be on the stage and laid out, so open the box before calling this.
        Vector2 point(5, list->getHeight() - (static_cast<float>(index) + 0.5f) * list->getItemHeight());
        return list->localToStageCoordinates(point);
    }
    void tapBox() { tap(box->getX() + 5, box->getY() + 5); }
    void tapRow(int index) {
        Vector2 at = row(index);
        tap(at.x, at.y);
    }
    // The open pane is a child of the stage's root, not of the box, so these values compare
    // directly with the box's stage position.
    std::vector<float> paneBounds() const {
        return {pane()->getX(), pane()->getY(), pane()->getWidth(), pane()->getHeight()};
    }

    Ref<ListBase::ListStyle> listStyle;
    // Kept so that tests can edit the styles after the box is built. The box holds this same
    // object, so a changed background shows at once, but sizes are measured again only after
    // setStyle.
    Ref<SelectBoxBase::SelectBoxStyle> style;
    Ref<StringBox> box;
    // Counts change events and, with cancel set, refuses them. It is initialised here so that it
    // exists when the constructor's body adds it to the box.
    Ref<test::Changes> changes = make<test::Changes>();
};

TEST_F(SelectBoxTest, ATouchOpensTheListBelowAndTappingARowChoosesItAndCloses) {
    EXPECT_EQ(box->getSelected(), "AbM") << "a required selection";
    tapBox();
    ASSERT_TRUE(open());
    EXPECT_EQ(pane()->getParent(), &stage->getRoot());
    EXPECT_TRUE(near(paneBounds(), {100, 200 - 3 * line(), 80, 3 * line()})) << "below, as wide as the box";
    EXPECT_EQ(stage->getScrollFocus(), pane().get());
    EXPECT_EQ(box->getList()->getSelected(), "AbM") << "the list shows the box's item";
    EXPECT_EQ(box->getBackgroundDrawable(), nullptr);

    tapRow(2);
    EXPECT_EQ(box->getSelected(), "MMA");
    EXPECT_EQ(changes->count, 1);
    EXPECT_FALSE(open());
    EXPECT_TRUE(pane()->hasParent()) << "fading out";
    // The first step runs the fade out; the zero-length step after it gives the removal its turn.
    stage->act(0.15f);
    stage->act(0);
    EXPECT_FALSE(pane()->hasParent());
    // Nothing held the scroll focus before the list opened, so closing gives it back to nobody.
    EXPECT_EQ(stage->getScrollFocus(), nullptr);
}

TEST_F(SelectBoxTest, ReChoosingTheSelectedItemStillFires) {
    tapBox();
    tapRow(0);
    EXPECT_EQ(box->getSelected(), "AbM");
    EXPECT_EQ(changes->count, 1);

    // A listener that cancels it keeps the item.
    changes->cancel = true;
    stage->act(1);
    stage->act(0); // the removal follows the fade
    tapBox();
    tapRow(0);
    EXPECT_EQ(changes->count, 2);
    // A refused change must put the old item back, not leave the selection empty, hence the check
    // of the size as well.
    EXPECT_EQ(box->getSelected(), "AbM");
    EXPECT_EQ(box->getSelection()->size(), 1);
}

TEST_F(SelectBoxTest, OpeningNeedsItemsAStageAndAnEnabledBoxAndOpensOnce) {
    auto empty = make<StringBox>(style);
    stage->addActor(empty);
    empty->showList();
    EXPECT_FALSE(empty->getScrollPane()->hasParent()) << "no items";
    auto offStage = make<StringBox>(style);
    offStage->setItems({"A"});
    offStage->showList();
    EXPECT_FALSE(offStage->getScrollPane()->hasParent()) << "not on a stage";

    box->setDisabled(true);
    tapBox();
    EXPECT_FALSE(open()) << "disabled";
    box->setDisabled(false);

    box->showList();
    // The 5 is a marker: if the second showList placed the pane again, this y would be
    // overwritten.
    box->getScrollPane()->setY(5);
    box->showList();
    EXPECT_EQ(pane()->getY(), 5) << "an open drop-down is left alone";
    tapBox();
    EXPECT_FALSE(open()) << "a touch on the box closes it";
    box->showList();
    box->setDisabled(true);
    EXPECT_FALSE(open()) << "disabling closes";
}

TEST_F(SelectBoxTest, PlacementBelowOrAbove) {
    // Four rows plus a background margin make the drop-down need 200 units.
    float rows = 4 * line();
    // The first argument is the top margin. Whatever the font's row height, the rows plus this
    // margin come to exactly 200.
    style->scrollStyle->background = make<StubDrawable>(200 - rows, 0, 0, 0);
    box->setItems({"A", "b", "M", "g"});
    // The numbers rest on a stage 480 high. The drop-down goes below when its 200 fit there,
    // otherwise above if they fit there, otherwise to the roomier side, cut to that room. In the
    // last case 20 are free below and 480 - (20 + 400) = 60 above, so it starts at the box's top,
    // 420, and is 60 high.
    struct Case {
        const char *name;
        float y, height;
        std::vector<float> expected; // y and height of the drop-down
    } cases[] = {
        {"50 below, 400 above: above at full height", 50, 30, {80, 200}},
        {"150 below, 100 above: below, down to the bottom", 150, 230, {0, 150}},
        {"room below", 300, 30, {100, 200}},
        {"20 below, 60 above: above, cut to the room", 20, 400, {420, 60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setBounds(100, c.y, 80, c.height);
        box->showList();
        EXPECT_TRUE(near({pane()->getY(), pane()->getHeight()}, c.expected));
        // Hiding only starts the fade, and no time passes in this loop, so the pane is taken off
        // by hand to let the next case open from a clean start.
        box->hideList();
        pane()->clearActions();
        pane()->remove();
    }
}

TEST_F(SelectBoxTest, ALongListShowsMaxListCountRowsWithTheSelectedOneInTheMiddle) {
    auto items = make<Array<std::string>>();
    for (int i = 0; i < 20; i++)
        items->add("M" + std::to_string(i));
    box->setItems(items);
    box->setMaxListCount(5);
    EXPECT_EQ(box->getMaxListCount(), 5);
    box->setSelectedIndex(10);
    box->setBounds(100, 300, 80, 20);
    box->showList();
    EXPECT_TRUE(near({pane()->getHeight()}, {5 * line()}));
    // The centre of row 10 lies 10.5 lines from the top and half the window is 2.5 lines, which
    // gives 8. The shown position is compared too, because it would normally ease towards the
    // target over several frames; on opening it must be there at once.
    EXPECT_TRUE(near({pane()->getScrollY(), pane()->getVisualScrollY()}, {8 * line(), 8 * line()}))
        << "rows 8 to 12 show";
    EXPECT_EQ(box->getList()->getSelected(), "M10");
}

TEST_F(SelectBoxTest, TheHighlightFollowsThePointerAndKeysChooseOrClose) {
    app.setType(Application::ApplicationType::Desktop);
    tapBox();
    Vector2 over = row(1);
    mouseMoved(over.x, over.y);
    // A zero-length step lets the stage react to the pointer's new place without moving the fade
    // on.
    stage->act(0);
    EXPECT_EQ(box->getList()->getSelected(), "bAg") << "the highlight follows the mouse";
    mouseMoved(10, 10);
    stage->act(0);
    EXPECT_EQ(box->getList()->getSelected(), "AbM") << "leaving the drop-down resets it";

    stage->keyDown(DOWN);
    stage->keyDown(DOWN);
    EXPECT_EQ(box->getList()->getSelected(), "MMA") << "arrow keys move the highlight while open";
    EXPECT_TRUE(stage->keyDown(ESCAPE));
    EXPECT_FALSE(open());
    EXPECT_EQ(box->getSelected(), "AbM") << "Escape changes nothing";
    EXPECT_EQ(changes->count, 0);

    // The order of the cases matters. The first opens on AbM, and UP from the first row wraps
    // round to the last, MMA. The second opens on that new choice, so UP leads to bAg.
    struct Case {
        int key;
        const char *chosen;
    } cases[] = {{ENTER, "MMA"}, {NUMPAD_ENTER, "bAg"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        stage->act(1);
        box->showList();
        stage->keyDown(UP);
        EXPECT_TRUE(stage->keyDown(c.key));
        EXPECT_EQ(box->getSelected(), c.chosen);
        EXPECT_FALSE(open());
    }
    EXPECT_FALSE(stage->keyDown(ENTER)) << "closed: the stage carries no hide listener";
}

TEST_F(SelectBoxTest, ATouchOutsideClosesAndStillReachesItsTarget) {
    auto other = test::actorAt(400, 400, 50, 50);
    std::vector<std::string> heard;
    other->addListener(make<test::LoggingListener>(heard, "other", true));
    stage->addActor(other);
    auto focus = test::actorAt(0, 0, 10, 10);
    stage->addActor(focus);
    // Must come before showList, which takes the scroll focus for the pane and remembers who had
    // it.
    stage->setScrollFocus(focus.get());

    box->showList();
    // Moves the highlight only, not the box's choice. Without it the check that closing resets the
    // highlight would pass trivially.
    box->getList()->setSelectedIndex(2);
    touchDown(420, 420);
    touchUp(420, 420);
    EXPECT_FALSE(open());
    EXPECT_FALSE(heard.empty());
    EXPECT_EQ(box->getSelected(), "AbM");
    EXPECT_EQ(box->getList()->getSelected(), "AbM") << "the highlight went back";
    EXPECT_EQ(stage->getScrollFocus(), focus.get()) << "the scroll focus goes back";
}

TEST_F(SelectBoxTest, MovingTheBoxOrLeavingTheStageCloses) {
    box->showList();
    // A draw with the box still in place must not close the list; this shows that the later
    // closing comes from the move.
    stage->draw();
    EXPECT_TRUE(open());
    box->moveBy(0, 1);
    stage->draw();
    EXPECT_FALSE(open()) << "moved: closed at the next draw";

    stage->act(1);
    box->showList();
    // Leaving the stage closes at once, without waiting for a draw. The pane, being the root's
    // child, stays behind to finish its fade.
    box->remove();
    EXPECT_FALSE(open());
    stage->act(1);
    stage->act(0);
    EXPECT_FALSE(pane()->hasParent());
}

TEST_F(SelectBoxTest, FadesInAndOut) {
    box->showList();
    EXPECT_EQ(pane()->getColor().a, 0);
    // The two steps of 0.15 add up to the whole fade in, so the pane is half-way through in time
    // after the first and fully opaque after the second.
    stage->act(0.15f);
    EXPECT_GT(pane()->getColor().a, 0);
    stage->act(0.15f);
    EXPECT_EQ(pane()->getColor().a, 1);
    box->hideList();
    stage->act(0.1f);
    EXPECT_LT(pane()->getColor().a, 1);
    EXPECT_TRUE(pane()->hasParent());
    EXPECT_EQ(box->getBackgroundDrawable(), nullptr);
}

TEST_F(SelectBoxTest, LooksByState) {
    auto plain = make<StubDrawable>(0, 0, 0, 0), over = make<StubDrawable>(0, 0, 0, 0),
         opened = make<StubDrawable>(0, 0, 0, 0), disabled = make<StubDrawable>(0, 0, 0, 0);
    style->background = plain;
    style->backgroundOver = over;
    style->backgroundOpen = opened;
    style->backgroundDisabled = disabled;
    style->overFontColor = Color(0, 1, 0, 1);
    style->disabledFontColor = Color(0.5f, 0.5f, 0.5f, 1);
    app.setType(Application::ApplicationType::Desktop);

    EXPECT_EQ(box->getBackgroundDrawable(), plain);
    EXPECT_EQ(box->getFontColor(), Color(1, 1, 1, 1));
    mouseMoved(box->getX() + 5, box->getY() + 5);
    stage->act(0);
    EXPECT_TRUE(box->isOver());
    EXPECT_EQ(box->getBackgroundDrawable(), over);
    EXPECT_EQ(box->getFontColor(), Color(0, 1, 0, 1));
    // The mouse is still over the box here, so this shows that the open look wins over the hover
    // look; the disabled look then wins over hover in turn.
    box->showList();
    EXPECT_EQ(box->getBackgroundDrawable(), opened);
    box->setDisabled(true);
    EXPECT_EQ(box->getBackgroundDrawable(), disabled);
    EXPECT_EQ(box->getFontColor(), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(SelectBoxTest, PreferredSizes) {
    auto background = make<StubDrawable>(2, 3, 4, 5, 0, 40);
    style->background = background;
    listStyle->selection = make<StubDrawable>(0, 6, 0, 7);
    style->scrollStyle->vScroll = make<StubDrawable>(0, 0, 0, 0, 11, 0);
    style->scrollStyle->vScrollKnob = make<StubDrawable>(0, 0, 0, 0, 9, 0);
    box->setStyle(style);
    float widest = 0;
    for (const char16_t *text : {u"AbM", u"bAg", u"MMA"})
        widest = std::max(widest, GlyphLayout(*font, text).width);
    EXPECT_FLOAT_EQ(box->getPrefHeight(), 40) << "the background's minimum";
    // The wider of two needs wins: the box's own, widest + 3 + 5, against the drop-down's, widest
    // + 6 + 7 for the selection's sides plus 11 for the bar. The bar counts as the wider of its
    // track, 11, and its knob, 9, and drops out when scrolling is disabled.
    EXPECT_FLOAT_EQ(box->getPrefWidth(), widest + 6 + 7 + 11) << "as wide as the drop-down";
    EXPECT_FLOAT_EQ(box->getMaxSelectedPrefWidth(), widest + 3 + 5);
    box->setScrollingDisabled(true);
    EXPECT_FLOAT_EQ(box->getPrefWidth(), widest + 6 + 7);

    box->setSelectedPrefWidth(true);
    box->invalidate();
    GlyphLayout selected(*font, u"AbM");
    EXPECT_FLOAT_EQ(box->getPrefWidth(), selected.width + 3 + 5);
    GlyphLayout chosen(*font, u"MMA");
    auto parent = make<WidgetGroup>();
    parent->addActor(box);
    // Clears the parent's pending layout, so that needsLayout below can only be true because of
    // setSelected.
    parent->validate();
    box->setSelected("MMA");
    EXPECT_TRUE(parent->needsLayout()) << "the change re-measures the box";
    EXPECT_FLOAT_EQ(box->getPrefWidth(), chosen.width + 3 + 5);
}

TEST_F(SelectBoxTest, ItemsAndErrors) {
    box->setSelected("MMA");
    box->setItems({"MMA", "g"});
    EXPECT_EQ(box->getSelected(), "MMA");
    EXPECT_EQ(box->getList()->getItems()->size, 2) << "the list has a copy";
    EXPECT_NE(box->getList()->getItems(), box->getItems());
    box->setSelected("none");
    EXPECT_EQ(box->getSelected(), "MMA") << "an unknown item selects the first";
    EXPECT_EQ(box->getSelectedIndex(), 0);
    box->clearItems();
    EXPECT_EQ(box->getSelectedIndex(), -1);
    EXPECT_EQ(box->getList()->getItems()->size, 0);
    box->setSelected("g");
    EXPECT_EQ(box->getSelected(), "");

    // These run after clearItems, which is why the index message reads 0 >= 0; adding items before
    // this point would change it.
    struct Case {
        const char *name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"index past the items", [&] { box->setSelectedIndex(0); }, "index can't be >= size: 0 >= 0"},
        {"no items", [&] { box->setItems(Ref<Array<std::string>>()); }, "newItems cannot be null."},
        {"no style", [&] { box->setStyle(nullptr); }, "style cannot be null."},
        {"no font", [&] { make<StringBox>(make<SelectBoxBase::SelectBoxStyle>()); }, "Missing SelectBoxStyle font."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
    }
}

// Shows items by a text of its own, in the box and in the drop-down.
class ShoutingBox : public StringBox {
public:
    using StringBox::StringBox;
    std::string toString(const std::string &item) override { return item + "!"; }
};

TEST_F(SelectBoxTest, TheDropDownShowsItemsAsTheBoxDoes) {
    auto shouting = make<ShoutingBox>(style);
    shouting->setItems({"A", "b"});
    // Asks the list rather than the box: the override reaches the drop-down only because the list
    // gets its texts from the box that owns it.
    EXPECT_EQ(shouting->getList()->toString(std::string("b")), "b!");
    skin->add("default", style);
    EXPECT_EQ(make<StringBox>(skin)->getStyle(), style);
    auto copy = make<SelectBoxBase::SelectBoxStyle>(*style);
    EXPECT_NE(copy->listStyle, style->listStyle) << "nested styles are copied";
    EXPECT_EQ(copy->listStyle->font, font);
    EXPECT_EQ(Class::of<SelectBoxBase::SelectBoxStyle>()->getName(), "vuz::SelectBox::SelectBoxStyle");
}

TEST_F(SelectBoxTest, Screenshot) {
    listStyle->selection = skin->getDrawable("plain");
    listStyle->fontColorSelected.set(1, 1, 0, 1);
    style->background = skin->getDrawable("frame");
    style->scrollStyle->background = skin->newDrawable("font", Color(0.3f, 0.3f, 0.3f, 1));
    style->fontColor.set(1, 1, 0, 1);
    box->setStyle(style);
    box->setBounds(4, 70, 60, 20);
    box->setSelectedIndex(1);
    box->showList();
    // Completes the fade in, so the pixels below have their full colours.
    stage->act(0.3f);
    screenshot("select_box.png");
    // The box's frame on top, the grey drop-down below it, the chosen row blue.
    EXPECT_EQ(context.pixel(5, 71), 0xff0000ffu);
    EXPECT_TRUE(near({pane()->getY() + pane()->getHeight()}, {70})) << "right below the box";
    Vector2 selected = row(1);
    EXPECT_EQ(context.pixel(static_cast<int>(selected.x) + 40, static_cast<int>(selected.y)), 0x0000ffffu);
}

} // namespace
} // namespace vuz
