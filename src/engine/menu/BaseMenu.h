#pragma once
// The game's one menu widget: a table holding a column of rows (texts, pictures, buttons, check buttons),
// with the small widgets menus are built from nested in it. Every size and style comes from the HUD's shared
// values. Rows go into the inner table (itemTable); each row-adding operation is virtual and is called
// virtually by the menu itself, so an override changes every path that reaches it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ZerelGame.h"
#include "engine/menu/FittedLabel.h"
#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/ui/WidgetGroup.h"

namespace vuz {
class Drawable;
class Label;
class ScrollPane;
class Sprite;
class Stage;
class TextButton;
class TextureRegion;
} // namespace vuz

namespace zerel {

class ColoredTextureRegionDrawable;
class Entity;
class FittedLabel;
class Inspectable;
class MenuEvent;
class PixelImage;
class TileSprite;

class BaseMenu : public vuz::Table {
public:
    class ScrollMemory;
    class TextImage;
    class EntityImage;
    class PixelButton;
    class SimpleButton;
    class InlineMenuButton;
    class PatternBar;
    class Selection;

    static inline bool VERBOSE = false;

    float fadeDuration = 0.2f;
    ZerelGame *game;
    vuz::Stage *stage;
    // Played each time the menu is shown; none when empty.
    std::optional<std::string> sfxString;
    float buttonWidth = 0, labelWidth = 0;
    // Where rows go: the menu itself until the inner table exists.
    vuz::Table *itemTable = nullptr;
    vuz::Ref<vuz::Table> scrollingTable;
    vuz::Ref<vuz::ScrollPane> scroll;
    float imageSize = 0;
    vuz::Ref<ScrollMemory> scrollMemory;

    // Construction; the geometry (resize) and the inner table are made in constructed().
    BaseMenu(ZerelGame *game, vuz::Stage *stage);

    // Structure
    virtual void addScrollingTable();
    virtual void clearItems();
    virtual void setScrolling(bool scrolling);
    virtual void setScrollMemory(const vuz::Ref<ScrollMemory> &memory);
    virtual void resize(float, float) {}
    virtual void show();
    virtual void hide();
    // Hides the menu for a button that chose an action, then runs the action.
    virtual void hideThen(const std::function<void()> &chosen);
    virtual void showBars();

    // Rows
    virtual vuz::Cell &addInNewRow(const vuz::Ref<vuz::Actor> &actor);
    virtual void addSpace();
    // Nothing for none.
    virtual vuz::Ref<vuz::Label> addText(const std::optional<std::string> &text);
    virtual vuz::Ref<vuz::Label> addTitleText(const std::string &text);
    // Only in debug mode.
    virtual vuz::Ref<vuz::Label> addDebugText(const std::string &text);
    virtual vuz::Ref<vuz::Label> addText(const std::string &text, int32_t align,
                                         const vuz::Ref<vuz::Label::LabelStyle> &style);
    virtual void addDrawable(const vuz::Ref<vuz::Drawable> &drawable);
    virtual void addImage(Inspectable *inspectable);
    virtual void addImage(const std::string &name, const vuz::Color &color);
    virtual void addImage(const vuz::Ref<vuz::TextureRegion> &region, const vuz::Color &color, float size);
    virtual void addEntityImage(const vuz::Ref<Entity> &entity);
    virtual void addPixelImage(const vuz::Ref<PixelImage> &image);
    virtual vuz::Ref<vuz::Button> addButton(const vuz::Ref<vuz::Button> &button);
    virtual vuz::Ref<vuz::Button> addButton(const std::string &label);
    virtual vuz::Ref<vuz::Button> addEventButton(const std::string &labelKey, ZerelGame::ZerelGameEvent event);
    // A tap hides the menu, then selects the event.
    virtual vuz::Ref<vuz::Button> addEventButton(const vuz::Ref<MenuEvent> &event);
    virtual vuz::Ref<vuz::Button> addURLButton(const std::string &label, const std::string &url);
    // Made but not placed: the caller places it.
    virtual vuz::Ref<InlineMenuButton> addInlineButton(const std::string &text, const vuz::Ref<MenuEvent> &event);
    virtual void addFooter() {}
    virtual vuz::Ref<vuz::Button> addIconButton(const vuz::Ref<vuz::Drawable> &drawable, const std::string &text);
    virtual vuz::Ref<vuz::Button> addCheckButton(bool checked, bool disabled, const std::string &label);
    virtual vuz::Ref<vuz::Button> addCheckButton(bool checked, bool disabled, const std::string &label,
                                                 const vuz::Ref<vuz::Drawable> &checkedIcon,
                                                 const vuz::Ref<vuz::Drawable> &uncheckedIcon);
    virtual vuz::Ref<vuz::Button> addCenterIconButton(const vuz::Ref<vuz::Drawable> &drawable, const std::string &text);

