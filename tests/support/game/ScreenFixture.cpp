/*
 * Shows screens on the fake game and lets a test find, tap, read and photograph what is on their
 * stages. The HUD is built first, so the inherited helpers can be used as well. Lookups walk the
 * actor tree by label text, and a tap goes from the found actor to stage coordinates and then in
 * through the stage's touch handling.
 */
#include "support/game/ScreenFixture.h"

#include <gtest/gtest.h>

#include "engine/menu/BaseMenu.h"
#include "game/screens/Screens.h"
#include "vuz/scenes/scene2d/Group.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/ui/Label.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/scenes/scene2d/ui/TextButton.h"
#include "vuz/utils/SnapshotArray.h"

namespace zerel::test {

namespace {

// Copies the references, so the caller's loop holds each child and does not depend on the group
// staying unchanged.
std::vector<vuz::Ref<vuz::Actor>> childrenOf(vuz::Group &group) {
    auto &children = group.getChildren();
    std::vector<vuz::Ref<vuz::Actor>> out;
    for (int32_t i = 0; i < children.size; i++)
        out.push_back(children.get(i));
    return out;
}

} // namespace

ScreenFixture::ScreenFixture(bool saTiles, std::array<float, 2> insets) : HudFixture(saTiles) {
    build(256, 320, insets);
    registerScreens();
}

void ScreenFixture::showNow(const vuz::Ref<vuz::Screen> &screen) {
    base.game.setScreen(screen);
}

vuz::Ref<vuz::Screen> ScreenFixture::current() {
    return base.game.getScreen();
}

void ScreenFixture::runStage(vuz::Stage &stage, float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.0f)
        stage.act(1 / 60.0f);
}

void ScreenFixture::tapOn(vuz::Stage &stage, vuz::Actor &actor) {
    // Drawn once first: scroll panes place their contents as they draw. An actor in a scroll pane is
    // scrolled into view, as the player would scroll before tapping it.
    stage.draw();
    // Climbs from the actor towards the root and stops at the nearest scroll pane; panes further
    // out are not scrolled. Without a pane the loop ends at the root and changes nothing.
    for (vuz::Actor *child = &actor; child->getParent(); child = child->getParent()) {
        auto *pane = dynamic_cast<vuz::ScrollPane *>(child->getParent());
        if (!pane) continue;
        vuz::Vector2 corner(0, 0);
        // The actor's corner is expressed in the coordinates of the pane's content, which is what
        // scrollTo is given.
        actor.localToAscendantCoordinates(pane->getWidget().get(), corner);
        pane->layout();
        pane->scrollTo(corner.x, corner.y, actor.getWidth(), actor.getHeight(), false, true);
        pane->updateVisualScroll();
        stage.draw();
        break;
    }
    // Taken only after scrolling, since that moves the actor on the stage.
    auto centre = onStage(actor, actor.getWidth() / 2, actor.getHeight() / 2);
    int sx = static_cast<int>(centre.x), sy = base.scope.graphics.height - static_cast<int>(centre.y);
    stage.touchDown(sx, sy, 0, 0);
    stage.touchUp(sx, sy, 0, 0);
}

void ScreenFixture::tapText(vuz::Stage &stage, const std::string &text) {
    stage.draw();
    vuz::Actor *found = findText(stage.getRoot(), text);
    // On failure this returns from tapText only; the calling test goes on.
    ASSERT_NE(found, nullptr) << "no label reads " << text;
    tapOn(stage, *found);
}

// Searches depth first for an exact text and gives the first match, or null. For a label inside a
// button the button is returned, and with nested buttons the outermost below root wins, as each
// level replaces the result on the way back.
vuz::Actor *ScreenFixture::findText(vuz::Group &root, const std::string &text) {
    for (auto &child : childrenOf(root)) {
        if (auto *label = dynamic_cast<vuz::Label *>(child.get()); label && label->getText().toString() == text)
            return label;
        if (auto *group = dynamic_cast<vuz::Group *>(child.get())) {
            if (vuz::Actor *inner = findText(*group, text)) {
                // A button answers for the labels inside it.
                return dynamic_cast<vuz::Button *>(group) ? group : inner;
            }
        }
    }
    return nullptr;
}

// An actor's own text comes before those of its children. One that is neither label nor group
// gives an empty list.
std::vector<std::string> ScreenFixture::texts(vuz::Actor &actor) {
    std::vector<std::string> out;
    if (auto *label = dynamic_cast<vuz::Label *>(&actor)) out.push_back(label->getText().toString());
    if (auto *group = dynamic_cast<vuz::Group *>(&actor))
        for (auto &child : childrenOf(*group))
            for (auto &text : texts(*child))
                out.push_back(text);
    return out;
}

// One line per child of the item table, so labels "Sound" and "On" in one child give "Sound | On".
// A child without text still adds an empty line, which keeps the positions in step with the table.
std::vector<std::string> ScreenFixture::rows(BaseMenu &menu) {
    menu.validate();
    std::vector<std::string> out;
    for (auto &child : childrenOf(*menu.itemTable)) {
        std::string line;
        for (auto &text : texts(*child))
            line += (line.empty() ? "" : " | ") + text;
        out.push_back(line);
    }
    return out;
}

// Draws just this stage over a cleared dark grey frame, and returns the pixels with the bottom row
// first.
std::vector<uint32_t> ScreenFixture::photograph(vuz::Stage &stage, const std::string &name) {
    auto &gl = base.scope.context.gl();
    gl.glClearColor(0.1f, 0.1f, 0.1f, 1);
    gl.glClear(0x4000);
    stage.draw();
    return save(name);
}

} // namespace zerel::test
