/*
 * Checks where a particle effect's loader finds its images and who releases them afterwards. The
 * fixture saves a one-emitter effect and places differently sized images under several sources, so
 * the width of the loaded sprite tells which source was used. The tests then drive the manager
 * through load, finish and unload, and look at sprite widths, GL texture handles and the count of
 * loaded assets. A malformed effect file shows how a parsing error reaches the caller.
 */
#include "vuz/assets/loaders/ParticleEffectLoader.h"

#include <gtest/gtest.h>

#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/utils/StringWriter.h"

namespace vuz {
namespace {

// Both regions could serve the emitter image spark.png: the plain name is 2 pixels wide, the
// prefixed one 3, so the width reveals whether a prefix was applied.
const char *const EFFECT_ATLAS = "\n"
                                 "page.png\n"
                                 "size: 8, 8\n"
                                 "filter: Nearest,Nearest\n"
                                 "repeat: none\n"
                                 "fx_spark\n"
                                 "  xy: 0, 0\n"
                                 "  size: 3, 3\n"
                                 "spark\n"
                                 "  xy: 4, 4\n"
                                 "  size: 2, 2\n";

// The 2D effect loader in an asset manager over files in the test's internal folder.
class ParticleEffectLoaderTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the temporary folder and the GL scope already
    // exist. The effect file is produced by the effect's own save, which keeps it in step with the
    // format that load reads.
    ParticleEffectLoaderTest() {
        auto emitter = make<ParticleEmitter>();
        emitter->setName("spark");
        // The folder and the backslash come from the emitter's stored path; the image is still
        // found as fx/spark.png, so just the last part of the path counts.
        emitter->getImagePaths()->add("images\\spark.png");
        ParticleEffect effect;
        effect.getEmitters().add(emitter);
        StringWriter text;
        effect.save(text);
        put("fx/spark.p", text.toString());
        putPng("fx/spark.png", 4);
        putPng("elsewhere/spark.png", 5);
        putPng("atlas/page.png", 8);
        put("atlas/fx.atlas", EFFECT_ATLAS);
    }
    ~ParticleEffectLoaderTest() override {
        Texture::clearAllTextures(&app);
        Cubemap::clearAllCubemaps(&app);
    }
    void put(const std::string &name, const std::string &content) {
        test::TempFiles::put(files.internalRoot() / name, content);
    }
    void putPng(const std::string &name, int32_t size) {
        std::filesystem::create_directories((files.internalRoot() / name).parent_path());
        PixmapIO::writePNG(files.absolute((files.internalRoot() / name).string()),
                           *make<Pixmap>(size, size, Pixmap::Format::RGBA8888));
    }
    Ref<Sprite> firstSprite() {
        return manager.get<ParticleEffect>("fx/spark.p")->getEmitters().first()->getSprites()->first();
    }

    test::RecordingApplication app;
    test::TempFiles files;
    test::GraphicsScope scope;
    Ref<FileHandleResolver> resolver = std::make_shared<InternalFileHandleResolver>();
    // Declared last and so destroyed first, while the resolver, the GL scope and the files it may
    // use still exist.
    AssetManager manager{resolver};
};

TEST_F(ParticleEffectLoaderTest, ImagesComeFromTheAtlasTheFolderOrBesideTheFile) {
    struct Case {
        std::string name;
        std::optional<std::string> atlasFile, atlasPrefix;
        std::optional<std::string> imagesDir;
        int32_t regionWidth;
    };
    // The expected widths follow the source: 4 beside the effect, 5 in the folder, 2 for region
    // spark and 3 for fx_ + spark. The last case gives both an atlas and a folder, and the atlas
    // wins.
    const Case cases[] = {
        {"beside the file", std::nullopt, std::nullopt, std::nullopt, 4},
        {"from a folder", std::nullopt, std::nullopt, "elsewhere", 5},
        {"from an atlas", "atlas/fx.atlas", std::nullopt, std::nullopt, 2},
        {"from an atlas with a prefix", "atlas/fx.atlas", "fx_", std::nullopt, 3},
        {"the atlas before the folder", "atlas/fx.atlas", std::nullopt, "elsewhere", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto parameter = make<ParticleEffectLoader::ParticleEffectParameter>();
        parameter->atlasFile = c.atlasFile;
        parameter->atlasPrefix = c.atlasPrefix;
        if (c.imagesDir) parameter->imagesDir = files.internal(*c.imagesDir);
        manager.load<ParticleEffect>("fx/spark.p", parameter);
        manager.finishLoading();
        EXPECT_EQ(firstSprite()->getRegionWidth(), c.regionWidth);
        // The atlas is pulled in as a dependency of the effect, so it is loaded exactly when the
        // parameter names one.
        EXPECT_EQ(manager.isLoaded("atlas/fx.atlas"), c.atlasFile.has_value());
        // The same asset name is used by the next case, so it has to be gone before other
        // parameters can take effect. The zero count shows that an atlas and its page leave
        // together with the effect.
        manager.unload("fx/spark.p");
        EXPECT_EQ(manager.getLoadedAssets(), 0);
    }
}

TEST_F(ParticleEffectLoaderTest, UnloadingReleasesTheImagesTheEffectReadItself) {
    manager.load<ParticleEffect>("fx/spark.p");
    manager.finishLoading();
    // Holding the reference keeps the Texture object alive past the unload, so that its handle can
    // still be read; a handle of 0 means the GL texture was deleted.
    Ref<Texture> image = firstSprite()->getTexture();
    EXPECT_NE(image->getTextureObjectHandle(), 0);
    manager.unload("fx/spark.p");
    EXPECT_EQ(image->getTextureObjectHandle(), 0);

    auto fromAtlas = make<ParticleEffectLoader::ParticleEffectParameter>();
    fromAtlas->atlasFile = "atlas/fx.atlas";
    manager.load<ParticleEffect>("fx/spark.p", fromAtlas);
    // This separate load gives the atlas a holder besides the effect, so unloading the effect must
    // leave the page texture usable.
    manager.load<TextureAtlas>("atlas/fx.atlas");
    manager.finishLoading();
    Ref<Texture> page = firstSprite()->getTexture();
    manager.unload("fx/spark.p");
    EXPECT_NE(page->getTextureObjectHandle(), 0);
    EXPECT_EQ(manager.get<TextureAtlas>("atlas/fx.atlas")->findRegion("spark")->getTexture(), page);
}

TEST_F(ParticleEffectLoaderTest, AFailedLoadReportsTheEffectsError) {
    // The value soon is not a number, so parsing stops inside the emitter named broken.
    put("fx/broken.p", "broken\n- Delay -\nactive: false\n- Duration - \nlowMin: soon\n");
    manager.load<ParticleEffect>("fx/broken.p");
    try {
        manager.finishLoading();
        FAIL() << "a broken effect loaded";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "vuz::VuzRuntimeException: Error parsing emitter: broken");
    }
    EXPECT_EQ(manager.getLoadedAssets(), 0);
}

} // namespace
} // namespace vuz
