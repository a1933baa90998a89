/*
 * Runs the framed panel that opens over the board. One GameMenu, held by the HUD, serves menu
 * after menu: a Builder collects a title and rows, and its create empties that panel and fills it
 * again, so what it showed before is gone. The panel sits in a dimming table on the stage, and
 * show, hide and immediateHide switch and fade that table, not the panel. Rows go to whichever
 * table itemTable names, the scrolling list or the footer under it, as pinRows last chose. The
 * builders at the end turn an entity's interactions or an inspected thing's texts into such rows.
 */
#include "engine/menu/GameMenu.h"

#include <algorithm>

#include "engine/HUD/HUD.h"
#include "engine/HUD/Listeners.h"
#include "engine/Mode.h"
#include "engine/common/C.h"
#include "engine/common/Inspectable.h"
#include "engine/common/L.h"
#include "engine/component/Interaction.h"
#include "engine/entity/Player.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenuSelection.h"
#include "engine/menu/FittedLabel.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Tile.h"
#include "engine/utility/Array.h"
#include "engine/world/World.h"
#include "game/mode/FleeceMode.h"
#include "game/upgrades/Choice.h"
#include "vuz/graphics/g2d/NinePatch.h"
#include "vuz/math/Interpolation.h"
#include "vuz/scenes/scene2d/InputEvent.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/actions/Actions.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/utils/BaseDrawable.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"
#include "vuz/utils/ObjectTraits.h"
#include "vuz/utils/Text.h"

