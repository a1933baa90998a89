/*
 * Lays out, draws and takes input for a vertical list of rows, reaching the items only through
 * virtual hooks such as itemCount(), itemText() and drawItemAt(). layout() turns the style's font
 * and drawables into a row height and preferred sizes. draw() and getItemIndexAt() both count rows
 * from the top edge down with that height, so a change to one needs the same change in the other.
 * The listeners record the pressed and hovered rows, which draw() reads to pick a highlight. A
 * style must be set before any of this runs, because style_ is dereferenced without a null check.
 */
#include "vuz/scenes/scene2d/ui/ListBase.h"

#include <algorithm>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/math/Rectangle.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/ItemText.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/scenes/scene2d/utils/UIUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/TimeUtils.h"
#include "vuz/utils/reflect/Class.h"

namespace {

// The strings are the keys by which skin files name the fields. They are independent of the C++
// member names, so changing a string breaks the files that use it.
void describeListStyle(vuz::Class::Builder<vuz::ListBase::ListStyle> &type) {
    using T = vuz::ListBase::ListStyle;
    type.nested()
        .constructor()
        .field("font", &T::font)
        .field("fontColorSelected", &T::fontColorSelected)
        .field("fontColorUnselected", &T::fontColorUnselected)
        .field("selection", &T::selection)
        .field("down", &T::down)
        .field("over", &T::over)
        .field("background", &T::background);
}

// Skins and skin files know the style by the name of the widget, whatever its item type.
const bool listStyleRegistered =
    vuz::Class::define<vuz::ListBase::ListStyle>("vuz::List::ListStyle", describeListStyle);

} // namespace

// The style operations by name, for the skin's enabled and disabled styles.
VUZ_TYPE(vuz::ListBase) {
    type.base<vuz::Widget>().method("getStyle", &vuz::ListBase::getStyle).method("setStyle", &vuz::ListBase::setStyle);
}

namespace vuz {

namespace {

constexpr int HOME = 3, UP = 19, DOWN = 20, A = 29, ESCAPE = 111, END = 123;
constexpr int64_t TYPE_TIMEOUT_MILLIS = 300;

// Lowers one UTF-16 unit at a time, so the length stays the same. Typed characters pass through
// the same toLowerCase(), which lets keyTyped() compare both sides directly.
std::u16string lowerCase(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t &unit : lower)
        unit = toLowerCase(unit);
    return lower;
}

} // namespace

ListBase::ListStyle::ListStyle(Ref<BitmapFont> font, const Color &fontColorSelected, const Color &fontColorUnselected,
                               Ref<Drawable> selection)
    : font(std::move(font)), fontColorSelected(fontColorSelected), fontColorUnselected(fontColorUnselected),
      selection(std::move(selection)) {}

ListBase::ListStyle::ListStyle(const ListStyle &style)
    : Object(), font(style.font), fontColorSelected(style.fontColorSelected),
      fontColorUnselected(style.fontColorUnselected), selection(style.selection), down(style.down), over(style.over),
      background(style.background) {}

// The listeners are made before the derived list is constructed, so they may only store the
// reference here and must not call the pure virtual hooks yet.
ListBase::ListBase() : keyListener_(make<ListKeyListener>(*this)) {
    addListener(keyListener_);
    addListener(make<ListTouchListener>(*this));
}

void ListBase::setStyle(const Ref<ListStyle> &style) {
    if (!style) throw ArgumentException("style cannot be null.");
    style_ = style;
    invalidateHierarchy();
}

// The required parts are checked on use and not in setStyle(), so a style may still be completed
// after it was set. The returned reference holds only until style_ is replaced.
const ListBase::ListStyle &ListBase::checkedStyle() const {
    if (!style_->font) throw ArgumentException("Missing ListStyle font.");
    if (!style_->selection) throw ArgumentException("Missing ListStyle selection.");
    return *style_;
}

// --- Rows ---

int32_t ListBase::getItemIndexAt(float y) {
    // Removes the background's borders, then measures down from the top. With height 110, borders
    // of 5 above and below and rows of 20, y = 75 becomes 70 in a height of 100, and (100 - 70) /
    // 20 = 1.5 gives row 1, the second from the top.
    float height = getHeight();
    if (const Ref<Drawable> &background = style_->background) {
        height -= background->getTopHeight() + background->getBottomHeight();
        y -= background->getBottomHeight();
    }
    // itemHeight_ is the value of the last layout(); this method does not validate first.
    int32_t index = toInt((height - y) / itemHeight_);
    if (index < 0 || index >= itemCount()) return -1;
    return index;
}

