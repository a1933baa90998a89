// The real game through the platform layer, headless: the launcher's own game object with the content joined
// to it, the game's bundle, SDL's offscreen window, mouse clicks as the player's finger. Screenshots go into
// the build folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "backends/ios/IOSGraphics.h"
#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "backends/ios/launcher/IOSLauncher.h"
#include "engine/Achievements.h"
#include "engine/GameScreen.h"
#include "engine/HUD/HUD.h"
#include "engine/Hint.h"
#include "engine/Mode.h"
#include "engine/Score.h"
#include "engine/WorldCamera.h"
#include "engine/ZerelGame.h"
#include "engine/ability/Ability.h"
#include "engine/ability/InspectAbility.h"
#include "engine/common/Unlock.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "engine/graphics/PixelImage.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/BaseMenuSelection.h"
#include "engine/menu/FittedLabel.h"
#include "engine/menu/GameMenu.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "game/mode/FleeceMode.h"
#include "game/mode/PuzzleEnum.h"
#include "game/mode/PuzzleMode.h"
#include "game/mode/ScoreList.h"
#include "game/screens/AchievementsScreen.h"
#include "game/screens/CreditScreen.h"
#include "game/screens/LanguagePickerScreen.h"
#include "game/screens/MainMenuScreen.h"
#include "game/screens/ModeTypes.h"
#include "game/screens/OptionsScreen.h"
#include "platform/GLKit/GLKView.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "support/game/GameState.h"
#include "support/ios/DesktopEvents.h"
#include "support/ios/IOSHarness.h"
#include "vuz/Files.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/math/Rectangle.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Button.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/Timer.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::IOSHarness;

// The game's bundle for the test's length.
struct GameBundle {
    GameBundle() { setenv("ZEREL_BUNDLE", ZEREL_ASSETS, 1); }
    ~GameBundle() { unsetenv("ZEREL_BUNDLE"); }
};

class GamePlay : public ::testing::Test {
protected:
    explicit GamePlay(platform::SimulatedDevice device = platform::SimulatedDevice())
        : harness_(std::make_shared<IOSLauncher>(), device) {
        harness_.useDefaultInput();
    }
    // The game's process-wide state goes while the application and its GL context are still there.
    ~GamePlay() override { test::resetGameState(); }

    zerel::ZerelGame &game() { return zerel::ZerelGame::getInstance(); }
    template <class S> S *screen() { return dynamic_cast<S *>(game().getScreen().get()); }

    void frames(int count) {
        for (int i = 0; i < count; i++)
            harness_.frameAfter(16ms);
    }

    // The button or label reading text, anywhere under the group.
    static Actor *find(Group &root, const std::string &text) {
        auto &children = root.getChildren();
        for (int32_t i = 0; i < children.size; i++) {
            Actor *child = children.get(i).get();
            if (auto *label = dynamic_cast<Label *>(child); label && label->getText().toString() == text) return label;
            if (auto *group = dynamic_cast<Group *>(child))
                if (Actor *inner = find(*group, text)) return dynamic_cast<Button *>(group) ? group : inner;
        }
        return nullptr;
    }

    // The button whose text starts so, anywhere under the group.
    static Actor *findStarting(Group &root, const std::string &start) {
        auto &children = root.getChildren();
        for (int32_t i = 0; i < children.size; i++) {
            Actor *child = children.get(i).get();
            if (auto *button = dynamic_cast<Button *>(child)) {
                std::function<bool(Group &)> reads = [&](Group &group) {
                    auto &inner = group.getChildren();
                    for (int32_t j = 0; j < inner.size; j++) {
                        Actor *actor = inner.get(j).get();
                        if (auto *label = dynamic_cast<Label *>(actor);
                            label && label->getText().toString().rfind(start, 0) == 0)
                            return true;
                        if (auto *nested = dynamic_cast<Group *>(actor); nested && reads(*nested)) return true;
                    }
                    return false;
                };
                if (reads(*button)) return button;
            }
            if (auto *group = dynamic_cast<Group *>(child))
                if (Actor *inner = findStarting(*group, start)) return inner;
        }
        return nullptr;
    }

    // The screen's way up: the one pixel button outside its menu.
    static Actor *backButton(zerel::BaseMenuScreen &screen) {
        std::vector<Actor *> found;
        std::function<void(Group &)> walk = [&](Group &group) {
            auto &children = group.getChildren();
            for (int32_t i = 0; i < children.size; i++) {
                Actor *child = children.get(i).get();
                if (child == screen.menu.get()) continue;
                if (dynamic_cast<zerel::BaseMenu::PixelButton *>(child)) found.push_back(child);
                if (auto *inner = dynamic_cast<Group *>(child)) walk(*inner);
            }
        };
        walk(screen.stage->getRoot());
        return found.size() == 1 ? found[0] : nullptr;
    }

    void click(Stage &stage, const std::string &text) {
        Actor *actor = find(stage.getRoot(), text);
        ASSERT_NE(actor, nullptr) << "nothing reads " << text;
        click(stage, *actor);
    }

    // A mouse click in the middle of the actor, as the player's finger.
    void click(Stage &stage, Actor &actor) {
        Vector2 point(actor.getWidth() / 2, actor.getHeight() / 2);
        actor.localToStageCoordinates(point);
        stage.stageToScreenCoordinates(point);
        test::desktop::mouseButton(true, static_cast<int>(point.x), static_cast<int>(point.y));
        frames(1);
        test::desktop::mouseButton(false, static_cast<int>(point.x), static_cast<int>(point.y));
        frames(1);
    }

