/*
 * Builds cubemaps from pixmaps, from files and from bare sizes, and reads the faces back from GL
 * to see that each image landed on its own side. Pixmap faces give an unmanaged cubemap that
 * refuses to reload, while file faces give a managed one that is counted until it is disposed.
 * Each GL test opens a GraphicsScope first, since making a cubemap needs a live context.
 */
#include "vuz/graphics/Cubemap.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/TextureData.h"
#include "vuz/graphics/glutils/FacedCubemapData.h"

using namespace vuz;
using Side = Cubemap::CubemapSide;
using test::errorMessageOf;
using test::GraphicsScope;

namespace {

// Gives face i the red value 0x20 * (i + 1), from 0x20 to 0xC0, with full alpha, so a swapped or
// missing face shows in the pixels read back. The product is unsigned because it passes the
// int32_t range from face 3 on.
std::array<Ref<Pixmap>, 6> coloured(Pixmap::Format format = Pixmap::Format::RGBA8888) {
    std::array<Ref<Pixmap>, 6> faces;
    for (int32_t i = 0; i < 6; i++) {
        faces[i] = make<Pixmap>(2, 2, format);
        faces[i]->setColor(static_cast<int32_t>(0x20000000u * (i + 1) | 0xFF));
        faces[i]->fill();
    }
    return faces;
}

} // namespace

TEST(CubemapTest, SixPixmapFacesReadBack) {
    GraphicsScope scope;
    auto faces = coloured();
    auto cubemap = make<Cubemap>(faces);
    EXPECT_FALSE(cubemap->isManaged());
    EXPECT_EQ(2, cubemap->getWidth());
    for (auto side : Cubemap::sideValues()) {
        SCOPED_TRACE(Cubemap::getIndex(side));
        uint32_t expected = 0x20000000u * (Cubemap::getIndex(side) + 1) | 0xFF;
        EXPECT_EQ(std::vector<uint32_t>(4, expected),
                  scope.read(Cubemap::getGLEnum(side), cubemap->getTextureObjectHandle(), 2, 2));
        // The upload leaves the pixmaps alone; they still belong to the caller.
        EXPECT_FALSE(faces[Cubemap::getIndex(side)]->isDisposed());
    }
    EXPECT_EQ("Tried to reload an unmanaged Cubemap", errorMessageOf([&] { cubemap->reload(); }));
    cubemap->dispose();
}

TEST(CubemapTest, FilesMakeAManagedCubemapThatReloads) {
    GraphicsScope scope;
    test::TempFiles files;
    std::array<Ref<FileHandle>, 6> paths;
    auto faces = coloured(Pixmap::Format::RGB888);
    for (int32_t i = 0; i < 6; i++) {
        paths[i] = Vuz::files->local("face" + std::to_string(i) + ".cim");
        PixmapIO::writeCIM(paths[i], *faces[i]);
    }
    auto cubemap = make<Cubemap>(paths);
    EXPECT_TRUE(cubemap->isManaged());
    EXPECT_EQ(1, Cubemap::getNumManagedCubemaps());
    EXPECT_EQ("Managed cubemap/app: { 1 }", Cubemap::getManagedStatus());
    cubemap->reload();
    // PositiveZ has index 4, so its red is 0x20 * 5 = 0xA0; the RGB888 source has no alpha, which
    // reads back as FF.
    EXPECT_EQ(0xA00000FFu, scope.read(Cubemap::getGLEnum(Side::PositiveZ), cubemap->getTextureObjectHandle(), 2, 2)[3]);
    cubemap->dispose();
    EXPECT_EQ(0, Cubemap::getNumManagedCubemaps());
}

TEST(CubemapTest, BlankFacesTakeTheirSidesSizes) {
    GraphicsScope scope;
    auto cubemap = make<Cubemap>(64, 32, 16, Pixmap::Format::RGBA8888);
    auto &data = dynamic_cast<FacedCubemapData &>(*cubemap->getCubemapData());
    // For width 64, height 32 and depth 16, the X sides are depth by height and the Y sides width
    // by depth.
    EXPECT_EQ(16, data.getTextureData(Side::PositiveX)->getWidth());
    EXPECT_EQ(32, data.getTextureData(Side::NegativeX)->getHeight());
    EXPECT_EQ(64, data.getTextureData(Side::PositiveY)->getWidth());
    EXPECT_EQ(16, data.getTextureData(Side::NegativeY)->getHeight());
    EXPECT_EQ(64, cubemap->getWidth());
    EXPECT_EQ(32, cubemap->getHeight());
    cubemap->dispose();

    auto partial = make<FacedCubemapData>();
    partial->load(Side::PositiveX, make<Pixmap>(8, 4, Pixmap::Format::RGBA8888));
    // An X side's own width is the cube's depth, so it says nothing about the cube's width, but
    // its height counts.
    EXPECT_EQ(0, partial->getWidth());
    EXPECT_EQ(4, partial->getHeight());
    EXPECT_FALSE(partial->isComplete());
    auto &recorder = scope.context.record();
    EXPECT_EQ("You need to complete your cubemap data before using it",
              errorMessageOf([&] { make<Cubemap>(partial); }));
    // The incomplete data has to be refused before any face is uploaded.
    EXPECT_EQ(0, recorder.count("glTexImage2D"));
}

TEST(CubemapTest, SidesCarryTheirDirections) {
    Vector3 v;
    // The result is written into the vector passed in, and that same vector is returned, so v is
    // overwritten by the next call.
    EXPECT_EQ(&v, &Cubemap::getUp(Side::PositiveY, v));
    EXPECT_TRUE(v.equals(Vector3(0, 0, 1)));
    EXPECT_TRUE(Cubemap::getDirection(Side::NegativeY, v).equals(Vector3(0, -1, 0)));
    EXPECT_EQ(0x851A, Cubemap::getGLEnum(Side::NegativeZ));
}
