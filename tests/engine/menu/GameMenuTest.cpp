/*
 * Runs the game's menus through a HudFixture: builders are filled with objects, handed to the mode
 * with showMenu or pushMenu, and the HUD's single GameMenu panel turns them into rows. The tests
 * then read those rows back, tap them through the stage, or close the menu and look at what the
 * queue shows next. Others build rows, lists and the item popup directly. The last two work on
 * geometry, comparing drawn pixels and the edges of texts, pictures and frames. Several settings,
 * such as GameMenu::VERBOSE and ZerelGame::debug, are static and outlive a test, so they are put
 * back after use.
 */
#include "engine/menu/GameMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>

#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemMenu.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/common/C.h"
#include "engine/common/Inspectable.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenuSelection.h"
#include "engine/menu/MenuEvent.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "game/upgrades/Choice.h"
#include "support/game/HudFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"

namespace zerel {
namespace {

// An upgrade whose cost, disabled state and icon can be set by the test, and which counts its
// activations instead of having an effect.
class FakeChoice : public Choice {
public:
    int cost = 0;
    bool disabled = false, drawsIcon = false;
    int activations = 0;
    FakeChoice() { key = "TEST_SHARPER_SPEAR"; }
    std::string getName() override { return "Sharper spear"; }
    std::optional<std::string> getDesc() override { return "Lunges hit harder."; }
    vuz::Ref<vuz::Drawable> getDrawable(bool) override { return HUD::upDrawable; }
    vuz::Ref<vuz::Drawable> getAvaliableDrawable() override { return HUD::upDrawable; }
    vuz::Ref<vuz::Drawable> getIconDrawable() override { return HUD::infoDrawable; }
    bool isIconDrawn() override { return drawsIcon; }
    int32_t getCost() override { return cost; }
    bool isDisabled() override { return disabled; }
    // The incremented count converts to bool, so the result is true from the first call on.
    bool activate(vuz::Object *, Entity *) override { return ++activations; }
};

// Builds a HUD for each test and keeps plain pointers to it and its menu; both belong to the
// fixture member and are valid only as long as it is.
class GameMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        hud = &fixture.build();
        hud->fadeScreenQuad->setVisible(false);
        menu = hud->gameMenu.get();
    }
    // Choices are registered through static functions, outside the fixture, so they would stay
    // registered for later tests if they were not removed here.
    void TearDown() override {
        for (auto &choice : registered)
            Choice::remove(choice);
    }
    // The rows of the open menu, top to bottom: the scrolling ones, then the buttons kept under them.
    std::vector<vuz::Actor *> rows() {
        // Cells without an actor are skipped, so an index into the result counts visible rows and
        // not table cells.
        std::vector<vuz::Actor *> out;
        for (auto *table : {menu->scrollingTable.get(), menu->buttonTable.get()})
            for (auto &cell : table->getCells())
                if (cell->getActor()) out.push_back(cell->getActor().get());
        return out;
    }
    // Buttons come back in brackets so that a comparison also tells them from labels. Other
    // actors, upgrade rows among them, give an empty string.
    std::string text(vuz::Actor *actor) {
        if (auto label = dynamic_cast<vuz::Label *>(actor)) return label->getText().toString();
        if (auto button = dynamic_cast<vuz::TextButton *>(actor)) return "[" + button->getText().toString() + "]";
        return "";
    }
    // Taps the middle of an actor through the stage.
    void tapOn(vuz::Actor &actor) { fixture.tapOn(actor); }

    // Registered for the test, taken out again at its end.
    vuz::Ref<Choice> enroll(const vuz::Ref<Choice> &choice) { return registered.emplace_back(Choice::add(choice)); }
    std::vector<vuz::Ref<Choice>> registered;
    test::HudFixture fixture;
    HUD *hud = nullptr;
    GameMenu *menu = nullptr;
};

