/*
 * Checks a selectable list of items: measuring, keyboard and touch selection, type-to-select,
 * hover, drawing and culling. The fixture puts a list of three strings on a stage, so input goes
 * in through the stage and its effect is read from the list's selected, pressed and over items.
 * Drawing is seen through a list subclass that records each row and through stub drawables that
 * record their rectangles. Tests that measure or find rows derive positions from the item height,
 * because rows count from the top while y points up.
 */
#include "vuz/scenes/scene2d/ui/List.h"

#include <chrono>

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/LayoutStubs.h"
#include "support/scene/WidgetFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/math/Rectangle.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::errorMessageOf;
using test::StubDrawable;
using StringList = List<std::string>;

constexpr int LIST_HOME = 3, LIST_UP = 19, LIST_DOWN = 20, LIST_A = 29, LIST_ESCAPE = 111, LIST_END = 123,
              LIST_CONTROL_LEFT = 129;

// Plain vectors let whole rectangles be compared in one expectation, with all four values printed
// on failure.
std::vector<float> boundsOf(const Rectangle &r) {
    return {r.x, r.y, r.width, r.height};
}

// A list that records which items it drew, with the font colour and the position of each.
class RecordingList : public StringList {
public:
    using StringList::StringList;
    struct Drawn {
        int32_t index;
        Color color;
        float x, y, width;
    };
    std::vector<Drawn> drawn;
    GlyphLayout &drawItem(Batch &batch, BitmapFont &font, int32_t index, const std::string &item, float x, float y,
                          float width) override {
        // The font colour is read at this moment because the list changes the one shared font's
        // colour from row to row. The call then goes on to the real drawing, so the list behaves
        // as usual.
        drawn.push_back({index, font.getColor(), x, y, width});
        return StringList::drawItem(batch, font, index, item, x, y, width);
    }
};

class ListTest : public test::WidgetTest {
protected:
    ListTest() {
        // The first colour, yellow, is for the selected row and the second, blue, for the others.
        style = make<ListBase::ListStyle>(font, Color(1, 1, 0, 1), Color(0, 0, 1, 1), selection);
        list = make<RecordingList>(style);
        list->setItems({"apple", "avocado", "banana"});
        // Packing needs the items, since it sizes the list to its widest text and row count. The
        // listener is added after both, so the automatic selection of the first item is not
        // counted as a change.
        list->pack();
        list->addListener(changes);
        stage->addActor(list);
    }
    // The line height the font gives, without drawable margins.
    float fontLine() const { return font->getCapHeight() - font->getDescent() * 2; }
    // A row's centre in stage coordinates (the list at the origin, no background).
    float rowY(int row) const { return list->getHeight() - (static_cast<float>(row) + 0.5f) * list->getItemHeight(); }

    // The margins are top 1, left 2, bottom 3 and right 4, so a row gains 4 in height and 6 in
    // width.
    Ref<StubDrawable> selection = make<StubDrawable>(1, 2, 3, 4);
    Ref<ListBase::ListStyle> style;
    Ref<RecordingList> list;
    Ref<test::Changes> changes = make<test::Changes>();
};

TEST_F(ListTest, LinesAreTheFontsHeightPlusTheSelectionsMarginsAndTheWidestText) {
    list->setItems({"Ab", "AbMM", "M"}); // the glyphs the font has
    EXPECT_GT(fontLine(), 0);
    EXPECT_FLOAT_EQ(list->getItemHeight(), fontLine() + 1 + 3);
    GlyphLayout widest(*font, u"AbMM");
    EXPECT_GT(widest.width, GlyphLayout(*font, u"Ab").width);
    EXPECT_FLOAT_EQ(list->getPrefWidth(), widest.width + 2 + 4);
    EXPECT_FLOAT_EQ(list->getPrefHeight(), 3 * (fontLine() + 4));

    // A background adds its margins and raises to its minimum size.
    style->background = make<StubDrawable>(5, 6, 7, 8, 300, 10);
    // The same style is set again so that the list measures itself with the background just added
    // to it.
    list->setStyle(style);
    EXPECT_FLOAT_EQ(list->getPrefWidth(), 300);
    // The background adds 5 + 7 to the height, which already exceeds its minimum of 10, while the
    // width is raised to 300.
    EXPECT_FLOAT_EQ(list->getPrefHeight(), 3 * (fontLine() + 4) + 5 + 7);
}

