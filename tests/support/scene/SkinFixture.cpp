/*
 * Describes the test styles and the styled actor to the reflection registry, and writes the atlas,
 * the font and the page image they are drawn from into temporary files. The constructor only puts
 * files on disk; a test then loads them through atlas() or adds its own JSON through skinFile().
 * The texts and the painted rectangles describe the same page, so a region moved in one must be
 * moved in the other.
 */
#include "support/scene/SkinFixture.h"

#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/scenes/scene2d/utils/Drawable.h"
#include "vuz/utils/reflect/Class.h"

// The strings are the names the fields are described under, and are written out by hand: a renamed
// member needs its string changed too.
VUZ_TYPE(vuz::test::TestStyle) {
    using T = vuz::test::TestStyle;
    type.constructor()
        .field("font", &T::font)
        .field("fontColor", &T::fontColor)
        .field("background", &T::background)
        .field("size", &T::size)
        .field("some_text", &T::some_text);
}

VUZ_TYPE(vuz::test::DerivedTestStyle) {
    using T = vuz::test::DerivedTestStyle;
    type.base<vuz::test::TestStyle>().constructor().field("extra", &T::extra).field("nested", &T::nested);
}

// Only the two operations are described, not the style field itself.
VUZ_TYPE(vuz::test::StyledActor) {
    using T = vuz::test::StyledActor;
    type.base<vuz::Actor>().constructor().method("getStyle", &T::getStyle).method("setStyle", &T::setStyle);
}

namespace vuz::test {

// The sizes leave something to check. The split of 12 x 12 "frame" leaves a centre of 12 - 4 - 4 =
// 4 pixels each way. "stripped" has 6 of its 10 columns packed with 1 cut on the left, so 3 were
// cut on the right. "walk" has no index 2, so its indexes are not simply positions in a list.
const char *const SkinFixture::PACK = "page.png\n"
                                      "size: 64, 64\n"
                                      "filter: Nearest, Nearest\n"
                                      "repeat: none\n"
                                      "frame\n  xy: 0, 0\n  size: 12, 12\n  split: 4, 4, 4, 4\n  pad: 1, 2, 3, 4\n"
                                      "turned\n  rotate: true\n  xy: 16, 0\n  size: 8, 4\n"
                                      "stripped\n  xy: 24, 0\n  size: 6, 8\n  orig: 10, 12\n  offset: 1, 2\n"
                                      "walk\n  xy: 0, 16\n  size: 4, 4\n  index: 0\n"
                                      "walk\n  xy: 4, 16\n  size: 4, 4\n  index: 1\n"
                                      "walk\n  xy: 12, 16\n  size: 4, 4\n  index: 3\n"
                                      "plain\n  xy: 0, 24\n  size: 24, 16\n"
                                      "font\n  xy: 32, 32\n  size: 32, 32\n";

// No font.png is ever written by the constructor, so a loader has to be handed the atlas region
// instead. "M" ends at 1 + 9 = 10, on the base line, while "g" ends at 5 + 8 = 13, three pixels
// below it.
const char *const SkinFixture::FONT =
    "info face=\"t\" size=10 padding=1,1,1,1 spacing=0,0\n"
    "common lineHeight=12 base=10 scaleW=32 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"font.png\"\n"
    "chars count=6\n"
    "char id=65 x=1 y=1 width=5 height=7 xoffset=0 yoffset=2 xadvance=6 page=0 chnl=0\n"
    "char id=98 x=7 y=1 width=5 height=8 xoffset=0 yoffset=1 xadvance=6 page=0 chnl=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=0\n"
    "char id=77 x=13 y=1 width=7 height=9 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=0\n"
    "char id=46 x=21 y=1 width=2 height=2 xoffset=0 yoffset=8 xadvance=3 page=0 chnl=0\n"
    "char id=103 x=24 y=1 width=5 height=8 xoffset=0 yoffset=5 xadvance=6 page=0 chnl=0\n";

SkinFixture::SkinFixture(int contextWidth, int contextHeight) : context(GLContext::ES2, contextWidth, contextHeight) {
    TempFiles::put(files.internalRoot() / "ui/ui.atlas", PACK);
    TempFiles::put(files.internalRoot() / "ui/font.fnt", FONT);
    Pixmap page(64, 64, Pixmap::Format::RGBA8888);
    page.setColor(1, 0, 0, 1);
    page.fillRectangle(0, 0, 12, 12);
    page.setColor(0, 1, 0, 1);
    // Painted over the red square, which leaves a red border 4 pixels wide, as wide as the splits
    // of "frame".
    page.fillRectangle(4, 4, 4, 4);
    page.setColor(0, 0, 1, 1);
    page.fillRectangle(0, 24, 24, 16);
    page.setColor(1, 1, 1, 1);
    page.fillRectangle(32, 32, 32, 32);
    // Saved beside ui.atlas because the atlas names its page without a folder.
    PixmapIO::writePNG(make<FileHandle>((files.internalRoot() / "ui/page.png").string()), page);
}

// Reads the file anew, so two calls give two separate atlases.
Ref<TextureAtlas> SkinFixture::atlas() {
    return make<TextureAtlas>(files.internal("ui/ui.atlas"));
}

Ref<FileHandle> SkinFixture::skinFile(const std::string &json, const std::string &path) {
    TempFiles::put(files.internalRoot() / path, json);
    return files.internal(path);
}

} // namespace vuz::test
