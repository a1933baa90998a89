/*
 * Runs the atlas, bitmap font and shader loaders over small files written by each test. An atlas
 * brings in its page textures, a font brings in either its own pages or an atlas, and a shader
 * pair is found from one of its two names. The tests follow these dependencies through the
 * manager: what is requested with which settings, what is shared, what is released on unload, and
 * whether a failure is raised or merely logged.
 */
#include "vuz/assets/loaders/TextureAtlasLoader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/BitmapFontLoader.h"
#include "vuz/assets/loaders/ShaderProgramLoader.h"
#include "vuz/assets/loaders/TextureLoader.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/Logger.h"

namespace vuz {
namespace {

using Filter = Texture::TextureFilter;

// The two pages differ on purpose: the first has a format and a mipmap filter, the second neither,
// and each carries one region, so a region's texture tells which page it came from.
const char *const ATLAS = "\n"
                          "page1.png\n"
                          "size: 4, 4\n"
                          "format: RGBA4444\n"
                          "filter: MipMapLinearLinear,Linear\n"
                          "repeat: none\n"
                          "font\n"
                          "  xy: 0, 0\n"
                          "  size: 2, 2\n"
                          "\n"
                          "page2.png\n"
                          "size: 4, 4\n"
                          "filter: Nearest,Nearest\n"
                          "repeat: none\n"
                          "dot\n"
                          "  xy: 0, 0\n"
                          "  size: 1, 1\n";

// Two pages make the region count meaningful. The stem of font.png matches the region font in
// ATLAS, which is how the font can be served from that atlas.
const char *const LOADER_FONT = "info face=\"t\" size=8 bold=0 italic=0 padding=0,0,0,0 spacing=0,0\n"
                                "common lineHeight=8 base=6 scaleW=4 scaleH=4 pages=2\n"
                                "page id=0 file=\"font.png\"\n"
                                "page id=1 file=\"font2.png\"\n"
                                "chars count=1\n"
                                "char id=65 x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=3 page=0\n";

const char *const PLAIN_VERTEX = "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n";
// Fragment shaders in GLSL ES have no default precision for float, hence the precision line.
const char *const PLAIN_FRAGMENT = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";

// The loaders of atlases, fonts and shaders on a real GL context over files in the test's internal folder.
class TextureAtlasLoaderTest : public ::testing::Test {
protected:
    // The application ends with the test: its GL objects leave the managed registries, as at a real exit.
    ~TextureAtlasLoaderTest() override {
        Texture::clearAllTextures(&app);
        Cubemap::clearAllCubemaps(&app);
    }
    void put(const std::string &name, const std::string &content) {
        test::TempFiles::put(files.internalRoot() / name, content);
    }
    // The 4 by 4 size agrees with the page size in ATLAS and with scaleW and scaleH in
    // LOADER_FONT.
    void putPng(const std::string &name) {
        PixmapIO::writePNG(files.absolute((files.internalRoot() / name).string()),
                           *make<Pixmap>(4, 4, Pixmap::Format::RGBA8888));
    }
    // Collects the errors logged since the test began, not since the last call, so an expected
    // count covers everything before it too.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto &line : app.lines())
            if (line.kind == "error") out.push_back(line.message);
        return out;
    }

