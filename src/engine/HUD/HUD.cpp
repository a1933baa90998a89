/*
 * Builds and drives the display over the board, all of it actors on one stage: the action bar, the
 * resource bar, three item slots, the menus, the tutorial hand, the swipe marker and two fade
 * quads. The constructor works out the scales from the window, then the skin from the scales, then
 * the widgets from both. Skin, scales and slots are shared statics that a new display overwrites,
 * so rebuild saves the old slots before it moves the shown state across. On a resize the tables
 * are laid out first, and the world camera is then fitted to the area they leave free.
 */
#include "engine/HUD/HUD.h"

#include <algorithm>
#include <cmath>

#include "engine/HUD/ImageStat.h"
#include "engine/HUD/ItemMenu.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/HUD/Listeners.h"
#include "engine/HUD/Resource.h"
#include "engine/HUD/Stat.h"
#include "engine/Mode.h"
#include "engine/WorldCamera.h"
#include "engine/ZerelGame.h"
#include "engine/ability/InspectAbility.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/graphics/PixelAnimation.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/FontManager.h"
#include "engine/managers/MM.h"
#include "engine/menu/FittedLabel.h"
#include "engine/menu/GameMenu.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/graphics/g2d/NinePatch.h"
#include "vuz/graphics/g2d/Sprite.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/math/Interpolation.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/Vector2.h"
#include "vuz/math/Vector3.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/ui/Value.h"
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"
#include "vuz/scenes/viewport/ScreenViewport.h"
#include "vuz/scenes/viewport/Viewport.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Numbers.h"
#include "vuz/utils/Text.h"

