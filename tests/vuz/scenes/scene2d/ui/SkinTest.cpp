/*
 * Exercises a skin in memory: lookups, conversions between kinds, copies, styles and disposal,
 * with a skin file read in the last test alone. A lookup for a kind that is not registered builds
 * it from another resource of the same name, such as a drawable from a region, and keeps it. That
 * is why many tests ask twice and compare pointers, and why the scale has to be set before the
 * first lookup. Each test starts with a fresh skin, so nothing built in one is seen in another.
 */
#include "vuz/scenes/scene2d/ui/Skin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/scene/SkinFixture.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/NinePatch.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/scenes/scene2d/utils/NinePatchDrawable.h"
#include "vuz/scenes/scene2d/utils/SpriteDrawable.h"
#include "vuz/scenes/scene2d/utils/TiledDrawable.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {
namespace {

using test::errorMessageOf;
using test::TestStyle;

// A drawable of a kind the skin cannot copy.
class TestDrawable : public BaseDrawable {};

class SkinTest : public test::SkinFixture {
protected:
    Ref<Skin> skin = make<Skin>(atlas());
};

// An indexed region is registered as name, underscore and index, so bare "walk" does not exist.
// Frames 0, 1 and 3 are in the atlas; collecting starts at 0 and ends at the missing 2, giving two
// frames.
TEST_F(SkinTest, RegionsAreNamedWithTheirIndexAndFramesStopAtTheFirstGap) {
    EXPECT_TRUE(skin->has("walk_0", Class::of<TextureRegion>()));
    EXPECT_TRUE(skin->has("walk_3", Class::of<TextureRegion>()));
    EXPECT_FALSE(skin->has("walk", Class::of<TextureRegion>()));
    auto walk = skin->getRegions("walk");
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->size, 2);
    EXPECT_EQ(walk->items[1], skin->getRegion("walk_1"));
    // A region without an index yields null, not an empty array.
    EXPECT_EQ(skin->getRegions("plain"), nullptr);
}