    test::RecordingApplication app;
    test::TempFiles files;
    test::GraphicsScope scope;
    Ref<FileHandleResolver> resolver = std::make_shared<InternalFileHandleResolver>();
    AssetManager manager{resolver};
};

// No page image is written: the dependencies come from the atlas text alone, with page names
// resolved against the atlas's folder.
TEST_F(TextureAtlasLoaderTest, anAtlasDependsOnItsPagesWithTheirSettings) {
    put("atlas/pack.atlas", ATLAS);
    auto loader = make<TextureAtlasLoader>(resolver);
    auto dependencies = loader->getDependencies("atlas/pack.atlas", files.internal("atlas/pack.atlas"), nullptr);
    ASSERT_TRUE(dependencies);
    ASSERT_EQ(2u, dependencies->size());
    EXPECT_EQ("atlas/page1.png", (*dependencies)[0]->fileName);
    EXPECT_EQ("atlas/page2.png", (*dependencies)[1]->fileName);
    auto first = std::dynamic_pointer_cast<TextureLoader::TextureParameter>((*dependencies)[0]->params);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(Pixmap::Format::RGBA4444, first->format);
    // The atlas text has no mipmap entry of its own; the flag follows from the MipMapLinearLinear
    // minification filter.
    EXPECT_TRUE(first->genMipMaps);
    EXPECT_EQ(Filter::MipMapLinearLinear, first->minFilter);
    EXPECT_EQ(Filter::Linear, first->magFilter);
}

TEST_F(TextureAtlasLoaderTest, anAtlasIsStoredLastAndReleasesItsPagesWithItself) {
    put("atlas/pack.atlas", ATLAS);
    putPng("atlas/page1.png");
    putPng("atlas/page2.png");
    manager.load<TextureAtlas>("atlas/pack.atlas");
    manager.finishLoading();
    auto atlas = manager.get<TextureAtlas>("atlas/pack.atlas");
    ASSERT_NE(nullptr, atlas->findRegion("dot"));
    // The atlas must use the very texture the manager holds, not a second copy, because the
    // manager counts references to it.
    EXPECT_EQ(manager.get<Texture>("atlas/page2.png"), atlas->findRegion("dot")->getTexture());
    // The single reference is the atlas's own, so unloading the atlas drops both pages and the
    // count of loaded assets falls to 0.
    EXPECT_EQ(1, manager.getReferenceCount("atlas/page1.png"));
    EXPECT_EQ(Filter::MipMapLinearLinear, manager.get<Texture>("atlas/page1.png")->getMinFilter());
    manager.unload("atlas/pack.atlas");
    EXPECT_EQ(0, manager.getLoadedAssets());
}

// Covers three outcomes in turn: a font with its own pages, a font whose glyph image is a region
// of an atlas, and a font whose region the atlas lacks.
TEST_F(TextureAtlasLoaderTest, aFontLoadsItsPagesOrTakesItsPageFromAnAtlas) {
    put("fonts/font.fnt", LOADER_FONT);
    putPng("fonts/font.png");
    putPng("fonts/font2.png");
    manager.load<BitmapFont>("fonts/font.fnt");
    manager.finishLoading();
    auto font = manager.get<BitmapFont>("fonts/font.fnt");
    EXPECT_TRUE(font->usesIntegerPositions());
    EXPECT_EQ(2, font->getRegions()->size);
    EXPECT_EQ(Filter::Nearest, manager.get<Texture>("fonts/font2.png")->getMinFilter());

    put("atlas/pack.atlas", ATLAS);
    putPng("atlas/page1.png");
    putPng("atlas/page2.png");
    auto fromAtlas = make<BitmapFontLoader::BitmapFontParameter>();
    fromAtlas->atlasName = "atlas/pack.atlas";
    // No images are written to fonts2, so this load can succeed only by taking the texture from
    // the atlas.
    put("fonts2/font.fnt", LOADER_FONT);
    manager.load<BitmapFont>("fonts2/font.fnt", fromAtlas);
    manager.finishLoading();
    auto atlasFont = manager.get<BitmapFont>("fonts2/font.fnt");
    EXPECT_EQ(manager.get<TextureAtlas>("atlas/pack.atlas")->findRegion("font")->getTexture(),
              atlasFont->getRegion()->getTexture());

    // Swaps the 8 characters of the first font.png for none.png; font2.png is untouched. The
    // loader then looks for a region called none, which ATLAS does not have.
    put("fonts3/dot.fnt", std::string(LOADER_FONT).replace(std::string(LOADER_FONT).find("font.png"), 8, "none.png"));
    fromAtlas = make<BitmapFontLoader::BitmapFontParameter>();
    fromAtlas->atlasName = "atlas/pack.atlas";
    manager.load<BitmapFont>("fonts3/dot.fnt", fromAtlas);
    // The specific message is in the cause, since the manager wraps the loader's exception in one
    // of its own.
    EXPECT_EQ("Could not find font region none in atlas atlas/pack.atlas",
              test::causeMessageOf([&] { manager.finishLoading(); }));
}

// A shader that does not compile is still stored as an asset, so callers have to ask isCompiled.
// The bad pair breaks in its vertex half; its fragment half is valid.
TEST_F(TextureAtlasLoaderTest, eitherFileOfAShaderPairFindsTheOtherAndFailuresAreOnlyLogged) {
    put("shader/plain.vert", PLAIN_VERTEX);
    put("shader/plain.frag", PLAIN_FRAGMENT);
    put("shader/bad.vert", "this is no shader");
    put("shader/bad.frag", PLAIN_FRAGMENT);
    put("shader/custom.vs", PLAIN_VERTEX);
    put("shader/custom.fs", PLAIN_FRAGMENT);
    // Registers a loader for names ending in .vs that pairs them with .fs; the .vert and .frag
    // names keep using the loader the manager already has.
    manager.setLoader(Class::of<ShaderProgram>(), ".vs", make<ShaderProgramLoader>(resolver, ".vs", ".fs"));
    manager.load<ShaderProgram>("shader/plain.frag");
    manager.load<ShaderProgram>("shader/custom.vs");
    manager.load<ShaderProgram>("shader/bad.vert");
    manager.finishLoading();
    EXPECT_TRUE(manager.get<ShaderProgram>("shader/plain.frag")->isCompiled());
    EXPECT_TRUE(manager.get<ShaderProgram>("shader/custom.vs")->isCompiled());
    EXPECT_FALSE(manager.get<ShaderProgram>("shader/bad.vert")->isCompiled());
    EXPECT_TRUE(errors().empty()); // the manager's logger is silent by default

    // From here errors are let through, so an empty list after the next load is due to the
    // parameter and not to a silent logger.
    manager.getLogger()->setLevel(Logger::ERROR);
    auto quiet = make<ShaderProgramLoader::ShaderProgramParameter>();
    quiet->logOnCompileFailure = false;
    // The .frag name makes this a separate asset from bad.vert, so the same broken pair is
    // compiled again under the quiet parameter.
    manager.load<ShaderProgram>("shader/bad.frag", quiet);
    manager.finishLoading();
    EXPECT_TRUE(errors().empty());
    // Without the unload the stored program would be reused; the reload compiles it afresh, this
    // time with default parameters and an audible logger.
    manager.unload("shader/bad.vert");
    manager.load<ShaderProgram>("shader/bad.vert");
    manager.finishLoading();
    // Exactly one entry also proves that the quiet load before it added none. Just the start is
    // compared because the rest is the driver's own compile log.
    ASSERT_EQ(1u, errors().size());
    EXPECT_TRUE(errors()[0].starts_with("ShaderProgram shader/bad.vert failed to compile:\n")) << errors()[0];
}

} // namespace
} // namespace vuz