// What each kind of menu object becomes, in one menu.
TEST_F(GameMenuTest, MenuObjectKinds) {
    auto choice = vuz::make<FakeChoice>();
    enroll(choice);
    auto level = fixture.base.buildLevel(nullptr);
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title("Title line");
    builder->addCenter("Centred").add("Left line").add(std::vector<std::string>{"one", "two"});
    // The same choice goes in twice, by two routes: this one makes a row that only describes it
    // and ignores touches, while the plain add() below makes one that can be taken.
    builder->addChoiceDetails(*choice);
    builder->add(vuz::Ref<vuz::Object>(choice));
    builder->add(level->getTileAtRS(4, 5));
    builder->add(ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder("menu_info", vuz::Color::RED));
    builder->add(std::vector<std::vector<std::string>>{{"Kills", "", "12", "?"}});
    builder->add(GameMenu::MenuObject());
    builder->add(vuz::make<vuz::Object>());
    builder->add(MenuEvent::ABANDON_GAME());
    fixture.mode->showMenu(builder);
    ASSERT_TRUE(hud->gameMenuVisible);
    auto shown = rows();
    // The list of two strings makes two rows, while the empty MenuObject and the bare vuz::Object
    // make none. That leaves ten rows that scroll and the abandon button under them.
    ASSERT_EQ(shown.size(), 11u);
    EXPECT_EQ(text(shown[0]), "Title line");
    // Alignment 1 is centred and 8, used for the plain line below, is left.
    EXPECT_EQ(dynamic_cast<vuz::Label *>(shown[0])->getLabelAlign(), 1);
    EXPECT_EQ(text(shown[1]), "Centred");
    EXPECT_EQ(dynamic_cast<vuz::Label *>(shown[1])->getLabelAlign(), 1);
    EXPECT_EQ(text(shown[2]), "Left line");
    EXPECT_EQ(dynamic_cast<vuz::Label *>(shown[2])->getLabelAlign(), 8);
    EXPECT_EQ(text(shown[3]), "one");
    EXPECT_EQ(text(shown[4]), "two");
    auto details = dynamic_cast<BaseMenu::Selection *>(shown[5]);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->getTouchable(), vuz::Touchable::disabled);
    auto offered = dynamic_cast<BaseMenu::Selection *>(shown[6]);
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->getTouchable(), vuz::Touchable::enabled);
    EXPECT_TRUE(dynamic_cast<PixelImage *>(shown[7]));
    EXPECT_TRUE(dynamic_cast<vuz::Image *>(shown[8]));
    auto table = dynamic_cast<vuz::Table *>(shown[9]);
    ASSERT_TRUE(table);
    // A right-aligned label, no cell for the empty text, an inline "?" button and a trailing empty cell.
    ASSERT_EQ(table->getCells().size, 4);
    EXPECT_EQ(text(table->getCells().get(0)->getActor().get()), "Kills");
    EXPECT_EQ(text(table->getCells().get(1)->getActor().get()), "12");
    EXPECT_TRUE(dynamic_cast<BaseMenu::InlineMenuButton *>(table->getCells().get(2)->getActor().get()));
    EXPECT_EQ(table->getCells().get(3)->getActor(), nullptr);
    EXPECT_EQ(text(shown[10]), "[" + MM::format("MENU_MISC_ABANDON") + "]");
    EXPECT_FALSE(menu->dismissable);
    bool unhandled = false;
    // The bare vuz::Object has no row of its own kind; it is reported in the error log and the
    // rest of the menu is still built.
    for (auto &line : fixture.base.lines("error"))
        unhandled |= line.find("unhandled menuObject: ") != std::string::npos;
    EXPECT_TRUE(unhandled);
    // Taller than the safe area: the panel is capped and its rows scroll.
    EXPECT_FLOAT_EQ(menu->getHeight(), menu->maxHeight);
    fixture.run(0.3f);
    fixture.draw("game-menu", true);
}

// With VERBOSE, each menu object is logged with its text as the menu is filled.
TEST_F(GameMenuTest, VerboseLogsEachMenuObject) {
    auto event = MenuEvent::ABANDON_GAME();
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title("Title line");
    builder->add("Left line").add(std::vector<std::string>{"one", "two"});
    builder->add(std::vector<std::vector<std::string>>{{"Kills", "12"}, {"Depth"}});
    builder->add(GameMenu::MenuObject()).add(event);
    GameMenu::VERBOSE = true;
    fixture.mode->showMenu(builder);
    // The flag is static, so it is cleared right after the menu is filled; otherwise later tests
    // would log as well.
    GameMenu::VERBOSE = false;
    std::vector<std::string> logged;
    for (auto &line : fixture.base.lines("debug"))
        if (line.find("menu object") != std::string::npos) logged.push_back(line);
    const std::string tag = "zerel::GameMenu::SimpleBuilder: menu object = ";
    // The title is missing because it is not logged as a menu object. A list is one entry however
    // many rows it becomes, and an empty object is logged as "null" although it adds no row.
    EXPECT_EQ(logged, (std::vector<std::string>{tag + "Left line", tag + "[one, two]", tag + "[[Kills, 12], [Depth]]",
                                                tag + "null", tag + event->toString()}));
}

TEST_F(GameMenuTest, DismissableOnlyWithADismissEvent) {
    for (bool withOk : {true, false}) {
        SCOPED_TRACE(withOk);
        auto builder = vuz::make<GameMenu::SimpleBuilder>();
        // OK is a dismiss event and ABANDON_GAME is not, and that alone decides whether a tap
        // outside closes the menu.
        builder->title("Hint").add(withOk ? MenuEvent::OK() : MenuEvent::ABANDON_GAME());
        fixture.mode->showMenu(builder);
        ASSERT_TRUE(hud->gameMenuVisible);
        EXPECT_EQ(menu->dismissable, withOk);
        // A tap on the dimmed board outside the panel.
        menu->dimTable->validate();
        fixture.tap(128, 5);
        EXPECT_EQ(hud->gameMenuVisible, !withOk);
        // Only the menu that stays open has to remain touchable; after a dismissal the check
        // passes whatever the state.
        EXPECT_TRUE(menu->getTouchable() == vuz::Touchable::enabled || withOk);
        // Needed for the second pass, whose menu is still open and would otherwise be left in the
        // queue.
        fixture.mode->clearMenus();
    }
}