// The region decides the kind: split values give a nine patch, a rotated or whitespace-stripped
// region gives an atlas sprite, and the rest give a plain region drawable.
TEST_F(SkinTest, DrawablesAreBuiltOnceByTheKindOfTheirRegion) {
    struct Case {
        const char *name;
        bool patch, sprite, atlasSprite;
        float minWidth, minHeight;
    } cases[] = {
        {"frame", true, false, false, 12, 12},
        {"turned", false, true, true, 8, 4},
        {"stripped", false, true, true, 10, 12},
        {"plain", false, false, false, 24, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Drawable> drawable = skin->getDrawable(c.name);
        // The second lookup must return the very object built by the first.
        EXPECT_EQ(skin->getDrawable(c.name), drawable);
        EXPECT_EQ(std::dynamic_pointer_cast<NinePatchDrawable>(drawable) != nullptr, c.patch);
        auto sprite = std::dynamic_pointer_cast<SpriteDrawable>(drawable);
        EXPECT_EQ(sprite != nullptr, c.sprite);
        if (sprite) {
            EXPECT_EQ(std::dynamic_pointer_cast<TextureAtlas::AtlasSprite>(sprite->getSprite()) != nullptr,
                      c.atlasSprite);
        }
        EXPECT_EQ(drawable->getMinWidth(), c.minWidth);
        EXPECT_EQ(drawable->getMinHeight(), c.minHeight);
        EXPECT_EQ(std::dynamic_pointer_cast<BaseDrawable>(drawable)->getName(), c.name);
    }
    auto frame = std::dynamic_pointer_cast<NinePatchDrawable>(skin->getDrawable("frame"));
    // The drawable was built around the patch stored in the skin, so both lookups share one patch.
    EXPECT_EQ(skin->getPatch("frame"), frame->getPatch());
    EXPECT_EQ(frame->getLeftWidth(), 1);
    EXPECT_EQ(frame->getRightWidth(), 2);
    EXPECT_EQ(frame->getTopHeight(), 3);
    EXPECT_EQ(frame->getBottomHeight(), 4);
    // A region without split values gives a patch of the whole region.
    EXPECT_EQ(skin->getPatch("plain")->getMiddleWidth(), 24);
    // Sprites are kept too, so changing one affects everyone who looked it up by that name.
    EXPECT_EQ(skin->getSprite("plain"), skin->getSprite("plain"));
}

TEST_F(SkinTest, ScaleAppliesOnceAtTheFirstBuild) {
    // Has to come before the first lookup, since the scale is applied while building: 24 becomes
    // 48 and 12 becomes 24.
    skin->setScale(2);
    EXPECT_EQ(skin->getDrawable("plain")->getMinWidth(), 48);
    EXPECT_EQ(skin->getPatch("frame")->getTotalWidth(), 24);
    EXPECT_EQ(skin->getSprite("turned")->getWidth(), 16);
    auto tiled = skin->getTiledDrawable("walk_0");
    EXPECT_EQ(tiled->getMinWidth(), 8);
    EXPECT_EQ(tiled->getScale(), 2);
    EXPECT_EQ(tiled->getName(), "walk_0");
    skin->setScale(3);
    // Still 48 and not 72, because the drawable built under scale 2 is returned as it is.
    EXPECT_EQ(skin->getDrawable("plain")->getMinWidth(), 48);
    EXPECT_EQ(skin->getTiledDrawable("walk_0"), tiled);
}

TEST_F(SkinTest, RegisteredTexturesPatchesAndSpritesServeLookups) {
    auto texture = make<Texture>(make<Pixmap>(8, 4, Pixmap::Format::RGBA8888), false);
    // No region has this name, so the lookup wraps the whole 8 by 4 texture in a region and stores
    // that for the next call.
    skin->add("tex", texture);
    Ref<TextureRegion> region = skin->getRegion("tex");
    EXPECT_EQ(region->getRegionWidth(), 8);
    EXPECT_EQ(skin->getRegion("tex"), region);

    auto patch = make<NinePatch>(skin->getRegion("plain"), 1, 1, 1, 1);
    skin->add("onlyPatch", patch);
    auto drawable = std::dynamic_pointer_cast<NinePatchDrawable>(skin->getDrawable("onlyPatch"));
    ASSERT_TRUE(drawable);
    // The drawable uses the registered patch itself, not a copy.
    EXPECT_EQ(drawable->getPatch(), patch);

    auto sprite = make<Sprite>(*skin->getRegion("plain"));
    skin->add("onlySprite", sprite);
    EXPECT_TRUE(std::dynamic_pointer_cast<SpriteDrawable>(skin->getDrawable("onlySprite")));
}

// Each message lists the kinds that were tried, so it also records where a lookup searches. "x"
// stays unregistered throughout, as adding null under it is refused.
TEST_F(SkinTest, LookupErrors) {
    struct Case {
        const char *name;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"style", [&] { skin->get<TestStyle>("x"); }, "No vuz::test::TestStyle registered with name: x"},
        {"colour", [&] { skin->getColor("x"); }, "No vuz::Color registered with name: x"},
        {"region", [&] { skin->getRegion("x"); }, "No TextureRegion or Texture registered with name: x"},
        {"patch", [&] { skin->getPatch("x"); }, "No NinePatch, TextureRegion, or Texture registered with name: x"},
        {"sprite", [&] { skin->getSprite("x"); }, "No TextureRegion or Texture registered with name: x"},
        {"drawable", [&] { skin->getDrawable("x"); },
         "No Drawable, NinePatch, TextureRegion, Texture, or Sprite registered with name: x"},
        {"null resource", [&] { skin->add("x", nullptr); }, "resource cannot be null."},
        {"null type", [&] { skin->get("x", nullptr); }, "type cannot be null."},
        {"find none", [&] { skin->find(nullptr); }, "style cannot be null."},
        {"copy unknown", [&] { skin->newDrawable(std::make_shared<TestDrawable>()); },
         "Unable to copy, unknown drawable type: vuz::(anonymous namespace)::TestDrawable"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorMessageOf(c.call), c.message);
    }
    EXPECT_THROW(skin->getDrawable("x"), VuzRuntimeException);
    // optional() is the lookup that answers null where get() raises.
    EXPECT_EQ(skin->optional<TestStyle>("x"), nullptr);
}