float ListBase::getItemHeight() {
    return itemHeight_;
}

float ListBase::getPrefWidth() {
    validate();
    return prefWidth_;
}

float ListBase::getPrefHeight() {
    validate();
    return prefHeight_;
}

// --- Layout and drawing ---

void ListBase::layout() {
    const ListStyle &style = checkedStyle();
    BitmapFont &font = *style.font;
    Drawable &selection = *style.selection;

    // A descent below the baseline is negative, so subtracting it twice adds room above and below
    // the capitals. Cap height 10 and descent -3 give 16; selection borders of 2 and 2 make the
    // row 20 high.
    itemHeight_ = font.getCapHeight() - font.getDescent() * 2;
    itemHeight_ += selection.getTopHeight() + selection.getBottomHeight();

    prefWidth_ = item_text::widest(font, itemCount(), [&](int32_t i) { return itemText(i); });
    prefWidth_ += selection.getLeftWidth() + selection.getRightWidth();
    prefHeight_ = static_cast<float>(itemCount()) * itemHeight_;

    if (const Ref<Drawable> &background = style.background) {
        // The borders are added before the comparison, so the background's minimum width competes
        // with the full width of the list and not with the text alone.
        prefWidth_ =
            std::max(prefWidth_ + background->getLeftWidth() + background->getRightWidth(), background->getMinWidth());
        prefHeight_ = std::max(prefHeight_ + background->getTopHeight() + background->getBottomHeight(),
                               background->getMinHeight());
    }
}

void ListBase::draw(Batch &batch, float parentAlpha) {
    // Brings itemHeight_ up to date before any row is placed. The style is checked again below
    // because layout() does not run when the layout is already valid.
    validate();
    drawBackground(batch, parentAlpha);

    const ListStyle &style = checkedStyle();
    BitmapFont &font = *style.font;
    Drawable *selectionDrawable = style.selection.get();
    const Color &color = getColor();
    // Set here as well as in drawBackground(), which leaves the batch colour alone when there is
    // no background and may be overridden.
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);

    // itemY is the top edge of the current row relative to the list's own bottom. It starts at the
    // full height and falls by one row per pass, while x and y are stage-side offsets added only
    // when drawing.
    float x = getX(), y = getY(), width = getWidth(), itemY = getHeight();
    if (const Ref<Drawable> &background = style.background) {
        float leftWidth = background->getLeftWidth();
        x += leftWidth;
        itemY -= background->getTopHeight();
        width -= leftWidth + background->getRightWidth();
    }

    float textOffsetX = selectionDrawable->getLeftWidth();
    float textWidth = width - textOffsetX - selectionDrawable->getRightWidth();
    // Distance from the row's top edge down to the text. A top border of 2 and a descent of -3
    // give 5.
    float textOffsetY = selectionDrawable->getTopHeight() - font.getDescent();

    const Color &selected = style.fontColorSelected, &unselected = style.fontColorUnselected;
    font.setColor(unselected.r, unselected.g, unselected.b, unselected.a * parentAlpha);
    for (int32_t i = 0; i < itemCount(); i++) {
        // The culling area is compared with itemY, so it is in the list's own coordinates. With
        // rows of 20 and an area from 40 to 70, the row with its top at 100 is skipped, those with
        // tops at 80, 60 and 40 are drawn, and the one at 20 ends the loop.
        if (!cullingArea_ ||
            (itemY - itemHeight_ <= cullingArea_->y + cullingArea_->height && itemY >= cullingArea_->y)) {
            bool isSelected = isSelectedAt(i);
            Drawable *drawable = nullptr;
            // The order sets the priority: pressed, then selected, then hovered. A pressed row
            // with a down drawable keeps the unselected font colour even when it is selected.
            if (pressedIndex_ == i && style.down) {
                drawable = style.down.get();
            } else if (isSelected) {
                drawable = selectionDrawable;
                font.setColor(selected.r, selected.g, selected.b, selected.a * parentAlpha);
            } else if (overIndex_ == i && style.over) {
                drawable = style.over.get();
            }
            drawSelection(batch, drawable, x, y + itemY - itemHeight_, width, itemHeight_);
            drawItemAt(batch, font, i, x + textOffsetX, y + itemY - textOffsetY, textWidth);
            // The font colour carries over from row to row, so it is put back before the next one.
            if (isSelected) font.setColor(unselected.r, unselected.g, unselected.b, unselected.a * parentAlpha);
        } else if (itemY < cullingArea_->y) {
            // Rows only go further down from here, so none of the rest can reach the area.
            break;
        }
        itemY -= itemHeight_;
    }
}