    // Writes the GL view as a PNG into the build folder; returns how many different colours it shows.
    size_t screenshot(const std::string &name) { return test::screenshot(harness_.graphics(), name); }

    GameBundle bundle_;
    IOSHarness harness_;
};

// A returning player (the first play done) lands on the main menu; its options open and lead back.
TEST_F(GamePlay, TheMainMenuLeadsToTheOptionsAndBack) {
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->flush();
    harness_.launch();
    frames(40);
    auto *menu = screen<zerel::MainMenuScreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(screenshot("play-main-menu"), 4u);

    click(*menu->stage, zerel::MM::format("MENU_OPTIONS_TITLE"));
    frames(40);
    auto *options = screen<zerel::OptionsScreen>();
    ASSERT_NE(options, nullptr);
    EXPECT_GE(screenshot("play-options"), 4u);

    Actor *back = backButton(*options);
    ASSERT_NE(back, nullptr);
    click(*options->stage, *back);
    frames(40);
    EXPECT_NE(screen<zerel::MainMenuScreen>(), nullptr);
}

// The actor's rectangle in stage coordinates.
Rectangle stageBounds(Actor &actor) {
    Vector2 from(0, 0), to(actor.getWidth(), actor.getHeight());
    actor.localToStageCoordinates(from);
    actor.localToStageCoordinates(to);
    return Rectangle(std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x), std::abs(to.y - from.y));
}

bool holds(const Rectangle &outer, const Rectangle &inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// The colours a player sees in a menu row's box: those of its one-art-pixel frame and those inside it.
struct BoxColours {
    std::set<uint32_t> frame, inside;
};

// A row of the check boxes' kind: its picture is one of the two boxes.
bool isBoxRow(zerel::BaseMenu::Selection &row) {
    const Ref<Drawable> &shown = row.leftImage->getDrawable();
    return shown == zerel::HUD::tickFilledDrawable || shown == zerel::HUD::tickEmptyDrawable;
}

void boxRows(Group &group, std::vector<zerel::BaseMenu::Selection *> &out) {
    auto &children = group.getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor *child = children.get(i).get();
        if (auto *row = dynamic_cast<zerel::BaseMenu::Selection *>(child); row && isBoxRow(*row)) out.push_back(row);
        if (auto *inner = dynamic_cast<Group *>(child)) boxRows(*inner, out);
    }
}

// A row's box pictures, read from the drawn screen.
class TickBoxes : public GamePlay {
protected:
    BoxColours colours(zerel::BaseMenu::Selection &row) {
        IOSGraphics &graphics = harness_.graphics();
        graphics.makeCurrent();
        auto &view = graphics.getView();
        std::vector<uint8_t> bytes = view.snapshot();
        int width = view.drawableWidth(), height = view.drawableHeight();
        zerel::PixelImage &image = *row.leftImage;
        image.validate();
        Vector2 corner(image.getImageX(), image.getImageY());
        image.localToStageCoordinates(corner);
        Stage &stage = *row.getStage();
        float perUnit = static_cast<float>(width) / stage.getWidth();
        int left = static_cast<int>(std::lround(corner.x * perUnit)),
            bottom = static_cast<int>(std::lround(corner.y * perUnit));
        int size = static_cast<int>(std::lround(image.getImageWidth() * perUnit));
        int pixel = size / 9;
        BoxColours found;
        for (int y = bottom; y < bottom + size; y++)
            for (int x = left; x < left + size; x++) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const uint8_t *p = &bytes[(static_cast<size_t>(y) * width + x) * 4];
                uint32_t rgba = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
                bool edge =
                    x < left + pixel || x >= left + size - pixel || y < bottom + pixel || y >= bottom + size - pixel;
                (edge ? found.frame : found.inside).insert(rgba);
            }
        return found;
    }

    // An unticked box shows its frame around one empty colour; a ticked one shows the tick inside.
    void expectShowsState(zerel::BaseMenu::Selection &row, const std::string &name) {
        SCOPED_TRACE(name + " " + row.title->getText().toString() + (row.isChecked() ? " on" : " off"));
        BoxColours seen = colours(row);
        ASSERT_FALSE(seen.inside.empty());
        if (row.isChecked()) {
            EXPECT_GE(seen.inside.size(), 2u);
        } else {
            EXPECT_EQ(seen.inside.size(), 1u);
            EXPECT_EQ(seen.frame.count(*seen.inside.begin()), 0u) << "the frame does not show";
        }
    }
};

