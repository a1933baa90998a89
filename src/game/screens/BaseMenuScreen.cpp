/*
 * Lays out a front-end screen as one column, a title bar above a menu and sometimes a bottom bar,
 * and drives its fades. The constructor builds the column, show starts the fade-in and takes over
 * input, and resize fits the column to the window. Leaving runs through startHiding, whose
 * callback comes after the fade-out. The fades all work on the alpha of screenTable, so each one
 * clears the actions already there before it starts.
 */
#include "game/screens/BaseMenuScreen.h"

#include "engine/HUD/HUD.h"
#include "engine/HUD/Listeners.h"
#include "engine/ZerelGame.h"
#include "engine/common/L.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/FittedLabel.h"
#include "game/screens/MainMenuScreen.h"
#include "vuz/Graphics.h"
#include "vuz/Input.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/math/Interpolation.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/viewport/Viewport.h"

namespace zerel {

bool BaseMenuScreen::BackKeyStage::keyDown(int keycode) {
    // Returning true marks the key as handled. Other keys skip the base stage's keyDown, which
    // would offer them to the focused actor.
    if (keycode == 4 || keycode == 30) {
        screen_->goUp();
        return true;
    }
    return false;
}

BaseMenuScreen::BaseMenuScreen(ZerelGame *game) : BaseMenuScreen(game, std::nullopt, true) {}

BaseMenuScreen::BaseMenuScreen(ZerelGame *game, const std::optional<std::string> &title, bool root)
    : game(game), stage(vuz::make<BackKeyStage>(this)), screenTable(vuz::make<vuz::Table>()),
      screenWidth(static_cast<float>(vuz::Vuz::graphics->getWidth())), title(title) {
    screenTable->setFillParent(true);
    std::array<float, 2> insets = game->getInsets();
    // addActionBar starts with row(), so this spacer gets a row of its own above the bar.
    if (!root) screenTable->add().expandX().height(insets[0]).pad(0).space(0);
    float barHeight = static_cast<float>(HUD::scaleDimension / 24 + HUD::spacing);
    // Called from a constructor, this runs the version in this class even where a subclass
    // overrides addActionBar.
    addActionBar(title, barHeight);
    menu = vuz::make<BaseMenu>(game, stage.get());
    screenTable->row();
    screenTable->add(menu).expand().fill();
    // Without the iOS layout, a screen below the root goes up through its title bar and needs no
    // bottom bar. A root screen gets an empty one of the same height.
    if (root || game->iosLayout) {
        auto bottom = vuz::make<vuz::Table>();
        if (root) {
            bottom->add().height(barHeight).fill().expand();
        } else {
            auto back = vuz::make<BaseMenu::PixelButton>(
                vuz::Ref<vuz::Drawable>(MM::INSTANCE().getDrawable("menu_back", HUD::strokeColor)), HUD::textScale);
            back->addListener(vuz::make<TapCall>([this] { goUp(); }));
            // Only a raw pointer to the cell is kept for resize, so the cell must stay in its
            // table as long as the screen lives.
            screenWideCells_.emplace_back(&bottom->add(back).width(screenWidth).height(barHeight).fill().expand(),
                                          0.0f);
            bottom->row();
            bottom->add().expandX().height(insets[1]).pad(0).space(0);
        }
        screenTable->row();
        screenTable->add(bottom)
            .expandX()
            .center()
            .padBottom(static_cast<float>(HUD::spacing))
            .padTop(static_cast<float>(HUD::spacing));
    }
    stage->addActor(screenTable);
}

void BaseMenuScreen::addActionBar(const std::optional<std::string> &title, float barHeight) {
    auto bar = vuz::make<vuz::Table>();
    // Smaller where the title is wider than the bar; ended by the ellipsis only where even that is too wide.
    auto label = vuz::make<FittedLabel>(title.value_or(""), HUD::titleStyle);
    label->setEllipsis(true);
    screenTable->row();
    vuz::Cell *cell;
    // Three shapes: an empty bar as a spacer, a title alone for the iOS layout, or an arrow with
    // the title beside it.
    if (!title) {
        cell = &screenTable->add(bar).width(screenWidth).height(barHeight);
        screenWideCells_.emplace_back(cell, 0.0f);
    } else if (game->iosLayout) {
        label->setAlignment(1);
        // As wide as the screen less the margin every text keeps from its sides, and no wider.
        const auto sp = static_cast<float>(HUD::spacing);
        // The zero minimum lets the cell become narrower than the title's text, which is what
        // makes the label fit itself.
        bar->add(label).expandX().fillX().minWidth(0).padLeft(sp).padRight(sp);
        cell = &screenTable->add(bar).expandX().fillX().height(barHeight).center();
    } else {
        auto up = vuz::make<BaseMenu::PixelButton>(HUD::upDrawable, HUD::largeTextScale);
        up->getStyle()->down = nullptr;
        float edge = static_cast<float>(HUD::largeTextScale * 7);
        bar->add(up).size(edge).left();
        // The label takes what the arrow leaves: with a text scale of 6 the edge is 42, so a 1080
        // wide screen gives 1038, and resizing to 800 gives 758.
        screenWideCells_.emplace_back(&bar->add(label).width(screenWidth - edge).left(), edge);
        // A table normally passes touches only to its children; this makes the blank parts of the
        // bar tappable too. The arrow has no listener, as its taps bubble up to the bar.
        bar->setTouchable(vuz::Touchable::enabled);
        bar->addListener(vuz::make<TapCall>([this] {
            MM::INSTANCE().playSound("click");
            goUp();
        }));
        cell = &screenTable->add(bar).height(barHeight).expandX().left();
    }
    cell->padBottom(static_cast<float>(HUD::spacing)).padTop(static_cast<float>(HUD::spacing));
}

void BaseMenuScreen::goUp() {
    game->switchScreen(getParentScreen(), false);
}

vuz::Ref<vuz::Screen> BaseMenuScreen::getParentScreen() {
    return vuz::make<MainMenuScreen>(game);
}

void BaseMenuScreen::render(float) {
    auto *gl = vuz::Vuz::gl;
    gl->glClearColor(0.1f, 0.1f, 0.1f, 1);
    gl->glClear(0x4000);
    // The delta passed in is not used. Acting comes before drawing, so the frame shows the alpha
    // the fade has just reached.
    stage->act();
    stage->draw();
}

void BaseMenuScreen::resize(int width, int height) {
    L::debug(this, "resize");
    // A resized window lays the column out again at its new size rather than stretching the old one.
    if (width > 0 && height > 0) {
        // One stage unit stays one pixel. A window with no width or height skips this block and
        // keeps the last usable layout.
        screenWidth = static_cast<float>(width);
        stage->getViewport().setWorldSize(screenWidth, static_cast<float>(height));
        stage->getViewport().update(width, height, true);
        for (auto &[cell, less] : screenWideCells_)
            cell->width(screenWidth - less);
        screenTable->invalidateHierarchy();
    }
    menu->resize(static_cast<float>(width), static_cast<float>(height));
    // The pane then receives wheel events wherever the pointer is.
    stage->setScrollFocus(menu->scroll.get());
}

void BaseMenuScreen::show() {
    using A = vuz::Actions;
    // Clearing also drops a fade-out still in progress together with the callback at its end.
    screenTable->clearActions();
    screenTable->getColor().a = 0;
    screenTable->addAction(A::fadeIn(0.2f, vuz::Interpolation::fade()));
    vuz::Vuz::input->setInputProcessor(stage);
    menu->show();
}

void BaseMenuScreen::hide() {
    AnimatedScreen::hide();
    menu->hide();
}

void BaseMenuScreen::startHiding(vuz::Runnable then) {
    using A = vuz::Actions;
    screenTable->clearActions();
    screenTable->getColor().a = 1;
    // The callback fires from stage->act(), so render has to keep being called until the fade is
    // over.
    screenTable->addAction(A::sequence(A::fadeOut(0.2f, vuz::Interpolation::fade()), A::run(std::move(then))));
}

vuz::Ref<vuz::Screen> BaseMenuScreen::remadeForNewHud() {
    return remake();
}

void BaseMenuScreen::replaces(vuz::Screen &old) {
    auto *was = dynamic_cast<BaseMenuScreen *>(&old);
    if (!was) return;
    float alpha = was->screenTable->getColor().a;
    screenTable->clearActions();
    screenTable->getColor().a = alpha;
    // The fade goes on from where the old screen was: at alpha 0.6 the remaining 0.4 takes 0.08
    // seconds.
    if (alpha < 1) screenTable->addAction(vuz::Actions::fadeIn(0.2f * (1 - alpha), vuz::Interpolation::fade()));
    // The column is laid out at the window's size first: a pane not yet sized scrolls nowhere.
    screenTable->validate();
    menu->scroll->layout();
    menu->scroll->setScrollY(was->menu->scroll->getScrollY());
    // Moves the visible position straight to the new one, so the menu does not glide there from
    // the top.
    menu->scroll->updateVisualScroll();
}

void BaseMenuScreen::dispose() {
    stage->dispose();
}

} // namespace zerel