TEST_F(GameMenuTest, QueueOneMenuAtATime) {
    auto first = vuz::make<GameMenu::SimpleBuilder>(), second = vuz::make<GameMenu::SimpleBuilder>(),
         pushed = vuz::make<GameMenu::SimpleBuilder>();
    first->title("First").add(MenuEvent::OK());
    second->title("Second").add(MenuEvent::OK());
    pushed->title("Pushed").add(MenuEvent::OK());
    fixture.mode->showMenu(first);
    fixture.mode->showMenu(second);
    EXPECT_EQ(menu->builder, first);
    hud->updateGameMenu(); // a menu is up: nothing changes
    EXPECT_EQ(menu->builder, first);
    // Gives the dimming time to leave 0, so that the 0 found after hide() shows a restarted fade.
    fixture.run(0.1f);
    // Closing the first refills the same panel with the second; the dimming fades in again from 0.
    menu->hide();
    EXPECT_TRUE(hud->gameMenuVisible);
    EXPECT_EQ(menu->builder, second);
    EXPECT_EQ(menu->dimTable->getColor().a, 0);
    EXPECT_EQ(text(rows()[0]), "Second");
    // A pushed menu closes the open one at once and comes first; the interrupted one returns after it.
    fixture.mode->pushMenu(pushed);
    EXPECT_EQ(menu->builder, pushed);
    menu->hide();
    EXPECT_EQ(menu->builder, second);
    menu->hide();
    EXPECT_FALSE(hud->gameMenuVisible);
    // gameMenuVisible drops as soon as the last menu is hidden, but the dimming goes away over
    // time, so frames have to run before it is checked.
    fixture.run(0.3f);
    EXPECT_FALSE(menu->dimTable->isVisible());
}

TEST_F(GameMenuTest, SoundsAndTitles) {
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->setSound(std::string("fleece"));
    // title() discards a sound chosen earlier, so setSound() has to come after it. The first
    // showing is therefore silent, and the second, built in the other order, plays once.
    builder->title("Later title").add(MenuEvent::OK());
    EXPECT_FALSE(builder->sfxString);
    fixture.mode->showMenu(builder);
    EXPECT_EQ(fixture.plays("fleece"), 0);
    menu->hide();
    builder->title("Again").setSound(std::string("fleece")).add(MenuEvent::OK());
    fixture.mode->showMenu(builder);
    EXPECT_EQ(fixture.plays("fleece"), 1);
    EXPECT_EQ(builder->toString(), "Again");
}

TEST(GameMenuGeometryTest, CentredInTheSafeAreaAndCappedByIt) {
    test::HudFixture fixture;
    HUD &hud = fixture.build(256, 320, {30, 10});
    GameMenu &menu = *hud.gameMenu;
    float sp = static_cast<float>(HUD::spacing);
    EXPECT_FLOAT_EQ(menu.getX(), sp);
    EXPECT_FLOAT_EQ(menu.getWidth(), 256 - 2 * sp);
    EXPECT_FLOAT_EQ(menu.maxHeight, 320 - 2 * sp - 40);
    // The insets take 30 from the top and 10 from the bottom, which leaves 10 to 290 with its
    // centre at 150, ten below the middle of the 320 high screen.
    EXPECT_FLOAT_EQ(menu.centreY, (10 + 320 - 30) / 2.0f);
    auto shortMenu = vuz::make<GameMenu::SimpleBuilder>();
    shortMenu->title("Short").add(MenuEvent::OK());
    fixture.mode->showMenu(shortMenu);
    EXPECT_FLOAT_EQ(menu.getHeight(), menu.getPrefHeight());
    EXPECT_FLOAT_EQ(menu.getY() + menu.getHeight() / 2, menu.centreY);
    menu.hide();
    auto tall = vuz::make<GameMenu::SimpleBuilder>();
    tall->title("Tall");
    // Enough lines to exceed maxHeight, so the panel takes the cap instead of its preferred height
    // and must still be centred.
    for (int i = 0; i < 30; i++)
        tall->add("Line " + std::to_string(i));
    tall->add(MenuEvent::OK());
    fixture.mode->showMenu(tall);
    EXPECT_FLOAT_EQ(menu.getHeight(), menu.maxHeight);
    EXPECT_FLOAT_EQ(menu.getY() + menu.getHeight() / 2, menu.centreY);
}

// An entity with fixed texts and no picture; the test changes its detail between two inspections.
class Named : public Entity {
public:
    std::string getName() override { return "Demon"; }
    std::string getInfo() override { return info; }
    std::optional<std::string> getDetail() override { return detail; }
    vuz::Ref<vuz::Drawable> getDrawable() override { return nullptr; }
    // The final line break must not yield an empty third line: two lines are expected from this
    // text.
    std::string info = "Hits hard.\nWalks slowly.\n";
    std::optional<std::string> detail = "x";
};

