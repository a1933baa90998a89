#pragma once
// The heads-up display over the board: the action bar (status line, warning, inspect and menu buttons), the
// resource bar, the strip of three item slots, the in-game menus, the tap hint, the swipe line and the two
// fading quads, on a stage of its own. Building it fixes the whole-number pixel scales and the shared styles
// every menu and screen draws with.
//
//     HUD::create(&game);                   // once the media manager is up
//     HUD::getInstance().render(delta);      // after the world

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vuz/graphics/Color.h"
#include "vuz/math/Rectangle.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"
#include "vuz/utils/Object.h"

namespace vuz {
class Actor;
class BitmapFont;
class Cell;
class Drawable;
class Image;
class Label;
class NinePatch;
class SpriteBatch;
class Table;
class TextureRegion;
namespace ui {
class Value;
}
} // namespace vuz

namespace zerel {

class GameMenu;
class ItemMenu;
class ItemSlot;
class PixelAnimation;
class Player;
class Resource;
class Slot;
class Stat;
class ZerelGame;

class HUD : public vuz::Object {
public:
    // The stage takes the back and menu keys, and swallows every touch while a modal menu is up.
    class HudStage : public vuz::Stage {
    public:
        HudStage(HUD *hud, vuz::Ref<vuz::Viewport> viewport, vuz::Ref<vuz::Batch> batch);
        bool keyDown(int keyCode) override;
        bool touchDown(int screenX, int screenY, int pointer, int button) override;
        bool touchUp(int screenX, int screenY, int pointer, int button) override;
        bool touchDragged(int screenX, int screenY, int pointer) override;
        HUD *hud;
    };

    // Constants and switches
    static inline bool VERBOSE = false;
    static inline bool debugTables = false;
    static constexpr float ANIM_DURATION = 0.2f;
    static constexpr int32_t itemCount = 3;
    static constexpr int32_t vaseHue = 30;

    // Scales and sizes, recomputed by each construction (imageScale also by resize); 1 before any HUD.
    static inline int32_t imageScale = 1, textScale = 1, smallTextScale = 1, largeTextScale = 1;
    static inline int32_t scaleDimension = 0, spacing = 0, minSlotHeight = 0;
    static inline int32_t swipeStartSize = 3, swipeMinDist = 10;
    static inline float buttonHeight = 0, statHeight = 0;

    // Colours
    static const vuz::Color bgColor, strokeColor, vaseColor, titleColor, debugColor, buttonStroke, buttonUpBG,
        buttonDownBG, buttonDisabledBG, transparentColor, slotUpBG, slotDownBG;

    // Regions, drawables, fonts and styles, built by setupSkin.
    static inline vuz::Ref<vuz::TextureRegion> blankRegion;
    static inline vuz::Ref<vuz::Drawable> baseDrawable, upDrawable, lockedDrawable, tickEmptyDrawable,
        tickFilledDrawable, infoDrawable, languageDrawable, prevDrawable, nextDrawable, gameServiceDrawable,
        gameServiceEmptyDrawable, inspectDrawable, cancelDrawable, buttonSelectDrawable, scrollKnob, scrollBar,
        buttonUp, buttonDown, buttonDisabled, inlineButtonUp, inlineButtonDown, windowPatch;
    static inline vuz::Ref<vuz::BitmapFont> mainTitleFont, titleFont, bodyFont, smallFont;
    static inline vuz::Ref<vuz::Label::LabelStyle> mainTitleStyle, titleStyle, bodyStyle, debugBodyStyle, hudLabelStyle;
    static inline vuz::Ref<vuz::TextButton::TextButtonStyle> buttonStyle;

    // The three item slots: buckler, boots, spear.
    static inline std::array<vuz::Ref<ItemSlot>, 3> itemSlots;

    // The parts of the display
    vuz::Ref<HudStage> stage;
    vuz::Ref<vuz::SpriteBatch> batch;
    vuz::Ref<vuz::Table> rootTable, gameTable, slotsTable, actionBar, resourceBar;
    vuz::Ref<vuz::Label> statusLabel, fpsLabel;
    vuz::Ref<vuz::Actor> inspectButton, warnButton;
    vuz::Ref<vuz::Image> fadeScreenQuad, fadeWorldQuad, swipeLine, swipeStart;
    bool gameMenuVisible = false;
    Slot *openMenuSlot = nullptr;
    Slot *inUseSlot = nullptr;
    vuz::Ref<PixelAnimation> slotTappy;
    int32_t slotTappyIndex = -1;
    // Outlines the slot the pointing hand points at.
    vuz::Ref<vuz::Image> slotOutlineImage;
    std::vector<std::pair<vuz::Ref<Resource>, vuz::Ref<Stat>>> resourceMap;
    vuz::Ref<ItemMenu> itemMenu;
    vuz::Ref<GameMenu> gameMenu;
    std::string str = "FPS: ";

