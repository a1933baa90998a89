#pragma once
// The heads-up display as the board's parts reach it: the one instance, whether an in-game menu is open,
// the shared icons and the refresh operations. The display itself implements these.

#include <cstdint>
#include <functional>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {
class Drawable;
}

namespace zerel {

class ItemSlot;
class PixelImage;
class GameMenu;

class HUD : public vuz::Object {
public:
    HUD();
    ~HUD() override;

    // Shared icons of a locked, an available and a complete entry, and the screen's whole-number pixel scale.
    static inline vuz::Ref<vuz::Drawable> lockedDrawable;
    static inline vuz::Ref<vuz::Drawable> tickEmptyDrawable;
    static inline vuz::Ref<vuz::Drawable> tickFilledDrawable;
    static inline int32_t imageScale = 1;

    bool gameMenuVisible = false;
    vuz::Ref<GameMenu> gameMenu;
    // Outlines the slot the pointing hand points at.
    vuz::Ref<PixelImage> slotOutlineImage;
    // Indexed from 0; the player uses 1 (sandals) and 2 (spear).
    std::vector<vuz::Ref<ItemSlot>> itemSlots;

    virtual void updateStatus() = 0;
    virtual void updateGameMenu() = 0;
    virtual void updateWarning() = 0;
    virtual void updateFPSLabel() = 0;
    virtual void fadeInWorld() = 0;
    virtual void fadeOutWorld(std::function<void()> then, float seconds) = 0;
    // The drag's direction 0..5 (0 up, clockwise), or negative when shorter than the minimum swipe.
    virtual int32_t setSwipeLine(float x1, float y1, float x2, float y2) = 0;
    virtual void clearSwipeLine() = 0;
    virtual void clearIcons() = 0;
    virtual bool hasTappy() = 0;
    virtual void clearSlotTappy() = 0;

    // The display; a state error "HUD has not yet been created" while none exists.
    static HUD &getInstance();
    static HUD *getInstanceOrNull() { return instance_; }

private:
    static inline HUD *instance_ = nullptr;
};

} // namespace zerel