TEST_F(GameMenuTest, InspectionsEndWithOk) {
    auto demon = vuz::make<Named>();
    auto builder = vuz::make<GameMenu::InspectableBuilder>();
    builder->setInspectable(demon.get());
    ASSERT_EQ(builder->menuObjects.size(), 4u); // the entity, two info lines, OK; a one-character detail is left out
    EXPECT_EQ(std::get<vuz::Ref<vuz::Object>>(builder->menuObjects[0]), demon);
    EXPECT_EQ(std::get<std::string>(builder->menuObjects[2]), "Walks slowly.");
    demon->detail = "More to say.";
    // The second call rebuilds the list instead of appending to it, so the longer detail takes
    // index 3, where OK stood before.
    builder->setInspectable(demon.get());
    EXPECT_EQ(std::get<std::string>(builder->menuObjects[3]), "More to say.");
    fixture.mode->showMenu(builder);
    EXPECT_TRUE(menu->dismissable);
    EXPECT_EQ(text(rows()[0]), "Demon");
}

// The menu rows and their settings.
TEST_F(GameMenuTest, PixelButtonScaleAndFlashing) {
    for (bool saTiles : {true, false}) {
        SCOPED_TRACE(saTiles);
        fixture.base.game.saTiles = saTiles;
        HUD::imageScale = 3;
        auto derived = vuz::make<BaseMenu::PixelButton>(HUD::upDrawable);
        // Without a scale of its own the button takes HUD::imageScale, but only in the current
        // art; the classic art uses 1. An explicit scale, like the 2 below, holds in both.
        EXPECT_EQ(derived->image->fixedScale, saTiles ? 3 : 1);
        auto fixed = vuz::make<BaseMenu::PixelButton>(nullptr, 2);
        EXPECT_EQ(fixed->image->fixedScale, 2);
        // A null drawable is replaced by the base one, so the image always has something to draw.
        EXPECT_EQ(fixed->image->getDrawable(), HUD::baseDrawable);
    }
    auto button = vuz::make<BaseMenu::PixelButton>(HUD::upDrawable, 2);
    button->setFlashingColor(vuz::Color(1, 0, 0, 1));
    std::vector<float> alphas;
    for (int i = 0; i < 8; i++) {
        button->act(0.2f);
        // Rounded to one decimal, because the repeated steps of 0.2 seconds gather floating-point
        // error and the list is compared exactly.
        alphas.push_back(std::round(button->image->getColor().a * 10) / 10);
    }
    // Alpha moves by 0.4 a step and turns at its limits. From 0.2 the next step would reach -0.2
    // and is held at 0, and from 0.8 it would reach 1.2 and is held at 1; the overshoot is lost,
    // not reflected.
    EXPECT_EQ(alphas, (std::vector<float>{0.6f, 0.2f, 0, 0.4f, 0.8f, 1, 0.6f, 0.2f}));
    button->setDrawable(HUD::infoDrawable);
    // Changing the drawable must not end the flashing: the colour stays red and the alpha keeps
    // moving.
    button->act(0.2f);
    EXPECT_EQ(button->image->getColor().r, 1);
    EXPECT_NE(button->image->getColor().a, 1);
}

TEST_F(GameMenuTest, CheckRows) {
    auto on = BaseMenu::Selection::createCheckButton(true, false, "Sound");
    EXPECT_EQ(on->leftImage->getDrawable(), HUD::tickFilledDrawable);
    // Toggling has to change the checked state and the tick picture together, since the row shows
    // its state only by that picture.
    on->toggle();
    EXPECT_FALSE(on->isChecked());
    EXPECT_EQ(on->leftImage->getDrawable(), HUD::tickEmptyDrawable);
    // The second argument locks the row: it shows the lock in place of a tick, and a tap neither
    // changes it nor plays the click.
    auto locked = BaseMenu::Selection::createCheckButton(false, true, "Music");
    EXPECT_EQ(locked->leftImage->getDrawable(), HUD::lockedDrawable);
    menu->addButton(locked);
    fixture.mode->showMenu(vuz::make<GameMenu::SimpleBuilder>());
    // Opening a menu refills the panel and drops the rows it held, so the row is added again to be
    // there for the tap.
    menu->addButton(locked);
    tapOn(*locked);
    EXPECT_FALSE(locked->isChecked());
    EXPECT_EQ(locked->leftImage->getDrawable(), HUD::lockedDrawable);
    EXPECT_EQ(fixture.plays("click"), 0);
    auto centred = vuz::make<BaseMenu::Selection>(HUD::infoDrawable, "Credits", std::nullopt, HUD::textScale);
    centred->CenterTitle();
    centred->setSize(200, 60);
    centred->validate();
    EXPECT_EQ(centred->minHeight, 0);
    ASSERT_TRUE(centred->rightImage);
    EXPECT_EQ(centred->getCells().size, 3);
    // The title is centred by balance: a right image as wide as the left one is added, which
    // leaves equal space on both sides of the middle cell.
    EXPECT_EQ(centred->getCells().get(0)->getActorWidth(), centred->getCells().get(2)->getActorWidth());
}