TEST_F(ListTest, TheParentHearsOnlyOfAChangedPreferredSize) {
    auto parent = make<WidgetGroup>();
    parent->addActor(list);
    parent->validate();
    list->setItems({"banana", "avocado", "apple"}); // same widest text, same count
    EXPECT_FALSE(parent->needsLayout());
    // One item fewer lowers the preferred height by a row, so the parent has to lay out again.
    list->setItems({"banana", "avocado"});
    EXPECT_TRUE(parent->needsLayout());
}

TEST_F(ListTest, ArrowsWrapHomeAndEndJumpAndEmptyListsIgnoreKeys) {
    // The stage sends key events to the actor with the keyboard focus, so without this line the
    // list would hear none of them.
    stage->setKeyboardFocus(list.get());
    list->setSelectedIndex(1);
    struct Case {
        int key;
        int32_t expected;
    } cases[] = {{LIST_DOWN, 2}, {LIST_DOWN, 0}, {LIST_UP, 2}, {LIST_UP, 1},
                 {LIST_HOME, 0}, {LIST_END, 2},  {LIST_UP, 1}};
    // The cases run on from each other, starting at index 1: down gives 2, down again wraps to 0,
    // up wraps back to 2.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(stage->keyDown(c.key));
        EXPECT_EQ(list->getSelectedIndex(), c.expected);
    }
    // Without a selection, down starts at the first item and up at the last.
    list->setSelectedIndex(-1);
    stage->keyDown(LIST_DOWN);
    EXPECT_EQ(list->getSelected(), "apple");
    list->setSelectedIndex(-1);
    stage->keyDown(LIST_UP);
    EXPECT_EQ(list->getSelected(), "banana");

    EXPECT_FALSE(stage->keyDown(54)) << "other keys pass";
    list->clearItems();
    EXPECT_FALSE(stage->keyDown(LIST_DOWN));
}

TEST_F(ListTest, EscapeGivesUpTheFocusAndCtrlASelectsAllOnlyWhenSeveralAreAllowed) {
    stage->setKeyboardFocus(list.get());
    // The control key is held in the input state rather than passed with the event, so it stays in
    // force until it is released below.
    app.input().pressKey(LIST_CONTROL_LEFT);
    EXPECT_FALSE(stage->keyDown(LIST_A)) << "a single selection cannot take all";
    list->getSelection()->setMultiple(true);
    EXPECT_TRUE(stage->keyDown(LIST_A));
    EXPECT_EQ(list->getSelection()->size(), 3);
    app.input().releaseKey(LIST_CONTROL_LEFT);
    EXPECT_FALSE(stage->keyDown(LIST_A)) << "A alone";
    EXPECT_TRUE(stage->keyDown(LIST_ESCAPE));
    EXPECT_EQ(stage->getKeyboardFocus(), nullptr);
}

