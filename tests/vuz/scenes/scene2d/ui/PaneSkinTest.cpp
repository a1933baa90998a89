// The styles of the scrolling and windowing widgets read from skin files by their default tags, and the
// widgets built from a skin's named styles.
#include <gtest/gtest.h>

#include "support/HeadlessApplication.h"
#include "support/scene/SkinFixture.h"
#include "vuz/scenes/scene2d/ui/ScrollPane.h"
#include "vuz/scenes/scene2d/ui/Skin.h"

namespace vuz {
namespace {

class PaneSkinTest : public test::SkinFixture {
protected:
    ~PaneSkinTest() override { skin->dispose(); }

    // The panes' gesture detectors need an application.
    test::HeadlessApplication app{nullptr};
    Ref<Skin> skin = make<Skin>(atlas());
};

TEST_F(PaneSkinTest, ScrollPaneStylesReadByTheirTag) {
    skin->load(skinFile("{ ScrollPaneStyle: { default: { background: frame, vScrollKnob: plain },"
                        " bare: { parent: default, background: null, corner: frame } } }"));
    auto pane = make<ScrollPane>(nullptr, skin);
    EXPECT_EQ(pane->getStyle()->background, skin->getDrawable("frame"));
    EXPECT_EQ(pane->getStyle()->vScrollKnob, skin->getDrawable("plain"));
    auto bare = make<ScrollPane>(nullptr, skin, "bare");
    EXPECT_EQ(bare->getStyle()->background, nullptr);
    EXPECT_EQ(bare->getStyle()->corner, skin->getDrawable("frame"));
    EXPECT_EQ(bare->getStyle()->vScrollKnob, skin->getDrawable("plain"));
    // The copy shares all six drawables.
    ScrollPane::ScrollPaneStyle copy(*bare->getStyle());
    EXPECT_EQ(copy.corner, bare->getStyle()->corner);
    EXPECT_EQ(copy.vScrollKnob, bare->getStyle()->vScrollKnob);
}

} // namespace
} // namespace vuz