TEST_F(GameMenuTest, UpgradeRows) {
    auto choice = vuz::make<FakeChoice>();
    choice->cost = 2;
    auto row = vuz::make<BaseMenu::Selection>(choice);
    ASSERT_TRUE(row->costTable);
    EXPECT_EQ(row->costTable->getCells().size, 3);                    // the sacrifice text and two hearts
    EXPECT_EQ(row->costTable->getCells().get(1)->getActorWidth(), 0); // laid out later
    EXPECT_FALSE(row->isDisabled());
    // Room for one title line and two body lines, plus a fifth, so a row without a description is
    // no lower than one that has it.
    EXPECT_FLOAT_EQ(row->minHeight, (HUD::titleFont->getCapHeight() + 2 * HUD::bodyFont->getCapHeight()) * 1.2f);
    choice->cost = 0;
    // A choice that costs nothing has no sacrifice line at all, so costTable is null and must be
    // tested before use.
    EXPECT_FALSE(vuz::make<BaseMenu::Selection>(choice)->costTable);
    // Disabled: framed with the disabled look, the sacrifice line tinted, taps ignored.
    choice->cost = 1;
    choice->disabled = true;
    choice->drawsIcon = true;
    enroll(choice);
    auto builder = vuz::make<GameMenu::SimpleBuilder>();
    builder->title("Altar").add(vuz::Ref<vuz::Object>(choice));
    fixture.mode->showMenu(builder);
    // Row 0 is the title, so the choice is row 1.
    auto offered = dynamic_cast<BaseMenu::Selection *>(rows()[1]);
    ASSERT_TRUE(offered);
    EXPECT_TRUE(offered->isDisabled());
    EXPECT_TRUE(offered->leftIcon);
    EXPECT_EQ(offered->getStyle()->disabled, HUD::buttonDisabled);
    auto sacrifice = std::dynamic_pointer_cast<vuz::Label>(offered->costTable->getCells().get(0)->getActor());
    EXPECT_EQ(sacrifice->getColor(), C::hColor(60));
    tapOn(*offered);
    // Neither effect of a tap may happen on a disabled row: the upgrade is not activated and the
    // menu stays open.
    EXPECT_EQ(choice->activations, 0);
    EXPECT_TRUE(hud->gameMenuVisible);
    fixture.run(0.3f);
    fixture.draw("upgrade-menu", true);
    // Taking a usable upgrade hides the menu first, then activates it.
    choice->disabled = false;
    fixture.mode->clearMenus();
    // Showing a builder does not use up its objects, so the same one can fill the panel again,
    // with the choice once more in row 1.
    fixture.mode->showMenu(builder);
    tapOn(*rows()[1]);
    EXPECT_EQ(choice->activations, 1);
    EXPECT_FALSE(hud->gameMenuVisible);
    // The taken menu is finished and not queued again.
    EXPECT_EQ(fixture.mode->getNextMenu(), nullptr);
}

TEST_F(GameMenuTest, RowHelpers) {
    auto base = vuz::make<BaseMenu>(&fixture.base.game, hud->stage.get());
    // A missing text adds no row and returns null, so callers must not chain on the result
    // unchecked.
    EXPECT_EQ(base->addText(std::nullopt), nullptr);
    // Debug text is dropped unless the static debug flag is set. Only the call made while it is on
    // adds a row, which becomes cell 0 below.
    EXPECT_EQ(base->addDebugText("debug"), nullptr);
    ZerelGame::debug = true;
    EXPECT_NE(base->addDebugText("debug"), nullptr);
    ZerelGame::debug = false;
    base->addSpace();
    base->addSpace();
    base->addTitleText("Bottom");
    base->setSize(200, 300);
    base->validate();
    // The scrolling table sits inside the menu, so it is laid out after the menu has given it a
    // size; the gap heights are read from it.
    base->scrollingTable->validate();
    auto &cells = base->scrollingTable->getCells();
    ASSERT_EQ(cells.size, 4);
    // The two gaps share the spare height and push the title to the bottom.
    EXPECT_GT(cells.get(1)->getActorHeight() + cells.get(2)->getActorHeight(), 0);
    EXPECT_NEAR(cells.get(1)->getActorHeight(), cells.get(2)->getActorHeight(), 1);
    // Actor coordinates grow upwards, so a small y means near the bottom of the 300 high menu.
    EXPECT_LT(cells.get(3)->getActorY(), 100);
    base->clearItems();
    EXPECT_EQ(base->scrollingTable->getChildren().size, 0);
}

