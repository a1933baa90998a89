/*
 * Stacks a menu's rows of text, pictures and buttons in a vertically scrolling table and runs what
 * their taps choose. Construction has two stages: the constructor stores its pointers, then
 * constructed() builds the scroll pane and points itemTable at the table inside it, where later
 * rows land. Texts added as rows join one shared size group until sizeApart() or clearItems()
 * starts another. Event buttons call hide() before their event runs, so the scroll position
 * reaches the ScrollMemory while the old rows still stand. The nested widgets draw pixel art at
 * scales taken from the HUD and the current tile art.
 */
#include "engine/menu/BaseMenu.h"

#include "engine/HUD/HUD.h"
#include "engine/HUD/Listeners.h"
#include "engine/Mode.h"
#include "engine/common/Inspectable.h"
#include "engine/entity/Entity.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/graphics/PixelImage.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenuSelection.h"
#include "engine/menu/FittedLabel.h"
#include "engine/menu/GameMenu.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Tile.h"
#include "engine/utility/Array.h"
#include "engine/world/World.h"
#include "vuz/Net.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"
#include "vuz/scenes/viewport/Scaling.h"

namespace zerel {

namespace {

void click() {
    MM::INSTANCE().playSound("click");
}

} // namespace

// Leaves the geometry and the inner table to constructed(), because a virtual call made from a
// constructor would not reach a derived menu's override.
BaseMenu::BaseMenu(ZerelGame *game, vuz::Stage *stage) : game(game), stage(stage) {
    setDebug(HUD::debugTables);
}

// The order matters: resize() gives an override the chance to set sizes before anything is built,
// and itemTable points at the menu itself before addScrollingTable() runs. An override that adds
// no inner table therefore still leaves rows a valid place to go.
void BaseMenu::constructed() {
    Table::constructed();
    resize(stage->getWidth(), stage->getHeight());
    setRowDefaults(*this);
    itemTable = this;
    addScrollingTable();
}

void BaseMenu::setRowDefaults(vuz::Table &table) {
    table.defaults().space(static_cast<float>(HUD::spacing)).minHeight(HUD::buttonHeight).expandX().fill();
}

// Adds the pane to the menu directly and moves itemTable only at the end. itemTable is a plain
// pointer, so scrollingTable must keep holding the table for as long as rows are added through it.
void BaseMenu::addScrollingTable() {
    scrollingTable = vuz::make<vuz::Table>();
    scrollingTable->setDebug(HUD::debugTables);
    setRowDefaults(*scrollingTable);
    // Only a vertical knob: no background and no horizontal parts.
    auto style = vuz::make<vuz::ScrollPane::ScrollPaneStyle>();
    // The knob is a copy, so this menu's style does not share the HUD's drawable object. The
    // reference cast throws std::bad_cast if HUD::scrollKnob is not a nine-patch.
    style->vScrollKnob =
        vuz::make<vuz::NinePatchDrawable>(dynamic_cast<const vuz::NinePatchDrawable &>(*HUD::scrollKnob));
    scroll = vuz::make<vuz::ScrollPane>(scrollingTable, style);
    scroll->setScrollingDisabled(true, false);
    scroll->setFadeScrollBars(true);
    scroll->setScrollbarsOnTop(true);
    add(scroll).expand().fill();
    itemTable = scrollingTable.get();
}

// Also ends the size group, so that texts added afterwards are not sized along with the ones just
// removed.
void BaseMenu::clearItems() {
    itemTable->clearChildren();
    sizeApart();
}

void BaseMenu::sizeApart() {
    together_ = nullptr;
}

// The group is made on first use, so after sizeApart() the next fitted label starts a new one.
void BaseMenu::joinSize(FittedLabel &label) {
    if (!together_) together_ = vuz::make<FittedLabel::Together>();
    label.drawTogether(together_);
}

// Actors of other kinds pass through unchanged, which lets addInNewRow() call this for whatever it
// is given. A button whose label is not a FittedLabel is left alone too.
void BaseMenu::sizeTogether(vuz::Actor &actor) {
    if (auto *label = dynamic_cast<FittedLabel *>(&actor)) {
        joinSize(*label);
    } else if (auto *button = dynamic_cast<vuz::TextButton *>(&actor)) {
        if (auto *text = dynamic_cast<FittedLabel *>(button->getLabel().get())) joinSize(*text);
    } else if (auto *row = dynamic_cast<Selection *>(&actor)) {
        // A cast of a null pointer gives null, so a row lacking one of these labels is simply
        // passed over.
        for (auto *text : {row->title.get(), row->detailLabel.get(), row->warningLabel.get()})
            if (auto *fitted = dynamic_cast<FittedLabel *>(text)) joinSize(*fitted);
        // The cost line's words too: its pictures keep their scale.
        if (row->costTable) {
            auto &parts = row->costTable->getChildren();
            for (int32_t i = 0; i < parts.size; i++)
                if (auto *fitted = dynamic_cast<FittedLabel *>(parts.get(i).get())) joinSize(*fitted);
        }
    }
}

// The pane takes "disabled" flags, hence the negation; sideways scrolling stays off either way.
void BaseMenu::setScrolling(bool scrolling) {
    if (scroll) scroll->setScrollingDisabled(true, !scrolling);
}

// The memory is kept even without a pane, but with one it must not be null. Call this once the
// rows are in, since the layout done here works from the rows present. hide() later writes to the
// same object, which is how the position carries over to the next menu given it.
void BaseMenu::setScrollMemory(const vuz::Ref<ScrollMemory> &memory) {
    scrollMemory = memory;
    if (!scroll) return;
    // Shown at once at the remembered place, without the smooth scroll.
    scroll->layout();
    scroll->setScrollY(memory->y);
    scroll->updateVisualScroll();
}

void BaseMenu::show() {
    if (scroll) stage->setScrollFocus(scroll.get());
    if (sfxString) MM::INSTANCE().playSound(*sfxString);
    showBars();
}

// Only records the position; taking the menu off the stage is not done here.
void BaseMenu::hide() {
    if (scrollMemory && scroll) scrollMemory->y = scroll->getScrollY();
}

// Hiding comes first because the action may replace the rows, and the scroll position would then
// no longer be the one the player left.
void BaseMenu::hideThen(const std::function<void()> &chosen) {
    hide();
    chosen();
}

void BaseMenu::showBars() {
    if (scroll) scroll->setScrollbarsVisible(true);
}

vuz::Cell &BaseMenu::addInNewRow(const vuz::Ref<vuz::Actor> &actor) {
    sizeTogether(*actor);
    itemTable->row();
    return itemTable->add(actor);
}

// The empty cell asks for no height of its own, overriding the button-height minimum from the row
// defaults, and expands to take up spare height. Rows after it are pushed down.
void BaseMenu::addSpace() {
    itemTable->row();
    itemTable->add().height(0).expandY().fillY();
}

// Only a missing value is skipped: an empty string still adds a row. Callers must be ready for a
// null result.
vuz::Ref<vuz::Label> BaseMenu::addText(const std::optional<std::string> &text) {
    if (!text) return nullptr;
    return addText(*text, 8, HUD::bodyStyle);
}

vuz::Ref<vuz::Label> BaseMenu::addTitleText(const std::string &text) {
    return addText(text, 1, HUD::bodyStyle);
}

vuz::Ref<vuz::Label> BaseMenu::addDebugText(const std::string &text) {
    if (!ZerelGame::debug) return nullptr;
    return addText(text, 8, HUD::debugBodyStyle);
}

// Places the label itself instead of going through addInNewRow(), because it needs side padding,
// so an override of addInNewRow() does not see text rows.
vuz::Ref<vuz::Label> BaseMenu::addText(const std::string &text, int32_t align,
                                       const vuz::Ref<vuz::Label::LabelStyle> &style) {
    auto label = FittedLabel::wrapped(text, style);
    label->setAlignment(align, align);
    sizeTogether(*label);
    itemTable->row();
    itemTable->add(label).padLeft(static_cast<float>(HUD::spacing)).padRight(static_cast<float>(HUD::spacing));
    return label;
}

// imageSize starts at 0 and is not set in this class, so a derived menu has to set it before
// adding pictures. A value of 100 gives a 120 by 120 cell here.
void BaseMenu::addDrawable(const vuz::Ref<vuz::Drawable> &drawable) {
    itemTable->row();
    itemTable->add(vuz::make<vuz::Image>(drawable)).expandY().width(imageSize * 1.2f).height(imageSize * 1.2f);
}

// Entities get the animated, layered picture and anything else its single drawable. The pointer
// must not be null, and an entity must already be owned by a shared pointer, or shared_from_this()
// throws.
void BaseMenu::addImage(Inspectable *inspectable) {
    if (auto entity = dynamic_cast<Entity *>(inspectable))
        addEntityImage(std::static_pointer_cast<Entity>(entity->shared_from_this()));
    else
        addDrawable(inspectable->getDrawable());
}

void BaseMenu::addImage(const std::string &name, const vuz::Color &color) {
    auto region = vuz::make<vuz::TextureRegion>(*MM::INSTANCE().getTexture(name), 0, 0, 15, 16);
    addImage(region, color, imageSize);
}

// The fit scaling keeps the proportions inside the square cell: a 15 by 16 region with a size of
// 160 is scaled by 10 and drawn 150 by 160.
void BaseMenu::addImage(const vuz::Ref<vuz::TextureRegion> &region, const vuz::Color &color, float size) {
    auto image = vuz::make<vuz::Image>(vuz::make<vuz::TextureRegionDrawable>(region), vuz::Scaling::fit, 1);
    image->setColor(color);
    itemTable->row();
    itemTable->add(image).expandY().width(size).height(size);
}

// The picture's layers give it no size of its own, so the cell has to. With the alternative tile
// art the height is fixed and the width capped; otherwise the width is fixed and the height may
// grow.
void BaseMenu::addEntityImage(const vuz::Ref<Entity> &entity) {
    itemTable->row();
    auto &cell = itemTable->add(vuz::make<EntityImage>(entity)).expandY();
    if (Tile::isSA_TILES())
        cell.maxWidth(imageSize).height(imageSize);
    else
        cell.width(imageSize).minHeight(imageSize);
}

void BaseMenu::addPixelImage(const vuz::Ref<PixelImage> &image) {
    itemTable->row();
    itemTable->add(image).expandY().width(imageSize).height(imageSize);
}

// The other button-adding methods end here, so overriding this one changes how they are all
// placed.
vuz::Ref<vuz::Button> BaseMenu::addButton(const vuz::Ref<vuz::Button> &button) {
    addInNewRow(button);
    return button;
}

vuz::Ref<vuz::Button> BaseMenu::addButton(const std::string &label) {
    auto button = vuz::make<vuz::TextButton>(label, HUD::buttonStyle);
    // A label longer than the menu is wide wraps inside the button between its words, the button growing a line,
    // rather than widen the whole menu; it draws smaller only where one word is wider, and keeps clear of the
    // button's edges on every side.
    auto fitted = FittedLabel::wrapped(label, button->getLabel()->getStyle());
    fitted->setAlignment(1);
    // The fitted label must be in place before addButton() runs, because sizeTogether() looks it
    // up through the button.
    button->setLabel(fitted);
    auto sp = static_cast<float>(HUD::spacing);
    button->getLabelCell()->pad(sp);
    button->addListener(vuz::make<ClickCall>(click));
    return addButton(std::static_pointer_cast<vuz::Button>(button));
}

vuz::Ref<vuz::Button> BaseMenu::addEventButton(const std::string &labelKey, ZerelGame::ZerelGameEvent event) {
    return addEventButton(vuz::make<MenuEvent::SystemEvent>(labelKey, event));
}

// The listener holds the event by reference count but the menu by plain pointer, so the button
// must not be tapped after its menu is gone. Going through hideThen() lets an override delay or
// wrap the action.
vuz::Ref<vuz::Button> BaseMenu::addEventButton(const vuz::Ref<MenuEvent> &event) {
    auto button = addButton(event->getLabel());
    button->addListener(vuz::make<ClickCall>([this, event] { hideThen([event] { event->select(); }); }));
    return button;
}

vuz::Ref<vuz::Button> BaseMenu::addURLButton(const std::string &label, const std::string &url) {
    auto button = addButton(label);
    // Without a network service the tap only clicks. The menu is not hidden.
    button->addListener(vuz::make<ClickCall>([url] {
        if (vuz::Vuz::net) vuz::Vuz::net->openURI(url);
    }));
    return button;
}

vuz::Ref<BaseMenu::InlineMenuButton> BaseMenu::addInlineButton(const std::string &text,
                                                               const vuz::Ref<MenuEvent> &event) {
    auto button = vuz::make<InlineMenuButton>(text);
    button->addListener(vuz::make<ClickCall>([this, event] {
        // Taken before the event runs: a menu it opens refills this panel with its own builder.
        auto menu = dynamic_cast<GameMenu *>(this);
        // Holding the builder keeps it usable after the panel has been refilled. For a menu that
        // is not a GameMenu it stays null, and nothing is shown again after the event.
        vuz::Ref<GameMenu::Builder> shown = menu ? menu->builder : nullptr;
        hide();
        event->select();
        if (shown) World::getNotNullInstance().mode->showMenu(shown);
    }));
    return button;
}

vuz::Ref<vuz::Button> BaseMenu::addIconButton(const vuz::Ref<vuz::Drawable> &drawable, const std::string &text) {
    return addButton(Selection::createTextIcon(drawable, text));
}

vuz::Ref<vuz::Button> BaseMenu::addCheckButton(bool checked, bool disabled, const std::string &label) {
    return addButton(Selection::createCheckButton(checked, disabled, label));
}

vuz::Ref<vuz::Button> BaseMenu::addCheckButton(bool checked, bool disabled, const std::string &label,
                                               const vuz::Ref<vuz::Drawable> &checkedIcon,
                                               const vuz::Ref<vuz::Drawable> &uncheckedIcon) {
    return addButton(Selection::createCheckButton(checked, disabled, label, checkedIcon, uncheckedIcon));
}

vuz::Ref<vuz::Button> BaseMenu::addCenterIconButton(const vuz::Ref<vuz::Drawable> &drawable, const std::string &text) {
    auto row = vuz::make<Selection>(drawable, text, std::nullopt, HUD::textScale);
    row->CenterTitle();
    return addButton(row);
}

// Nested widgets

BaseMenu::TextImage::TextImage(const std::string &text, const vuz::Ref<vuz::TextureRegion> &region,
                               const vuz::Color &color)
    : TextImage(text, vuz::make<vuz::TextureRegionDrawable>(region), color) {}

BaseMenu::TextImage::TextImage(const std::string &text, const vuz::Ref<vuz::Drawable> &drawable,
                               const vuz::Color &color) {
    auto label = vuz::make<vuz::Label>(text, HUD::bodyStyle);
    label->setColor(color);
    add(label).fill();
    float labelHeight = label->getPrefHeight();
    // The label's preferred height sets the side of the square picture cell, so a label 24 high
    // gets a 24 by 24 cell.
    auto image = vuz::make<PixelImage>(drawable, HUD::textScale);
    image->setColor(color);
    add(image).size(labelHeight).padLeft(static_cast<float>(HUD::spacing)).fill();
}

// sprites and ctrds run in parallel: a layer is added to both or skipped in both, and act() relies
// on equal indices. Visibility is read once here, while act() refreshes only the drawables.
BaseMenu::EntityImage::EntityImage(const vuz::Ref<Entity> &entity) {
    auto layers = entity->getComposite();
    size = layers->size;
    for (auto &sprite : *layers) {
        // A layer with no art yet has nothing to show.
        if (!sprite->getTextureRegion()) continue;
        sprites.push_back(sprite);
        auto ctrd = vuz::make<ColoredTextureRegionDrawable>(sprite->getTextureRegion(), sprite->getColor());
        if (sprite->flippedX && ctrd->getRegion()) {
            // The flip is made on a copy, as flipping the region in place could also turn the
            // sprite's own art.
            auto flipped = vuz::make<vuz::TextureRegion>(*ctrd->getRegion());
            flipped->flip(true, false);
            ctrd->setRegion(flipped);
        }
        ctrds.push_back(ctrd);
        auto image = vuz::make<PixelImage>(ctrd);
        // Added as plain actors that fill the parent, not as table cells, so the layers overlap
        // instead of standing side by side.
        image->setFillParent(true);
        image->setVisible(sprite->active);
        addActor(image);
    }
}

void BaseMenu::EntityImage::act(float delta) {
    for (size_t i = 0; i < sprites.size(); i++)
        sprites[i]->updateCTRD(*ctrds[i]);
    Table::act(delta);
}

BaseMenu::PixelButton::PixelButton(const vuz::Ref<vuz::Drawable> &drawable, int32_t textScale)
    : Button(HUD::baseDrawable, HUD::buttonSelectDrawable, nullptr), textScale(textScale) {
    setDebug(HUD::debugTables);
    PixelButton::setDrawable(drawable);
    addListener(vuz::make<ClickCall>(click));
}

// A scale below 1 is replaced by HUD::imageScale, halved when the alternative tiles are off: 6
// stays 6 with them and becomes 3 without. The old tint is copied before the picture is replaced,
// and a null drawable falls back to the HUD's base drawable.
void BaseMenu::PixelButton::setDrawable(const vuz::Ref<vuz::Drawable> &drawable) {
    int32_t scale = textScale;
    if (scale < 1) {
        scale = HUD::imageScale;
        if (!ZerelGame::getInstance().isSaTilesEnabled()) scale /= 2;
    }
    clearChildren();
    auto color = image ? image->getColor() : vuz::Color::WHITE;
    image = vuz::make<PixelImage>(drawable ? drawable : HUD::baseDrawable, scale);
    // A flashing tint carries over to a new picture.
    if (flashing) image->setColor(color);
    add(image);
}

// incAlpha starts false, so the first flash fades out from the given alpha.
void BaseMenu::PixelButton::setFlashingColor(const vuz::Color &color) {
    image->setColor(color);
    flashing = true;
}

void BaseMenu::PixelButton::act(float delta) {
    if (flashing) {
        // Alpha moves by 2 per second, so a full fade takes half a second and a whole cycle about
        // one. At 60 frames a second the step is about 0.033. Clamping at 0 and 1 before turning
        // round keeps a long frame from pushing alpha out of range.
        float step = 2 * delta;
        auto &c = image->getColor();
        if (incAlpha) {
            c.a += step;
            if (c.a > 1) {
                c.a = 1;
                incAlpha = false;
            }
        } else {
            c.a -= step;
            if (c.a < 0) {
                c.a = 0;
                incAlpha = true;
            }
        }
    }
    Button::act(delta);
}

BaseMenu::SimpleButton::SimpleButton()
    : Button(vuz::make<vuz::NinePatchDrawable>(dynamic_cast<const vuz::NinePatchDrawable &>(*HUD::buttonUp)),
             HUD::buttonDown, nullptr) {
    setDebug(HUD::debugTables);
    getStyle()->disabled = HUD::buttonDisabled;
    // The disabled state is read at the moment of the tap, so a button disabled later falls silent
    // without changing its listeners.
    addListener(vuz::make<ClickCall>([this] {
        if (!isDisabled()) click();
    }));
}

void BaseMenu::SimpleButton::addEvent(const vuz::Ref<MenuEvent> &event) {
    addListener(vuz::make<ClickCall>([event] { event->select(); }));
}

// The side is the text scale times the frame's minimum height, so 3 times 10 gives 30. Both
// preferred sizes return it, so longer text does not widen the button.
BaseMenu::InlineMenuButton::InlineMenuButton(const std::string &text)
    : Button(HUD::inlineButtonUp, HUD::inlineButtonDown, nullptr) {
    add(vuz::make<vuz::Label>(text, HUD::bodyStyle)).fill();
    size = static_cast<float>(HUD::textScale) * HUD::inlineButtonUp->getMinHeight();
}

// Both halves have the same scaled size: a 20 by 5 region at scale 4 gives two sprites of 80 by
// 20.
BaseMenu::PatternBar::PatternBar() {
    auto region = MM::INSTANCE().getTexture("menu_hbar");
    int32_t scale = ZerelGame::getInstance().isSaTilesEnabled() ? HUD::imageScale : HUD::textScale * 2;
    spriteWidth = region->getRegionWidth() * scale;
    spriteHeight = region->getRegionHeight() * scale;
    for (auto *sprite : {&left, &right}) {
        *sprite = vuz::make<vuz::Sprite>(*region);
        (*sprite)->setSize(static_cast<float>(spriteWidth), static_cast<float>(spriteHeight));
        (*sprite)->setColor(HUD::vaseColor);
    }
}

// Places the halves outward from the middle. With x 10, width 200 and sprites 80 wide, the centre
// is 110, the left half covers 30 to 110 and the right 110 to 190. Sprites wider than half the
// widget stick out at the sides.
void BaseMenu::PatternBar::validate() {
    float centre = getX() + getWidth() / 2;
    left->setPosition(centre - static_cast<float>(spriteWidth), getY());
    right->setPosition(centre, getY());
}

// The two sprites are not child actors, so the group does not draw them and they are drawn by hand
// after it.
void BaseMenu::PatternBar::draw(vuz::Batch &batch, float parentAlpha) {
    WidgetGroup::draw(batch, parentAlpha);
    left->draw(batch, parentAlpha);
    right->draw(batch, parentAlpha);
}

} // namespace zerel