    // The fitted texts of the actor (a label, a text button or a selection row) take one size with the menu's
    // other texts of the same scale, whatever their font: a list does not mix sizes.
    void sizeTogether(vuz::Actor &actor);
    // The rows that go next share no size with those before.
    void sizeApart();

protected:
    void constructed() override;
    // The four cell defaults of the menu and its inner table.
    static void setRowDefaults(vuz::Table &table);

private:
    void joinSize(FittedLabel &label);

    vuz::Ref<FittedLabel::Together> together_;
};

// Where a menu's scroll position is kept between showings.
class BaseMenu::ScrollMemory : public vuz::Object {
public:
    float y = 0;
};

// A label followed by a small picture in the same colour.
class BaseMenu::TextImage : public vuz::Table {
public:
    TextImage(const std::string &text, const vuz::Ref<vuz::TextureRegion> &region, const vuz::Color &color);
    TextImage(const std::string &text, const vuz::Ref<vuz::Drawable> &drawable, const vuz::Color &color);
};

// A live picture of an entity's layered sprite: the layers lie on top of each other and keep animating.
class BaseMenu::EntityImage : public vuz::Table {
public:
    explicit EntityImage(const vuz::Ref<Entity> &entity);
    void act(float delta) override;

    int32_t size = 0;
    std::vector<vuz::Ref<TileSprite>> sprites;
    std::vector<vuz::Ref<ColoredTextureRegionDrawable>> ctrds;
};

// One drawable at a whole-number pixel scale, optionally flashing; a tap clicks.
class BaseMenu::PixelButton : public vuz::Button {
public:
    // A scale below 1 derives one from the art scale.
    explicit PixelButton(const vuz::Ref<vuz::Drawable> &drawable, int32_t textScale = -1);
    virtual void setDrawable(const vuz::Ref<vuz::Drawable> &drawable);
    // Tints the picture and flashes it for the rest of the button's life.
    virtual void setFlashingColor(const vuz::Color &color);
    void act(float delta) override;

    vuz::Ref<PixelImage> image;
    bool flashing = false;
    bool incAlpha = false;
    int32_t textScale;
};

// The framed button every selectable row derives from; a tap clicks unless disabled.
class BaseMenu::SimpleButton : public vuz::Button {
public:
    SimpleButton();
    // A tap selects the event (whatever the disabled state).
    virtual void addEvent(const vuz::Ref<MenuEvent> &event);
};

// A small square text button inside a text table.
class BaseMenu::InlineMenuButton : public vuz::Button {
public:
    explicit InlineMenuButton(const std::string &text);
    float getPrefWidth() override { return size; }
    float getPrefHeight() override { return size; }
    float size = 0;
};

// A decorative bar: two copies of "menu_hbar" meeting at the centre.
class BaseMenu::PatternBar : public vuz::WidgetGroup {
public:
    PatternBar();
    float getPrefHeight() override { return static_cast<float>(spriteHeight); }
    // Only places the two sprites.
    void validate() override;
    void draw(vuz::Batch &batch, float parentAlpha) override;

    vuz::Ref<vuz::Sprite> left, right;
    int32_t spriteWidth = 0, spriteHeight = 0;
};

} // namespace zerel