namespace zerel {

namespace {

// Brings a colour channel of 0 to 255 into the 0 to 1 range of vuz::Color: 91 becomes about 0.357.
constexpr float of255(int value) {
    return static_cast<float>(value) / 255.0f;
}

vuz::Ref<vuz::Drawable> tinted(const std::string &name, const vuz::Color &color) {
    return vuz::make<ColoredTextureRegionDrawable>(MM::INSTANCE().getTexture(name), color);
}

// Reads HUD::blankRegion when called, so setupSkin has to load that region before it makes its
// first panel.
vuz::Ref<vuz::NinePatchDrawable> panel(const vuz::Color &color) {
    return vuz::make<vuz::NinePatchDrawable>(vuz::make<vuz::NinePatch>(HUD::blankRegion, color));
}

vuz::Ref<vuz::Drawable> regionDrawable(const std::string &name) {
    return vuz::make<vuz::TextureRegionDrawable>(MM::INSTANCE().getTexture(name));
}

Mode &mode() {
    return *World::getNotNullInstance().mode;
}

// An action-bar button's width: the bar's size, narrower in a narrow window so that the status line keeps at least
// half of the bar beside the three buttons (their pictures are far smaller than the bar's size).
class BarButtonWidth : public vuz::ui::Value {
public:
    // The bar is a bare pointer because the bar's own cells hold this value; a counted reference
    // back would keep both alive for good.
    BarButtonWidth(const vuz::Table *bar, float size, float statusPad)
        : bar_(bar), size_(size), statusPad_(statusPad) {}
    using vuz::ui::Value::get;
    float get(vuz::Actor *) override {
        // Before the bar has its width (a first measure of the display), the full size.
        float room = bar_->getWidth() - statusPad_;
        // A sixth of the room for each of three buttons leaves the other half to the text. With a
        // size of 56 and a pad of 16.8, a bar 300 wide has 283.2 of room and gives 47 per button,
        // while one 400 wide would allow 63 and so gives the full 56.
        return room > 0 ? std::min(size_, std::floor(room / 6)) : size_;
    }

private:
    const vuz::Table *bar_;
    float size_, statusPad_;
};

// The status line's height: the bar's, or its wrapped lines' where they are more, so that the text keeps its scale
// and a margin above and below.
class StatusHeight : public vuz::ui::Value {
public:
    StatusHeight(vuz::Label *status, float least) : status_(status), least_(least) {}
    using vuz::ui::Value::get;
    float get(vuz::Actor *) override { return std::max(least_, status_->getPrefHeight()); }

private:
    vuz::Label *status_;
    float least_;
};

} // namespace

const vuz::Color HUD::bgColor{0.1f, 0.1f, 0.1f, 1};
const vuz::Color HUD::strokeColor{1, 1, 1, 1};
const vuz::Color HUD::vaseColor = C::hColor(HUD::vaseHue);
const vuz::Color HUD::titleColor{1, 1, 1, 1};
const vuz::Color HUD::debugColor{1, 0, 1, 1};
const vuz::Color HUD::buttonStroke{1, 1, 1, 1};
const vuz::Color HUD::buttonUpBG{of255(91), of255(69), of255(47), 1};
const vuz::Color HUD::buttonDownBG{of255(183), of255(128), of255(77), 1};
const vuz::Color HUD::buttonDisabledBG{0.3f, 0.3f, 0.3f, 1};
const vuz::Color HUD::transparentColor{1, 1, 1, 0};
const vuz::Color HUD::slotUpBG{0.3f, 0.3f, 0.3f, 1};
const vuz::Color HUD::slotDownBG{0.7f, 0.7f, 0.7f, 1};

HUD::HUD() {
    instance_ = this;
}

// By the time an old display dies a newer one may have registered itself, as happens in rebuild.
// Clearing the pointer without this test would leave getInstance throwing while a display is up.
HUD::~HUD() {
    if (instance_ == this) instance_ = nullptr;
}

HUD &HUD::create(ZerelGame *game) {
    // Drops the former display first, so unless the caller holds it, as rebuild does, it is gone
    // before the new one is built.
    INSTANCE = nullptr;
    INSTANCE = vuz::make<HUD>(game);
    instance_ = INSTANCE.get();
    return *INSTANCE;
}

HUD &HUD::rebuild(ZerelGame *game) {
    // The old display stays alive until the new one has taken over what it showed.
    vuz::Ref<HUD> old = INSTANCE;
    // The slots are static and the constructor replaces them, so they are copied out before create
    // runs.
    std::array<vuz::Ref<ItemSlot>, 3> oldSlots = itemSlots;
    HUD &fresh = create(game);
    if (!old) return fresh;
    fresh.takeOver(*old, oldSlots);
    // A window being dragged rebuilds often: the old display's GL buffers go now rather than pile up.
    old->stage->dispose();
    old->batch->dispose();
    return fresh;
}

// Moves what the old display showed into this one and leaves the old one without items or
// resources. Items and resources must leave their old widgets before they get new ones, or they
// would go on updating widgets about to be destroyed.
void HUD::takeOver(HUD &old, const std::array<vuz::Ref<ItemSlot>, 3> &oldSlots) {
    // Fades are not carried over (the game waits for them to end before rebuilding), only where they ended.
    for (auto [quad, was] : {std::pair{fadeWorldQuad.get(), old.fadeWorldQuad.get()},
                             std::pair{fadeScreenQuad.get(), old.fadeScreenQuad.get()}}) {
        quad->setVisible(was->isVisible());
        quad->getColor().a = was->getColor().a;
    }
    for (size_t i = 0; i < itemSlots.size(); i++) {
        ItemSlot &from = *oldSlots[i], &to = *itemSlots[i];
        vuz::Ref<Item> item = from.getItem();
        std::string text = vuz::toUtf8(from.dummyStat->getTextView());
        bool disabled = from.disabled;
        // The item's resource lets go of the old slot's widget and the item is bound to the new slot.
        from.setItem(nullptr);
        // Known already: the item hears of no change.
        to.disabled = disabled;
        to.setItem(item);
        // Items away from the slot (a spear thrown, lying or carried off) still name it, as they named the old one.
        to.takeItemsOf(from);
        // The text was read before the item left the old slot and is put back after the item has
        // arrived, so neither setItem call can lose it.
        if (!text.empty()) to.setCustomText(text);
        for (size_t k = 0; k < to.icons.size(); k++)
            to.icons[k]->setDrawable(from.icons[k]->getDrawable());
        if (old.inUseSlot == &from) setSlotInUse(&to);
    }
    std::vector<vuz::Ref<Resource>> resources;
    for (auto &[resource, stat] : old.resourceMap)
        resources.push_back(resource);
    // Emptying the old bar makes each resource drop its old widget. The list is gathered
    // beforehand because this call clears the old map.
    old.setResourceBar({});
    setResourceBar(resources);
    // The widgets made anew show the values as they stood, without the pulse of a value that changed.
    std::vector<Stat *> shown;
    for (auto &[resource, stat] : resourceMap)
        shown.push_back(stat.get());
    for (auto &slot : itemSlots)
        shown.push_back(slot->stat.get());
    for (Stat *stat : shown)
        if (auto *pips = dynamic_cast<ImageStat *>(stat)) pips->endPulses();
    auto &oldInspect = static_cast<BaseMenu::PixelButton &>(*old.inspectButton);
    // Comes after the slots, since setSlotInUse puts the plain inspect picture back on this button
    // and would undo a cancel picture copied earlier.
    static_cast<BaseMenu::PixelButton &>(*inspectButton).setDrawable(oldInspect.image->getDrawable());
    setWarningShown(old.warnButton->isVisible());
    statusLabel->setText(old.statusLabel->getTextView());
    // The index and the animation's time are enough to carry over. updateSlotTappyLocation places
    // and shows the hand, and resize calls it once the slots have their bounds.
    if (old.slotTappyIndex >= 0) {
        slotTappyIndex = old.slotTappyIndex;
        slotTappy->animTime = old.slotTappy->animTime;
    }
    // The menu up is shown again from its description, at once and without its sound.
    GameMenu &menu = *old.gameMenu;
    if (menu.builder && menu.dimTable->isVisible() && menu.isTouchable()) {
        GameMenu &shown = menu.builder->create();
        shown.sfxString.reset();
        shown.show();
        // The fade that show started is replaced by one that goes on from the old opacity. A menu
        // caught at 0.4 starts at 0.4 and takes the remaining 0.6 of the fade duration, so a
        // rebuild in mid-fade causes no jump.
        float alpha = menu.dimTable->getColor().a;
        shown.dimTable->clearActions();
        shown.dimTable->getColor().a = alpha;
        if (alpha < 1)
            shown.dimTable->addAction(
                vuz::Actions::fadeIn(shown.fadeDuration * (1 - alpha), vuz::Interpolation::fade()));
    }
}

HUD &HUD::getInstance() {
    if (!instance_) throw vuz::StateException("HUD has not yet been created");
    return *instance_;
}

// Puts the shared statics back to their starting values. After this getInstance throws until a
// display is made again.
void HUD::reset() {
    INSTANCE = nullptr;
    instance_ = nullptr;
    itemSlots = {};
    imageScale = textScale = smallTextScale = largeTextScale = 1;
    scaleDimension = spacing = minSlotHeight = 0;
    swipeStartSize = 3;
    swipeMinDist = 10;
    buttonHeight = statHeight = 0;
    blankRegion = nullptr;
    for (auto *d : {&baseDrawable,
                    &upDrawable,
                    &lockedDrawable,
                    &tickEmptyDrawable,
                    &tickFilledDrawable,
                    &infoDrawable,
                    &languageDrawable,
                    &prevDrawable,
                    &nextDrawable,
                    &gameServiceDrawable,
                    &gameServiceEmptyDrawable,
                    &inspectDrawable,
                    &cancelDrawable,
                    &buttonSelectDrawable,
                    &scrollKnob,
                    &scrollBar,
                    &buttonUp,
                    &buttonDown,
                    &buttonDisabled,
                    &inlineButtonUp,
                    &inlineButtonDown,
                    &windowPatch})
        *d = nullptr;
    mainTitleFont = titleFont = bodyFont = smallFont = nullptr;
    mainTitleStyle = titleStyle = bodyStyle = debugBodyStyle = hudLabelStyle = nullptr;
    buttonStyle = nullptr;
}

HUD::HUD(ZerelGame *game) : game_(game) {
    // Registered before any widget exists, so code reached from this constructor can already call
    // getInstance. INSTANCE is assigned only after the constructor returns.
    instance_ = this;
    int32_t width = vuz::Vuz::graphics->getWidth(), height = vuz::Vuz::graphics->getHeight();
    auto insets = game->getInsets();
    float top = insets[0], bottom = insets[1];
    Tile::resize(false);
    built_ = scalesFor(width, height);
    scaleDimension = built_.dimension;
    imageScale = built_.image;
    textScale = largeTextScale = built_.text;
    smallTextScale = built_.smallText;
    setupSkin();

    batch = vuz::make<vuz::SpriteBatch>();
    stage = vuz::make<HudStage>(this, vuz::make<vuz::ScreenViewport>(), batch);
    // Actors draw in the order they are added. This quad goes on first and covers the board but
    // not the bars; fadeScreenQuad goes on last in this constructor and covers the bars and slots
    // as well.
    fadeWorldQuad->setFillParent(true);
    fadeWorldQuad->setVisible(false);
    stage->addActor(fadeWorldQuad);
    rootTable = vuz::make<vuz::Table>();
    rootTable->setFillParent(true);

    // Wrapped between the bar's left edge and the buttons, the bar growing with its lines; smaller only where a word
    // is wider than its room. The depth's title binds its words and numbers: it reads on one line.
    auto status = FittedLabel::wrapped("status", hudLabelStyle);
    status->setKeepsBoundWords(true);
    statusLabel = status;
    statusLabel->setAlignment(8, 8);
    auto warn = vuz::make<BaseMenu::PixelButton>(regionDrawable("menu_warn"), smallTextScale);
    warn->setFlashingColor(C::hColor(60));
    warn->addListener(vuz::make<TapCall>([] { mode().showMenu(mode().getWarning()); }));
    warn->setVisible(false);
    warnButton = warn;
    auto inspect = vuz::make<BaseMenu::PixelButton>(inspectDrawable, smallTextScale);
    // The listener belongs to the button, so it captures a bare pointer; capturing the counted
    // reference would make the button keep itself alive.
    BaseMenu::PixelButton *inspectRaw = inspect.get();
    inspect->addListener(vuz::make<TapCall>([inspectRaw] {
        Player *player = World::getNotNullInstance().player.get();
        if (!player) return;
        // The button is a toggle: a tap while inspecting ends the targeting and restores the
        // inspect picture, and any other tap starts it and shows cancel. Without a player it does
        // nothing.
        if (dynamic_cast<InspectAbility *>(player->getTargeting())) {
            player->clearTargeting();
            inspectRaw->setDrawable(inspectDrawable);
        } else {
            player->setTargeting(player->inspect.get());
            inspectRaw->setDrawable(cancelDrawable);
            mode().handle(2006);
        }
    }));
    inspectButton = inspect;
    auto menu = vuz::make<BaseMenu::PixelButton>(regionDrawable(game->iosLayout ? "menu_menu" : "menu_overflow"),
                                                 smallTextScale);
    menu->addListener(vuz::make<TapCall>([] { mode().showPauseMenu(); }));

    gameTable = vuz::make<vuz::Table>();
    // The bar grows in whole steps of 28 pixels and has at least two of them. A dimension of 1280
    // gives 4 * 28 = 112, while 500 gives 1, raised to 2, so 56.
    float barSize = static_cast<float>(std::max(scaleDimension / 320, 2) * 28);
    actionBar = vuz::make<vuz::Table>();
    barButtonWidth_ = vuz::make<BarButtonWidth>(actionBar.get(), barSize, barSize * 0.3f);
    actionBar->defaults().width(barButtonWidth_).height(barSize);
    fpsLabel = vuz::make<vuz::Label>("FPS:", hudLabelStyle);
    fpsLabel->setColor(C::debug());
    auto statusPad = static_cast<float>(spacing);
    // The cell's padding is added to its height, so taking both pads off here makes a status line
    // of one row come out exactly as high as the buttons.
    statusLeast_ = barSize - 2 * statusPad;
    // A width of 0 keeps a long text from asking for room of its own. The cell gets its width from
    // expandX, as what the buttons leave over, and the text wraps to that.
    actionBar->add(statusLabel)
        .width(0)
        .height(vuz::make<StatusHeight>(statusLabel.get(), statusLeast_))
        .expandX()
        .fill()
        .left()
        .padLeft(barSize * 0.3f)
        .padTop(statusPad)
        .padBottom(statusPad);
    // The hidden warning leaves its room to the status line.
    warnCell_ = &actionBar->add(warnButton).top().width(0);
    actionBar->add(inspectButton).top();
    actionBar->add(menu).top();
    resourceBar = vuz::make<vuz::Table>();
    resourceBar->addListener(vuz::make<ClickCall>([this] { L::debug(this, "clicked"); }));
    if (top >= 1) {
        gameTable->add().height(top).expandX().fill().top();
        gameTable->row();
    }
    gameTable->add(actionBar).expandX().fill().top();
    gameTable->row();
    // An empty cell that takes the spare height, which keeps the action bar at the top and the
    // resource bar at the bottom.
    gameTable->add().expand();
    gameTable->row();
    gameTable->add(resourceBar).bottom().left().pad(static_cast<float>(spacing)).expandX().fill();
    rootTable->add(gameTable).expand().fill();
    // The slots' height is the item art, the value's text, the spacing and the bottom inset. The
    // root table leaves an empty row of this height while slotsTable is placed over it by hand, so
    // the two must use the same number or the board's area would run under the slots.
    minSlotHeight = imageScale * Tile::HUDSize + vuz::toInt(smallFont->getCapHeight()) + spacing + vuz::toInt(bottom);
    rootTable->row();
    rootTable->add().height(static_cast<float>(minSlotHeight));
    stage->addActor(rootTable);

    itemMenu = vuz::make<ItemMenu>(game, stage.get());

    slotsTable = vuz::make<vuz::Table>();
    slotsTable->setBackground(panel(slotUpBG));
    slotsTable->addListener(vuz::make<ClickCall>([this] { L::debug(this, "clicked"); }));
    const char *keys[] = {"buckler", "boots", "spear"};
    for (size_t i = 0; i < itemSlots.size(); i++) {
        itemSlots[i] = vuz::make<ItemSlot>(this, keys[i]);
        slotsTable->add(itemSlots[i]).expand().fill().uniform();
    }
    // Stretches the slots' background down over the bottom inset while the slots themselves stay
    // above it.
    if (bottom >= 1) {
        slotsTable->row();
        slotsTable->add().expandX().height(bottom);
    }
    slotsTable->setSize(static_cast<float>(width), static_cast<float>(minSlotHeight));
    slotsTable->setPosition(0, 0);
    stage->addActor(slotsTable);

    auto outline = vuz::make<vuz::NinePatch>(MM::INSTANCE().getTexture("hud_outline"), 1, 1, 2, 2);
    scaleNinePatch(*outline, imageScale);
    slotOutlineImage = vuz::make<vuz::Image>(outline);
    slotOutlineImage->setTouchable(vuz::Touchable::disabled);
    slotOutlineImage->setVisible(false);
    stage->addActor(slotOutlineImage);

    slotTappy->setY(static_cast<float>(minSlotHeight) * 0.5f);
    slotTappy->setVisible(false);
    slotTappy->setTouchable(vuz::Touchable::disabled);
    stage->addActor(slotTappy);

    // Both values are in art pixels and are multiplied by imageScale where they are used: a least
    // distance of 10 at scale 4 means a drag of more than 40 screen pixels.
    swipeStartSize = Tile::isSA_TILES() ? 7 : 3;
    swipeMinDist = Tile::isSA_TILES() ? 20 : 10;
    swipeLine = vuz::make<vuz::Image>(MM::INSTANCE().getTexture("hud_swipe_line"));
    swipeLine->setOrigin(2, 2);
    swipeLine->setVisible(false);
    swipeLine->setColor(1, 1, 1, 0.3f);
    swipeStart = vuz::make<vuz::Image>(MM::INSTANCE().getTexture("hud_swipe_start"));
    swipeStart->setVisible(false);
    auto startSize = static_cast<float>(imageScale * swipeStartSize);
    swipeStart->setSize(startSize, startSize);
    swipeStart->setColor(C::haColor(1, 0.3f));
    stage->addActor(swipeLine);
    stage->addActor(swipeStart);

    gameMenu = vuz::make<GameMenu>(game, stage.get());

    fadeScreenQuad->setFillParent(true);
    stage->addActor(fadeScreenQuad);

    if (debugTables) {
        gameTable->setDebug(true);
        rootTable->setDebug(true);
        resourceBar->setDebug(true);
        itemSlots[0]->setDebug(true);
        slotsTable->debugAll();
        actionBar->debugAll();
    }
}

int32_t HUD::dimensionFor(int32_t width, int32_t usable) {
    // The sizes follow the long side on screens of a device's shape. A tall portrait screen takes those of one
    // 1.8 times as high as it is wide; a landscape window wider than 4:3 (a desktop's, maximized or not) takes
    // those of a 4:3 one as high, as texts and bars sized by its long side would leave the main menu, which never
    // scrolls, and the board with its slots no room for their rows.
    int32_t dimension = std::max(width, usable);
    // For a width of 1080 and a usable height of 2400, 1080 * 1.8 = 1944 is below 2400 and is
    // taken. For 1920 by 1080, 1080 * 4 / 3 = 1440 is below 1920 and is taken. A window of 1000 by
    // 1000 meets neither test and keeps 1000.
    if (static_cast<float>(width) * 1.8f < static_cast<float>(usable))
        dimension = vuz::toInt(static_cast<float>(width) * 1.8f);
    else if (static_cast<float>(usable) * 4 / 3 < static_cast<float>(width))
        dimension = vuz::toInt(static_cast<float>(usable) * 4 / 3);
    return dimension;
}

// Computes the sizes without changing the display, so that fitsSize can ask about a window before
// anything is rebuilt. At 1080 by 2400 without insets or SA tiles the dimension is 1944, the text
// scale 1944 / 256 = 7 and the small text scale 1944 / 320 = 6.
HUD::Scales HUD::scalesFor(int32_t width, int32_t height) {
    bool saTiles = game_->isSaTilesEnabled();
    auto insets = game_->getInsets();
    int32_t usable = height - (vuz::toInt(insets[1]) + vuz::toInt(insets[0]));
    Scales scales{};
    scales.dimension = dimensionFor(width, usable);
    scales.image = calcZoom(width, height, saTiles);
    scales.text = std::max(scales.dimension / 256, 2);
    // With SA tiles on a window whose short side is above 720, the small text takes the art's
    // scale instead of following the dimension.
    scales.smallText = saTiles && std::min(width, height) > 720 ? scales.image : smallTextFor(scales.dimension);
    return scales;
}

int32_t HUD::smallTextFor(int32_t dimension) {
    return std::max(dimension / 320, 2);
}

int32_t HUD::spacingFor(int32_t dimension) {
    return dimension / 72;
}

// Compares with the scales the constructor used, not with imageScale, which resize changes later.
// A display made without a game has no scales to compare and accepts any size.
bool HUD::fitsSize(int32_t width, int32_t height) {
    return !game_ || scalesFor(width, height) == built_;
}

// Needs the scales to be set already. Within it the order matters too: the blank region comes
// before the panels, the fonts before their styles, and the spacing before the button height that
// includes it.
void HUD::setupSkin() {
    MM &mm = MM::INSTANCE();
    blankRegion = mm.getTexture("hud_blank");
    baseDrawable = vuz::make<vuz::BaseDrawable>();
    upDrawable = tinted("menu_up", strokeColor);
    lockedDrawable = tinted("menu_locked", strokeColor);
    tickEmptyDrawable = tinted("menu_box", strokeColor);
    tickFilledDrawable = tinted("menu_complete", strokeColor);
    infoDrawable = tinted("menu_info", strokeColor);
    languageDrawable = tinted("menu_globe", strokeColor);
    prevDrawable = tinted("menu_prev", strokeColor);
    nextDrawable = tinted("menu_next", strokeColor);
    gameServiceDrawable = tinted("menu_game_service", strokeColor);
    gameServiceEmptyDrawable = tinted("menu_game_service", bgColor);
    inspectDrawable = tinted("menu_inspect", strokeColor);
    cancelDrawable = tinted("menu_cancel", strokeColor);
    fadeScreenQuad = vuz::make<vuz::Image>(panel(bgColor));
    fadeWorldQuad = vuz::make<vuz::Image>(panel(bgColor));
    buttonSelectDrawable = panel(vuz::Color(1, 1, 1, 0.2f));
    scrollKnob = panel(vuz::Color(1, 1, 1, 0.6f));
    scrollBar = panel(vuz::Color(1, 1, 1, 0.2f));
    buttonUp = panel(buttonUpBG);
    buttonDown = panel(buttonDownBG);
    buttonDisabled = panel(buttonDisabledBG);
    inlineButtonUp = tinted("menu_circle", buttonUpBG);
    inlineButtonDown = tinted("menu_circle", buttonDownBG);
    FontManager &fonts = FontManager::INSTANCE();
    mainTitleFont = fonts.getScaledFont(textScale * 2);
    titleFont = fonts.getScaledFont(largeTextScale);
    bodyFont = fonts.getScaledFont(textScale);
    smallFont = fonts.getScaledFont(smallTextScale);
    mainTitleStyle = vuz::make<vuz::Label::LabelStyle>(mainTitleFont, vaseColor);
    titleStyle = vuz::make<vuz::Label::LabelStyle>(titleFont, titleColor);
    bodyStyle = vuz::make<vuz::Label::LabelStyle>(bodyFont, strokeColor);
    debugBodyStyle = vuz::make<vuz::Label::LabelStyle>(bodyFont, debugColor);
    hudLabelStyle = vuz::make<vuz::Label::LabelStyle>(smallFont, strokeColor);
    buttonStyle = vuz::make<vuz::TextButton::TextButtonStyle>(buttonUp, buttonDown, nullptr, bodyFont);
    buttonStyle->disabled = buttonDisabled;
    buttonStyle->fontColor = buttonStroke;
    spacing = spacingFor(scaleDimension);
    // With a cap height of 20 and a spacing of 10 this is (20 + 20) * 1.25 = 50.
    buttonHeight = (bodyFont->getCapHeight() + 2.0f * static_cast<float>(spacing)) * 1.25f;
    statHeight = smallFont->getCapHeight();
    auto window = vuz::make<vuz::NinePatch>(mm.getTexture("menu_background"), 1, 1, 2, 2);
    scaleNinePatch(*window, textScale);
    windowPatch = vuz::make<vuz::NinePatchDrawable>(window);
    slotTappy = vuz::make<PixelAnimation>("hud_slot_hand", imageScale);
}

// Multiplies the drawn borders, so a border one pixel wide in the art is 4 wide at scale 4, in
// step with the rest of the art. It works on the patch's current sizes, so a second call would
// enlarge them again; each patch is passed once, right after it is made.
void HUD::scaleNinePatch(vuz::NinePatch &patch, int32_t scale) {
    auto s = static_cast<float>(scale);
    patch.setLeftWidth(patch.getLeftWidth() * s);
    patch.setRightWidth(patch.getRightWidth() * s);
    patch.setTopHeight(patch.getTopHeight() * s);
    patch.setBottomHeight(patch.getBottomHeight() * s);
}

// Gives the largest whole zoom at which the board's width and the board with its slots both fit.
// At 1080 by 2400 without SA tiles or insets the width allows 1080 / 119 = 9 and the height 2400 /
// 183 = 13, so the width decides and the zoom is 9.
int32_t HUD::calcZoom(int32_t width, int32_t height, bool saTiles) {
    auto insets = game_ ? game_->getInsets() : ZerelGame::getInstance().getInsets();
    int32_t usable = height - vuz::toInt(insets[0]) - vuz::toInt(insets[1]);
    int32_t maxX, maxY;
    // The width quotients hold the whole board: 240 and 119 pixels are its width in the two arts.
    if (saTiles) {
        maxX = width / 240;
        maxY = usable / 363;
    } else {
        maxX = width / 119;
        maxY = usable / (176 + std::max(usable / 320, 2));
        // The 176 pixels hold the board and the slots' pictures; the slots' value and their spacing, which grow
        // with the texts rather than the art, take their room from the height first.
        int32_t dimension = dimensionFor(width, usable);
        int32_t strip = vuz::toInt(FontManager::INSTANCE().getScaledFont(smallTextFor(dimension))->getCapHeight()) +
                        spacingFor(dimension) + vuz::toInt(insets[1]);
        // This bound matters near a step. With a usable height of 540 the first quotient is 540 /
        // 178 = 3, but a strip of 21 pixels leaves 519 / 176 = 2, and at 3 the slots would have
        // pushed into the board.
        maxY = std::min(maxY, (usable - strip) / 176);
    }
    // A window smaller than one art pixel per screen pixel still draws at scale 1 rather than vanishing.
    int32_t zoom = std::max(std::min(maxX, maxY), 1);
    L::debug(this, "width = " + vuz::toText(width) + ", height = " + vuz::toText(usable));
    L::debug(this,
             "imageScale = " + vuz::toText(zoom) + ". max x = " + vuz::toText(maxX) + ". max y = " + vuz::toText(maxY));
    L::debug(this, "textScale = " + vuz::toText(textScale) + ". smallTextScale = " + vuz::toText(smallTextScale));
    return zoom;
}

void HUD::resume() {
    for (auto &slot : itemSlots)
        if (slot) slot->onResume();
}

void HUD::render(float delta) {
    stage->act(delta);
    stage->draw();
}

// Fits the existing widgets to a new window; fonts and text scales stay as built. With a width or
// height of 0 the stage, slots and menus keep their last size, while the layout and the camera
// steps still run.
void HUD::resize(int32_t width, int32_t height) {
    L::debug(this, "HUD.resize");
    imageScale = calcZoom(width, height, ZerelGame::getInstance().isSaTilesEnabled());
    // A resized window: the stage takes the new size and the pieces placed by hand follow it.
    if (width > 0 && height > 0) {
        stage->getViewport().update(width, height, true);
        slotsTable->setWidth(static_cast<float>(width));
        itemMenu->resize(static_cast<float>(width), static_cast<float>(height));
        gameMenu->resize(static_cast<float>(width), static_cast<float>(height));
    }
    // The layout must be done before the camera is resized, because getGameViewport reads the
    // bounds it gives gameTable.
    rootTable->layout();
    rootTable->validate();
    World &world = World::getNotNullInstance();
    if (world.camera) world.camera->resize(width, height, getGameViewport());
    if (hasTappy()) {
        // The hand and the outline are placed from the slots' positions, so the slots are laid out
        // first.
        slotsTable->layout();
        slotsTable->validate();
        updateSlotTappyLocation();
    }
    // Last, because fitting the status line projects the tiles through the camera resized above.
    updateStatus();
}

// The rectangle is relative to the root table, which fills the stage from its origin, so it can be
// read as stage coordinates. It ends above the row kept free for the slots.
vuz::Rectangle HUD::getGameViewport() {
    return vuz::Rectangle(gameTable->getX(), gameTable->getY(), gameTable->getWidth(), gameTable->getHeight());
}

float HUD::getBottomTableHeight() {
    return slotsTable->getHeight();
}

// Replaces the whole bar. The old widgets are taken off their resources before the map is cleared,
// since the map is what pairs each resource with its widget. An empty list just clears the bar.
void HUD::setResourceBar(const std::vector<vuz::Ref<Resource>> &resources) {
    for (auto &[resource, stat] : resourceMap)
        resource->removeStat(stat.get());
    resourceMap.clear();
    std::vector<vuz::Ref<vuz::Actor>> overlays;
    for (auto &resource : resources) {
        auto stat = resource->getStat();
        resourceMap.emplace_back(resource, stat);
        overlays.push_back(stat);
    }
    setOverlays(overlays);
}

void HUD::setOverlays(const std::vector<vuz::Ref<vuz::Actor>> &overlays) {
    resourceBar->clearChildren();
    for (size_t i = 0; i < overlays.size(); i++) {
        // The first widget's cell takes all the spare width and so pushes the later ones to the
        // right end of the bar. Image widgets among those later ones are also flipped.
        auto &cell = resourceBar->add(overlays[i]).left();
        if (i == 0)
            cell.expandX();
        else if (auto image = std::dynamic_pointer_cast<ImageStat>(overlays[i]))
            image->setFlipY(true);
    }
}

// The player's own status, when there is one, goes before the mode's. Without a player the line is
// emptied and no fitting is needed.
void HUD::updateStatus() {
    World &world = World::getNotNullInstance();
    if (!world.player) {
        statusLabel->setText("");
        return;
    }
    auto status = world.player->getStatus();
    statusLabel->setText(status ? *status : world.mode->getStatus());
    fitStatusAboveBoard();
}

// Limits how far a wrapped status line may grow downwards so that it ends above the highest tile
// beneath it. It measures the text, finds that tile among those overlapping the text sideways, and
// turns the gap into a greatest height for the label.
void HUD::fitStatusAboveBoard() {
    auto *status = dynamic_cast<FittedLabel *>(statusLabel.get());
    World &world = World::getNotNullInstance();
    if (!status || !world.camera || !world.camera->camera) return;
    // Where the board is fitted to the whole game area, the highest tile under the status line sets its room; the
    // line's top stays where the bar puts it whatever its height.
    // The lines reach no further right than the whole text on one line at the style's size, the largest drawn. A
    // text on one line there keeps its size: only wrapped lines grow down into the board.
    static const vuz::Ref<vuz::GlyphLayout> line = vuz::make<vuz::GlyphLayout>();
    static const vuz::Ref<vuz::GlyphLayout> lines = vuz::make<vuz::GlyphLayout>();
    vuz::BitmapFont &font = *statusLabel->getStyle()->font;
    line->setText(font, statusLabel->getTextView());
    lines->setText(font, statusLabel->getTextView(), vuz::Color::WHITE, statusLabel->getWidth(), 8, true);
    // The wrapped height is compared with that of a single line, half a pixel being allowed for
    // rounding. If they agree the text did not wrap and needs no limit, which is passed as 0.
    if (lines->height <= line->height + 0.5f) {
        status->setMostHeight(0);
        return;
    }
    vuz::Vector2 barTop(0, actionBar->getHeight()), left(0, 0),
        right(std::min(statusLabel->getWidth(), line->width), 0);
    actionBar->localToStageCoordinates(barTop);
    statusLabel->localToStageCoordinates(left);
    statusLabel->localToStageCoordinates(right);
    const float top = barTop.y - static_cast<float>(spacing);
    float boardTop = -1;
    for (auto &tile : Level::sortedTileList()) {
        if (tile->hasNullTerrain() || !tile->bg_char) continue;
        vuz::Sprite &sprite = *tile->bg_char->sprite;
        vuz::Vector3 low(sprite.getX(), sprite.getY(), 0);
        vuz::Vector3 high(sprite.getX() + sprite.getWidth(), sprite.getY() + sprite.getHeight(), 0);
        // Projection gives window pixels with y counted upwards. The stage's ScreenViewport uses
        // the same units, so the tile's edges can be compared directly with the label's.
        world.camera->camera->project(low);
        world.camera->camera->project(high);
        if (high.x > left.x && low.x < right.x) boardTop = std::max(boardTop, high.y);
    }
    // Still -1 when no tile with terrain lies under the text within the window, so there is
    // nothing to keep clear of.
    if (boardTop < 0) {
        status->setMostHeight(0);
        return;
    }
    const float room = top - boardTop;
    // The lines lie in the middle of a label at least a bar button high, their font's descent below and above
    // them where they are higher: they must end above the tiles at either height.
    const float descent = std::abs(statusLabel->getStyle()->font->getDescent());
    status->setMostHeight(std::max(std::min(room - descent, 2 * room - statusLeast_), 1.0f));
}

void HUD::updateFPSLabel() {
    // Cuts off the number written by the last call and keeps the five characters before it.
    str.resize(5);
    str += vuz::toText(vuz::Vuz::graphics->getFramesPerSecond());
    fpsLabel->setText(str);
}

void HUD::updateWarning() {
    setWarningShown(mode().getWarning() != nullptr);
}

void HUD::setWarningShown(bool shown) {
    warnButton->setVisible(shown);
    // A hidden actor still holds its cell open, so the width itself is switched to zero. The bar
    // must then be invalidated, or the status line would keep its old width until something else
    // caused a layout.
    warnCell_->width(shown ? barButtonWidth_ : vuz::ui::Value::zero);
    actionBar->invalidate();
}

// The order has to match the keys the constructor gave the slots: buckler, boots, spear.
void HUD::updateInventory(Player *player) {
    itemSlots[0]->setItem(player->shield);
    itemSlots[1]->setItem(player->sandals);
    itemSlots[2]->setItem(player->spear);
}

void HUD::clearIcons() {
    for (auto &slot : itemSlots)
        slot->clearIcons();
}

// Shows the mode's next menu, or tells the world that the player's part is complete when none is
// waiting. While a menu is up it does neither, so the world is not told too early.
void HUD::updateGameMenu() {
    if (gameMenuVisible) return;
    auto next = mode().getNextMenu();
    if (next)
        next->create().show();
    else
        World::getNotNullInstance().playerInteractionComplete();
}

void HUD::setSlotInUse(Slot *slot) {
    Slot *previous = inUseSlot;
    // Set before either picture is refreshed, so that both slots already see the new choice. The
    // old slot may be null, as may the new one when use ends.
    inUseSlot = slot;
    if (previous) previous->updateImage();
    if (slot) slot->updateImage();
    static_cast<BaseMenu::PixelButton &>(*inspectButton).setDrawable(inspectDrawable);
}

// Closes one thing per call, a slot's menu before the game menu. The result tells keyDown whether
// anything was open; if not, it opens the pause menu.
bool HUD::dismissMenu() {
    if (openMenuSlot) {
        openMenuSlot->hideMenu();
        return true;
    }
    if (gameMenuVisible) {
        gameMenu->dismiss();
        return true;
    }
    return false;
}

// The hint on a board tile is taken away first, so the slot hint replaces it. The index must be 0,
// 1 or 2; the bounds-checked lookup below throws on others.
void HUD::setSlotTappy(int32_t index) {
    if (auto *player = World::getNotNullInstance().player.get()) player->setTutorialTileTappy(nullptr);
    slotTappyIndex = index;
    updateSlotTappyLocation();
}

void HUD::clearSlotTappy() {
    slotTappyIndex = -1;
    slotTappy->setVisible(false);
    slotOutlineImage->setVisible(false);
}

// Sets only the hand's horizontal place, its height being fixed in the constructor. Call it with
// an index set: the -1 of a cleared hint becomes a huge unsigned value and throws.
void HUD::updateSlotTappyLocation() {
    auto &slot = itemSlots.at(static_cast<size_t>(slotTappyIndex));
    slotTappy->setX(slot->getCentreX() - slotTappy->getWidth() / 2);
    slotTappy->setVisible(true);
    slotOutlineImage->setBounds(slot->getX(), slot->getY(), slot->getWidth(), slot->getHeight());
    slotOutlineImage->setVisible(true);
}

// Takes window coordinates with y counted downwards and returns the direction of the swipe, or -1
// while it is too short. Directions run clockwise from 0 for straight up, in six sectors of 60
// degrees.
int32_t HUD::setSwipeLine(float startX, float startY, float x, float y) {
    bool wasVisible = swipeLine->isVisible();
    float dx = startX - x, dy = startY - y;
    float deg = vuz::MathUtils::atan2(dx, dy) * 180.0f / vuz::MathUtils::PI;
    // Adding 30 puts each direction in the middle of its sector. Straight up is 0 degrees: 390 /
    // 60 gives 6, and 6 % 6 = 0. Up and to the right is -60 degrees: 450 / 60 gives 7, so 1.
    // Straight down is 180: 210 / 60 gives 3.
    int32_t dir = vuz::toInt((360.0f - deg + 30.0f) / 60.0f) % 6;
    float dist = std::sqrt(dx * dx + dy * dy);
    auto minDist = static_cast<float>(swipeMinDist * imageScale);
    int32_t result = -1;
    if (dist > minDist) {
        // The line starts at the least distance from the first touch and ends at the finger, so a
        // drag of 100 with a least distance of 40 draws 60. The angle is turned because cosine and
        // sine count from the horizontal, while deg counts from straight up.
        float a = deg - 270.0f;
        float lineX = startX + vuz::MathUtils::cosDeg(a) * minDist;
        float lineY = startY - vuz::MathUtils::sinDeg(a) * minDist;
        auto half = static_cast<float>((imageScale * swipeStartSize) / 2);
        auto screenHeight = static_cast<float>(vuz::Vuz::graphics->getHeight());
        swipeLine->setSize(half, dist - minDist);
        // The stage counts y upwards, so the touch's y is taken from the window's height.
        swipeLine->setPosition(lineX, screenHeight - lineY);
        swipeLine->setRotation(deg - 360.0f);
        swipeLine->setVisible(true);
        // The marker stays where the swipe began, so it is placed once, when the line first
        // appears.
        if (!wasVisible) {
            swipeStart->setPosition(startX - half, screenHeight - startY - half);
            swipeStart->setVisible(true);
        }
        result = dir;
    } else {
        swipeLine->setVisible(false);
        swipeStart->setVisible(false);
    }
    // Refreshes the status when the line appears or goes, not on each drag event, as it measures
    // text and may walk the tiles.
    if (wasVisible != swipeLine->isVisible()) updateStatus();
    return result;
}

void HUD::clearSwipeLine() {
    swipeLine->setVisible(false);
    swipeStart->setVisible(false);
    updateStatus();
}

// Stops both fades where they are. A callback still waiting at the end of a fade-out is dropped
// with its action and will not run.
void HUD::clearFadeActions() {
    fadeWorldQuad->clearActions();
    fadeScreenQuad->clearActions();
}

// The quad is a cover in the background colour, so fading the world in means fading the quad out.
// It is hidden at the end and no longer drawn.
void HUD::fadeInWorld() {
    using A = vuz::Actions;
    fadeWorldQuad->clearActions();
    fadeWorldQuad->setVisible(true);
    fadeWorldQuad->getColor().a = 1;
    fadeWorldQuad->addAction(A::sequence(A::fadeOut(0.4f, vuz::Interpolation::fade()), A::visible(false)));
}

// Runs the callback once the board is fully covered. The quad stays visible and opaque afterwards,
// until fadeInWorld clears it or fadeInGameScreen hides it. Starting this over a running fade-out
// discards the earlier callback.
void HUD::fadeOutWorld(std::function<void()> then, float duration) {
    using A = vuz::Actions;
    fadeWorldQuad->clearActions();
    fadeWorldQuad->setVisible(true);
    fadeWorldQuad->getColor().a = 0;
    fadeWorldQuad->addAction(A::sequence(A::fadeIn(duration, vuz::Interpolation::fade()), A::run(std::move(then))));
}

void HUD::fadeInGameScreen() {
    using A = vuz::Actions;
    // Removes a cover that fadeOutWorld may have left, which would otherwise hide the board once
    // the screen quad has gone.
    fadeWorldQuad->setVisible(false);
    fadeScreenQuad->clearActions();
    fadeScreenQuad->setVisible(true);
    fadeScreenQuad->getColor().a = 1;
    fadeScreenQuad->addAction(A::sequence(A::fadeOut(0.2f, vuz::Interpolation::fade()), A::visible(false)));
}

// The screen quad stays opaque after the callback, so nothing of the board shows between the end
// of the fade and whatever the callback does. fadeInGameScreen takes it away again.
void HUD::fadeOutGameScreen(std::function<void()> then) {
    using A = vuz::Actions;
    fadeScreenQuad->clearActions();
    fadeScreenQuad->setVisible(true);
    fadeScreenQuad->getColor().a = 0;
    fadeScreenQuad->addAction(A::sequence(A::fadeIn(0.2f, vuz::Interpolation::fade()), A::run(std::move(then))));
}

// The stage

HUD::HudStage::HudStage(HUD *hud, vuz::Ref<vuz::Viewport> viewport, vuz::Ref<vuz::Batch> batch)
    : Stage(std::move(viewport), std::move(batch)), hud(hud) {}

// The first pair of keys steps back: it closes what is open, or opens the pause menu when nothing
// was. The other key only opens the pause menu, and does nothing while any menu is up. All three
// count as handled, so they do not reach the processors behind the stage.
bool HUD::HudStage::keyDown(int keyCode) {
    if (keyCode == 4 || keyCode == 30) {
        if (!hud->dismissMenu()) mode().showPauseMenu();
        return true;
    }
    if (keyCode == 82) {
        if (!hud->gameMenuVisible && !hud->openMenuSlot) mode().showPauseMenu();
        return true;
    }
    return false;
}

// While a game menu is visible a touch counts as handled even where it hits no actor, so the input
// chain does not pass it on to the board. The stage goes first, so the menu's own buttons still
// work. The two methods below follow the same rule.
bool HUD::HudStage::touchDown(int screenX, int screenY, int pointer, int button) {
    return Stage::touchDown(screenX, screenY, pointer, button) || hud->gameMenuVisible;
}

bool HUD::HudStage::touchUp(int screenX, int screenY, int pointer, int button) {
    return Stage::touchUp(screenX, screenY, pointer, button) || hud->gameMenuVisible;
}

bool HUD::HudStage::touchDragged(int screenX, int screenY, int pointer) {
    return Stage::touchDragged(screenX, screenY, pointer) || hud->gameMenuVisible;
}

} // namespace zerel
