// The game's texts in a real X11 window on a virtual desktop with a window manager (Xvfb and openbox), in the
// languages whose words run longest, resized from outside as the player drags the window's edge and opened at the
// size: the texts of one list or dialog take one size, the depth reads on one line, and a dialog taller than the
// window shows that it scrolls; what the X server shows is what a window opened at the size shows.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backends/ios/IOSPreferences.h"
#include "backends/ios/launcher/GameDriver.h"
#include "engine/HUD/HUD.h"
#include "engine/entity/Player.h"
#include "engine/managers/MM.h"
#include "engine/menu/BaseMenu.h"
#include "engine/menu/FittedLabel.h"
#include "engine/menu/GameMenu.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/World.h"
#include "game/features/Altar.h"
#include "game/mode/FleeceMode.h"
#include "game/screens/BaseMenuScreen.h"
#include "game/upgrades/Choice.h"
#include "game/zone/FleeceZone.h"
#include "platform/UIKit/SimulatedDevice.h"
#include "platform/UIKit/UIWindow.h"
#include "support/ios/DesktopWindow.h"
#include "support/ios/VirtualDisplay.h"
#include "vuz/Preferences.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/GlyphLayout.h"
#include "vuz/math/MathUtils.h"
#include "vuz/math/RandomXS128.h"
#include "vuz/math/Vector2.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"

namespace vuz {
namespace {

namespace window = test::desktopwindow;
using zerel::MM;

struct Desktop {
    Desktop() {
        if (test::VirtualDisplay::installed()) test::VirtualDisplay::shared();
    }
};

// What the case shows.
enum class Shown { Achievements, DescentDepth, ChallengeDepth, AltarDialog };

struct Case {
    const char *name;
    const char *language;
    int width, height;
    Shown shown;
};

std::ostream &operator<<(std::ostream &out, const Case &shown) {
    return out << shown.name;
}

class WindowTexts : private Desktop, public test::GameDriver, public ::testing::WithParamInterface<Case> {
protected:
    WindowTexts() : GameDriver("x11") {}

    void SetUp() override {
        if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        ASSERT_TRUE(test::VirtualDisplay::shared().up()) << "Xvfb did not start";
        if (!test::VirtualDisplay::shared().managed())
            GTEST_SKIP() << "openbox is not installed (Debian package openbox)";
        if (!window::canAskSize()) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    }

    SDL_Window *native() { return harness().system().keyWindow()->nativeWindow(); }

    // A returning player in the case's language on fresh files, in a window of that size, on the case's screen.
    void open(int width, int height) {
        auto device = [&] {
            platform::SimulatedDevice chosen;
            chosen.width = width;
            chosen.height = height;
            platform::SimulatedDevice::use(chosen);
            auto prefs = IOSPreferences::open(".tavrino");
            prefs->putBoolean("doneFirstPlay", true);
            prefs->putString("locale", GetParam().language);
            prefs->flush();
        };
        launchFresh(device);
        settle();
        switch (GetParam().shown) {
        case Shown::Achievements:
            click(*menuScreen()->stage, MM::format("MENU_ACH_TITLE"));
            settle();
            break;
        case Shown::ChallengeDepth:
            beginChallenge(1);
            break;
        case Shown::DescentDepth:
        case Shown::AltarDialog:
            click(*menuScreen()->stage, MM::format("MENU_MAIN_FLEECE"));
            settle();
            MathUtils::random_().setSeed(46);
            click(*menuScreen()->stage, MM::format("MENU_FLEECE_EMBARK"));
            settle();
            dismissMenus();
            if (GetParam().shown == Shown::AltarDialog) prayAtTheAltar();
            break;
        }
    }

