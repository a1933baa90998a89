#pragma once
// A tappable slot of the HUD's bottom strip: a picture at the pixel scale, up to four small icons beside it
// and under it a stat widget or a custom text. A tap arms the slot's ability or cancels the armed one; the
// picture turns into a cancel sign while armed and greys out while the ability cannot be used.

#include <array>

#include "engine/Hint.h"
#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/ui/Table.h"

namespace vuz {
class ActorGestureListener;
class Drawable;
class Label;
class TextureRegion;
} // namespace vuz

namespace zerel {

class HUD;
class PixelImage;
class Stat;

class Slot : public vuz::Table {
public:
    static inline bool VERBOSE = false;
    // Shown the first time an empty slot is tapped; the game application installs it.
    static inline vuz::Ref<Hint> NO_ITEM_HINT;

    vuz::Ref<vuz::Label> dummyStat;
    HUD *hud;
    vuz::Ref<Stat> stat;
    bool isPressed = false;
    bool disabled = false;
    bool menuEnabled;
    vuz::Ref<PixelImage> image;
    vuz::Ref<vuz::Drawable> emptyDrawable, readyDrawable, disabledDrawable, cancelDrawable;
    std::array<vuz::Ref<PixelImage>, 4> icons;
    vuz::Color enabledColor, disabledColor, emptyColor, cancelColor;
    vuz::Ref<vuz::Drawable> upPatch, downPatch;
    vuz::Ref<vuz::ActorGestureListener> gestureListener;

    Slot(HUD *hud, bool menuEnabled);
    // A widget that outlives the slot (a resource still holding it) tells no one of its changes.
    ~Slot() override;

    virtual void onResume();
    virtual void setStat(const vuz::Ref<Stat> &s);
    virtual void setCustomText(const std::string &text);
    virtual void clearCustomText();
    virtual bool isMenuOpen();
    virtual bool isInUse();
    virtual bool isTappy();
    virtual bool isEmpty() { return false; }
    // The picture and tint for the state: armed, empty, disabled or ready.
    virtual void updateImage();
    virtual void setIcon(int32_t index, const vuz::Ref<vuz::Drawable> &drawable);
    virtual void clearIcons();
    virtual void updateState() {}
    virtual void useSlot() = 0;
    virtual void cancelSlot() {}
    virtual void flash() {}
    virtual float getCentreX() { return getX() + getWidth() * 0.5f; }
    virtual void showMenu();
    virtual void hideMenu();
    virtual void updateBackground();
    // The HUD-sized square of an item's board sprite used as its slot picture.
    virtual vuz::Ref<vuz::Drawable> getIcon(const vuz::Ref<vuz::TextureRegion> &region);

    // A tap: ignored outside the player's turn and while a tutorial hint points elsewhere; else closes a
    // menu, cancels or arms.
    void tapped();

protected:
    // A slot with no parts, for recording stand-ins.
    Slot() : hud(nullptr), menuEnabled(false) {}
};

} // namespace zerel