TEST_F(ListTest, ItemsAndTheRequiredSelection) {
    EXPECT_EQ(list->getSelected(), "apple") << "a required selection takes the first item";
    list->setSelected("banana");
    EXPECT_EQ(list->getSelectedIndex(), 2);
    list->setSelected("cherry");
    EXPECT_EQ(list->getSelected(), "apple") << "an item not in the list selects the first";

    list->setSelected("banana");
    list->setItems({"cherry", "date"});
    EXPECT_EQ(list->getSelected(), "cherry") << "the selected item left: the new first";
    list->setItems({"date", "cherry"});
    EXPECT_EQ(list->getSelected(), "cherry") << "a selected item still there stays";

    list->setSelectedIndex(-1);
    EXPECT_EQ(list->getSelectedIndex(), -1) << "-1 clears even a required selection";
    // With nothing selected, a list of strings reports an empty string, so the index is what tells
    // this apart from a selected empty item.
    EXPECT_EQ(list->getSelected(), "");

    list->getItems()->add("elder");
    // Passing the list its own array must not clear it before copying, or the items would be lost.
    // The selection was cleared above, so the required selection then takes the first item.
    list->setItems(list->getItems());
    EXPECT_EQ(list->getItems()->size, 3) << "its own array is kept as it is";
    EXPECT_EQ(list->getSelected(), "date");

    list->setItems(make<Array<std::string>>());
    EXPECT_EQ(list->getSelectedIndex(), -1) << "no items: nothing selected";
    EXPECT_EQ(list->getPrefHeight(), 0);
}

// Each call has to throw with its exact message and leave the list as it was; the check after the
// loop relies on the first item still being selected. The two incomplete styles are rejected by
// the constructor itself.
TEST_F(ListTest, Errors) {
    struct Case {
        const char *name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"index below -1", [&] { list->setSelectedIndex(-2); }, "index must be >= -1 and < 3: -2"},
        {"index past the end", [&] { list->setSelectedIndex(3); }, "index must be >= -1 and < 3: 3"},
        {"no style", [&] { list->setStyle(nullptr); }, "style cannot be null."},
        {"no items", [&] { list->setItems(Ref<Array<std::string>>()); }, "newItems cannot be null."},
        {"a style without a font", [&] { make<StringList>(make<ListBase::ListStyle>()); }, "Missing ListStyle font."},
        {"a style without a selection drawable",
         [&] {
             auto bare = make<ListBase::ListStyle>();
             bare->font = font;
             make<StringList>(bare);
         },
         "Missing ListStyle selection."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
    }
    EXPECT_EQ(list->getSelected(), "apple") << "nothing changed";
}

// The index is (top - y) / line cut toward zero. Half a unit short of a full line above the first
// item gives a fraction between -1 and 0, which becomes row 0; a full line gives -1, no row. The
// bottom border is 7 high, so y = 7.5 is still inside the last row and y = 6 gives 3, past the
// end.
TEST_F(ListTest, RowsAtHeightsTruncateTowardZero) {
    style->background = make<StubDrawable>(5, 0, 7, 0);
    list->setStyle(style);
    list->pack();
    float line = list->getItemHeight(), top = list->getHeight() - 5; // the first item's top
    struct Case {
        const char *name;
        float y;
        int32_t expected;
    } cases[] = {
        {"inside the top border", top + 2, 0},    {"less than a line above the first", top + line - 0.5f, 0},
        {"a full line above", top + line, -1},    {"the middle of the second", top - 1.5f * line, 1},
        {"the bottom edge of the last", 7.5f, 2}, {"below the last line", 6, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list->getItemIndexAt(c.y), c.expected);
    }
    // Two and a half lines below the top is the middle of row 2.
    EXPECT_EQ(list->getItemAt(top - 2.5f * line), "banana");
    EXPECT_EQ(list->getItemAt(-10), "") << "none below";
}

