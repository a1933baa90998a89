/*
 * Checks how pack text becomes named regions, nine-patches and sprites, and how loading ends when
 * a page image is too large. Tests that call data() write the text to a temporary file, read it
 * back and set the page textures by hand, so no image file has to exist. The atlas is then built
 * from that data, which already holds its textures. The last test builds the atlas straight from a
 * file handle and so goes through the loading of the page image as well.
 */
#include "vuz/graphics/g2d/TextureAtlas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/CountingFile.h"
#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/gl/GLContext.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/NinePatch.h"

namespace vuz {
namespace {

using test::GLContext;
using test::TempFiles;
using Data = TextureAtlas::TextureAtlasData;

// The fixture outlives the local variables of a test body, so atlases and textures are released
// while context_ still exists.
class TextureAtlasTest : public ::testing::Test {
protected:
    // Reads the pack text and hands every page a 64 x 64 texture, as the asset loader does.
    Ref<Data> data(const std::string &text, bool flip = false) {
        TempFiles::put(files_.internalRoot() / "pack.atlas", text);
        Ref<FileHandle> file = files_.internal("pack.atlas");
        Ref<Data> read = make<Data>(file, file->parent(), flip);
        for (int32_t i = 0; i < read->getPages().size; i++)
            read->getPages().items[i]->texture = make<Texture>(make<Pixmap>(64, 64, Pixmap::Format::RGBA8888), false);
        return read;
    }

    GLContext context_;
    TempFiles files_;
};

// One page with six regions. The four named run are told apart by x: index 2 is at 0, index 0 at
// 8, index 1 at 16, and the one without an index at 24. The last region stores 6 x 8 texels of a
// picture that was 10 x 12.
const char *const PACK = "page.png\n"
                         "size: 64, 64\n"
                         "filter: Linear, Nearest\n"
                         "repeat: y\n"
                         "run\n  xy: 0, 0\n  size: 8, 8\n  index: 2\n"
                         "run\n  xy: 8, 0\n  size: 8, 8\n  index: 0\n"
                         "run\n  xy: 16, 0\n  size: 8, 8\n  index: 1\n"
                         "run\n  xy: 24, 0\n  size: 8, 8\n"
                         "turned\n  rotate: true\n  xy: 0, 16\n  size: 10, 4\n"
                         "stripped\n  xy: 32, 0\n  size: 6, 8\n  orig: 10, 12\n  offset: 1, 2\n";

TEST_F(TextureAtlasTest, BuildsRegionsAndFindsThemByName) {
    Ref<Data> read = data(PACK);
    TextureAtlas atlas(*read);
    const Ref<Texture> &texture = read->getPages().items[0]->texture;
    EXPECT_EQ(atlas.getTextures(), std::vector<Ref<Texture>>{texture});
    EXPECT_EQ(texture->getMinFilter(), Texture::TextureFilter::Linear);
    // The value y turns on repeating for V alone; U stays clamped.
    EXPECT_EQ(texture->getVWrap(), Texture::TextureWrap::Repeat);
    EXPECT_EQ(texture->getUWrap(), Texture::TextureWrap::ClampToEdge);

    Ref<TextureAtlas::AtlasRegion> run = atlas.findRegion("run");
    ASSERT_NE(run, nullptr);
    // The entry with index 0 is second in the text, yet the lookup by name returns it, because
    // regions are ordered by index and not by their place in the file.
    EXPECT_EQ(run->index, 0);
    EXPECT_EQ(run->getRegionX(), 8);
    EXPECT_EQ(atlas.findRegion("run", 1)->getRegionX(), 16);
    // Names match with their case, and both an unknown name and an unknown index give null rather
    // than an error.
    EXPECT_EQ(atlas.findRegion("Run"), nullptr);
    EXPECT_EQ(atlas.findRegion("run", 5), nullptr);

    Ref<Array<Ref<TextureAtlas::AtlasRegion>>> frames = atlas.findRegions("run");
    ASSERT_EQ(frames->size, 4);
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < frames->size; i++)
        indexes.push_back(frames->items[i]->index);
    // A region without an index reads as -1 but sorts after the numbered ones, so a plain
    // ascending sort would break this order.
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2, -1}));
    EXPECT_NE(frames->items[0], run); // copies
    EXPECT_EQ(frames->items[0]->name, "run");

    Ref<TextureAtlas::AtlasRegion> turned = atlas.findRegion("turned");
    // The pack gives the size 10 x 4 before turning. A rotated region takes up 4 x 10 on the page,
    // so the packed sizes are swapped, and the getRotated methods swap them back.
    EXPECT_EQ(turned->packedWidth, 4);
    EXPECT_EQ(turned->packedHeight, 10);
    EXPECT_EQ(turned->getRotatedPackedWidth(), 10);
    EXPECT_EQ(turned->getRotatedPackedHeight(), 4);
    EXPECT_EQ(turned->regionWidth, 4);

    Ref<TextureAtlas::AtlasRegion> stripped = atlas.findRegion("stripped");
    EXPECT_EQ(stripped->originalWidth, 10);
    EXPECT_EQ(stripped->offsetY, 2);
    EXPECT_EQ(stripped->toString(), "stripped");

    Ref<TextureAtlas::AtlasRegion> added = atlas.addRegion("extra", texture, 1, 2, 3, 4);
    // Unlike findRegions, findRegion hands out the stored object itself, so a change to it is seen
    // by later lookups.
    EXPECT_EQ(atlas.findRegion("extra"), added);
    EXPECT_EQ(added->packedWidth, 3);
    // The new region uses a texture the atlas already holds, and it is not listed a second time.
    EXPECT_EQ(atlas.getTextures().size(), 1u);
    atlas.dispose();
    EXPECT_TRUE(atlas.getTextures().empty());
}