    // Construction: the whole display for the screen's size, the tile-art option and the safe-area insets.
    explicit HUD(ZerelGame *game);
    ~HUD() override;

    // A new display as the instance; the old one is dropped.
    static HUD &create(ZerelGame *game);
    // A new display for the window's present size in place of the current one, showing what that one showed:
    // the slots' items, icons and texts, the resource bar, the armed slot, the tap hint, the game menu up and
    // the fade quads. Every scale, spacing and style is chosen again, as for a window opened at this size.
    static HUD &rebuild(ZerelGame *game);
    // The display; a state error "HUD has not yet been created" while none exists.
    static HUD &getInstance();
    static HUD *getInstanceOrNull() { return instance_; }
    // Forgets the display and every shared style value, as before the first one (for tests).
    static void reset();

    // Frame and screen
    virtual void resume();
    virtual void render(float delta);
    virtual void resize(int32_t width, int32_t height);
    // True when a window of that size gets the scales this display was built with.
    virtual bool fitsSize(int32_t width, int32_t height);
    // The whole-number art scale for a screen, at least 1.
    virtual int32_t calcZoom(int32_t width, int32_t height, bool saTiles);
    virtual vuz::Rectangle getGameViewport();
    virtual float getBottomTableHeight();

    // Tap hint and swipe line
    virtual void setSlotTappy(int32_t index);
    virtual void clearSlotTappy();
    virtual bool hasTappy() { return slotTappyIndex >= 0; }
    // The drag's direction 0..5 (0 up, clockwise), or -1 when shorter than the minimum swipe.
    virtual int32_t setSwipeLine(float startX, float startY, float x, float y);
    virtual void clearSwipeLine();

    // Menus and slots
    // Closes the item menu or a dismissable game menu; false when nothing was open.
    virtual bool dismissMenu();
    virtual void setResourceBar(const std::vector<vuz::Ref<Resource>> &resources);
    virtual void updateBagSlots() {}
    virtual void setSlotInUse(Slot *slot);
    virtual void updateInventory(Player *player);
    virtual void clearIcons();
    virtual void updateStatus();
    virtual void updateFPSLabel();
    // Shows the mode's next queued menu when none is up; with the queue empty the player's interaction ends.
    virtual void updateGameMenu();
    virtual void updateWarning();

    // Fades
    virtual void clearFadeActions();
    virtual void fadeInWorld();
    virtual void fadeOutWorld(std::function<void()> then) { fadeOutWorld(std::move(then), 0.4f); }
    virtual void fadeOutWorld(std::function<void()> then, float duration);
    virtual void fadeInGameScreen();
    virtual void fadeOutGameScreen(std::function<void()> then);

    // Skin
    virtual void setupSkin();
    // Multiplies the fixed edges by the pixel scale; the regions stay.
    static void scaleNinePatch(vuz::NinePatch &patch, int32_t scale);

protected:
    // A display with no parts, for recording stand-ins.
    HUD();

private:
    // The scales a window's size decides; spacing and the other sizes follow from them.
    struct Scales {
        int32_t dimension, image, text, smallText;
        bool operator==(const Scales &) const = default;
    };
    Scales scalesFor(int32_t width, int32_t height);
    // The length the texts, spacing and bars are sized by, for a window's width and usable height.
    static int32_t dimensionFor(int32_t width, int32_t usable);
    // The HUD's text scale and the spacing of everything for a dimension (without the new art's larger screens).
    static int32_t smallTextFor(int32_t dimension);
    static int32_t spacingFor(int32_t dimension);
    // Shows what the display it replaces showed.
    void takeOver(HUD &old, const std::array<vuz::Ref<ItemSlot>, 3> &oldSlots);
    void setOverlays(const std::vector<vuz::Ref<vuz::Actor>> &overlays);
    // The warning button shown in its cell, or hidden with its cell taking no room.
    void setWarningShown(bool shown);
    void updateSlotTappyLocation();
    // Bounds the status line's wrapped lines to the room above the board's tiles beside it.
    void fitStatusAboveBoard();

    ZerelGame *game_ = nullptr;
    float statusLeast_ = 0;
    Scales built_{};
    vuz::Cell *warnCell_ = nullptr;
    vuz::Ref<vuz::ui::Value> barButtonWidth_;
    static inline HUD *instance_ = nullptr;
    static inline vuz::Ref<HUD> INSTANCE;
};

} // namespace zerel
