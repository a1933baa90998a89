/*
 * Sizes and draws the select box and runs its drop-down, a scroll pane that is added to the stage
 * and not to the box. A touch on the box leads to show(), which places the pane, hooks its
 * listeners to the stage and calls onShow(). Clicks and Enter reach the box through
 * chooseFromList(); hide() unhooks the listeners and lets onHide() fade the pane out. The list
 * being touchable is the open flag, while hasParent() stays true until the fade has ended. Item
 * types are left to virtual hooks such as itemText().
 */
#include "vuz/scenes/scene2d/ui/SelectBoxBase.h"

#include <algorithm>

#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/math/Interpolation.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/actions/AlphaAction.h"
#include "vuz/scenes/scene2d/actions/RemoveActorAction.h"
#include "vuz/scenes/scene2d/actions/SequenceAction.h"
#include "vuz/scenes/scene2d/ui/ItemText.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/reflect/Class.h"

namespace {

void describeSelectBoxStyle(vuz::Class::Builder<vuz::SelectBoxBase::SelectBoxStyle> &type) {
    using T = vuz::SelectBoxBase::SelectBoxStyle;
    type.nested()
        .constructor()
        .field("font", &T::font)
        .field("fontColor", &T::fontColor)
        .field("overFontColor", &T::overFontColor)
        .field("disabledFontColor", &T::disabledFontColor)
        .field("background", &T::background)
        .field("scrollStyle", &T::scrollStyle)
        .field("listStyle", &T::listStyle)
        .field("backgroundOver", &T::backgroundOver)
        .field("backgroundOpen", &T::backgroundOpen)
        .field("backgroundDisabled", &T::backgroundDisabled);
}

// Skins and skin files know the style by the name of the widget, whatever its item type.
const bool selectBoxStyleRegistered =
    vuz::Class::define<vuz::SelectBoxBase::SelectBoxStyle>("vuz::SelectBox::SelectBoxStyle", describeSelectBoxStyle);

} // namespace

// The style operations by name, for the skin's enabled and disabled styles.
VUZ_TYPE(vuz::SelectBoxBase) {
    type.base<vuz::Widget>()
        .method("getStyle", &vuz::SelectBoxBase::getStyle)
        .method("setStyle", &vuz::SelectBoxBase::setStyle);
}