void ListBase::drawSelection(Batch &batch, Drawable *drawable, float x, float y, float width, float height) {
    if (drawable) drawable->draw(batch, x, y, width, height);
}

void ListBase::drawBackground(Batch &batch, float parentAlpha) {
    if (const Ref<Drawable> &background = style_->background) {
        const Color &color = getColor();
        batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
        background->draw(batch, getX(), getY(), getWidth(), getHeight());
    }
}

GlyphLayout &ListBase::drawText(Batch &batch, BitmapFont &font, const std::string &text, float x, float y,
                                float width) {
    return item_text::draw(batch, font, text, x, y, width, alignment_);
}

// --- Keys ---

bool ListBase::ListKeyListener::keyDown(InputEvent &, int keycode) {
    int32_t size = list_.itemCount();
    // An empty list handles no key, which also keeps the wrapping below from producing an index
    // without an item.
    if (size == 0) return false;
    int32_t index;
    switch (keycode) {
    case HOME:
        list_.setSelectedIndex(0);
        return true;
    case END:
        list_.setSelectedIndex(size - 1);
        return true;
    case DOWN:
        // With nothing selected the index is -1, so Down goes to row 0, while Up reaches -2 and
        // wraps to the last row.
        index = list_.getSelectedIndex() + 1;
        if (index >= size) index = 0;
        list_.setSelectedIndex(index);
        return true;
    case UP:
        index = list_.getSelectedIndex() - 1;
        if (index < 0) index = size - 1;
        list_.setSelectedIndex(index);
        return true;
    case ESCAPE:
        if (Stage *stage = list_.getStage()) stage->setKeyboardFocus(nullptr);
        return true;
    case A:
        return UIUtils::ctrl() && list_.selectAll();
    default:
        return false;
    }
}

bool ListBase::ListKeyListener::keyTyped(InputEvent &, char16_t character) {
    if (!list_.typeToSelect_) return false;
    int64_t time = TimeUtils::millis();
    // A character typed at 1000 ms sets the limit to 1300. One at 1300 still extends the prefix,
    // and one at 1301 starts a new one.
    if (time > typeTimeout_) prefix_.clear();
    typeTimeout_ = time + TYPE_TIMEOUT_MILLIS;
    prefix_ += toLowerCase(character);
    // Searches from the first item each time, so the topmost match wins. Without a match the
    // selection stays and the prefix is kept until it times out.
    for (int32_t i = 0, n = list_.itemCount(); i < n; i++) {
        if (lowerCase(toUtf16(list_.itemText(i))).starts_with(prefix_)) {
            list_.setSelectedIndex(i);
            break;
        }
    }
    return false;
}

// --- Touches ---

bool ListBase::ListTouchListener::touchDown(InputEvent &, float, float y, int pointer, int button) {
    if (pointer != 0 || button != 0) return true;
    if (list_.isSelectionDisabled()) return true;
    // Focus is taken before the empty check, so an empty list can still receive the keyboard.
    if (Stage *stage = list_.getStage()) stage->setKeyboardFocus(&list_);
    if (list_.itemCount() == 0) return true;
    int32_t index = list_.getItemIndexAt(y);
    if (index == -1) return true;
    list_.chooseAt(index);
    list_.pressedIndex_ = index;
    return true;
}

void ListBase::ListTouchListener::touchUp(InputEvent &, float, float, int pointer, int button) {
    // Only the first pointer with button 0 sets the pressed row in touchDown(), so only that pair
    // clears it.
    if (pointer == 0 && button == 0) list_.pressedIndex_ = -1;
}

void ListBase::ListTouchListener::touchDragged(InputEvent &, float, float y, int) {
    list_.overIndex_ = list_.getItemIndexAt(y);
}

bool ListBase::ListTouchListener::mouseMoved(InputEvent &, float, float y) {
    list_.overIndex_ = list_.getItemIndexAt(y);
    return false;
}

void ListBase::ListTouchListener::exit(InputEvent &, float, float, int pointer, Actor *) {
    // Pointer 0 stands for the touch that may have pressed a row, and -1 for a mouse moving
    // without a button down, which affects only the hover.
    if (pointer == 0) list_.pressedIndex_ = -1;
    if (pointer == -1) list_.overIndex_ = -1;
}

} // namespace vuz
