/*
 * Draws a slot and decides what a tap on it means. Two pointers on the HUD, openMenuSlot and
 * inUseSlot, are shared by its slots and say which one has the menu and which one is armed; the
 * picture and the tap handling both start from them. The constructor makes the parts but places
 * none of them: setStat builds the table, and must run before anything shows. Subclasses supply
 * useSlot and cancelSlot, and call updateImage when their state changes.
 */
#include "engine/HUD/Slot.h"

#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemMenu.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/HUD/Stat.h"
#include "engine/Mode.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/entity/Player.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/NinePatch.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/utils/ActorGestureListener.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"

namespace zerel {

namespace {

// Presses, releases and taps of a slot.
class SlotGestures : public vuz::ActorGestureListener {
public:
    explicit SlotGestures(Slot *slot) : ActorGestureListener(20, 0.4f, 0.5f, 0.15f), slot_(slot) {}
    void touchDown(vuz::InputEvent &, float, float, int, int) override {
        // An empty slot never looks pressed, though a tap on it still reaches tapped.
        slot_->isPressed = !slot_->isEmpty();
        slot_->updateBackground();
    }
    void touchUp(vuz::InputEvent &, float, float, int, int) override { release(); }
    // Dragging ends the pressed look at once, without waiting for the finger to lift.
    void pan(vuz::InputEvent &, float, float, float, float) override { release(); }
    void tap(vuz::InputEvent &, float, float, int, int) override { slot_->tapped(); }

private:
    void release() {
        slot_->isPressed = false;
        slot_->updateBackground();
    }
    Slot *slot_;
};

vuz::Ref<vuz::Drawable> slotPanel(const vuz::Color &color) {
    return vuz::make<vuz::NinePatchDrawable>(vuz::make<vuz::NinePatch>(HUD::blankRegion, color));
}

} // namespace

// Virtual methods are called here by their qualified names, since a subclass's overrides cannot
// run yet. The HUD's static art, colours and label style must already be loaded.
Slot::Slot(HUD *hud, bool menuEnabled)
    : hud(hud), menuEnabled(menuEnabled), enabledColor(vuz::Color::WHITE), disabledColor(C::vGrey(0.7f)),
      emptyColor(C::vGrey(0.5f)), cancelColor(C::hColor(0)) {
    gestureListener = vuz::make<SlotGestures>(this);
    setTouchable(vuz::Touchable::enabled);
    upPatch = slotPanel(HUD::transparentColor);
    downPatch = slotPanel(HUD::slotDownBG);
    Slot::updateBackground();
    image = vuz::make<PixelImage>(HUD::baseDrawable, HUD::imageScale);
    // The marks take the largest scale that fits their cells: the classic art's cells are half as fine as its
    // marks, which at the picture's scale would cover the picture beside them.
    for (auto &icon : icons)
        icon = vuz::make<PixelImage>(nullptr, 0);
    addListener(gestureListener);
    cancelDrawable = Slot::getIcon(MM::INSTANCE().getTexture(Tile::isSA_TILES() ? "item_cancel" : "hud_cancel"));
    dummyStat = vuz::make<vuz::Label>("", HUD::hudLabelStyle);
}

void Slot::onResume() {
    // A press whose release never reached the slot would otherwise keep the down patch.
    isPressed = false;
    updateBackground();
}

Slot::~Slot() {
    // The widget may have been bound to another slot since, and that link must survive.
    if (stat && stat->slot == this) stat->setSlot(nullptr);
}

void Slot::setStat(const vuz::Ref<Stat> &s) {
    stat = s;
    if (stat) stat->setSlot(this);
    // The table is rebuilt from nothing on each call. The picture, marks and dummy label survive
    // the clearing because the slot holds its own references to them.
    clearChildren();
    defaults().space(static_cast<float>(HUD::spacing) / 2);
    auto iconSize = static_cast<float>(HUD::imageScale * Tile::HUDIconSize);
    auto side = [&](int first) {
        auto table = vuz::make<vuz::Table>();
        table->defaults().space(static_cast<float>(HUD::imageScale));
        table->add(icons[first]).size(iconSize);
        table->row();
        table->add(icons[first + 1]).size(iconSize);
        return table;
    };
    // The first row is marks 0 and 1 stacked, the picture, then marks 2 and 3 stacked; the widget
    // or text below spans all three columns.
    add(side(0));
    add(image).size(static_cast<float>(HUD::imageScale * Tile::HUDSize));
    add(side(2));
    row();
    vuz::Ref<vuz::Actor> under = stat;
    if (!under) {
        // Custom text does not outlast a rebinding, and while a real widget is bound the dummy
        // label is not in the table, so setCustomText has no visible effect.
        dummyStat->setText("");
        under = dummyStat;
    }
    add(under).colspan(3).padBottom(2).height(HUD::smallFont->getCapHeight());
}

void Slot::setCustomText(const std::string &text) {
    dummyStat->setText(text);
}

void Slot::clearCustomText() {
    dummyStat->setText("");
}

bool Slot::isMenuOpen() {
    return hud->openMenuSlot == this;
}

bool Slot::isInUse() {
    return hud->inUseSlot == this;
}

bool Slot::isTappy() {
    // hasTappy is asked first so that slotTappyIndex is used as an index only when a slot is being
    // pointed at.
    return hud->hasTappy() &&
           static_cast<Slot *>(HUD::itemSlots[static_cast<size_t>(hud->slotTappyIndex)].get()) == this;
}

void Slot::updateImage() {
    bool sa = Tile::isSA_TILES();
    // The order of the tests is the priority: an armed slot shows the cancel sign even if it is
    // disabled, and an empty one ignores a disabled flag left by its last item. The SA tiles have
    // a separate drawing for each state and mostly stay untinted, while the other art reuses the
    // ready picture and relies on the tint.
    if (isInUse() || isMenuOpen()) {
        image->setDrawable(cancelDrawable);
        image->setColor(sa ? vuz::Color::WHITE : cancelColor);
    } else if (isEmpty()) {
        image->setDrawable(sa ? emptyDrawable : readyDrawable);
        image->setColor(emptyColor);
    } else if (disabled) {
        image->setDrawable(sa ? disabledDrawable : readyDrawable);
        image->setColor(sa ? vuz::Color::WHITE : disabledColor);
    } else {
        image->setDrawable(readyDrawable);
        image->setColor(sa ? vuz::Color::WHITE : enabledColor);
    }
}

void Slot::setIcon(int32_t index, const vuz::Ref<vuz::Drawable> &drawable) {
    L::debug(this, "set icon");
    icons.at(static_cast<size_t>(index))->setDrawable(drawable);
}

void Slot::clearIcons() {
    for (auto &icon : icons)
        icon->setDrawable(nullptr);
}

void Slot::showMenu() {
    if (!menuEnabled) return;
    if (hud->openMenuSlot) hud->openMenuSlot->hideMenu();
    // setSlot must come before show, which slides to the menuX and by the height that setSlot
    // works out.
    hud->itemMenu->setSlot(this);
    hud->itemMenu->show();
    updateImage();
}

void Slot::hideMenu() {
    hud->itemMenu->hide();
    // The menu's hide has already cleared openMenuSlot, so this redraw no longer picks the cancel
    // sign.
    updateImage();
    hud->openMenuSlot = nullptr;
}

void Slot::updateBackground() {
    setBackground(isPressed && !disabled ? downPatch : upPatch);
}

vuz::Ref<vuz::Drawable> Slot::getIcon(const vuz::Ref<vuz::TextureRegion> &region) {
    return vuz::make<vuz::TextureRegionDrawable>(
        vuz::make<vuz::TextureRegion>(*region, Tile::iconOffsetX, Tile::iconOffsetY, Tile::HUDSize, Tile::HUDSize));
}

void Slot::tapped() {
    World &world = World::getNotNullInstance();
    if (world.getState() != World::TurnState::WAITING_FOR_PLAYER) return;
    if (world.player && world.player->hasTappyTile()) return;
    if (hud->hasTappy() && !isTappy()) return;
    if (isMenuOpen()) {
        hideMenu();
    } else if (hud->openMenuSlot) {
        hud->openMenuSlot->hideMenu();
        useSlot();
    } else if (isEmpty()) {
        if (NO_ITEM_HINT) NO_ITEM_HINT->showIfUnseen();
        return;
    } else if (disabled) {
        return;
    } else if (isInUse()) {
        cancelSlot();
    } else if (hud->inUseSlot) {
        // Only one slot is armed at a time, so the other is cancelled before this one is used.
        hud->inUseSlot->cancelSlot();
        useSlot();
    } else {
        if (isTappy()) world.mode->handle(2005);
        useSlot();
    }
    // The click marks a tap that was acted on; empty and disabled slots return before it.
    MM::INSTANCE().playSound("click");
}

} // namespace zerel