// Each box of the options, the language list and the challenge list looks as its state is, in both arts, and a
// click on an option turns its box over as the player sees it.
TEST_F(TickBoxes, AnUntickedBoxLooksEmptyAndATickedOneTicked) {
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->flush();
    harness_.launch();
    frames(40);
    for (bool saTiles : {true, false}) {
        if (game().isSaTilesEnabled() != saTiles) game().setSaTiles(saTiles);
        const std::string art = saTiles ? "" : "classic ";
        zerel::ZerelGame &g = game();
        int unticked = 0;
        for (const char *name : {"options", "languages", "challenges"}) {
            if (name == std::string("challenges")) {
                g.goToLobby(*zerel::ModeTypes::challenge.type, zerel::ModeTypes::challenge.maker);
                frames(30);
                click(*dynamic_cast<zerel::BaseMenuScreen *>(g.getScreen().get())->stage,
                      zerel::MM::format("MENU_CHALLENGE_DIFFICULTY_0"));
            } else if (name == std::string("options")) {
                g.switchScreen(make<zerel::OptionsScreen>(&g), true);
            } else {
                g.switchScreen(make<zerel::LanguagePickerScreen>(&g), true);
            }
            frames(30);
            auto *shown = dynamic_cast<zerel::BaseMenuScreen *>(g.getScreen().get());
            ASSERT_NE(shown, nullptr);
            std::vector<zerel::BaseMenu::Selection *> rows;
            boxRows(shown->stage->getRoot(), rows);
            EXPECT_GE(rows.size(), 2u) << name;
            for (auto *row : rows) {
                // Only the rows in the scrolled view are drawn.
                Rectangle bounds = stageBounds(*row);
                if (bounds.y < 0 || bounds.y + bounds.height > shown->stage->getHeight()) continue;
                expectShowsState(*row, art + name);
                if (!row->isChecked()) unticked++;
            }
        }
        EXPECT_GT(unticked, 0);

        // The swipe option, off at first, on after a click and off after another.
        g.switchScreen(make<zerel::OptionsScreen>(&g), true);
        frames(16);
        auto *options = screen<zerel::OptionsScreen>();
        ASSERT_NE(options, nullptr);
        auto *swipe = dynamic_cast<zerel::BaseMenu::Selection *>(
            find(options->stage->getRoot(), zerel::MM::format("MENU_OPTIONS_SWIPE")));
        ASSERT_NE(swipe, nullptr);
        const bool states[] = {false, true, false};
        for (size_t i = 0; i < std::size(states); i++) {
            if (i > 0) {
                click(*options->stage, *swipe);
                frames(2);
            }
            EXPECT_EQ(swipe->isChecked(), states[i]);
            BoxColours seen = colours(*swipe);
            EXPECT_EQ(seen.inside.size() > 1, states[i]) << art << "swipe";
        }
    }
}

// A window resized by the player lays the menus and the board's display out again at the new size.
TEST_F(GamePlay, AResizedWindowLaysTheGameOutAgain) {
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->flush();
    harness_.launch();
    frames(40);
    ASSERT_NE(screen<zerel::MainMenuScreen>(), nullptr);
    harness_.resize(600, 700);
    frames(5);
    auto *menu = screen<zerel::MainMenuScreen>();
    EXPECT_EQ(menu->stage->getWidth(), 600);
    EXPECT_EQ(menu->stage->getHeight(), 700);
    EXPECT_EQ(menu->screenTable->getWidth(), 600);
    screenshot("resized-main-menu");

    game().goToLobby(*zerel::ModeTypes::fleece.type, zerel::ModeTypes::fleece.maker);
    frames(30);
    click(*dynamic_cast<zerel::BaseMenuScreen *>(game().getScreen().get())->stage,
          zerel::MM::format("MENU_FLEECE_EMBARK"));
    frames(60);
    ASSERT_NE(screen<zerel::GameScreen>(), nullptr);
    harness_.resize(500, 820);
    frames(5);
    zerel::HUD &hud = zerel::HUD::getInstance();
    EXPECT_EQ(hud.stage->getWidth(), 500);
    EXPECT_EQ(hud.stage->getHeight(), 820);
    EXPECT_EQ(hud.slotsTable->getWidth(), 500);
    EXPECT_EQ(hud.actionBar->getWidth(), 500);
    if (hud.gameMenuVisible) {
        EXPECT_EQ(hud.gameMenu->getWidth(), 500 - 2 * zerel::HUD::spacing);
    }
    screenshot("resized-board");
}

// The stage's x range that a label's glyphs cover, as its last layout placed them.
std::pair<float, float> glyphSpan(Label &label) {
    label.validate();
    const GlyphLayout &layout = *label.getGlyphLayout();
    float left = 0, right = 0;
    bool any = false;
    for (const Ref<GlyphLayout::GlyphRun> &run : layout.runs) {
        if (run->width <= 0) continue;
        left = any ? std::min(left, run->x) : run->x;
        right = any ? std::max(right, run->x + run->width) : run->x + run->width;
        any = true;
    }
    if (!any) return {0, 0};
    // Several lines are laid out in a box as wide as the widest, placed in the label by its alignment.
    std::u16string_view text = label.getTextView();
    if (label.getWrap() || text.find(u'\n') != std::u16string_view::npos) {
        float spare = label.getWidth() - layout.width;
        float offset = (label.getLabelAlign() & 8) != 0 ? 0 : (label.getLabelAlign() & 16) != 0 ? spare : spare / 2;
        left += offset;
        right += offset;
    }
    Vector2 from(left, 0), to(right, 0);
    label.localToStageCoordinates(from);
    label.localToStageCoordinates(to);
    return {from.x, to.x};
}

// How the label's laid-out glyphs misread its text: "broken" when a line starts inside a word, "cut" when a
// character of the text is not shown (an ellipsis ends it, or a line ran out); empty when they read it whole.
std::string misreadText(Label &label) {
    label.validate();
    const GlyphLayout &layout = *label.getGlyphLayout();
    const BitmapFont::BitmapFontData &font = label.getStyle()->font->getData();
    std::u16string_view text = label.getTextView();
    // Characters the font has no picture for show nothing, and whitespace may fall at a wrap; so may a no-break
    // space between words too wide together for a line.
    auto space = [&](char16_t ch) { return font.isWhitespace(ch) || ch == u'\u00A0'; };
    auto unseen = [&](char16_t ch) { return space(ch) || !font.hasGlyph(ch); };
    size_t next = 0;
    bool firstLine = true;
    float lineY = 0;
    for (const Ref<GlyphLayout::GlyphRun> &run : layout.runs) {
        bool lineStart = !firstLine && run->y != lineY;
        for (int32_t i = 0; i < run->glyphs.size; i++) {
            auto shown = static_cast<char16_t>(run->glyphs.get(i)->id);
            // A no-break space that parts words is laid out as a plain one.
            size_t at = shown == u' ' ? text.find_first_of(u" \u00A0", next) : text.find(shown, next);
            if (at == std::u16string_view::npos) return "cut";
            for (size_t skipped = next; skipped < at; skipped++)
                if (!unseen(text[skipped])) return "cut";
            if (lineStart && at > 0 && !space(text[at - 1]) && !font.isBreakChar(text[at - 1])) return "broken";
            lineStart = false;
            next = at + 1;
        }
        if (run->glyphs.size > 0) {
            firstLine = false;
            lineY = run->y;
        }
    }
    for (size_t rest = next; rest < text.size(); rest++)
        if (!unseen(text[rest])) return "cut";
    return "";
}