    // The level's altar brought beside the warrior, and the warrior steps against it.
    void prayAtTheAltar() {
        zerel::World &world = zerel::World::getNotNullInstance();
        Ref<zerel::Altar> altar = dynamic_cast<zerel::FleeceMode &>(*world.mode).hz->currentAltar;
        ASSERT_NE(altar, nullptr);
        zerel::Tile *here = world.player->getTile();
        for (int32_t dir = 0; dir < 6; dir++) {
            Ref<zerel::Tile> next = here->getTileInDir(dir);
            int x = 0, y = 0;
            if (!next || next->isBlocked() || !next->getEntities().empty() ||
                &next->getTerrain() != &zerel::Terrain::FLOOR() || !tilePoint(hud(), *next, x, y))
                continue;
            altar->setAndMoveToTile(next.get());
            clickAt(x, y);
            for (int i = 0; i < 60 && !hud().gameMenuVisible; i++)
                frames(1);
            ASSERT_TRUE(hud().gameMenuVisible) << "the altar offers nothing";
            frames(15);
            return;
        }
        FAIL() << "no free tile beside the warrior";
    }

    // The window manager's answer to the size asked for from outside, once the game has it.
    void askSize(int width, int height) {
        ASSERT_TRUE(window::askSize(native(), width, height)) << "xdotool failed";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int w = 0, h = 0;
        while (std::chrono::steady_clock::now() < deadline && (w != width || h != height)) {
            frames(1);
            SDL_GetWindowSize(native(), &w, &h);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
        frames(10);
    }

    // What the X server shows once the screen is still; the GL view's picture goes into the build folder.
    window::Picture shown(const std::string &name) {
        stillFrame();
        window::Picture still = window::captureStill(native());
        screenshot(name);
        return still;
    }
};

// The texts under the group as the player reads their sizes: each with the scale it is drawn at and the scale its
// style gives it.
struct ShownText {
    std::string text;
    int32_t drawn, style;
};

void shownTexts(Group &group, std::vector<ShownText> &out) {
    auto &children = group.getChildren();
    for (int32_t i = 0; i < children.size; i++) {
        Actor *child = children.get(i).get();
        if (!child->isVisible()) continue;
        if (auto *label = dynamic_cast<Label *>(child)) {
            label->validate();
            auto style = static_cast<int32_t>(label->getStyle()->font->getScaleX());
            auto *fitted = dynamic_cast<zerel::FittedLabel *>(label);
            out.push_back({label->getText().toString(), fitted ? fitted->getDrawnScale() : style, style});
        }
        if (auto *inner = dynamic_cast<Group *>(child)) shownTexts(*inner, out);
    }
}

// The texts of one list or dialog that are drawn larger than another its style draws at least as large: texts of one
// style scale take one size, and a description never outgrows its name.
std::vector<std::string> mixedSizes(Group &set) {
    std::vector<ShownText> texts;
    shownTexts(set, texts);
    std::vector<std::string> out;
    for (const ShownText &large : texts)
        for (const ShownText &small : texts)
            if (small.style >= large.style && small.drawn < large.drawn) {
                out.push_back(large.text + " at " + std::to_string(large.drawn) + " beside " + small.text + " at " +
                              std::to_string(small.drawn));
                break;
            }
    return out;
}

// The status line's lines, and whether its glyphs stay inside it.
std::string statusLines(zerel::HUD &hud) {
    Label &status = *hud.statusLabel;
    status.validate();
    std::set<float> lines;
    for (const Ref<GlyphLayout::GlyphRun> &run : status.getGlyphLayout()->runs)
        lines.insert(run->y);
    return status.getText().toString() + " in " + std::to_string(lines.size()) + " lines" +
           (status.getGlyphLayout()->width <= status.getWidth() + 0.5f ? "" : " wider than the line");
}

// The pixels of the window that the dialog's scroll knob takes: those that change as it fades, between a picture of
// the dialog just shown and one of it still.
struct Knob {
    int left = -1, right = -1;
};

Knob knobIn(const window::Picture &shown, const window::Picture &faded) {
    Knob knob;
    if (shown.width != faded.width || shown.height != faded.height) return knob;
    for (size_t i = 0; i < shown.pixels.size(); i++)
        if (shown.pixels[i] != faded.pixels[i]) {
            int x = static_cast<int>(i % static_cast<size_t>(shown.width));
            knob.left = knob.left < 0 ? x : std::min(knob.left, x);
            knob.right = std::max(knob.right, x);
        }
    return knob;
}

TEST_P(WindowTexts, ShowAsInAWindowOpenedAtTheSize) {
    const Case &shown = GetParam();
    // What the case checks on the screen shown, the way the size was reached named; a dialog's knob in the picture
    // taken as it shows (just opened, or just resized) and once it has faded.
    auto check = [&](const std::string &way, const window::Picture &first, const window::Picture &still) {
        SCOPED_TRACE(way);
        switch (shown.shown) {
        case Shown::Achievements:
            EXPECT_EQ(mixedSizes(menuScreen()->getMenu()), std::vector<std::string>{});
            break;
        case Shown::DescentDepth:
        case Shown::ChallengeDepth: {
            std::string depth = MM::format("MENU_MISC_DEPTH");
            std::string lines = statusLines(hud());
            EXPECT_EQ(lines.rfind(depth, 0), 0u) << lines;
            EXPECT_NE(lines.find(" in 1 lines"), std::string::npos) << lines;
            EXPECT_EQ(lines.find("wider"), std::string::npos) << lines;
            break;
        }
        case Shown::AltarDialog: {
            zerel::GameMenu &dialog = *hud().gameMenu;
            ASSERT_TRUE(hud().gameMenuVisible);
            EXPECT_EQ(mixedSizes(dialog), std::vector<std::string>{});
            // The knob shows where the dialog scrolls, apart from the frame: a knob along the frame's inner edge
            // reads as a thicker frame.
            Knob knob = knobIn(first, still);
            const float frame = zerel::HUD::windowPatch->getRightWidth();
            Vector2 inner(dialog.getWidth() - frame, 0);
            dialog.localToStageCoordinates(inner);
            EXPECT_EQ(knob.right >= 0, dialog.scroll->getMaxY() > 0) << "a knob shows where the dialog scrolls";
            if (knob.right >= 0) {
                EXPECT_LE(static_cast<float>(knob.right), inner.x - frame - 1) << "the frame ends at " << inner.x;
            }
            break;
        }
        }
    };
    const std::string name = std::string("window-texts-") + shown.name;
    open(330, 720);
    askSize(shown.width, shown.height);
    window::Picture resizedFirst = this->shown(name + "-resized-first");
    frames(150);
    window::Picture resized = this->shown(name + "-resized");
    check("resized", resizedFirst, resized);
    open(shown.width, shown.height);
    window::Picture openedFirst = this->shown(name + "-opened-first");
    frames(150);
    window::Picture opened = this->shown(name + "-opened");
    check("opened", openedFirst, opened);
    EXPECT_EQ(window::differing(resized, opened), 0u)
        << "of " << resized.pixels.size() << " pixels differ from a window opened at the size";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowTexts,
    ::testing::Values(Case{"RussianAchievements", "ru", 300, 650, Shown::Achievements},
                      Case{"RussianAchievementsAtTheLeastSize", "ru", 264, 440, Shown::Achievements},
                      Case{"PortugueseDepth", "pt_BR", 343, 743, Shown::DescentDepth},
                      Case{"PortugueseChallengeDepth", "pt_BR", 343, 743, Shown::ChallengeDepth},
                      Case{"PolishDepthAtTheLeastSize", "pl", 264, 440, Shown::DescentDepth},
                      Case{"PolishChallengeDepthAtTheLeastSize", "pl", 264, 440, Shown::ChallengeDepth},
                      Case{"PortugueseAltar", "pt_BR", 343, 743, Shown::AltarDialog},
                      Case{"EnglishAltar", "en", 343, 743, Shown::AltarDialog},
                      Case{"RussianAltarAtTheLeastSize", "ru", 264, 440, Shown::AltarDialog}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
} // namespace vuz