// Typed letters join into one prefix while each follows the last within 300 ms; after a longer
// pause the next letter starts a new one. The first item whose lower-cased text begins with the
// prefix is selected, and a prefix without a match leaves the selection alone.
TEST_F(ListTest, TypeToSelectCollectsAPrefixFor300Milliseconds) {
    stage->setKeyboardFocus(list.get());
    list->setSelectedIndex(2);
    stage->keyTyped(u'a');
    EXPECT_EQ(list->getSelected(), "banana") << "off by default";

    list->setTypeToSelect(true);
    stage->keyTyped(u'A');
    EXPECT_EQ(list->getSelected(), "apple") << "compared lower-cased";
    app.clock().advance(300ms);
    stage->keyTyped(u'v');
    EXPECT_EQ(list->getSelected(), "avocado") << "at exactly 300 ms the prefix is still \"av\"";
    app.clock().advance(301ms);
    stage->keyTyped(u'v');
    EXPECT_EQ(list->getSelected(), "avocado") << "a new prefix \"v\" matches nothing";
    // No time passes between these letters, so they extend the unmatched "v".
    stage->keyTyped(u'a');
    stage->keyTyped(u'n');
    EXPECT_EQ(list->getSelected(), "avocado") << "\"van\" matches nothing either";
    // The pause drops "van"; otherwise the next letter would make "vanb" and match nothing.
    app.clock().advance(1s);
    stage->keyTyped(u'b');
    EXPECT_EQ(list->getSelected(), "banana");
}

TEST_F(ListTest, APressChoosesTheRowUnderItAndKeepsItPressedUntilRelease) {
    list->setSelected("banana");
    // Selecting an item from code may fire a change too, so the count starts again just before the
    // press.
    changes->count = 0;
    touchDown(5, rowY(1));
    EXPECT_EQ(list->getSelected(), "avocado");
    EXPECT_EQ(list->getPressedItem(), "avocado");
    EXPECT_EQ(stage->getKeyboardFocus(), list.get()) << "the list takes the keys";
    touchUp(5, rowY(1));
    EXPECT_EQ(list->getPressedItem(), "");
    // The press and its release together make one change.
    EXPECT_EQ(changes->count, 1);

    // From here the listener cancels each change, so the choice must return to the row selected
    // before the tap.
    changes->cancel = true;
    tap(5, rowY(0));
    EXPECT_EQ(list->getSelected(), "avocado") << "a cancelled choice rolls back";
    changes->cancel = false;

    // The second tap hits a row that is already selected, which could toggle it off if the
    // selection were not required.
    tap(5, rowY(0));
    tap(5, rowY(0));
    EXPECT_EQ(list->getSelected(), "apple") << "ctrl-less taps never empty a required selection";

    touchDown(5, rowY(2), 0, 1);
    touchUp(5, rowY(2), 0, 1);
    EXPECT_EQ(list->getSelected(), "apple") << "another button does nothing";
    list->getSelection()->setDisabled(true);
    tap(5, rowY(2));
    EXPECT_EQ(list->getSelected(), "apple") << "a disabled selection ignores touches";
}

// Empties the list it hears from.
class Clearing : public ChangeListener {
public:
    // The cast holds because this listener is added to a list of strings.
    void changed(ChangeEvent &, Actor *actor) override { static_cast<StringList *>(actor)->clearItems(); }
};

TEST_F(ListTest, AListenerThatEmptiesTheListLeavesNoRowPressed) {
    list->addListener(make<Clearing>());
    // The change fires while the press is still being handled, so the items vanish in the middle
    // of it. The list must not keep a pressed index that points into an empty array.
    touchDown(5, rowY(2));
    EXPECT_EQ(list->getItems()->size, 0);
    EXPECT_EQ(list->getPressedItem(), "") << "the row pressed is gone";
    EXPECT_EQ(list->getItemAt(0), "");
    // The release still arrives after the items are gone and has to find no row to act on.
    touchUp(5, rowY(2));
}

TEST_F(ListTest, TheMouseAndDragsTrackTheRowOver) {
    app.setType(Application::ApplicationType::Desktop); // the stage tracks the mouse's enter and exit
    mouseMoved(5, rowY(2));
    // The stage works out which actor the mouse entered or left in act(), so the hover state is
    // read after it.
    stage->act(0);
    EXPECT_EQ(list->getOverItem(), "banana");
    mouseMoved(list->getWidth() + 50, rowY(2));
    stage->act(0);
    EXPECT_EQ(list->getOverItem(), "") << "leaving the list clears it";
    touchDown(5, rowY(0));
    // A drag updates the row under the pointer directly, with no act() in between.
    touchDragged(5, rowY(1));
    EXPECT_EQ(list->getOverItem(), "avocado");
    touchDragged(5, list->getHeight() + 30);
    EXPECT_EQ(list->getOverItem(), "") << "outside the items";
    touchUp(5, list->getHeight() + 30);
}