// Every shown label under the group that a player cannot read whole, as "text [left, right]" when its glyphs
// come nearer than the margin to the stage's sides (where the scroll bar runs too) and "text (broken)" or
// "text (cut)" when they misread it.
void textsOutside(Group &group, float width, float margin, std::vector<std::string> &out) {
    auto &children = group.getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor *child = children.get(i).get();
        if (!child->isVisible()) continue;
        if (auto *label = dynamic_cast<Label *>(child)) {
            auto [left, right] = glyphSpan(*label);
            if (right > left && (left < margin - 0.5f || right > width - margin + 0.5f))
                out.push_back(label->getText().toString() + " [" + std::to_string(left) + ", " + std::to_string(right) +
                              "]");
            if (std::string misread = misreadText(*label); !misread.empty())
                out.push_back(label->getText().toString() + " (" + misread + ")");
        }
        if (auto *inner = dynamic_cast<Group *>(child)) textsOutside(*inner, width, margin, out);
    }
}

// Every shown text button under the group that does not lie whole in view: inside the stage and inside the part
// of each scroll pane around it that shows.
void buttonsOutOfView(Group &group, const Rectangle &view, std::vector<std::string> &out) {
    auto &children = group.getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor *child = children.get(i).get();
        if (!child->isVisible()) continue;
        if (auto *button = dynamic_cast<TextButton *>(child); button && !holds(view, stageBounds(*button)))
            out.push_back(button->getLabel()->getText().toString());
        auto *inner = dynamic_cast<Group *>(child);
        if (!inner) continue;
        Rectangle within = view;
        if (dynamic_cast<ScrollPane *>(child)) {
            Rectangle pane = stageBounds(*child);
            float left = std::max(view.x, pane.x), bottom = std::max(view.y, pane.y);
            float right = std::min(view.x + view.width, pane.x + pane.width);
            float top = std::min(view.y + view.height, pane.y + pane.height);
            within = Rectangle(left, bottom, std::max(right - left, 0.0f), std::max(top - bottom, 0.0f));
        }
        buttonsOutOfView(*inner, within, out);
    }
}

// Whether the label's text is too large for it at its style's scale: a word wider than the label, or, for a label
// whose height is fixed, wrapped lines taller than it.
bool tooLargeAtStyleScale(zerel::FittedLabel &label, bool fixedHeight) {
    BitmapFont &font = *label.getStyle()->font;
    std::u16string_view text = label.getTextView();
    GlyphLayout measure;
    for (size_t start = 0; start < text.size();) {
        size_t end = start;
        while (end < text.size() && !font.getData().isWhitespace(text[end]))
            end++;
        measure.setText(font, text.substr(start, end - start));
        if (measure.width > label.getWidth() + 0.5f) return true;
        start = end + 1;
    }
    if (!label.getWrap()) {
        measure.setText(font, text);
        return measure.width > label.getWidth() + 0.5f;
    }
    measure.setText(font, text, Color::WHITE, label.getWidth(), 8, true);
    return fixedHeight && measure.height > label.getHeight() + 0.5f;
}

// The label's lines as its last layout shows them.
std::vector<std::u16string> shownLines(Label &label) {
    label.validate();
    std::vector<std::pair<float, std::u16string>> lines;
    for (const Ref<GlyphLayout::GlyphRun> &run : label.getGlyphLayout()->runs) {
        if (lines.empty() || lines.back().first != run->y) lines.emplace_back(run->y, u"");
        for (int32_t i = 0; i < run->glyphs.size; i++)
            lines.back().second += static_cast<char16_t>(run->glyphs.get(i)->id);
    }
    std::vector<std::u16string> out;
    for (auto &[y, line] : lines)
        out.push_back(line);
    return out;
}

// Whether a "label: value" row breaks inside its label though the label fits one line at the scale the row is
// drawn at: the row then reads "Altars passed" / "by: 1 (+3)" where "Altars passed by:" / "1 (+3)" had room.
bool splitsItsLabel(zerel::FittedLabel &label) {
    const BitmapFont::BitmapFontData &data = label.getStyle()->font->getData();
    std::u16string_view text = label.getTextView();
    // Only a value with its share may start a line; one alone stays with its label.
    size_t colon = text.find(u':');
    if (colon == std::u16string_view::npos || text.find(u'(', colon) == std::u16string_view::npos) return false;
    std::u16string head;
    for (char16_t ch : text.substr(0, colon + 1))
        if (ch != u'\n' && data.hasGlyph(ch)) head += ch;
    BitmapFont &font = *label.getStyle()->font;
    const float style = font.getScaleX(), drawn = static_cast<float>(label.getDrawnScale());
    font.getData().setScale(drawn, drawn);
    GlyphLayout measure;
    measure.setText(font, head);
    font.getData().setScale(style, style);
    if (measure.width > label.getWidth() + 0.5f) return false;
    for (const std::u16string &line : shownLines(label))
        if (line.rfind(head, 0) == 0) return false;
    return true;
}

