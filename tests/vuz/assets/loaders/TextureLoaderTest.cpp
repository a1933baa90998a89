/*
 * Loads textures, pixmaps and cubemaps through an AssetManager and compares the outcome with
 * sizes, GL handles and pixels read back. A test writes its PNG files first, queues loads by name,
 * and calls finishLoading before it asks for an asset. The last two tests imitate a lost GL
 * context: they delete the GL names behind the objects, invalidate the static registry, and let
 * the manager finish loading again. The object itself, its reference count, its filters and its
 * pixels must survive that. Since the registries are static, they outlive a single test unless
 * they are cleared.
 */
#include "vuz/assets/loaders/TextureLoader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/Vuz.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/CubemapLoader.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/glutils/FacedCubemapData.h"
#include "vuz/graphics/glutils/FileTextureData.h"

namespace vuz {
namespace {

using Filter = Texture::TextureFilter;
using Wrap = Texture::TextureWrap;

// Only the corner pixel is drawn, opaque red in RGBA8888 order, so the side length is what tells
// the images of one test apart. The cast is there because 0xFF0000FF is too large for a signed
// 32-bit value.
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
        // A destructor body runs before the members are destroyed, so app is still alive when its
        // address is passed here.
        Texture::clearAllTextures(&app);
        Cubemap::clearAllCubemaps(&app);
    }
    // Writing goes through an absolute handle because Internal handles refuse writes; the
    // manager's resolver later finds the same file by its bare name.
    void putPng(const std::string &name, int size) {
        PixmapIO::writePNG(files.absolute((files.internalRoot() / name).string()), *square(size));
    }

    // Members are destroyed in reverse order: manager goes first, while scope and app still exist,
    // and app goes last.
    test::RecordingApplication app;
    test::TempFiles files;
    test::GraphicsScope scope;
    AssetManager manager{std::make_shared<InternalFileHandleResolver>()};
};

TEST_F(TextureLoaderTest, parametersSetExactlyTheirFiltersAndWrapsAndCanReloadATexture) {
    putPng("plain.png", 2);
    putPng("tuned.png", 4);
    // Two of the parameters are set and the others left alone, so the checks below can tell a
    // value that was passed on (Linear, Repeat) from a default that was kept (Nearest,
    // ClampToEdge).
    auto tuned = make<TextureLoader::TextureParameter>();
    tuned->minFilter = Filter::Linear;
    tuned->wrapV = Wrap::Repeat;
    manager.load<Texture>("plain.png");
    manager.load<Texture>("tuned.png", tuned);
    manager.finishLoading();

    auto plain = manager.get<Texture>("plain.png");
    // The expected values come from a texture built without the manager, not from constants, so
    // they follow any change of the defaults. The manager does not own it, hence the dispose
    // below.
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
    // With a texture in the parameter, the load fills that object instead of making a new one: its
    // width goes from 4 to 8 while its GL handle stays, and both file names now lead to it.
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
    // The pixels come with the parameter, so "sky" needs no file behind it. This load has to
    // succeed first, because the next one checks that none of its data is left over.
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
    // The reason sits two causes deep: e is the outer error, its cause names the asset, and the
    // cause of that names the unsupported file. Rethrowing the middle one lets causeMessageOf read
    // the innermost.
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

// A lost context takes every GL name with it.
void loseContext(std::initializer_list<const GLTexture *> textures) {
    // The texture objects are not told, so they still hold their old handles until they are
    // invalidated.
    for (const GLTexture *texture : textures)
        Vuz::gl->glDeleteTexture(texture->getTextureObjectHandle());
}

TEST_F(TextureLoaderTest, aLostContextReloadsTheManagersTexturesThroughItKeepingTheirCounts) {
    putPng("loaded.png", 2);
    putPng("own.png", 4);
    auto loader = make<AssetManager>(std::make_shared<InternalFileHandleResolver>());
    Texture::setAssetManager(loader);
    // Three loads of one name give one texture with a reference count of 3.
    for (int i = 0; i < 3; i++)
        loader->load<Texture>("loaded.png");
    loader->finishLoading();
    auto loaded = loader->get<Texture>("loaded.png");
    // Set on the object after loading and not through parameters, so a reload that merely repeated
    // the original load would lose them.
    loaded->setFilter(Filter::Linear, Filter::Linear);
    loaded->setWrap(Wrap::Repeat, Wrap::MirroredRepeat);
    auto own = make<Texture>(Vuz::files->internal("own.png")); // managed too, but not the manager's
    const std::vector<uint32_t> loadedPixels = scope.read(*loaded, 2, 2), ownPixels = scope.read(*own, 4, 4);

    loseContext({loaded.get(), own.get()});
    Texture::invalidateAllTextures(&app);
    // The manager's texture comes back when the manager has loaded it again; the other one at once.
    EXPECT_FALSE(loader->isLoaded("loaded.png"));
    EXPECT_EQ(ownPixels, scope.read(*own, 4, 4));
    loader->finishLoading();

    EXPECT_EQ(loaded, loader->get<Texture>("loaded.png"));
    EXPECT_EQ(3, loader->getReferenceCount("loaded.png"));
    EXPECT_NE(0, loaded->getTextureObjectHandle());
    EXPECT_EQ(loadedPixels, scope.read(*loaded, 2, 2));
    EXPECT_EQ(Filter::Linear, loaded->getMinFilter());
    EXPECT_EQ(Wrap::MirroredRepeat, loaded->getVWrap());
    // Still two, the manager's texture and own: reloading must not register the same texture a
    // second time.
    EXPECT_EQ(2, Texture::getNumManagedTextures());

    // The three references still release it, and only the third.
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(loader->isLoaded("loaded.png"));
        loader->unload("loaded.png");
    }
    EXPECT_FALSE(loader->isLoaded("loaded.png"));
    EXPECT_EQ(1, Texture::getNumManagedTextures());
    own->dispose();
    loader->dispose();
}