TEST_F(ListTest, RowsDrawTheirHighlightAndColourByPressSelectionAndHover) {
    auto down = make<StubDrawable>(0, 0, 0, 0), over = make<StubDrawable>(0, 0, 0, 0);
    style->down = down;
    style->over = over;
    list->setSelected("avocado");
    // The hovered row and the pressed row differ on purpose, so that each drawable receives
    // exactly one rectangle and they can be told apart.
    mouseMoved(5, rowY(2));
    touchDown(5, rowY(1)); // pressing the selected item
    // The list's own alpha of 0.5 does not reach the text: the colours recorded below still have
    // alpha 1 with a parent alpha of 1.
    list->setColor(1, 1, 1, 0.5f);
    list->drawn.clear();
    list->draw(*batch, 1);
    touchUp(5, rowY(1));

    float line = list->getItemHeight(), height = list->getHeight();
    ASSERT_EQ(list->drawn.size(), 3u);
    const Color blue(0, 0, 1, 1), yellow(1, 1, 0, 1);
    EXPECT_EQ(list->drawn[0].color, blue);
    EXPECT_EQ(list->drawn[1].color, blue) << "pressed and selected: the down look, unselected colour";
    EXPECT_EQ(list->drawn[2].color, blue);
    ASSERT_EQ(down->draws.size(), 1u);
    // The second row's bottom edge lies two lines below the list's top, and the highlight spans
    // the full width.
    EXPECT_EQ(boundsOf(down->draws[0]), (std::vector<float>{0, height - 2 * line, list->getWidth(), line}));
    ASSERT_EQ(over->draws.size(), 1u);
    EXPECT_EQ(boundsOf(over->draws[0]), (std::vector<float>{0, 0, list->getWidth(), line}));
    // The pressed look takes the place of the selection drawable; the two are not drawn over each
    // other.
    EXPECT_TRUE(selection->draws.empty());
    // Texts start after the selection's left margin, hang from the line's top less its top margin, and are
    // as wide as the line less both side margins.
    EXPECT_FLOAT_EQ(list->drawn[0].x, 2);
    EXPECT_FLOAT_EQ(list->drawn[0].y, height - 1 + font->getDescent());
    EXPECT_FLOAT_EQ(list->drawn[0].width, list->getWidth() - 6);

    list->drawn.clear();
    // With the press released, the selected row shows its selection drawable and colour. The text
    // alpha is the style colour's 1 times the parent's 0.5, again without the list's own alpha.
    list->draw(*batch, 0.5f);
    EXPECT_EQ(list->drawn[1].color, Color(1, 1, 0, 0.5f)) << "selected, with the parent alpha";
    EXPECT_EQ(list->drawn[2].color, Color(0, 0, 1, 0.5f));
    ASSERT_EQ(selection->draws.size(), 1u);
    EXPECT_EQ(boundsOf(selection->draws[0]), (std::vector<float>{0, height - 2 * line, list->getWidth(), line}));
    EXPECT_EQ(font->getColor(), Color(0, 0, 1, 0.5f)) << "back to the unselected colour";
    (void)yellow;
}