// A screen the game's texts are checked on: a window of that many points (the phone's default shape fitted to a
// 1280 x 800 desktop when none is given), on a phone or a tablet.
struct TextScreen {
    const char *name;
    double width = 0, height = 0;
    const char *machine = "x86_64";
    double scale = 1;
};

std::ostream &operator<<(std::ostream &out, const TextScreen &screen) {
    return out << screen.name;
}

// The game as it opens on a 1280 x 800 desktop (the default phone fitted to it), on the default phone unfitted,
// and in the narrowest and the landscape windows a player may give it, in one language each.
class GameTexts : public GamePlay, public ::testing::WithParamInterface<std::tuple<const char *, TextScreen>> {
protected:
    GameTexts() : GamePlay(device(std::get<1>(GetParam()))) {}
    static platform::SimulatedDevice device(const TextScreen &screen) {
        if (screen.width <= 0) return platform::SimulatedDevice::fitted(platform::SimulatedDevice(), 1280, 800);
        platform::SimulatedDevice device;
        device.machine = screen.machine;
        device.width = screen.width;
        device.height = screen.height;
        device.scale = screen.scale;
        return device;
    }

    // The screen made current at once, faded in, its texts checked and photographed.
    void visit(const Ref<Screen> &made, const std::string &name) {
        game().switchScreen(made, true);
        frames(16);
        auto *shown = dynamic_cast<zerel::BaseMenuScreen *>(game().getScreen().get());
        ASSERT_NE(shown, nullptr) << name;
        check(*shown->stage, name);
    }

    void check(Stage &stage, const std::string &name) {
        SCOPED_TRACE(name);
        std::vector<std::string> outside;
        textsOutside(stage.getRoot(), stage.getWidth(), static_cast<float>(zerel::HUD::spacing), outside);
        EXPECT_EQ(outside, std::vector<std::string>{});
        // A text takes its style's scale wherever it fits: it steps down only for a word wider than its row, which
        // nothing else would show whole, or for lines taller than a row of fixed height (the status line's bar).
        zerel::HUD *hud = zerel::HUD::getInstanceOrNull();
        const Actor *status = hud ? hud->statusLabel.get() : nullptr;
        // Texts shown together take one size: a text is let off where one beside it whose style is at least as
        // large is too large.
        std::vector<std::pair<zerel::FittedLabel *, bool>> drawnSmall;
        float largestTooLarge = 0;
        std::vector<std::string> offCentre;
        std::function<void(Group &)> walk = [&](Group &group) {
            auto &children = group.getChildren();
            for (int32_t i = 0; i < children.size; i++) {
                Actor *child = children.get(i).get();
                if (!child->isVisible()) continue;
                if (auto *label = dynamic_cast<zerel::FittedLabel *>(child)) {
                    label->validate();
                    bool large = tooLargeAtStyleScale(*label, label == status);
                    if (large) largestTooLarge = std::max(largestTooLarge, label->getStyle()->font->getScaleX());
                    if (label->getDrawnScale() < label->getStyle()->font->getScaleX())
                        drawnSmall.emplace_back(label, large);
                }
                // A button's centred text sits in its middle.
                if (auto *button = dynamic_cast<TextButton *>(child);
                    button && (button->getLabel()->getLabelAlign() & (8 | 16)) == 0) {
                    auto [left, right] = glyphSpan(*button->getLabel());
                    Rectangle bounds = stageBounds(*button);
                    float off = (left + right) / 2 - (bounds.x + bounds.width / 2);
                    if (right > left && std::abs(off) > 1)
                        offCentre.push_back(button->getLabel()->getText().toString() + " " + std::to_string(off));
                }
                if (auto *inner = dynamic_cast<Group *>(child)) walk(*inner);
            }
        };
        walk(stage.getRoot());
        std::vector<std::string> small;
        for (auto [label, large] : drawnSmall)
            if (!large && (label == status || largestTooLarge < label->getStyle()->font->getScaleX()))
                small.push_back(label->getText().toString());
        EXPECT_EQ(offCentre, std::vector<std::string>{}) << "button texts off their middle";
        EXPECT_EQ(small, std::vector<std::string>{}) << "drawn below the text scale";
        // An open dialog shows its buttons without scrolling: it fits, or they stay in view while it scrolls.
        if (hud && hud->stage.get() == &stage && hud->gameMenuVisible) {
            std::vector<std::string> hidden;
            buttonsOutOfView(*hud->gameMenu, Rectangle(0, 0, stage.getWidth(), stage.getHeight()), hidden);
            EXPECT_EQ(hidden, std::vector<std::string>{}) << "buttons out of view";
        }
        // Pictures of four of the languages, for a look by eye.
        for (const char *shown : {"en-", "de-", "fr-", "ru-", "pt_BR-"})
            if (name.rfind(shown, 0) == 0) screenshot("texts-" + name);
    }
};