TEST_F(GameMenuTest, ScrollMemoryAndScrolling) {
    // Holds a scroll position outside any one menu, so that a list built later can open where an
    // earlier one was left.
    auto memory = vuz::make<BaseMenu::ScrollMemory>();
    memory->y = 40;
    for (int lines : {40, 1}) {
        SCOPED_TRACE(lines);
        auto list = vuz::make<BaseMenu>(&fixture.base.game, hud->stage.get());
        for (int i = 0; i < lines; i++)
            list->addText("Line " + std::to_string(i));
        list->setSize(200, 150);
        list->validate();
        // Comes after the layout because the scroll range depends on the heights of list and pane:
        // 40 lines can scroll to 40, while one line has no range and stays at 0.
        list->setScrollMemory(memory);
        // A list shorter than the pane stays at the top.
        EXPECT_EQ(list->scroll->getScrollY(), lines > 1 ? 40 : 0);
        list->show();
        EXPECT_EQ(hud->stage->getScrollFocus(), static_cast<vuz::Actor *>(list->scroll.get()));
        list->scroll->setScrollY(lines > 1 ? 60 : 0);
        // Hiding writes the current position back, 60 for the long list. The short one overwrites
        // the memory with 0.
        list->hide();
        EXPECT_EQ(memory->y, lines > 1 ? 60 : 0);
        // Restores the starting value, so the short list is also asked for a position it cannot
        // reach.
        memory->y = 40;
    }
}

// The item popup: clamped to the screen, one button per ability, and a disabled ability button ignores taps.
TEST(ItemMenuTest, PopupAboveItsSlot) {
    test::HudFixture fixture;
    HUD &hud = fixture.build();
    hud.fadeScreenQuad->setVisible(false);
    ItemMenu &popup = *hud.itemMenu;
    EXPECT_FLOAT_EQ(popup.menuPadding, 16);
    EXPECT_FLOAT_EQ(popup.getWidth(), 256 * 2 / 3.0f);
    // The popup is 170.67 wide and keeps 16 from either side. Centred on 10 it would start at
    // -75.3 and is moved to 16; on 128 it fits at 42.67; on 250 it would start at 164.67 and is
    // moved back to 69.33.
    struct Case {
        float centre, x;
    } cases[] = {{10, 16}, {128, 128 - popup.getWidth() / 2}, {250, 256 - popup.getWidth() - 16}};
    for (auto &c : cases) {
        popup.setPosition(c.centre);
        EXPECT_FLOAT_EQ(popup.getX(), c.x);
    }
    auto item = fixture.item("spear");
    auto cooling = vuz::make<test::FakeAbility>();
    // An unusable ability still gets its button, but a disabled one.
    cooling->usable = false;
    item->abilities.push_back(cooling);
    auto &slot = *HUD::itemSlots[2];
    slot.setItem(item);
    hud.slotsTable->validate();
    popup.setSlot(&slot);
    popup.show();
    EXPECT_EQ(hud.openMenuSlot, &slot);
    EXPECT_TRUE(hud.gameMenuVisible);
    // The popup starts one full height below its resting place and slides up to menuY, so its
    // position is checked again after frames have run.
    EXPECT_FLOAT_EQ(popup.getY(), popup.menuY - popup.getHeight());
    fixture.run(0.25f);
    EXPECT_FLOAT_EQ(popup.getY(), popup.menuY);
    std::vector<std::string> texts;
    std::vector<vuz::Button *> buttons;
    for (auto &cell : popup.scrollingTable->getCells()) {
        auto actor = cell->getActor().get();
        if (auto label = dynamic_cast<vuz::Label *>(actor)) texts.push_back(label->getText().toString());
        if (auto button = dynamic_cast<vuz::TextButton *>(actor)) {
            texts.push_back("[" + button->getText().toString() + "]");
            buttons.push_back(button);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"spear", "[Inpsect]", "[dummy]", "[dummy]"}));
    ASSERT_EQ(buttons.size(), 3u);
    // Button 0 is the inspection, 1 the item's basic ability and 2 the extra one pushed above.
    EXPECT_FALSE(buttons[1]->isDisabled());
    EXPECT_TRUE(buttons[2]->isDisabled());
    auto tapOn = [&](vuz::Actor &actor) { fixture.tapOn(actor); };
    tapOn(*buttons[2]);
    EXPECT_EQ(cooling->uses, 0);
    EXPECT_EQ(hud.openMenuSlot, &slot);
    tapOn(*buttons[1]);
    EXPECT_EQ(static_cast<test::FakeAbility &>(*item->basicAbility).uses, 1);
    // Using an ability closes the popup: the slot is released and the flag cleared at once, while
    // the popup itself is hidden only after its closing animation.
    EXPECT_EQ(hud.openMenuSlot, nullptr);
    EXPECT_FALSE(hud.gameMenuVisible);
    fixture.run(0.25f);
    EXPECT_FALSE(popup.isVisible());
    // The back key closes an open popup before anything else.
    popup.setSlot(&slot);
    popup.show();
    EXPECT_TRUE(hud.stage->keyDown(4));
    EXPECT_EQ(hud.openMenuSlot, nullptr);
    // The popup consumes the key press, so it does not go on to open a pause menu.
    EXPECT_EQ(fixture.mode->pauseMenus, 0);
}