namespace vuz {

namespace {

constexpr int KEY_ENTER = 66, KEY_ESCAPE = 111, KEY_NUMPAD_ENTER = 160;

float minWidthOf(const Ref<Drawable> &drawable) {
    return drawable ? drawable->getMinWidth() : 0;
}

} // namespace

// Static scratch space shared by the boxes, so a value in it holds only until the next use.
Vector2 SelectBoxBase::temp_;

SelectBoxBase::SelectBoxStyle::SelectBoxStyle(Ref<BitmapFont> font, const Color &fontColor, Ref<Drawable> background,
                                              Ref<ScrollPane::ScrollPaneStyle> scrollStyle,
                                              Ref<ListBase::ListStyle> listStyle)
    : font(std::move(font)), fontColor(fontColor), background(std::move(background)),
      scrollStyle(std::move(scrollStyle)), listStyle(std::move(listStyle)) {}

// The scroll and list styles are copied as objects of their own, so changing them in the copy
// leaves the source alone; the font and the drawables stay shared. A null sub-style stays null.
SelectBoxBase::SelectBoxStyle::SelectBoxStyle(const SelectBoxStyle &style)
    : Object(), font(style.font), fontColor(style.fontColor), overFontColor(style.overFontColor),
      disabledFontColor(style.disabledFontColor), background(style.background),
      scrollStyle(style.scrollStyle ? make<ScrollPane::ScrollPaneStyle>(*style.scrollStyle) : nullptr),
      listStyle(style.listStyle ? make<ListBase::ListStyle>(*style.listStyle) : nullptr),
      backgroundOver(style.backgroundOver), backgroundOpen(style.backgroundOpen),
      backgroundDisabled(style.backgroundDisabled) {}

// --- Construction ---

SelectBoxBase::SelectBoxBase(const Ref<SelectBoxStyle> &style) {
    setStyle(style);
}

// Measuring and building the list call hooks that the derived class implements, so this cannot
// happen in the constructor. The size is taken before the pane exists, which is why layout() and
// the look methods test scrollPane_ for null.
void SelectBoxBase::constructed() {
    Widget::constructed();
    setSize(getPrefWidth(), getPrefHeight());
    scrollPane_ = newScrollPane();
    clickListener_ = make<SelectBoxClickListener>(*this);
    addListener(clickListener_);
}

SelectBoxBase::~SelectBoxBase() {
    // A drop-down still fading out on the stage must not reach back to the box.
    if (scrollPane_) {
        // Cleared first, so that whatever the removal triggers takes the branches for a pane
        // without a box.
        scrollPane_->selectBox_ = nullptr;
        scrollPane_->clearActions();
        scrollPane_->remove();
    }
}

Ref<SelectBoxBase::SelectBoxScrollPane> SelectBoxBase::newScrollPane() {
    return make<SelectBoxScrollPane>(*this);
}

void SelectBoxBase::setStyle(const Ref<SelectBoxStyle> &style) {
    if (!style) throw ArgumentException("style cannot be null.");
    style_ = style;
    // Null during construction; the pane then picks up both styles from the box when it is made.
    if (scrollPane_) {
        scrollPane_->setStyle(style->scrollStyle);
        scrollPane_->getList()->setStyle(style->listStyle);
    }
    invalidateHierarchy();
}

// Names the missing part when the style is first used, since setStyle() rejects only a null style.
// The selection drawable is required because layout() adds its side widths.
const SelectBoxBase::SelectBoxStyle &SelectBoxBase::checkedStyle() const {
    if (!style_->font) throw ArgumentException("Missing SelectBoxStyle font.");
    if (!style_->scrollStyle) throw ArgumentException("Missing SelectBoxStyle scrollStyle.");
    if (!style_->listStyle || !style_->listStyle->selection)
        throw ArgumentException("Missing SelectBoxStyle listStyle with a selection.");
    return *style_;
}

// --- The drop-down ---

void SelectBoxBase::showScrollPane() {
    // An empty box opens nothing, and neither does one that is not on a stage.
    if (itemCount() == 0) return;
    if (Stage *stage = getStage()) scrollPane_->show(*stage);
}

void SelectBoxBase::setScrollingDisabled(bool y) {
    scrollPane_->setScrollingDisabled(true, y);
    // layout() reserves room for the vertical bar only while vertical scrolling is enabled, so the
    // preferred width may change.
    invalidateHierarchy();
}

void SelectBoxBase::onShow(Actor &scrollPane, bool) {
    scrollPane.getColor().a = 0;
    scrollPane.addAction(Actions::fadeIn(0.3f, Interpolation::fade()));
}

// The pane stays on the stage for the 0.15 seconds of the fade, and the last step of the sequence
// removes it. hide() does not remove a pane that has a box, so an override must do so itself.
void SelectBoxBase::onHide(Actor &scrollPane) {
    scrollPane.getColor().a = 1;
    scrollPane.addAction(Actions::sequence(Actions::fadeOut(0.15f, Interpolation::fade()), Actions::removeActor()));
}

void SelectBoxBase::setStage(Stage *stage) {
    // The pane is a child of the stage, so it would stay open after the box has left; it is closed
    // while the box still has its stage.
    if (!stage && scrollPane_) scrollPane_->hide();
    Widget::setStage(stage);
}

void SelectBoxBase::setDisabled(bool disabled) {
    if (disabled && !disabled_) hideScrollPane();
    disabled_ = disabled;
}

// --- Look ---

Ref<Drawable> SelectBoxBase::getBackgroundDrawable() {
    // Disabled wins over open, and open over hovered. A state whose drawable is null falls through
    // to the next test, down to the plain background.
    if (disabled_ && style_->backgroundDisabled) return style_->backgroundDisabled;
    if (scrollPane_ && scrollPane_->hasParent() && style_->backgroundOpen) return style_->backgroundOpen;
    if (isOver() && style_->backgroundOver) return style_->backgroundOver;
    return style_->background;
}

// An open drop-down counts as hovered here. The reference points into the style, so it must not
// outlive it.
const Color &SelectBoxBase::getFontColor() {
    if (disabled_ && style_->disabledFontColor) return *style_->disabledFontColor;
    if (style_->overFontColor && (isOver() || (scrollPane_ && scrollPane_->hasParent()))) return *style_->overFontColor;
    return style_->fontColor;
}

float SelectBoxBase::widestItem(BitmapFont &font) {
    return item_text::widest(font, itemCount(), [&](int32_t i) { return itemText(i); });
}

// The width the box needs for its widest item, without regard to the drop-down. Text of 80 with
// side widths of 5 + 5 gives 90, but a background with a minimum width of 100 raises it to 100.
float SelectBoxBase::getMaxSelectedPrefWidth() {
    float width = widestItem(*checkedStyle().font);
    if (const Ref<Drawable> &background = style_->background)
        width = std::max(width + background->getLeftWidth() + background->getRightWidth(), background->getMinWidth());
    return width;
}

float SelectBoxBase::getPrefWidth() {
    // The preferred sizes are computed in layout(), so a pending layout has to run before they are
    // read.
    validate();
    return prefWidth_;
}

float SelectBoxBase::getPrefHeight() {
    validate();
    return prefHeight_;
}

void SelectBoxBase::layout() {
    const SelectBoxStyle &style = checkedStyle();
    BitmapFont &font = *style.font;
    const Ref<Drawable> &background = style.background;

    // A negative descent adds to the height: cap height 20 and descent -5 give 20 + 10 = 30.
    // Background edges of 4 + 4 make it 38, and a minimum height of 40 raises that to 40.
    prefHeight_ = font.getCapHeight() - font.getDescent() * 2;
    if (background)
        prefHeight_ = std::max(background->getTopHeight() + background->getBottomHeight() + prefHeight_,
                               background->getMinHeight());

    // The box follows its selected item alone, so the drop-down's width is left out; with nothing
    // selected only the background's side widths remain.
    if (selectedPrefWidth_) {
        prefWidth_ = background ? background->getLeftWidth() + background->getRightWidth() : 0;
        if (std::optional<std::string> text = selectedText())
            prefWidth_ += item_text::widest(font, 1, [&](int32_t) { return *text; });
        return;
    }

    float maxItemWidth = widestItem(font);
    prefWidth_ = maxItemWidth;
    if (background)
        prefWidth_ =
            std::max(prefWidth_ + background->getLeftWidth() + background->getRightWidth(), background->getMinWidth());

    // Never narrower than the drop-down would be.
    const ListBase::ListStyle &listStyle = *style.listStyle;
    const ScrollPane::ScrollPaneStyle &scrollStyle = *style.scrollStyle;
    // With items 100 wide, selection sides of 4 + 4, pane background sides of 3 + 3 and a bar of
    // 10, the drop-down needs 124. A box with sides of 5 + 5 would want 110 and so becomes 124
    // wide.
    float scrollWidth = maxItemWidth + listStyle.selection->getLeftWidth() + listStyle.selection->getRightWidth();
    if (const Ref<Drawable> &scrollBackground = scrollStyle.background)
        scrollWidth = std::max(scrollWidth + scrollBackground->getLeftWidth() + scrollBackground->getRightWidth(),
                               scrollBackground->getMinWidth());
    // Room for the bar is counted whenever vertical scrolling is possible, not only when the rows
    // overflow, and also before the pane exists. The wider of track and knob decides.
    if (!scrollPane_ || !scrollPane_->isScrollingDisabledY())
        scrollWidth += std::max(minWidthOf(scrollStyle.vScroll), minWidthOf(scrollStyle.vScrollKnob));
    prefWidth_ = std::max(prefWidth_, scrollWidth);
}

void SelectBoxBase::draw(Batch &batch, float parentAlpha) {
    validate();
    Ref<Drawable> background = getBackgroundDrawable();
    const Color &fontColor = getFontColor();
    BitmapFont &font = *checkedStyle().font;

    const Color &color = getColor();
    float x = getX(), y = getY(), width = getWidth(), height = getHeight();
    batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
    if (background) background->draw(batch, x, y, width, height);

    // Without a selection only the background is drawn.
    if (!selectedText()) return;
    if (background) {
        width -= background->getLeftWidth() + background->getRightWidth();
        height -= background->getBottomHeight() + background->getTopHeight();
        x += background->getLeftWidth();
        // Text is placed by its top line, so half the cap height is added to the middle of the
        // inner area. Height 40 with edges of 4 + 4 leaves 32; 16 + 4 + 10 for a cap height of 20
        // puts the top at 30 and the bottom at 10. The offset is made whole.
        y += static_cast<float>(toInt(height / 2 + background->getBottomHeight() + font.getData().capHeight / 2));
    } else {
        y += static_cast<float>(toInt(height / 2 + font.getData().capHeight / 2));
    }
    // The font object may be used elsewhere with another colour, so the colour is set right before
    // the text is drawn.
    font.setColor(fontColor.r, fontColor.g, fontColor.b, fontColor.a * parentAlpha);
    drawSelected(batch, font, x, y, width);
}

GlyphLayout &SelectBoxBase::drawText(Batch &batch, BitmapFont &font, const std::string &text, float x, float y,
                                     float width) {
    return item_text::draw(batch, font, text, x, y, width, alignment_);
}

bool SelectBoxBase::SelectBoxClickListener::touchDown(InputEvent &, float, float, int pointer, int button) {
    // The first pointer opens the box only with button 0; for other pointers the button does not
    // matter.
    if (pointer == 0 && button != 0) return false;
    if (box_.isDisabled()) return false;
    // When the pane is open, the stage's HideListener has already started closing it for this same
    // touch. hasParent() is still true during the fade, so the touch does not open it again; an
    // onHide() that removed the pane at once would break this.
    if (box_.scrollPane_->hasParent())
        box_.hideScrollPane();
    else
        box_.showScrollPane();
    return true;
}

// --- The drop-down pane ---

SelectBoxBase::SelectBoxScrollPane::SelectBoxScrollPane(SelectBoxBase &selectBox)
    : ScrollPane(nullptr, selectBox.style_->scrollStyle), selectBox_(&selectBox) {
    setOverscroll(false, false);
    setFadeScrollBars(false);
    setScrollingDisabled(true, false);
}

void SelectBoxBase::SelectBoxScrollPane::constructed() {
    ScrollPane::constructed();
    list_ = newList();
    // Not touchable means closed, the state that show() and hide() test.
    list_->setTouchable(Touchable::disabled);
    list_->setTypeToSelect(true);
    setActor(list_);
    list_->addListener(make<ListClickListener>(*this));
    addListener(make<ExitListener>(*this));
    // Kept in a field because it is added to the stage at each opening and must be found again for
    // removal.
    hideListener_ = make<HideListener>(*this);
}

Ref<ListBase> SelectBoxBase::SelectBoxScrollPane::newList() {
    return selectBox_->newDropDownList(selectBox_->style_->listStyle);
}

void SelectBoxBase::SelectBoxScrollPane::show(Stage &stage) {
    // A pane that is still fading out counts as closed and can be opened again.
    if (list_->isTouchable() || !selectBox_) return;
    SelectBoxBase &box = *selectBox_;

    stage.addActor(std::static_pointer_cast<Actor>(shared_from_this()));
    // Added after addActor(), because setStage() takes these listeners off the stage the pane
    // leaves. On the stage they see touches outside the pane, and keys without the list holding
    // the focus.
    stage.addCaptureListener(hideListener_);
    stage.addListener(list_->getKeyListener());

    // Remembered so that draw() can notice when the box has moved.
    box.localToStageCoordinates(stagePosition_.set(0, 0));

    // As high as the rows shown, within the room below the box, or above it when there is more room there.
    float itemHeight = list_->getItemHeight();
    int32_t count = box.itemCount();
    // A limit of zero or less shows all rows. With rows 20 high, 12 items and a limit of 5, the
    // rows take 100.
    if (maxListCount_ > 0) count = std::min(maxListCount_, count);
    float height = itemHeight * static_cast<float>(count);
    if (const Ref<Drawable> &background = getStyle()->background)
        height += background->getTopHeight() + background->getBottomHeight();
    if (const Ref<Drawable> &background = list_->getStyle()->background)
        height += background->getTopHeight() + background->getBottomHeight();

    // Stage y points up, so the room below the box is simply its y.
    float heightBelow = stagePosition_.y;
    float heightAbove = stage.getHeight() - stagePosition_.y - box.getHeight();
    bool below = true;
    // On a stage 600 high, a box at y 150 with height 30 has 150 below and 420 above. A wanted
    // height of 200 does not fit below, so the pane opens above at y 180 with its full height.
    // With equal room it stays below, cut to fit.
    if (height > heightBelow) {
        if (heightAbove > heightBelow) {
            below = false;
            height = std::min(height, heightAbove);
        } else {
            height = heightBelow;
        }
    }
    setY(below ? stagePosition_.y - height : stagePosition_.y + box.getHeight());
    setX(stagePosition_.x);
    setHeight(height);
    // The height is laid out first so that the preferred width is read from a pane of its final
    // height; the second validate() gives scrollTo() the final sizes.
    validate();
    setWidth(std::max(getPrefWidth(), box.getWidth()));
    validate();

    // The selected item in the middle, at once.
    scrollTo(0, list_->getHeight() - static_cast<float>(box.selectedIndex()) * itemHeight - itemHeight / 2, 0, 0, true,
             true);
    // The target was the middle of the row, measured from the bottom: in a list 200 high with rows
    // of 20, index 3 gives 200 - 60 - 10 = 130. Without this jump the list would slide there.
    updateVisualScroll();

    previousScrollFocus_.reset();
    Actor *focus = stage.getScrollFocus();
    // A focus inside the pane is not remembered, or hide() would hand the wheel back to the pane
    // being closed.
    if (focus && !focus->isDescendantOf(this))
        previousScrollFocus_ = std::static_pointer_cast<Actor>(focus->shared_from_this());
    stage.setScrollFocus(this);

    // The highlight may still be on a row hovered during the last opening, so it is set back to
    // the box's item.
    box.showSelectionInList();
    list_->setTouchable(Touchable::enabled);
    // Drops a fade-out that is still running, whose last step would remove the pane just opened.
    clearActions();
    box.onShow(*this, below);
}

void SelectBoxBase::SelectBoxScrollPane::hide() {
    if (!list_->isTouchable() || !hasParent()) return;
    // Cleared before anything else, so further calls return early and the fading list takes no
    // clicks.
    list_->setTouchable(Touchable::disabled);

    if (Stage *stage = getStage()) {
        stage->removeCaptureListener(hideListener_);
        stage->removeListener(list_->getKeyListener());
        Ref<Actor> previous = previousScrollFocus_.lock();
        // An actor that has left the stage since the opening does not get the wheel back.
        if (previous && !previous->getStage()) previous = nullptr;
        previousScrollFocus_ = previous;
        Actor *focus = stage->getScrollFocus();
        // The focus is given back only when it is still with the pane or with nobody; an actor
        // that took it meanwhile keeps it.
        if (!focus || isAscendantOf(focus)) stage->setScrollFocus(previous.get());
    }

    clearActions();
    if (selectBox_)
        selectBox_->onHide(*this);
    else
        remove();
}

void SelectBoxBase::SelectBoxScrollPane::draw(Batch &batch, float parentAlpha) {
    if (selectBox_) {
        selectBox_->localToStageCoordinates(temp_.set(0, 0));
        // The pane does not move along with the box, so a box that moves on the stage closes it.
        if (!temp_.equals(stagePosition_)) hide();
    }
    ScrollPane::draw(batch, parentAlpha);
}

void SelectBoxBase::SelectBoxScrollPane::act(float delta) {
    ScrollPane::act(delta);
    // Repeated on each step, so actors added to the stage later do not cover the pane.
    toFront();
}

void SelectBoxBase::SelectBoxScrollPane::setStage(Stage *stage) {
    // Covers a pane that leaves the stage without hide(). It must run before the base call, while
    // getStage() still returns the old stage.
    if (Stage *old = getStage()) {
        old->removeCaptureListener(hideListener_);
        old->removeListener(list_->getKeyListener());
    }
    ScrollPane::setStage(stage);
}

// --- Listeners of the drop-down ---

void SelectBoxBase::SelectBoxScrollPane::ListClickListener::clicked(InputEvent &, float, float) {
    // Forced, so clicking the item already selected still counts as a choice.
    if (SelectBoxBase *box = pane_.selectBox_) box->chooseFromList(true);
    pane_.hide();
}

bool SelectBoxBase::SelectBoxScrollPane::ListClickListener::mouseMoved(InputEvent &, float, float y) {
    int32_t index = pane_.list_->getItemIndexAt(y);
    // Hovering moves only the list's highlight; the box keeps its item until a click or Enter. An
    // index of -1 means no row lies there.
    if (index != -1) pane_.list_->setSelectedIndex(index);
    return true;
}

void SelectBoxBase::SelectBoxScrollPane::ExitListener::exit(InputEvent &, float, float, int, Actor *toActor) {
    // Moves between actors inside the pane are ignored; on really leaving it, the highlight
    // returns to the box's item.
    if (!toActor || !pane_.isAscendantOf(toActor)) {
        if (SelectBoxBase *box = pane_.selectBox_) box->showSelectionInList();
    }
}

bool SelectBoxBase::SelectBoxScrollPane::HideListener::touchDown(InputEvent &event, float, float, int, int) {
    Actor *target = event.getTarget();
    if (pane_.isAscendantOf(target)) return false;
    if (SelectBoxBase *box = pane_.selectBox_) box->showSelectionInList();
    pane_.hide();
    // The touch is not claimed, so the actor under it still receives it.
    return false;
}

bool SelectBoxBase::SelectBoxScrollPane::HideListener::keyDown(InputEvent &event, int keycode) {
    switch (keycode) {
    case KEY_ENTER:
    case KEY_NUMPAD_ENTER:
        // Takes the highlighted row without forcing, then falls through to close. Escape goes
        // straight to closing and leaves the box's selection as it was.
        if (SelectBoxBase *box = pane_.selectBox_) box->chooseFromList(false);
        [[fallthrough]];
    case KEY_ESCAPE:
        pane_.hide();
        // Keeps the key that closed the list from acting on anything else.
        event.stop();
        return true;
    default:
        return false;
    }
}

} // namespace vuz
