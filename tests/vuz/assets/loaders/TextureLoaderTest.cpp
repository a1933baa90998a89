#include "vuz/assets/loaders/TextureLoader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/CubemapLoader.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/glutils/FacedCubemapData.h"

namespace vuz {
namespace {

using Filter = Texture::TextureFilter;
using Wrap = Texture::TextureWrap;

Ref<Pixmap> square(int size) {
    auto pixmap = make<Pixmap>(size, size, Pixmap::Format::RGBA8888);
    pixmap->drawPixel(0, 0, static_cast<int32_t>(0xFF0000FF));
    return pixmap;
}

// Image loaders on a real GL context over PNG files in the test's internal folder.
class TextureLoaderTest : public ::testing::Test {
protected:
    // The application ends with the test: its GL objects leave the managed registries, as at a real exit.
    ~TextureLoaderTest() override {
        Texture::clearAllTextures(&app);
        Cubemap::clearAllCubemaps(&app);
    }
    void putPng(const std::string &name, int size) {
        PixmapIO::writePNG(files.absolute((files.internalRoot() / name).string()), *square(size));
    }

    test::RecordingApplication app;
    test::TempFiles files;
    test::GraphicsScope scope;
    AssetManager manager{std::make_shared<InternalFileHandleResolver>()};
};

TEST_F(TextureLoaderTest, parametersSetExactlyTheirFiltersAndWrapsAndCanReloadATexture) {
    putPng("plain.png", 2);
    putPng("tuned.png", 4);
    auto tuned = make<TextureLoader::TextureParameter>();
    tuned->minFilter = Filter::Linear;
    tuned->wrapV = Wrap::Repeat;
    manager.load<Texture>("plain.png");
    manager.load<Texture>("tuned.png", tuned);
    manager.finishLoading();

    auto plain = manager.get<Texture>("plain.png");
    auto defaults = make<Texture>(square(2));
    EXPECT_EQ(2, plain->getWidth());
    EXPECT_EQ(defaults->getMinFilter(), plain->getMinFilter());
    EXPECT_EQ(defaults->getUWrap(), plain->getUWrap());
    defaults->dispose();
    auto texture = manager.get<Texture>("tuned.png");
    EXPECT_EQ(4, texture->getWidth());
    EXPECT_EQ(Filter::Linear, texture->getMinFilter());
    EXPECT_EQ(Filter::Nearest, texture->getMagFilter());
    EXPECT_EQ(Wrap::ClampToEdge, texture->getUWrap());
    EXPECT_EQ(Wrap::Repeat, texture->getVWrap());

    // Reloading into the same GL texture object.
    const int32_t handle = texture->getTextureObjectHandle();
    putPng("bigger.png", 8);
    auto reload = make<TextureLoader::TextureParameter>();
    reload->texture = texture;
    manager.load<Texture>("bigger.png", reload);
    manager.finishLoading();
    EXPECT_EQ(texture, manager.get<Texture>("bigger.png"));
    EXPECT_EQ(8, texture->getWidth());
    EXPECT_EQ(handle, texture->getTextureObjectHandle());
}

TEST_F(TextureLoaderTest, aPixmapIsDecodedOnTheWorker) {
    putPng("p.png", 3);
    manager.load<Pixmap>("p.png");
    manager.finishLoading();
    auto pixmap = manager.get<Pixmap>("p.png");
    EXPECT_EQ(3, pixmap->getWidth());
    EXPECT_EQ(static_cast<int32_t>(0xFF0000FF), pixmap->getPixel(0, 0));
    manager.unload("p.png");
    EXPECT_FALSE(manager.isLoaded("p.png"));
}

TEST_F(TextureLoaderTest, aCubemapWithoutKtxDataFailsInsteadOfReusingTheLastLoad) {
    putPng("face.png", 2);
    auto given = make<CubemapLoader::CubemapParameter>();
    given->cubemapData = make<FacedCubemapData>(
        std::array<Ref<Pixmap>, 6>{square(2), square(2), square(2), square(2), square(2), square(2)});
    manager.load<Cubemap>("sky", given);
    manager.finishLoading();
    EXPECT_EQ(2, manager.get<Cubemap>("sky")->getWidth());

    manager.load<Cubemap>("face.png");
    auto failure = [&] { manager.finishLoading(); };
    EXPECT_EQ("Couldn't load asset: face.png", test::causeMessageOf(failure));
    EXPECT_FALSE(manager.isLoaded("face.png"));
    manager.load<Cubemap>("face.png");
    try {
        manager.finishLoading();
        FAIL() << "nothing raised";
    } catch (const Exception &e) {
        try {
            std::rethrow_exception(e.getCause());
        } catch (const Exception &cause) {
            EXPECT_EQ("Unsupported cubemap file (only KTX data is read): face.png",
                      test::causeMessageOf([&] { throw cause; }));
        }
    }
}

} // namespace
} // namespace vuz