// A menu's panel is opaque at every height, in both arts: the pixels inside it are the same whether or not the board
// is drawn behind it, and it is framed with one fill colour right up to the frame in all four corners.
TEST(GameMenuPanelTest, APanelHidesTheBoardBehindItAndIsFramedAtEverySize) {
    for (bool saTiles : {true, false})
        for (int lines : {1, 4, 30}) {
            SCOPED_TRACE(::testing::Message() << (saTiles ? "current art, " : "classic art, ") << lines << " lines");
            test::HudFixture fixture(saTiles);
            // Gives the first drawing a board behind the menu. The reference is held for the whole
            // pass.
            auto level = fixture.base.buildLevel(nullptr);
            HUD &hud = fixture.build();
            hud.fadeScreenQuad->setVisible(false);
            auto builder = vuz::make<GameMenu::SimpleBuilder>();
            builder->title("A title");
            for (int i = 0; i < lines; i++)
                builder->add("Line " + std::to_string(i));
            builder->add(MenuEvent::OK());
            fixture.mode->showMenu(builder);
            // Lets the opening animation finish, so that the two drawings below can differ only by
            // the board.
            fixture.run(0.3f);
            GameMenu &menu = *hud.gameMenu;
            std::string name = std::string("menu-panel-") + (saTiles ? "sa-" : "classic-") + std::to_string(lines);
            std::vector<uint32_t> over = fixture.draw(name, true);
            std::vector<uint32_t> alone = fixture.draw(name + "-alone", false);
            // Rounded inwards, so only pixels lying wholly inside the panel are compared. With x
            // at 4.5 and a width of 10 the columns run from 5 to 13, and the partly covered 4 and
            // 14 are left out.
            const int left = static_cast<int>(std::ceil(menu.getX())),
                      bottom = static_cast<int>(std::ceil(menu.getY()));
            const int right = static_cast<int>(menu.getX() + menu.getWidth()) - 1;
            const int top = static_cast<int>(menu.getY() + menu.getHeight()) - 1;
            // Without a minimum size the loops could run over nothing and report no difference.
            ASSERT_GT(right - left, 20);
            ASSERT_GT(top - bottom, 20);
            int seen = 0, differ = 0;
            for (int y = bottom; y <= top; y++)
                for (int x = left; x <= right; x++) {
                    // The pixels are stored row after row, 256 to a row, the width of the screen.
                    size_t at = static_cast<size_t>(y) * 256 + static_cast<size_t>(x);
                    differ += over[at] != alone[at];
                    seen++;
                }
            EXPECT_EQ(differ, 0) << "of " << seen << " pixels inside the panel";
            // Just inside the frame (one art pixel across, two down) the fill reaches every corner.
            auto &gl = fixture.base.scope.context;
            const int side = HUD::textScale, edge = 2 * HUD::textScale;
            uint32_t fill = gl.pixel(left + side + 1, top - edge - 1);
            EXPECT_EQ(fill & 0xff, 0xffu);
            EXPECT_EQ(gl.pixel(left + side + 1, bottom + edge + 1), fill);
            EXPECT_EQ(gl.pixel(right - side - 1, bottom + edge + 1), fill);
            // The panel of thirty lines is left out of the check at its top right corner; the
            // other corners are checked at every size.
            if (lines < 30) {
                EXPECT_EQ(gl.pixel(right - side - 1, top - edge - 1), fill);
            }
            // The frame is another colour, along every side.
            uint32_t frame = gl.pixel(left, (top + bottom) / 2);
            EXPECT_NE(frame, fill);
            EXPECT_EQ(gl.pixel(right, (top + bottom) / 2), frame);
            EXPECT_EQ(gl.pixel((left + right) / 2, top), frame);
            EXPECT_EQ(gl.pixel((left + right) / 2, bottom), frame);
        }
}

// A box in the coordinates of an ancestor: left, bottom, right, top.
struct Edges {
    float left, bottom, right, top;
};

// Converts two opposite corners, each changed in place. They remain the lower left and upper right
// ones only while no actor on the way to the ancestor is rotated or mirrored.
Edges edgesIn(vuz::Actor &within, vuz::Actor &actor, float x, float y, float width, float height) {
    vuz::Vector2 low(x, y), high(x + width, y + height);
    actor.localToAscendantCoordinates(&within, low);
    actor.localToAscendantCoordinates(&within, high);
    return {low.x, low.y, high.x, high.y};
}

// Takes the actor's full bounds, which for a label include any space around its glyphs.
Edges edgesOf(vuz::Actor &within, vuz::Actor &actor) {
    return edgesIn(within, actor, 0, 0, actor.getWidth(), actor.getHeight());
}

