/*
 * Loads skins through an asset manager and checks what the loader asks for and in which order the
 * skin is filled. The loader first names an atlas as a dependency, then a skin is made over that
 * atlas, given the parameter's resources and finally fed its file. The manager owns what it loads,
 * so the tests dispose the manager and not the skin.
 */
#include "vuz/scenes/scene2d/ui/SkinLoader.h"

#include <gtest/gtest.h>

#include "support/scene/SkinFixture.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/g2d/TextureAtlas.h"

namespace vuz {
namespace {

// Makes its skins able to read the test styles.
class TaggingLoader : public SkinLoader {
public:
    using SkinLoader::SkinLoader;

protected:
    // The loader calls this before it reads the file, so the added tag is known by the time a
    // TestStyle section is met.
    Ref<Skin> newSkin(const Ref<TextureAtlas> &atlas) override {
        Ref<Skin> skin = SkinLoader::newSkin(atlas);
        skin->getJsonClassTags().put("TestStyle", Class::of<test::TestStyle>());
        return skin;
    }
};

class SkinLoaderTest : public test::SkinFixture {
protected:
    ~SkinLoaderTest() override { manager->dispose(); }

    Ref<FileHandleResolver> resolver = std::make_shared<InternalFileHandleResolver>();
    Ref<AssetManager> manager = make<AssetManager>(resolver);
};

// Without a parameter the atlas name is the skin's path with its extension replaced; a name in the
// parameter takes its place unchanged.
TEST_F(SkinLoaderTest, DependsOnTheAtlasNamedLikeTheSkinOrGiven) {
    auto loader = make<SkinLoader>(resolver);
    Ref<FileHandle> file = files.internal("ui/ui.json");
    auto plain = loader->getDependencies("ui/ui.json", file, nullptr);
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->size(), 1u);
    EXPECT_EQ((*plain)[0]->fileName, "ui/ui.atlas");
    EXPECT_EQ((*plain)[0]->type, Class::of<TextureAtlas>());
    auto given =
        loader->getDependencies("ui/ui.json", file, make<SkinLoader::SkinParameter>(std::string("other.atlas")));
    EXPECT_EQ((*given)[0]->fileName, "other.atlas");
}

TEST_F(SkinLoaderTest, EveryManagerLoadsSkinsWithTheParameterResourcesFirst) {
    // "given" is not defined in the file, so both references resolve only if the parameter's
    // resources are added first.
    skinFile("{ Color: { copy: given }, TestStyle: { default: { background: frame, fontColor: given } } }",
             "ui/ui.json");
    EXPECT_TRUE(std::dynamic_pointer_cast<SkinLoader>(manager->getLoader(Class::of<Skin>())));
    // Replaces the default skin loader, and must happen before load() because the stock loader
    // does not know TestStyle.
    manager->setLoader(Class::of<Skin>(), std::nullopt, make<TaggingLoader>(resolver));
    auto resources = make<Skin::Resources>();
    resources->put("given", box(Color(0, 0, 1, 1)).object());
    manager->load<Skin>("ui/ui.json", make<SkinLoader::SkinParameter>(resources));
    manager->finishLoading();
    auto skin = manager->get<Skin>("ui/ui.json");
    EXPECT_EQ(skin->getColor("copy"), Color(0, 0, 1, 1));
    // The skin shares the atlas that the manager loaded as its dependency.
    EXPECT_EQ(skin->getAtlas(), manager->get<TextureAtlas>("ui/ui.atlas"));
    EXPECT_TRUE(skin->get<test::TestStyle>()->background);
}

} // namespace
} // namespace vuz
