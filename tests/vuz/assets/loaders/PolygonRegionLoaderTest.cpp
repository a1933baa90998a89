/*
 * Checks how polygon shape files are turned into regions: which texture a shape depends on, how
 * its outline becomes vertices, triangles and texture coordinates, and which errors bad input
 * raises. One test goes through an AssetManager with a real image, while the others call the
 * loader directly. There, getDependencies decides on the image and load reads the outline, so the
 * two halves can be tested apart.
 */
#include "vuz/assets/loaders/PolygonRegionLoader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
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
#include "vuz/graphics/g2d/TextureRegion.h"

namespace vuz {
namespace {

class PolygonRegionLoaderTest : public ::testing::Test {
protected:
    // The application ends with the test: its GL objects leave the managed registries, as at a real exit.
    ~PolygonRegionLoaderTest() override {
        Texture::clearAllTextures(&app);
        Cubemap::clearAllCubemaps(&app);
    }
    void put(const std::string &name, const std::string &content) {
        test::TempFiles::put(files.internalRoot() / name, content);
    }
    // Asks for the dependencies without loading them, so the image itself need not be readable.
    // Empty means the shape names no image and none was found; otherwise exactly one Texture is
    // expected and its path returned.
    std::optional<std::string> dependencyOf(const std::string &name) {
        auto found = loader->getDependencies(name, files.internal(name), nullptr);
        if (!found) return std::nullopt;
        EXPECT_EQ(1u, found->size());
        EXPECT_EQ(Class::of<Texture>(), found->front()->type);
        return found->front()->fileName;
    }

    test::RecordingApplication app;
    test::TempFiles files;
    Ref<FileHandleResolver> resolver = std::make_shared<InternalFileHandleResolver>();
    Ref<PolygonRegionLoader> loader = make<PolygonRegionLoader>(resolver);
};

TEST_F(PolygonRegionLoaderTest, aSquareOverATextureGetsTwoTrianglesAndItsTextureCoordinates) {
    // Needed here because a real texture is created; it is declared before the manager so that it
    // outlives it.
    test::GraphicsScope scope;
    PixmapIO::writePNG(files.absolute((files.internalRoot() / "shapes/shape.png").string()),
                       *make<Pixmap>(20, 20, Pixmap::Format::RGBA8888));
    put("shapes/square.psh", "i shape.png\ns 0,0, 10,0, 10,10, 0,10\n");
    AssetManager manager(resolver);
    manager.load<PolygonRegion>("shapes/square.psh");
    manager.finishLoading();
    auto region = manager.get<PolygonRegion>("shapes/square.psh");
    EXPECT_EQ((std::vector<float>{0, 0, 10, 0, 10, 10, 0, 10}), region->getVertices());
    EXPECT_EQ(6u, region->getTriangles().size());
    // The shape's 10 units are divided by the 20 pixel texture, and v runs opposite to y: corner
    // (0,0) gives (0, 1), and corner (10,10) gives (10/20, 1 - 10/20) = (0.5, 0.5).
    EXPECT_EQ((std::vector<float>{0, 1, 0.5f, 1, 0.5f, 0.5f, 0, 0.5f}), region->getTextureCoords());
    EXPECT_EQ(manager.get<Texture>("shapes/shape.png"), region->getRegion()->getTexture());

    // Each shape gets its own triangles from the shared triangulator.
    put("shapes/tri.psh", "i shape.png\ns 0,0, 5,0, 0,5\n");
    auto triangle = loader->load(region->getRegion(), files.internal("shapes/tri.psh"));
    EXPECT_EQ(3u, triangle->getTriangles().size());
    EXPECT_EQ(6u, region->getTriangles().size());
}

TEST_F(PolygonRegionLoaderTest, theImageComesFromItsLineOrFromTheLastSiblingExtension) {
    // Just one space after the i is taken as separator, so the second one stays part of the file
    // name, and the name is joined to the shape's folder.
    put("a/two.psh", "i  my image.png\ns 0,0,1,0,0,1\n");
    EXPECT_EQ("a/ my image.png", dependencyOf("a/two.psh"));
    put("b/shape.psh", "s 0,0,1,0,0,1\n");
    EXPECT_EQ(std::nullopt, dependencyOf("b/shape.psh"));
    // Empty files are enough, as the search looks for their presence. With both siblings there,
    // ktx is chosen over png.
    put("b/shape.png", "");
    put("b/shape.ktx", "");
    EXPECT_EQ("b/shape.ktx", dependencyOf("b/shape.psh"));
    EXPECT_EQ("Error reading c/missing.psh", test::errorMessageOf([&] { dependencyOf("c/missing.psh"); }));
}

TEST_F(PolygonRegionLoaderTest, theImageComesOnlyFromTheShapesFolder) {
    // A climb through parent folders, an absolute path and a backslash form are all refused while
    // dependencies are being collected, before a texture is requested.
    for (const std::string image : {"../../../../etc/passwd", "/etc/passwd", "..\\shape.png"}) {
        SCOPED_TRACE(image);
        put("d/out.psh", "i " + image + "\ns 0,0,1,0,0,1\n");
        EXPECT_EQ("Image outside the folder of d/out.psh: " + image,
                  test::errorMessageOf([&] { dependencyOf("d/out.psh"); }));
    }
}

TEST_F(PolygonRegionLoaderTest, shapeLinesParseNumbersAndFailClearly) {
    // A region without a texture is enough here, since the vertices come from the s line alone.
    auto region = make<TextureRegion>();
    put("s/trailing.psh", "s 1,2,3,4,\n");
    EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), loader->load(region, files.internal("s/trailing.psh"))->getVertices());
    put("s/none.psh", "i shape.png\n");
    EXPECT_EQ("Polygon shape not found: s/none.psh",
              test::errorMessageOf([&] { loader->load(region, files.internal("s/none.psh")); }));
    EXPECT_EQ("Error reading polygon shape file: s/missing.psh",
              test::errorMessageOf([&] { loader->load(region, files.internal("s/missing.psh")); }));
    put("s/odd.psh", "s 1,2,3\n");
    // Three numbers cannot form x,y pairs. The check accepts whatever error is raised and does not
    // fix its text.
    EXPECT_NE("(nothing raised)", test::errorMessageOf([&] { loader->load(region, files.internal("s/odd.psh")); }));
}

} // namespace
} // namespace vuz
