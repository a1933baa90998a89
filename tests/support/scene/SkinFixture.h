#pragma once
// A fixture for skins and the widgets drawn from them: a hand-made atlas ("ui/ui.atlas" over a 64 x 64 page
// "ui/page.png") and a small bitmap font ("ui/font.fnt", whose page is the atlas region "font") in the
// Internal folder of temporary files, a headless GL context with the test graphics service, and a recording
// batch. The atlas regions:
//     frame     12 x 12 at (0, 0), split 4, 4, 4, 4, pad 1, 2, 3, 4: red border, green centre
//     turned    rotated, 8 x 4 packed at (16, 0)
//     stripped  6 x 8 packed at (24, 0) of a 10 x 12 original
//     walk      indexes 0, 1 and 3, 4 x 4 each
//     plain     24 x 16 at (0, 24), blue
//     font      32 x 32 at (32, 32), white (so every glyph draws solid)
// The font has A, b, M, g (below the baseline), "." and the space.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/TempFiles.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "support/scene/RecordingBatch.h"
#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/Actor.h"

namespace vuz {
class BitmapFont;
class Drawable;
class TextureAtlas;
} // namespace vuz

namespace vuz::test {

// Style records of the skin reader's rules, tagged "TestStyle" and "DerivedTestStyle" where a test adds them.
class TestStyle : public Object {
public:
    Ref<BitmapFont> font;
    std::optional<Color> fontColor;
    Ref<Drawable> background;
    float size = 0;
    std::optional<std::string> some_text;
};
class DerivedTestStyle : public TestStyle {
public:
    Ref<Drawable> extra;
    Ref<TestStyle> nested;
};
// An actor whose style operations are described by name.
class StyledActor : public Actor {
public:
    Ref<TestStyle> style;
    Ref<TestStyle> getStyle() { return style; }
    void setStyle(Ref<TestStyle> newStyle) { style = std::move(newStyle); }
};

class SkinFixture : public ::testing::Test {
protected:
    static const char *const PACK;
    static const char *const FONT;

    // The GL context's size (its frame buffer, for pixel checks and screenshots).
    explicit SkinFixture(int contextWidth = 64, int contextHeight = 64);

    // The atlas read from its file, with its page texture.
    Ref<TextureAtlas> atlas();
    // Writes a skin file under the Internal folder and returns its handle.
    Ref<FileHandle> skinFile(const std::string &json, const std::string &path = "ui/skin.json");

    GLContext context;
    TestGraphics graphics;
    TempFiles files;
    Ref<RecordingBatch> batch = make<RecordingBatch>();
};

} // namespace vuz::test
