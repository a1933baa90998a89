// The styles of the scrolling and windowing widgets read from skin files by their default tags, and the
// widgets built from a skin's named styles.
#include <gtest/gtest.h>

#include "support/HeadlessApplication.h"
#include "support/scene/SceneSetup.h"
#include "support/scene/SkinFixture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Skin.h"
#include "vuz/scenes/scene2d/ui/SplitPane.h"
#include "vuz/scenes/scene2d/ui/Window.h"

namespace vuz {
namespace {

// Each test loads style text into a fresh skin, then compares what the widgets hold with the
// objects the skin returns under the same names.
class PaneSkinTest : public test::SkinFixture {
protected:
    // The body runs before the members are destroyed, so the application still exists while the
    // skin is disposed.
    ~PaneSkinTest() override { skin->dispose(); }

    // The panes' gesture detectors need an application.
    test::HeadlessApplication app{nullptr};
    // Members are built in declaration order, so the application is already there when the skin is
    // made.
    Ref<Skin> skin = make<Skin>(atlas());
};

TEST_F(PaneSkinTest, ScrollPaneStylesReadByTheirTag) {
    skin->load(skinFile("{ ScrollPaneStyle: { default: { background: frame, vScrollKnob: plain },"
                        " bare: { parent: default, background: null, corner: frame } } }"));
    // With no style name the pane takes the one called "default". It needs no content, as only its
    // style is examined.
    auto pane = make<ScrollPane>(nullptr, skin);
    EXPECT_EQ(pane->getStyle()->background, skin->getDrawable("frame"));
    EXPECT_EQ(pane->getStyle()->vScrollKnob, skin->getDrawable("plain"));
    auto bare = make<ScrollPane>(nullptr, skin, "bare");
    // An explicit null overrides the parent's background, while vScrollKnob, which "bare" leaves
    // out, still comes from "default".
    EXPECT_EQ(bare->getStyle()->background, nullptr);
    EXPECT_EQ(bare->getStyle()->corner, skin->getDrawable("frame"));
    EXPECT_EQ(bare->getStyle()->vScrollKnob, skin->getDrawable("plain"));
    // The copy shares all six drawables.
    ScrollPane::ScrollPaneStyle copy(*bare->getStyle());
    EXPECT_EQ(copy.corner, bare->getStyle()->corner);
    EXPECT_EQ(copy.vScrollKnob, bare->getStyle()->vScrollKnob);
}

TEST_F(PaneSkinTest, SplitPaneStylesByOrientation) {
    skin->load(
        skinFile("{ SplitPaneStyle: { default-horizontal: { handle: frame }, default-vertical: { handle: plain } } }"));
    auto first = test::actorAt(0, 0, 1, 1), second = test::actorAt(0, 0, 1, 1);
    // Without a name the vertical flag chooses the style: false gives default-horizontal, true
    // default-vertical.
    EXPECT_EQ(make<SplitPane>(first, second, false, skin)->getStyle()->handle, skin->getDrawable("frame"));
    EXPECT_EQ(make<SplitPane>(first, second, true, skin)->getStyle()->handle, skin->getDrawable("plain"));
    // A given name wins over the flag: this pane is vertical, yet it has the horizontal style's
    // handle.
    EXPECT_EQ(make<SplitPane>(first, second, true, skin, "default-horizontal")->getStyle()->handle,
              skin->getDrawable("frame"));
}

TEST_F(PaneSkinTest, WindowStylesWithTheirTitleFont) {
    skin->load(skinFile("{ BitmapFont: { small: { file: font.fnt } },"
                        " WindowStyle: { default: { titleFont: small, background: frame, stageBackground: plain },"
                        " tinted: { parent: default, titleFontColor: { r: 1 } } } }"));
    auto window = make<Window>("Ab", skin);
    EXPECT_EQ(window->getStyle()->titleFont, skin->getFont("small"));
    // The file names no title colour here, so the style's white stays.
    EXPECT_EQ(window->getStyle()->titleFontColor, Color(1, 1, 1, 1));
    EXPECT_EQ(window->getBackground(), skin->getDrawable("frame"));
    EXPECT_EQ(window->getSkin(), skin);
    auto tinted = make<Window>("Ab", skin, "tinted");
    // Read from the label, so the colour must have travelled from the window's style into the
    // label's own. The file gives only r: green and blue become 0 and alpha 1.
    EXPECT_EQ(tinted->getTitleLabel()->getStyle()->fontColor, Color(1, 0, 0, 1));
    EXPECT_EQ(tinted->getStyle()->stageBackground, skin->getDrawable("plain"));
}

} // namespace
} // namespace vuz