TEST_F(SkinTest, NewDrawablesAreCopiesOrNamedTintedCopies) {
    auto plain = skin->getDrawable("plain");
    auto copy = skin->newDrawable("plain");
    EXPECT_NE(copy, plain);
    EXPECT_EQ(copy->getMinWidth(), 24);
    // The cast hides the static type, so the copy has to find the kind at run time and still come
    // out tiled.
    auto tiled = skin->newDrawable(std::static_pointer_cast<Drawable>(skin->getTiledDrawable("walk_0")));
    EXPECT_TRUE(std::dynamic_pointer_cast<TiledDrawable>(tiled));

    auto tinted = std::dynamic_pointer_cast<BaseDrawable>(skin->newDrawable("frame", 1, 0, 0, 1));
    ASSERT_TRUE(tinted);
    // A tinted copy is named after its source and colour, which tells it apart from the original.
    EXPECT_EQ(tinted->getName(), "frame (ff0000ff)");
    EXPECT_TRUE(std::dynamic_pointer_cast<NinePatchDrawable>(tinted));
    // Tinting turns a plain region drawable into a sprite drawable, whereas a nine patch keeps its
    // kind.
    EXPECT_TRUE(std::dynamic_pointer_cast<SpriteDrawable>(skin->newDrawable("plain", Color(0, 0, 1, 1))));
}

TEST_F(SkinTest, FindIsByIdentityWithinTheResourcesOwnType) {
    auto style = make<TestStyle>();
    skin->add("default", style);
    EXPECT_EQ(skin->find(style), "default");
    // Another style with equal fields is not found, because pointers are compared and not
    // contents.
    EXPECT_EQ(skin->find(make<TestStyle>()), std::nullopt);
    skin->add("white", Color(1, 1, 1, 1));
    // getColor returns a reference to the stored colour, so this write changes the skin's own
    // "white" for later lookups.
    skin->getColor("white").g = 0.5f;
    EXPECT_EQ(skin->getColor("white"), Color(1, 0.5f, 1, 1));
}

// The two styles are tied by name alone: the disabled one is the normal name plus "-disabled".
// Disabling twice must not move on to another style, and enabling strips the suffix again.
TEST_F(SkinTest, SetEnabledSwapsToTheDisabledStyleAndBack) {
    auto normal = make<TestStyle>();
    auto disabled = make<TestStyle>();
    skin->add("default", normal);
    skin->add("default-disabled", disabled);
    auto actor = make<test::StyledActor>();
    actor->style = normal;
    skin->setEnabled(*actor, false);
    EXPECT_EQ(actor->style, disabled);
    skin->setEnabled(*actor, false);
    EXPECT_EQ(actor->style, disabled);
    skin->setEnabled(*actor, true);
    EXPECT_EQ(actor->style, normal);

    // An unregistered style, or an actor without style operations, is left alone.
    actor->style = make<TestStyle>();
    // The style has no name in the skin, so there is nothing to derive the disabled name from.
    skin->setEnabled(*actor, false);
    EXPECT_EQ(skin->find(actor->style), std::nullopt);
    auto plain = make<Actor>();
    skin->setEnabled(*plain, false);
}

TEST_F(SkinTest, DisposeReleasesTheAtlasAndDisposableResourcesOnce) {
    auto font = make<BitmapFont>(files.internal("ui/font.fnt"), skin->getRegion("font"), false);
    skin->add("font", font);
    // The page is held before disposal so that its handle can still be read afterwards; 0 means
    // the texture has been released.
    Ref<Texture> page = skin->getAtlas()->getTextures()[0];
    EXPECT_NE(page->getTextureObjectHandle(), 0);
    skin->dispose();
    EXPECT_EQ(page->getTextureObjectHandle(), 0);
    // A second call must pass quietly even though everything is already released.
    skin->dispose();
}

// The atlas is looked for under the skin's path with another extension. If there is none, as
// beside alone.json, the skin is made without an atlas.
TEST_F(SkinTest, AFileConstructorTakesTheAtlasBesideIt) {
    Ref<FileHandle> file = skinFile("{ Color: { red: { r: 1 } } }", "ui/ui.json");
    Skin withAtlas(file);
    ASSERT_TRUE(withAtlas.getAtlas());
    EXPECT_TRUE(withAtlas.has("frame", Class::of<TextureRegion>()));
    EXPECT_EQ(withAtlas.getColor("red"), Color(1, 0, 0, 1));
    // This skin is a local object and its textures need an explicit release.
    withAtlas.dispose();

    Skin alone(skinFile("{}", "other/alone.json"));
    EXPECT_EQ(alone.getAtlas(), nullptr);
}

} // namespace
} // namespace vuz