// Every label of the menu screens, the lobbies and the in-game panels lies inside the screen, and the status line
// stays clear of the action bar's buttons, in both arts.
TEST_P(GameTexts, EveryTextStaysInsideTheScreen) {
    const std::string language = std::get<0>(GetParam());
    const TextScreen &shown = std::get<1>(GetParam());
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->putString("locale", language);
    prefs->flush();
    harness_.launch();
    frames(30);
    // Scores for the descent's lobby: its table of the best runs.
    auto score = zerel::Score::create();
    score->putInteger("total", 1234);
    score->putInteger("depth", 12);
    zerel::ScoreList(Vuz::files->local("fleece-scores.json")).add(score);
    for (bool saTiles : {true, false}) {
        if (game().isSaTilesEnabled() != saTiles) game().setSaTiles(saTiles);
        zerel::MM::INSTANCE().setLocale(language, false);
        const std::string prefix = language + shown.name + (saTiles ? "-" : "-classic-");
        zerel::ZerelGame &g = game();
        visit(make<zerel::MainMenuScreen>(&g), prefix + "main-menu");
        visit(make<zerel::OptionsScreen>(&g), prefix + "options");
        visit(make<zerel::LanguagePickerScreen>(&g), prefix + "languages");
        visit(make<zerel::CreditScreen>(&g), prefix + "credits");
        visit(make<zerel::AchievementsScreen>(&g), prefix + "achievements");
        visit(make<zerel::AchievementDetailScreen>(&g, zerel::Achievements::getArray().front()),
              prefix + "achievement");
        for (auto [type, name] : {std::pair{&zerel::ModeTypes::puzzle, "tutorial-lobby"},
                                  std::pair{&zerel::ModeTypes::fleece, "descent-lobby"},
                                  std::pair{&zerel::ModeTypes::challenge, "challenge-lobby"}}) {
            ASSERT_TRUE(*type) << name;
            g.goToLobby(*type->type, type->maker);
            frames(30);
            auto *lobby = dynamic_cast<zerel::BaseMenuScreen *>(g.getScreen().get());
            ASSERT_NE(lobby, nullptr) << name;
            check(*lobby->stage, prefix + name);
        }

        // The descent: its first panels, the pause menu, and the status line with every prompt.
        g.goToLobby(*zerel::ModeTypes::fleece.type, zerel::ModeTypes::fleece.maker);
        frames(30);
        click(*dynamic_cast<zerel::BaseMenuScreen *>(g.getScreen().get())->stage,
              zerel::MM::format("MENU_FLEECE_EMBARK"));
        frames(60);
        ASSERT_NE(screen<zerel::GameScreen>(), nullptr);
        zerel::HUD &hud = zerel::HUD::getInstance();
        zerel::World &world = zerel::World::getNotNullInstance();
        for (int panel = 0; hud.gameMenuVisible && panel < 6; panel++) {
            check(*hud.stage, prefix + "panel-" + std::to_string(panel));
            hud.gameMenu->hide();
            frames(20);
        }
        world.mode->showPauseMenu();
        frames(20);
        check(*hud.stage, prefix + "pause");
        hud.gameMenu->hide();
        frames(20);
        // The status line clear of the buttons shown, in the bar's height, with all the room they leave it: a hidden
        // warning takes none.
        auto statusFits = [&](const std::string &name) {
            Vector2 buttons(0, 0);
            (hud.warnButton->isVisible() ? hud.warnButton : hud.inspectButton)->localToStageCoordinates(buttons);
            EXPECT_LE(glyphSpan(*hud.statusLabel).second, buttons.x) << name;
            EXPECT_LE(hud.statusLabel->getGlyphLayout()->height, hud.actionBar->getHeight()) << name;
            Table &bar = *hud.actionBar;
            EXPECT_EQ(bar.getColumnWidth(1) > 0, hud.warnButton->isVisible()) << name;
            const float room = bar.getWidth() - bar.getCell(hud.statusLabel.get())->getPadLeft() -
                               bar.getColumnWidth(1) - bar.getColumnWidth(2) - bar.getColumnWidth(3);
            EXPECT_NEAR(hud.statusLabel->getWidth(), room, 1) << name;
        };
        ASSERT_NE(world.player, nullptr);
        zerel::Player &player = *world.player;
        std::vector<zerel::Ability *> prompting{player.inspect.get()};
        for (auto *item : {player.shield.get(), player.sandals.get(), player.spear.get()})
            for (auto &ability : item->abilities)
                prompting.push_back(ability.get());
        for (zerel::Ability *ability : prompting) {
            if (!ability->key) continue;
            player.setTargeting(ability);
            hud.updateStatus();
            frames(2);
            std::string name = prefix + "status-" + *ability->key;
            check(*hud.stage, name);
            statusFits(name);
            player.clearTargeting();
        }
        // With the stalemate warning up, its button takes room from the status line, which still fits.
        world.mode->possibleStalemate("", false);
        frames(2);
        EXPECT_TRUE(hud.warnButton->isVisible());
        for (int shown = 0; hud.gameMenuVisible && shown < 4; shown++) {
            hud.gameMenu->hide();
            frames(20);
        }
        check(*hud.stage, prefix + "warning");
        statusFits(prefix + "warning");
        world.mode->requestStalemateCheck();
        frames(2);
        // The descent's panels, the game-over summary last.
        auto *descent = dynamic_cast<zerel::FleeceMode *>(world.mode.get());
        ASSERT_NE(descent, nullptr);
        auto panel = [&](const std::function<void()> &open, const std::string &name) {
            open();
            frames(20);
            EXPECT_TRUE(hud.gameMenuVisible) << name;
            check(*hud.stage, prefix + name);
            // A row of the score's breakdown too long for one line breaks after its label, which reads whole.
            std::vector<std::string> split;
            std::function<void(Group &)> rows = [&](Group &group) {
                auto &children = group.getChildren();
                for (int32_t i = 0; i < children.size; i++) {
                    if (auto *label = dynamic_cast<zerel::FittedLabel *>(children.get(i).get());
                        label && splitsItsLabel(*label))
                        split.push_back(label->getText().toString());
                    if (auto *inner = dynamic_cast<Group *>(children.get(i).get())) rows(*inner);
                }
            };
            if (name == "score") rows(*hud.gameMenu);
            EXPECT_EQ(split, std::vector<std::string>{}) << prefix + name;
            if (hud.gameMenuVisible) hud.gameMenu->hide();
            frames(20);
        };
        panel([&] { descent->showScoreMenu(); }, "score");
        panel([&] { descent->showPrayersMenu(); }, "prayers");
        panel([&] { descent->showConductMenu(); }, "conduct");
        panel(
            [&] {
                auto inspection = make<zerel::GameMenu::InspectableBuilder>();
                inspection->setInspectable(&player);
                descent->showMenu(inspection);
            },
            "inspect");
        panel([&] { descent->gameOver(false, zerel::MM::format("MENU_MISC_DEPTH")); }, "game-over");

        // The first page of numbered challenges, then the gifts a challenge shows as it begins.
        g.goToLobby(*zerel::ModeTypes::challenge.type, zerel::ModeTypes::challenge.maker);
        frames(30);
        click(*dynamic_cast<zerel::BaseMenuScreen *>(g.getScreen().get())->stage,
              zerel::MM::format("MENU_CHALLENGE_DIFFICULTY_0"));
        frames(30);
        auto *picker = dynamic_cast<zerel::BaseMenuScreen *>(g.getScreen().get());
        ASSERT_NE(picker, nullptr);
        check(*picker->stage, prefix + "challenges");
        Actor *first = findStarting(picker->stage->getRoot(), "#1 ");
        ASSERT_NE(first, nullptr);
        click(*picker->stage, *first);
        frames(60);
        ASSERT_NE(screen<zerel::GameScreen>(), nullptr);
        EXPECT_TRUE(hud.gameMenuVisible);
        check(*zerel::HUD::getInstance().stage, prefix + "gifts");
        if (hud.gameMenuVisible) hud.gameMenu->hide();
        frames(20);

        // A lesson's pause menu, which offers to restart the lesson.
        g.firstPlay();
        frames(60);
        zerel::World &lessonWorld = zerel::World::getNotNullInstance();
        ASSERT_NE(dynamic_cast<zerel::PuzzleMode *>(lessonWorld.mode.get()), nullptr);
        for (int shown = 0; hud.gameMenuVisible && shown < 4; shown++) {
            hud.gameMenu->hide();
            frames(20);
        }
        lessonWorld.mode->showPauseMenu();
        frames(20);
        check(*hud.stage, prefix + "lesson-pause");
        hud.gameMenu->hide();
        frames(20);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryLanguage, GameTexts,
    ::testing::Combine(::testing::Values("en", "de", "fr", "pl", "pt_BR", "pt_PT", "ru"),
                       ::testing::Values(TextScreen{""}, TextScreen{"-unfitted", 390, 844},
                                         TextScreen{"-least", platform::SimulatedDevice::MINIMUM_WIDTH,
                                                    platform::SimulatedDevice::MINIMUM_HEIGHT},
                                         TextScreen{"-240x480", 240, 480}, TextScreen{"-240x520", 240, 520},
                                         TextScreen{"-300x650", 300, 650}, TextScreen{"-800x400", 800, 400},
                                         TextScreen{"-1000x700", 1000, 700},
                                         TextScreen{"-tablet", 768, 1024, "iPad7,5", 2})),
    [](const ::testing::TestParamInfo<std::tuple<const char *, TextScreen>> &info) {
        std::string name = std::string(std::get<0>(info.param)) + std::get<1>(info.param).name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// A window of that many points on the default phone.
platform::SimulatedDevice windowOf(double width, double height) {
    platform::SimulatedDevice device;
    device.width = width;
    device.height = height;
    return device;
}

// The list of achievements in Russian in the least window: its rows' titles take one size and their descriptions
// another, though only some of their words are too wide at the text scale.
class LeastWindow : public GamePlay {
protected:
    LeastWindow()
        : GamePlay(windowOf(platform::SimulatedDevice::MINIMUM_WIDTH, platform::SimulatedDevice::MINIMUM_HEIGHT)) {}
};

TEST_F(LeastWindow, TheAchievementsListTakesOneSize) {
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->putString("locale", "ru");
    prefs->flush();
    harness_.launch();
    frames(30);
    game().switchScreen(make<zerel::AchievementsScreen>(&game()), true);
    frames(16);
    auto *list = screen<zerel::AchievementsScreen>();
    ASSERT_NE(list, nullptr);
    std::set<int32_t> titles, details;
    auto &rows = list->getMenu().scrollingTable->getChildren();
    for (int32_t i = 0; i < rows.size; i++) {
        auto *row = dynamic_cast<zerel::BaseMenu::Selection *>(rows.get(i).get());
        if (!row) continue;
        for (auto [label, sizes] :
             {std::pair{row->title.get(), &titles}, std::pair{row->detailLabel.get(), &details}}) {
            auto &fitted = dynamic_cast<zerel::FittedLabel &>(*label);
            fitted.validate();
            sizes->insert(fitted.getDrawnScale());
        }
    }
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_EQ(details.size(), 1u);
    screenshot("texts-ru-least-achievements-together");
}

// The status line in the default window on a 1366 x 768 desktop, in every language: the prompts of the leap, the
// throw and the bash draw at the text scale (each of their words fits the line), the bar growing with their lines;
// the depth reads on one line, at the text scale where it fits there; and all keep the spacing from the window's
// top edge.
class DefaultWindow : public GamePlay {
protected:
    DefaultWindow() : GamePlay(windowOf(343, 743)) {}
};

TEST_F(DefaultWindow, TheStatusLineKeepsItsSizeInEveryLanguage) {
    auto prefs = IOSPreferences::open(".tavrino");
    prefs->putBoolean("doneFirstPlay", true);
    prefs->flush();
    harness_.launch();
    frames(30);
    game().goToLobby(*zerel::ModeTypes::fleece.type, zerel::ModeTypes::fleece.maker);
    frames(30);
    click(*dynamic_cast<zerel::BaseMenuScreen *>(game().getScreen().get())->stage,
          zerel::MM::format("MENU_FLEECE_EMBARK"));
    frames(60);
    zerel::HUD &hud = zerel::HUD::getInstance();
    for (int shown = 0; hud.gameMenuVisible && shown < 6; shown++) {
        hud.gameMenu->hide();
        frames(20);
    }
    zerel::Player &player = *zerel::World::getNotNullInstance().player;
    auto &status = dynamic_cast<zerel::FittedLabel &>(*hud.statusLabel);
    const float top = hud.stage->getHeight();
    for (const char *language : {"en", "de", "fr", "pl", "pt_BR", "pt_PT", "ru"}) {
        zerel::MM::INSTANCE().setLocale(language, false);
        std::vector<zerel::Ability *> shown{nullptr};
        for (auto *item : {player.shield.get(), player.sandals.get(), player.spear.get()})
            for (auto &ability : item->abilities)
                if (ability->key) shown.push_back(ability.get());
        for (zerel::Ability *ability : shown) {
            if (ability) player.setTargeting(ability);
            hud.updateStatus();
            frames(3);
            const std::string name = std::string(language) + " " + status.getText().toString();
            status.validate();
            // The depth's title where a prompt leaves the status line to it.
            const bool depth = status.getText().toString().rfind(zerel::MM::format("MENU_MISC_DEPTH"), 0) == 0;
            GlyphLayout whole;
            whole.setText(*status.getStyle()->font, status.getTextView());
            if (!depth || whole.width <= status.getWidth() + 0.5f) {
                EXPECT_EQ(status.getDrawnScale(), zerel::HUD::smallTextScale) << name;
            }
            if (depth) {
                EXPECT_EQ(shownLines(status).size(), 1u) << name;
            }
            Vector2 labelTop(0, status.getHeight());
            status.localToStageCoordinates(labelTop);
            EXPECT_LE(labelTop.y, top - static_cast<float>(zerel::HUD::spacing) + 0.5f) << name;
            EXPECT_LE(status.getGlyphLayout()->height, status.getHeight() + 0.5f) << name;
            if (ability) player.clearTargeting();
        }
    }
}

// A new player starts in the first lesson; after its welcome, one click on the exit the hand points at walks
// the warrior there (no demon is on the board, so nothing asks for a second touch).
TEST_F(GamePlay, TheFirstLessonWalksOnOneClick) {
    harness_.launch();
    frames(40);
    zerel::World &world = zerel::World::getNotNullInstance();
    auto *lesson = dynamic_cast<zerel::PuzzleMode *>(world.mode.get());
    ASSERT_NE(lesson, nullptr);
    ASSERT_EQ(lesson->currentPuzzle, &zerel::PuzzleEnum::BASIC_MOVE());
    Stage &hud = *zerel::HUD::getInstance().stage;
    click(hud, zerel::MM::format("MENU_MISC_OK"));
    frames(40);

    zerel::Tile *exit = world.level->exitTile.get();
    ASSERT_EQ(world.player->tutorialTargetTile, exit);
    // The middle of the screen points that fall on the exit.
    float sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < Vuz::graphics->getHeight(); y += 2)
        for (int x = 0; x < Vuz::graphics->getWidth(); x += 2)
            if (world.camera->getTileAtScreen(float(x), float(y), true).get() == exit) {
                sumX += float(x);
                sumY += float(y);
                count++;
            }
    ASSERT_GT(count, 0);
    int x = static_cast<int>(sumX / float(count)), y = static_cast<int>(sumY / float(count));
    test::desktop::mouseButton(true, x, y);
    frames(1);
    test::desktop::mouseButton(false, x, y);
    frames(1);
    EXPECT_TRUE(world.player->isTurnTaken() || world.player->getTile() != world.level->startTile.get());
    // The walk is one step a turn; give it the frames of a long one.
    for (int frame = 0; frame < 600 && world.player->getTile() != exit; frame++)
        frames(1);
    screenshot("play-lesson-1-one-click");
    EXPECT_TRUE(lesson->currentPuzzle != &zerel::PuzzleEnum::BASIC_MOVE() || world.player->getTile() == exit);
}

// The pause menu, opened with the HUD's menu button over the first lesson's board, shows over the board
// standing still as one picture: the launched game's frame shows the dimmed board and the panel, and the
// picture goes when the menu closes.
TEST_F(GamePlay, ThePauseMenuShowsOverTheStillBoard) {
    harness_.launch();
    frames(40);
    zerel::HUD &hud = zerel::HUD::getInstance();
    if (hud.gameMenuVisible) hud.gameMenu->hide();
    frames(40);
    auto *board = screen<zerel::GameScreen>();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(hud.gameMenuVisible);
    EXPECT_EQ(board->boardUnderMenu, nullptr);
    // The menu button ends the action bar.
    auto &bar = hud.actionBar->getChildren();
    click(*hud.stage, *bar.get(bar.size - 1));
    frames(60);
    ASSERT_TRUE(hud.gameMenuVisible);
    EXPECT_NE(board->boardUnderMenu, nullptr);
    EXPECT_GE(screenshot("play-paused"), 8u);
    click(*hud.stage, zerel::MM::format("MENU_PAUSE_RESUME"));
    frames(30);
    EXPECT_FALSE(hud.gameMenuVisible);
    EXPECT_EQ(board->boardUnderMenu, nullptr);
}

} // namespace
} // namespace vuz