TEST_F(TextureLoaderTest, aLostContextReloadsTheManagersCubemapsThroughItKeepingTheirCounts) {
    putPng("face.png", 2);
    std::array<Ref<TextureData>, 6> faces;
    for (auto &face : faces)
        face = make<FileTextureData>(Vuz::files->internal("face.png"), nullptr, std::nullopt, false);
    auto given = make<CubemapLoader::CubemapParameter>();
    given->cubemapData = make<FacedCubemapData>(faces);
    auto loader = make<AssetManager>(std::make_shared<InternalFileHandleResolver>());
    Cubemap::setAssetManager(loader);
    loader->load<Cubemap>("sky", given);
    loader->load<Cubemap>("sky", given);
    loader->finishLoading();
    auto sky = loader->get<Cubemap>("sky");
    // Invalidation has to reach this cubemap for the rest to mean anything, so the test stops here
    // if it is not managed.
    ASSERT_TRUE(sky->isManaged());
    sky->setFilter(Filter::Linear, Filter::Nearest);
    // Negative Z is the last of the six face targets, so its pixels show that the upload got
    // through to the final face.
    const int32_t face = GL20::GL_TEXTURE_CUBE_MAP_NEGATIVE_Z;
    const std::vector<uint32_t> pixels = scope.read(face, sky->getTextureObjectHandle(), 2, 2);

    loseContext({sky.get()});
    Cubemap::invalidateAllCubemaps(&app);
    EXPECT_FALSE(loader->isLoaded("sky"));
    loader->finishLoading();

    // The same object must come back, because code that held the cubemap before the loss keeps
    // using that reference.
    EXPECT_EQ(sky, loader->get<Cubemap>("sky"));
    EXPECT_EQ(2, loader->getReferenceCount("sky"));
    EXPECT_EQ(pixels, scope.read(face, sky->getTextureObjectHandle(), 2, 2));
    EXPECT_EQ(Filter::Linear, sky->getMinFilter());
    EXPECT_EQ(1, Cubemap::getNumManagedCubemaps());
    loader->dispose();
}

} // namespace
} // namespace vuz