TEST_F(ListTest, ACullingAreaDrawsOnlyTheRowsOverlappingItAndStopsBelowIt) {
    auto items = make<Array<std::string>>();
    for (int i = 0; i < 20; i++)
        items->add("M" + std::to_string(i));
    list->setItems(items);
    list->pack();
    // Row n spans from (n + 1) lines to n lines below the top. The area reaches from 5.5 to 3.5
    // lines below it, so it cuts rows 5 and 3 in half and holds row 4 whole; partly covered rows
    // are drawn as well.
    float line = list->getItemHeight(), height = list->getHeight();
    // From the middle of row 5 up to the middle of row 3 (rows count from the top).
    Rectangle area(0, height - 5.5f * line, list->getWidth(), 2 * line);
    list->setCullingArea(&area);
    list->drawn.clear();
    list->draw(*batch, 1);
    std::vector<int32_t> rows;
    for (const auto &d : list->drawn)
        rows.push_back(d.index);
    EXPECT_EQ(rows, (std::vector<int32_t>{3, 4, 5}));
    // Clearing the area brings back all 20 rows, and the list no longer refers to the local
    // rectangle when the test ends.
    list->setCullingArea(nullptr);
    list->drawn.clear();
    list->draw(*batch, 1);
    EXPECT_EQ(list->drawn.size(), 20u);
}

TEST_F(ListTest, SkinsGiveTheDefaultOrANamedStyle) {
    skin->add("default", style);
    // The copy shares the font and selection drawable with the original and takes over its
    // colours, so both styles are usable but are distinct objects to look up.
    auto other = make<ListBase::ListStyle>(*style);
    skin->add("other", other);
    EXPECT_EQ(make<StringList>(skin)->getStyle(), style);
    EXPECT_EQ(make<StringList>(skin, "other")->getStyle(), other);
    EXPECT_EQ(other->font, font);
    EXPECT_EQ(other->selection, style->selection);
    EXPECT_EQ(other->fontColorSelected, Color(1, 1, 0, 1));
    EXPECT_EQ(Class::of<ListBase::ListStyle>()->getName(), "vuz::List::ListStyle");
}

// Items that are objects are shown by their own toString(), which for a named actor is its name.
TEST_F(ListTest, ObjectItemsShowTheirTextForm) {
    auto objects = make<List<Ref<Object>>>(style);
    auto first = make<Actor>(), second = make<Actor>();
    first->setName("first");
    second->setName("second");
    objects->setItems({first, second});
    EXPECT_EQ(objects->getSelected(), first);
    EXPECT_EQ(objects->toString(second), "second");
    objects->setSelected(nullptr);
    EXPECT_EQ(objects->getSelected(), first) << "a null item is not in the list: the first";
}

TEST_F(ListTest, Screenshot) {
    style->selection = skin->getDrawable("plain");
    style->fontColorSelected.set(1, 1, 0, 1);
    style->fontColorUnselected.set(1, 1, 1, 1);
    // The style object was changed in place, so it is set again before the preferred height is
    // used for the bounds.
    list->setStyle(style);
    list->setItems({"AbM", "bAg", "MMA"});
    list->setSelectedIndex(1);
    list->setBounds(4, 4, 50, list->getPrefHeight());
    screenshot("list.png");
    // The selected middle row is blue behind yellow text; the other rows are white text on nothing.
    float line = list->getItemHeight();
    int blue = 0, yellow = 0;
    // The list starts at 4 and has three equal rows, so the middle one covers these pixel lines
    // whether y counts from the top or the bottom.
    for (int y = 4 + static_cast<int>(line); y < 4 + static_cast<int>(2 * line); y++)
        for (int x = 4; x < 54; x++) {
            // Pixels are packed as red, green, blue, alpha, so this matches opaque blue. Blended
            // glyph edges match neither colour, which is why the checks below use lower bounds
            // instead of exact counts.
            blue += context.pixel(x, y) == 0x0000ffffu;
            yellow += context.pixel(x, y) == 0xffff00ffu;
        }
    EXPECT_GT(blue, 200);
    EXPECT_GT(yellow, 20);
    EXPECT_EQ(context.pixel(2, 2), 0x000000ffu) << "the cleared frame";
}

} // namespace
} // namespace vuz