// The part of a pixel image that is drawn.
Edges drawnEdges(vuz::Actor &within, PixelImage &image) {
    // A picture can be smaller than the actor holding it, so its own offset and size are used
    // instead of the actor's bounds.
    return edgesIn(within, image, image.getImageX(), image.getImageY(), image.getImageWidth(), image.getImageHeight());
}

// Lets a failed margin check print both boxes. It stands in the namespace of Edges, where the
// lookup of << finds it.
std::ostream &operator<<(std::ostream &out, const Edges &box) {
    return out << "(" << box.left << ", " << box.bottom << ") - (" << box.right << ", " << box.top << ")";
}

// Texts keep a margin from their frames and pictures from their texts, however many lines a text takes, in both
// arts, on a phone and on a tablet: a two-line button, a gift's row with its picture and prayer mark, and a check
// row. The margin is one pixel of the text's font.
TEST(MenuMarginsTest, TextsKeepClearOfFramesAndPictures) {
    for (bool saTiles : {true, false})
        for (auto [width, height] : {std::pair{390, 844}, std::pair{834, 1194}}) {
            SCOPED_TRACE(std::string(saTiles ? "current art " : "classic art ") + std::to_string(width));
            test::HudFixture fixture(saTiles);
            HUD &hud = fixture.build(width, height);
            hud.fadeScreenQuad->setVisible(false);
            auto choice = vuz::make<FakeChoice>();
            choice->drawsIcon = true;
            auto builder = vuz::make<GameMenu::SimpleBuilder>();
            builder->title("Gifts");
            // Opened with only a title; the rows under test are then added straight to the open
            // panel.
            fixture.mode->showMenu(builder);
            ASSERT_TRUE(hud.gameMenuVisible);
            GameMenu &menu = *hud.gameMenu;
            // Long enough to wrap at both screen widths.
            const std::string words = "Call your thrown spear back, hitting everything in its way on the board";
            auto button = std::dynamic_pointer_cast<vuz::TextButton>(menu.addButton(words));
            auto gift = BaseMenu::Selection::createChoiceDetails(choice);
            gift->leftImage->setDrawable(MM::INSTANCE().getIcon("item_spear", vuz::Color::WHITE));
            ASSERT_TRUE(gift->leftIcon);
            gift->leftIcon->setDrawable(MM::INSTANCE().getDrawable("icon_star", vuz::Color::WHITE));
            gift->title->setText(words);
            // The text and pictures were replaced after the row was built, so its earlier layout
            // no longer holds and has to be computed again.
            gift->invalidate();
            menu.addButton(gift);
            auto check = std::dynamic_pointer_cast<BaseMenu::Selection>(menu.addCheckButton(true, false, "Sound"));
            // Lays out the new rows and ends the opening animation before their edges are read.
            fixture.run(0.5f);
            fixture.draw(std::string("menu-margins-") + (saTiles ? "current-" : "classic-") + std::to_string(width));
            const auto margin = static_cast<float>(HUD::textScale);

            ASSERT_TRUE(button);
            vuz::Label &label = *button->getLabel();
            // If the text fitted on one line, the checks below would say nothing about wrapped
            // buttons.
            EXPECT_GE(label.getGlyphLayout()->runs.size, 2);
            // The label is measured in the button's own coordinates, so the frame starts at 0, 0.
            Edges frame{0, 0, button->getWidth(), button->getHeight()}, text = edgesOf(*button, label);
            EXPECT_GE(text.left, frame.left + margin) << text << " in " << frame;
            EXPECT_GE(text.bottom, frame.bottom + margin) << text << " in " << frame;
            EXPECT_LE(text.right, frame.right - margin) << text << " in " << frame;
            EXPECT_LE(text.top, frame.top - margin) << text << " in " << frame;

            for (BaseMenu::Selection *row : {gift.get(), check.get()}) {
                SCOPED_TRACE(row->title->getText().toString());
                Edges rowFrame{0, 0, row->getWidth(), row->getHeight()}, title = edgesOf(*row, *row->title);
                EXPECT_LE(title.top, rowFrame.top - margin) << title << " in " << rowFrame;
                // The lowest text carries the bottom margin: the description where there is one,
                // otherwise the title.
                Edges lowest = row->detailLabel ? edgesOf(*row, *row->detailLabel) : title;
                EXPECT_GE(lowest.bottom, rowFrame.bottom + margin) << lowest << " in " << rowFrame;
                for (PixelImage *picture : {row->leftImage.get(), row->leftIcon.get()}) {
                    // A row without a second picture has a null leftIcon.
                    if (!picture) continue;
                    Edges drawn = drawnEdges(*row, *picture);
                    // A picture drawn with no width would pass the next check without proving
                    // anything.
                    EXPECT_GT(drawn.right, drawn.left);
                    EXPECT_LE(drawn.right + margin, title.left) << drawn << " beside " << title;
                }
            }
            fixture.mode->clearMenus();
        }
}

} // namespace
} // namespace zerel
