#pragma once
// The small popup that slides up above a slot whose menu is enabled: the item's key, an inspect button and
// one button per ability. The HUD keeps one on its stage and reuses it for every slot.

#include "engine/menu/BaseMenu.h"

namespace zerel {

class ItemSlot;
class Slot;

class ItemMenu : public BaseMenu {
public:
    float duration = 0.2f;
    float menuPadding = 0;
    float menuY = 0;
    float menuX = 0;
    float camWidth = 0;

    ItemMenu(ZerelGame *game, vuz::Stage *stage);

    void resize(float width, float height) override;
    void show() override;
    void hide() override;
    virtual void setSlot(Slot *slot);
    // Centres the popup on the slot, kept menuPadding from the screen edges.
    virtual void setPosition(float centreX);
    virtual void setItem(ItemSlot *slot);

protected:
    void constructed() override;
};

} // namespace zerel