namespace zerel {

namespace {

// Takes every input event but scrolling that reaches the panel, so nothing passes to the board.
class Swallow : public vuz::Object, public vuz::EventListener {
public:
    bool handle(vuz::Event &event) override {
        auto input = dynamic_cast<vuz::InputEvent *>(&event);
        // Scrolling is let through so that a long menu still scrolls. The rest ends here: the
        // panel lies inside the dim table, whose own click listener would otherwise close the menu
        // on a tap meant for the panel.
        if (!input || input->getType() == vuz::InputEvent::Type::scrolled) return false;
        event.cancel();
        return true;
    }
};

// The scroll knob of a framed panel: it runs along the frame's inner edge, so it is drawn a frame's width clear of
// it, reading as a knob rather than as a thicker frame.
class ClearOfTheFrame : public vuz::BaseDrawable {
public:
    ClearOfTheFrame(const vuz::Ref<vuz::Drawable> &knob, float frame)
        : vuz::BaseDrawable(*knob), knob_(knob), frame_(frame) {
        // The width asked for here and the width taken off in draw must stay equal: a knob 6 wide
        // with a frame of 4 asks for 10 and is drawn 6 wide again, with the 4 left free on its
        // right.
        setMinWidth(knob->getMinWidth() + frame);
    }
    void draw(vuz::Batch &batch, float x, float y, float width, float height) override {
        knob_->draw(batch, x, y, width - frame_, height);
    }

private:
    vuz::Ref<vuz::Drawable> knob_;
    float frame_;
};

// As tall as its rows, at most the safe area allows, centred in the safe area.
void fitToSafeArea(GameMenu &menu) {
    // Labels pick their scale and wrap their lines during layout, so the height is read only after
    // one.
    menu.validate();
    float height = std::min(menu.getPrefHeight(), menu.maxHeight);
    menu.setHeight(height);
    // y is the lower edge: with the centre at 500 and a height of 300 the menu runs from 350 to
    // 650.
    menu.setY(menu.centreY - height / 2);
}

} // namespace

GameMenu::GameMenu(ZerelGame *game, vuz::Stage *stage) : BaseMenu(game, stage) {}

// Kept apart from the constructor because shared_from_this below needs a panel that a shared
// pointer already owns.
void GameMenu::constructed() {
    BaseMenu::constructed();
    setDebug(HUD::debugTables);
    setBackground(HUD::windowPatch);
    vuz::ScrollPane::ScrollPaneStyle &style = *scroll->getStyle();
    style.vScrollKnob = vuz::make<ClearOfTheFrame>(style.vScrollKnob, HUD::windowPatch->getRightWidth());
    scroll->setSmoothScrolling(false);
    scroll->setOverscroll(false, false);
    // The panel itself stays visible for good; the dim table around it starts hidden and is what
    // gets switched.
    setVisible(true);
    scrollingTable->padTop(static_cast<float>(HUD::spacing)).padBottom(static_cast<float>(HUD::spacing));
    scrollingTable->setDebug(HUD::debugTables);
    buttonTable = vuz::make<vuz::Table>();
    buttonTable->setDebug(HUD::debugTables);
    setRowDefaults(*buttonTable);
    row();
    // The cell is remembered because pinRows changes its padding and least height, so it has to be
    // set before the first pinRows call.
    buttonCell_ = &add(buttonTable).minHeight(0);
    pinRows(false);
    auto dim = vuz::make<vuz::Table>();
    dim->setFillParent(true);
    dim->setBackground(
        vuz::make<vuz::NinePatchDrawable>(vuz::make<vuz::NinePatch>(HUD::blankRegion, C::vaGrey(0, 0.7f))));
    dim->setVisible(false);
    dim->addActor(std::static_pointer_cast<GameMenu>(shared_from_this()));
    addListener(vuz::make<Swallow>());
    dim->setTouchable(vuz::Touchable::enabled);
    // The flag is read at the tap, not here, since create sets it anew for each menu.
    dim->addListener(vuz::make<ClickCall>([this] {
        if (dismissable) hide();
    }));
    // A plain pointer: past this function it is the stage that keeps the table alive.
    dimTable = dim.get();
    stage->addActor(dim);
}

void GameMenu::resize(float width, float height) {
    auto insets = game->getInsets();
    auto sp = static_cast<float>(HUD::spacing);
    setWidth(width - 2 * sp);
    setX(sp);
    // With a height of 1000, a spacing of 10 and insets of 60 above and 20 below, the menu may be
    // 900 tall and is centred on 480. At full height it then runs from 30 to 930, one spacing
    // inside the safe area of 20 to 940.
    maxHeight = height - 2 * sp - insets[0] - insets[1];
    centreY = (insets[1] + height - insets[0]) / 2;
    imageSize = width * 0.25f;
    buttonWidth = getWidth();
    labelWidth = getWidth() * 0.9f;
    // An open menu follows a resized window, and shows again whether it scrolls there.
    if (dimTable && dimTable->isVisible()) {
        fitToSafeArea(*this);
        showBars();
    }
}

void GameMenu::show() {
    BaseMenu::show();
    if (VERBOSE) L::debug(this, "showing game menu");
    // The height comes from the rows present now, so create has to have filled the menu before
    // this call.
    fitToSafeArea(*this);
    setTouchable(vuz::Touchable::enabled);
    // A menu opened while the last one still fades out would otherwise be hidden again by the end
    // of that fade.
    dimTable->clearActions();
    dimTable->setVisible(true);
    dimTable->getColor().a = 0;
    dimTable->addAction(vuz::Actions::fadeIn(fadeDuration, vuz::Interpolation::fade()));
    HUD::getInstance().gameMenuVisible = true;
}

void GameMenu::hide() {
    if (VERBOSE) L::debug(this, "hide");
    // The mode drops the builder before the HUD is asked to update below, so that the update does
    // not find this menu still listed.
    if (builder) World::getNotNullInstance().mode->removeMenu(builder.get());
    // Taps stop at once, not at the end of the fade, so a closing row cannot be chosen twice.
    setTouchable(vuz::Touchable::disabled);
    dimTable->clearActions();
    dimTable->addAction(vuz::Actions::sequence(vuz::Actions::fadeOut(fadeDuration, vuz::Interpolation::fade()),
                                               vuz::Actions::visible(false)));
    HUD &hud = HUD::getInstance();
    // Cleared before the update, which must see that no menu is open.
    hud.gameMenuVisible = false;
    hud.updateGameMenu();
}

void GameMenu::hideThen(const std::function<void()> &chosen) {
    // The action runs after the interaction's end (a prayer's turn is the next one), but the run is written
    // after the action: taken and closed at once, the fleece must not be back on the board.
    vuz::Ref<World> world = World::I;
    if (!world) {
        hide();
        chosen();
        return;
    }
    // Held and released through the local reference, so both calls reach the same world even if
    // the chosen action replaces World::I.
    world->holdInteractionSave();
    try {
        hide();
        chosen();
    } catch (...) {
        // A failing action must not leave the save held, so the hold is released before the
        // exception goes on to the caller.
        world->releaseInteractionSave(false);
        throw;
    }
    world->releaseInteractionSave();
}

void GameMenu::dismiss() {
    if (dismissable) hide();
}

// Closes without a fade. Unlike hide, it neither takes the builder from the mode nor asks the HUD
// to update, so a caller that needs either has to do it.
void GameMenu::immediateHide() {
    setTouchable(vuz::Touchable::disabled);
    dimTable->clearActions();
    dimTable->setVisible(false);
    HUD::getInstance().gameMenuVisible = false;
}

void GameMenu::pinRows(bool pinned) {
    itemTable = pinned ? buttonTable.get() : scrollingTable.get();
    // An empty footer takes no room; a used one is spaced like the rows above it and never squeezed: a menu
    // taller than the screen takes the room from its scrolling rows.
    bool used = pinned || buttonTable->hasChildren();
    auto sp = static_cast<float>(used ? HUD::spacing : 0);
    // The least height is a reading of the footer as it is now and does not follow rows added
    // later. That is why create calls this again after its last row.
    buttonCell_->spaceTop(0).padBottom(sp).minHeight(used ? buttonTable->getPrefHeight() : 0);
}

// Builders

GameMenu::Builder &GameMenu::Builder::add(MenuObject object) {
    menuObjects.push_back(std::move(object));
    return *this;
}

GameMenu::Builder &GameMenu::Builder::setSound(std::optional<std::string> sound) {
    sfxString = std::move(sound);
    return *this;
}

// Leaves firstButtonAdded alone, as create resets it at each build.
void GameMenu::Builder::clear() {
    title_.reset();
    sfxString.reset();
    menuObjects.clear();
}

// Adds at most one bar per build, whichever button comes first; the bar create puts under the
// title is not counted.
void GameMenu::Builder::hBarCheck(GameMenu &menu) {
    if (firstButtonAdded) return;
    firstButtonAdded = true;
    addHBar(menu);
}

namespace {

// Texts are set to the right in their columns. An empty text adds no cell, so a row of "a", "" and
// "b" puts "b" in the second column.
void addStringTable(GameMenu &menu, const std::vector<std::vector<std::string>> &rows) {
    auto table = vuz::make<vuz::Table>();
    table->defaults().expand().space(static_cast<float>(HUD::spacing));
    for (auto &row : rows) {
        table->row();
        for (auto &text : row) {
            if (text.empty()) continue;
            vuz::Ref<vuz::Actor> cell;
            if (text == "?") {
                // Opens the score's breakdown; the summary comes back after it.
                cell = menu.addInlineButton("?", FleeceMode::VIEW_SCORE_EVENT());
            } else {
                // Smaller where the row is wider than the menu, rather than run past its sides.
                auto label = vuz::make<FittedLabel>(text, HUD::bodyStyle);
                label->setAlignment(16, 16);
                menu.sizeTogether(*label);
                cell = label;
            }
            table->add(cell).right();
        }
        // A blank cell closes each row and, as the cells expand by default, takes a share of the
        // spare width to the right of the texts.
        table->add();
    }
    menu.addInNewRow(table);
}

void addObject(GameMenu &menu, const vuz::Ref<vuz::Object> &object, const GameMenu::Builder &builder) {
    // The first kind that matches wins, so the order counts: a player has to be tried before
    // Entity, which would take it too. In the SA_TILES case a player is passed on to that Entity
    // branch.
    if (auto line = std::dynamic_pointer_cast<GameMenu::TitleString>(object)) {
        menu.addText(line->string, 1, HUD::bodyStyle);
    } else if (auto details = std::dynamic_pointer_cast<GameMenu::ChoiceDetails>(object)) {
        // Only the type was stored, so the choice is looked up here; if none is found, no row is
        // added.
        if (auto choice = Choice::of(details->type)) menu.addButton(BaseMenu::Selection::createChoiceDetails(choice));
    } else if (auto choice = std::dynamic_pointer_cast<Choice>(object)) {
        auto row = vuz::make<BaseMenu::Selection>(choice);
        BaseMenu::Selection *self = row.get();
        GameMenu *shown = &menu;
        // The row owns this listener, so it is captured as a plain pointer; a counted reference
        // would keep the row alive through itself.
        row->addListener(vuz::make<ClickCall>([self, shown, choice] {
            if (self->isDisabled()) return;
            // The action gets its own reference to the choice, as hiding may lead to a new menu
            // being built, which drops this row and its listener.
            shown->hideThen([choice] { choice->activate(nullptr, nullptr); });
        }));
        menu.addButton(row);
    } else if (auto event = std::dynamic_pointer_cast<MenuEvent>(object)) {
        menu.addEventButton(event);
        if (std::dynamic_pointer_cast<MenuEvent::DismissEvent>(event)) menu.dismissable = true;
    } else if (auto player = std::dynamic_pointer_cast<Player>(object); player && !Tile::isSA_TILES()) {
        // A crown goes before a fleece, so a crowned player with a fleece shows the crown's
        // picture.
        const char *name = player->crowned ? "ui_victory" : player->hasFleece ? "ui_fleece" : "ui_player";
        menu.addPixelImage(vuz::make<PixelImage>(MM::INSTANCE().getDrawable(name, vuz::Color::WHITE)));
    } else if (auto entity = std::dynamic_pointer_cast<Entity>(object)) {
        menu.addEntityImage(entity);
    } else if (auto tile = std::dynamic_pointer_cast<Tile>(object)) {
        menu.addPixelImage(vuz::make<PixelImage>(tile->getDrawable()));
    } else {
        // A null reference fails every cast above and ends here too; the menu is built on without
        // that row.
        L::error(&builder, "unhandled menuObject: " + std::string(object ? typeid(*object).name() : "null"));
    }
}

std::string gameMenuTextList(const std::vector<std::string> &texts) {
    std::string out = "[";
    for (auto &text : texts)
        out += (out.size() > 1 ? ", " : "") + text;
    return out + "]";
}

// The text of a menu object for the verbose log: a null one is "null", lists show their items.
std::string gameMenuObjectText(const GameMenu::MenuObject &object) {
    if (auto *text = std::get_if<std::string>(&object)) return *text;
    if (auto *column = std::get_if<std::vector<std::string>>(&object)) return gameMenuTextList(*column);
    if (auto *rows = std::get_if<std::vector<std::vector<std::string>>>(&object)) {
        std::vector<std::string> lines;
        for (auto &row : *rows)
            lines.push_back(gameMenuTextList(row));
        // Rows of "a", "b" and of "c" read "[[a, b], [c]]".
        return gameMenuTextList(lines);
    }
    if (auto *reference = std::get_if<vuz::Ref<vuz::Object>>(&object)) return vuz::textOf(*reference);
    if (auto *recipe = std::get_if<ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder>(&object))
        return vuz::typeNameOf(*recipe) + "@" + vuz::toHexString(vuz::Object::identityHashCode(recipe));
    return "null";
}

} // namespace

GameMenu &GameMenu::Builder::create() {
    firstButtonAdded = false;
    GameMenu &m = *HUD::getInstance().gameMenu;
    // The menu shares ownership of its builder, because hide needs it later to take it off the
    // mode's list. The builder must therefore itself be owned by a shared pointer.
    m.builder = std::static_pointer_cast<Builder>(shared_from_this());
    m.dismissable = false;
    m.scrollingTable->clearChildren();
    m.buttonTable->clearChildren();
    m.sizeApart();
    // Called once the footer is empty, so that the room kept for the last menu's buttons is given
    // up.
    m.pinRows(false);
    m.sfxString = sfxString;
    if (title_) m.addText(*title_, 1, HUD::bodyStyle);
    addHBar(m);
    // The buttons that end a menu of other rows go under them, so that a long menu scrolls its rows only.
    size_t pinnedFrom = menuObjects.size();
    // Walks back from the end over events of any kind. For a text, an entity and two events it
    // stops at 2, so the last two rows are pinned; a Choice or an empty entry ends the walk.
    while (pinnedFrom > 0) {
        auto *object = std::get_if<vuz::Ref<vuz::Object>>(&menuObjects[pinnedFrom - 1]);
        if (!object || !std::dynamic_pointer_cast<MenuEvent>(*object)) break;
        pinnedFrom--;
    }
    bool rowsBefore =
        std::any_of(menuObjects.begin(), menuObjects.begin() + static_cast<std::ptrdiff_t>(pinnedFrom),
                    [](const MenuObject &object) { return !std::holds_alternative<std::monostate>(object); });
    // A menu of nothing but events has no rows to scroll above them, so all of them stay in the
    // scrolling list: the index moved past the end is never reached in the loop.
    if (!rowsBefore) pinnedFrom = menuObjects.size();
    for (size_t i = 0; i < menuObjects.size(); i++) {
        auto &object = menuObjects[i];
        if (i == pinnedFrom) m.pinRows(true);
        if (VERBOSE) L::debug(this, "menu object = " + gameMenuObjectText(object));
        if (std::holds_alternative<std::monostate>(object)) continue;
        if (auto *text = std::get_if<std::string>(&object)) {
            m.addText(*text);
        } else if (auto *column = std::get_if<std::vector<std::string>>(&object)) {
            for (auto &line : *column)
                m.addText(line, 8, HUD::bodyStyle);
        } else if (auto *rows = std::get_if<std::vector<std::vector<std::string>>>(&object)) {
            addStringTable(m, *rows);
        } else if (auto *recipe =
                       std::get_if<ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder>(&object)) {
            m.addDrawable(recipe->create());
        } else {
            addObject(m, std::get<vuz::Ref<vuz::Object>>(object), *this);
        }
    }
    // Measures the footer now that it is filled and points itemTable back at the scrolling list.
    m.pinRows(false);
    return m;
}

// Starts the builder over, so it has to come first in a chain: rows and a sound set before it are
// lost.
GameMenu::SimpleBuilder &GameMenu::SimpleBuilder::title(std::string text) {
    clear();
    title_ = std::move(text);
    setSound(std::nullopt);
    return *this;
}

// Repeated here, as add is, only to return a SimpleBuilder, so that a chain can go on with this
// class's own methods.
GameMenu::SimpleBuilder &GameMenu::SimpleBuilder::setSound(std::optional<std::string> sound) {
    Builder::setSound(std::move(sound));
    return *this;
}

GameMenu::SimpleBuilder &GameMenu::SimpleBuilder::add(MenuObject object) {
    Builder::add(std::move(object));
    return *this;
}

GameMenu::SimpleBuilder &GameMenu::SimpleBuilder::addCenter(std::string text) {
    return add(vuz::make<TitleString>(std::move(text)));
}

GameMenu::SimpleBuilder &GameMenu::SimpleBuilder::addChoiceDetails(const Choice &choice) {
    return add(vuz::make<ChoiceDetails>(choice));
}

GameMenu::SimpleBuilder &GameMenu::SimpleBuilder::setInteractable(const vuz::Ref<Entity> &entity) {
    clear();
    title_ = entity->getFound();
    // The count includes automatic interactions: one automatic and one manual make two, so the
    // picture is left out though only one button follows.
    if (entity->interactions.size <= 1) add(vuz::Ref<vuz::Object>(entity));
    for (auto &interaction : entity->interactions) {
        // Choices are tested first and so get a row even when automatic; other automatic
        // interactions get none.
        if (auto choice = std::dynamic_pointer_cast<Choice>(interaction))
            add(vuz::Ref<vuz::Object>(choice));
        else if (!interaction->automatic)
            add(vuz::make<MenuEvent::InteractEvent>(entity, interaction));
    }
    return *this;
}

GameMenu::InspectableBuilder &GameMenu::InspectableBuilder::setInspectable(Inspectable *inspectable) {
    clear();
    title_ = inspectable->getName();
    // Only entities and tiles have a picture row in addObject; anything else inspected starts with
    // its text.
    if (auto object = dynamic_cast<vuz::Object *>(inspectable);
        object && (dynamic_cast<Entity *>(object) || dynamic_cast<Tile *>(object)))
        add(object->shared_from_this());
    // Split as the texts were written for: trailing empty lines fall away, an empty text is one empty line.
    std::string info = inspectable->getInfo();
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        size_t end = info.find('\n', start);
        lines.push_back(info.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // "a\nb\n\n" splits into four lines and keeps "a" and "b". A text of line breaks alone loses
    // all its lines, while an empty one keeps its single line because of the size test.
    if (lines.size() > 1)
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
    for (auto &line : lines)
        add(line);
    auto detail = inspectable->getDetail();
    // A detail with fewer than two entries is left out.
    if (detail && detail->size() >= 2) add(*detail);
    // Comes last so that create finds it at the end and pins it under the rows.
    add(MenuEvent::OK());
    return *this;
}

// typeid on a reference gives the object's actual class, not Choice, and since only that is kept
// the choice need not outlive this row.
GameMenu::ChoiceDetails::ChoiceDetails(const Choice &choice) : type(typeid(choice)) {}

} // namespace zerel
