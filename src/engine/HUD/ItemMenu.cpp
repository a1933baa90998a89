/*
 * Fills one shared popup from whichever slot asks for it and slides it in and out along the bottom
 * of the stage. The order of calls matters: resize supplies the width and padding, setSlot
 * rebuilds the rows and settles the height and menuX, and show and hide then animate between
 * positions worked out from those numbers. setItem and hide also write openMenuSlot on the HUD,
 * which the slots read to choose their picture and route taps.
 */
#include "engine/HUD/ItemMenu.h"

#include <algorithm>

#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/HUD/Listeners.h"
#include "engine/Mode.h"
#include "engine/ability/Ability.h"
#include "engine/common/Inspectable.h"
#include "engine/entity/Item.h"
#include "engine/menu/GameMenu.h"
#include "engine/world/World.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/actions/Actions.h"

namespace zerel {

ItemMenu::ItemMenu(ZerelGame *game, vuz::Stage *stage) : BaseMenu(game, stage) {}

void ItemMenu::constructed() {
    BaseMenu::constructed();
    setVisible(false);
    setBackground(HUD::windowPatch);
    stage->addActor(std::static_pointer_cast<ItemMenu>(shared_from_this()));
    align(2);
    defaults().space(static_cast<float>(HUD::spacing / 4));
}

void ItemMenu::resize(float width, float) {
    // A width of 480 gives a padding of 30 and a popup 320 wide, so setPosition can put its left
    // edge anywhere from 30 to 130.
    menuPadding = width * 0.0625f;
    camWidth = width;
    menuY = menuPadding;
    setWidth(width * 2 / 3);
    buttonWidth = labelWidth = getWidth();
}

void ItemMenu::setSlot(Slot *slot) {
    if (auto itemSlot = dynamic_cast<ItemSlot *>(slot)) setItem(itemSlot);
    // The height is taken after setItem, because the preferred height depends on the rows just
    // built.
    setHeight(getPrefHeight() + HUD::getInstance().getBottomTableHeight());
    setPosition(slot->getCentreX());
}

void ItemMenu::setPosition(float centreX) {
    menuX = std::clamp(centreX - getWidth() / 2, menuPadding, camWidth - getWidth() - menuPadding);
    setX(menuX);
}

void ItemMenu::setItem(ItemSlot *slot) {
    vuz::Ref<Item> item = slot->getItem();
    itemTable->clearChildren();
    sizeApart();
    addText(item->key);
    addButton("Inpsect")->addListener(vuz::make<ClickCall>([item] {
        auto inspectable = dynamic_cast<Inspectable *>(item.get());
        if (!inspectable) return;
        auto inspection = vuz::make<GameMenu::InspectableBuilder>();
        inspection->setInspectable(inspectable);
        World::getNotNullInstance().mode->showMenu(inspection);
    }));
    for (auto &ability : item->abilities) {
        auto button = addButton("dummy");
        button->setDisabled(!ability->isUsable());
        // The listener gets a bare pointer: the button holds the listener, so a counted reference
        // back would keep both alive in a circle.
        vuz::Button *self = button.get();
        button->addListener(vuz::make<ClickCall>([self, ability, slot] {
            // A disabled button must not get round a cool-down or a cost.
            if (self->isDisabled()) return;
            ability->useByPlayer();
            slot->hideMenu();
        }));
    }
    HUD::getInstance().openMenuSlot = slot;
}

void ItemMenu::show() {
    // Drops a slide-out still running, whose last step would hide the popup being opened.
    clearActions();
    setY(menuY - getHeight());
    setVisible(true);
    addAction(vuz::Actions::moveTo(menuX, menuY, duration));
    HUD::getInstance().gameMenuVisible = true;
}

void ItemMenu::hide() {
    addAction(vuz::Actions::sequence(vuz::Actions::moveTo(menuX, menuY - getHeight(), duration),
                                     vuz::Actions::visible(false)));
    HUD &hud = HUD::getInstance();
    hud.openMenuSlot = nullptr;
    hud.gameMenuVisible = false;
}

} // namespace zerel