TEST_F(TextureAtlasTest, PatchesComeFromSplitAndPadValues) {
    // The page header may stop after the file name; the next line without a colon then starts a
    // region.
    Ref<Data> read = data("page.png\nbutton\n  xy: 0, 0\n  size: 30, 30\n  split: 10, 10, 10, 10\n"
                          "  pad: 1, 2, 3, 4\nplain\n  xy: 0, 0\n  size: 4, 4\n");
    TextureAtlas atlas(*read);
    Ref<NinePatch> patch = atlas.createPatch("button");
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->getLeftWidth(), 10);
    // The total is the left split 10, the middle 30 - 10 - 10 = 10 and the right split 10.
    EXPECT_EQ(patch->getTotalWidth(), 30);
    // The top padding is the third number of the pad line.
    EXPECT_EQ(patch->getPadTop(), 3);
    EXPECT_NE(atlas.createPatch("button"), patch);
    // A missing region gives null, but a region that exists without split values raises an error.
    EXPECT_EQ(atlas.createPatch("missing"), nullptr);
    EXPECT_EQ(test::errorMessageOf([&] { atlas.createPatch("plain"); }),
              "Region does not have ninepatch splits: plain");
    atlas.dispose();
}

TEST_F(TextureAtlasTest, SpritesOfStrippedRegionsStandForTheWholePicture) {
    Ref<Data> read = data(PACK);
    TextureAtlas atlas(*read);
    Ref<Sprite> plain = atlas.createSprite("run");
    ASSERT_NE(plain, nullptr);
    // This region kept its full 8 x 8 picture, so an ordinary Sprite is enough.
    EXPECT_EQ(dynamic_cast<TextureAtlas::AtlasSprite *>(plain.get()), nullptr);
    EXPECT_EQ(plain->getWidth(), 8);
    EXPECT_EQ(atlas.createSprite("nothing"), nullptr);
    EXPECT_EQ(atlas.createSprites("run")->size, 4);
    // Four run regions, one turned and one stripped.
    EXPECT_EQ(atlas.createSprites()->size, 6);

    Ref<Sprite> turned = atlas.createSprite("turned");
    // The sprite shows the picture upright again, so it has the 10 x 4 of the pack and not the 4 x
    // 10 stored on the page.
    EXPECT_EQ(turned->getWidth(), 10);
    EXPECT_EQ(turned->getHeight(), 4);

    Ref<Sprite> sprite = atlas.createSprite("stripped");
    auto *atlasSprite = dynamic_cast<TextureAtlas::AtlasSprite *>(sprite.get());
    ASSERT_NE(atlasSprite, nullptr);
    // Position and size speak of the whole 10 x 12 picture, while the vertices cover only the
    // stored part: X1 is the offset 1 and X3 is 1 + 6 = 7.
    EXPECT_EQ(sprite->getX(), 0);
    EXPECT_EQ(sprite->getY(), 0);
    EXPECT_EQ(sprite->getWidth(), 10);
    EXPECT_EQ(sprite->getHeight(), 12);
    EXPECT_EQ(sprite->getVertices()[Batch::X1], 1); // the stored picture starts at the offsets
    EXPECT_EQ(sprite->getVertices()[Batch::Y1], 2);
    EXPECT_EQ(sprite->getVertices()[Batch::X3], 7);

    // Doubling 10 x 12 to 20 x 24 also doubles the offsets, from 1 and 2 to 2 and 4, and the
    // stored width from 6 to 12.
    sprite->setBounds(0, 0, 20, 24);
    EXPECT_EQ(atlasSprite->getAtlasRegion()->offsetX, 2);
    EXPECT_EQ(atlasSprite->getAtlasRegion()->offsetY, 4);
    EXPECT_EQ(sprite->getVertices()[Batch::X3], 2 + 12);
    EXPECT_EQ(sprite->getWidth(), 20);

    sprite->setPosition(5, 5);
    EXPECT_EQ(sprite->getX(), 5);
    // The scaled offset 2 is added to the new x of 5, while getX() leaves it out.
    EXPECT_EQ(sprite->getVertices()[Batch::X1], 7);
    atlas.dispose();
}

TEST_F(TextureAtlasTest, FlippedReadingMovesTheStrippedMargins) {
    Ref<Data> read = data(PACK, true);
    TextureAtlas atlas(*read);
    Ref<TextureAtlas::AtlasRegion> stripped = atlas.findRegion("stripped");
    EXPECT_TRUE(stripped->isFlipY());
    // The margin is counted from the opposite edge: the original height 12 less the offset 2 and
    // the stored height 8 leaves 2.
    EXPECT_EQ(stripped->offsetY, 12 - 2 - 8);
    atlas.dispose();
}

TEST_F(TextureAtlasTest, APageTooLargeForAnArrayIsRefusedBeforeItIsRead) {
    // The length is 3 * 2^30 = 3221225472 bytes, beyond the 2147483647 that an int32_t can hold.
    // The image lies beside the atlas file that names it.
    test::putSparse(files_.absoluteRoot() / "big.png", int64_t(3) << 30);
    TempFiles::put(files_.absoluteRoot() / "big.atlas", "big.png\nsize: 4, 4\nregion\n  xy: 0, 0\n  size: 4, 4\n");
    auto file = make<test::CountingFile>(files_.absoluteRoot() / "big.atlas");
    // The text is looked for anywhere in the error chain, so errors wrapped around the size error
    // do not matter.
    EXPECT_THAT(test::errorChainOf([&] { make<TextureAtlas>(file); }),
                ::testing::HasSubstr("File too large to read whole (3221225472 bytes)"));
    EXPECT_LT(file->count(), 100);
}

} // namespace
} // namespace vuz
