/*
 * Checks textures, texture data and mipmap generation by comparing pixels read back from the GL
 * context and by counting the GL calls it recorded. Tests that upload create a GraphicsScope
 * first. They start the recorder before a constructor to count its upload, or after it to see only
 * later calls. The registry of managed textures and the hardware mipmap switch are static, so the
 * tests that change them put them back before they end.
 */
#include "vuz/graphics/Texture.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/glutils/FileTextureData.h"
#include "vuz/graphics/glutils/GLOnlyTextureData.h"
#include "vuz/graphics/glutils/MipMapGenerator.h"
#include "vuz/graphics/glutils/PixmapTextureData.h"

using namespace vuz;
using test::errorMessageOf;
using test::GraphicsScope;
using Filter = Texture::TextureFilter;
using Wrap = Texture::TextureWrap;

namespace {

// Gives four different pixels, red and green above blue and white, so a swapped row, column or
// channel shows up on reading back. The cast is needed because 0xFF0000FF exceeds the int32_t
// range; -1 has the same bits as 0xFFFFFFFF.
Ref<Pixmap> quad() {
    auto pixmap = make<Pixmap>(2, 2, Pixmap::Format::RGBA8888);
    pixmap->drawPixel(0, 0, static_cast<int32_t>(0xFF0000FF));
    pixmap->drawPixel(1, 0, 0x00FF00FF);
    pixmap->drawPixel(0, 1, 0x0000FFFF);
    pixmap->drawPixel(1, 1, -1);
    return pixmap;
}

const std::vector<uint32_t> QUAD = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};

} // namespace

TEST(TextureTest, PixmapUploadsAndReadsBack) {
    GraphicsScope scope;
    auto pixmap = quad();
    // Recording starts before the texture exists, so the counts below include the calls made by
    // its constructor.
    auto &recorder = scope.context.record();
    auto texture = make<Texture>(pixmap);
    EXPECT_EQ(QUAD, scope.read(*texture, 2, 2));
    EXPECT_FALSE(texture->isManaged());
    EXPECT_FALSE(pixmap->isDisposed());
    EXPECT_EQ(2, texture->getWidth());
    // The load sends the four parameters; without the anisotropy extension nothing more.
    EXPECT_EQ(4, recorder.count("glTexParameteri"));
    EXPECT_EQ(0, recorder.count("glTexParameterf"));
    // 3553 is GL_TEXTURE_2D and 0 means no texture, so the last recorded arguments are those of an
    // unbind.
    EXPECT_EQ("3553, 0", recorder.calls.back().args);
    EXPECT_EQ(Filter::Nearest, texture->getMinFilter());
    EXPECT_EQ(Wrap::ClampToEdge, texture->getVWrap());
    EXPECT_EQ(1.0f, texture->getAnisotropicFilter());
    // Asking for level 8 returns 1, the level really in force.
    EXPECT_EQ(1.0f, texture->setAnisotropicFilter(8));
    texture->dispose();
}

TEST(TextureTest, ConvertsToTheDataFormatAndDisposesOnlyTheCopy) {
    GraphicsScope scope;
    auto pixmap = make<Pixmap>(64, 64, Pixmap::Format::RGBA8888);
    // RGB888 has no room for the alpha of 0.5, so the read below expects a full alpha byte:
    // 0x00FF00FF.
    pixmap->setColor(0.0f, 1.0f, 0.0f, 0.5f);
    pixmap->fill();
    auto &recorder = scope.context.record();
    auto texture = make<Texture>(pixmap, Pixmap::Format::RGB888, false);
    EXPECT_FALSE(pixmap->isDisposed());
    ASSERT_EQ(1, recorder.count("glTexImage2D"));
    // Index 100 is column 36 of row 1 in a picture 64 wide.
    EXPECT_EQ(0x00FF00FFu, scope.read(*texture, 64, 64)[100]);
    texture->dispose();

    // Built from a size, the texture makes its own pixmap, which nobody else holds, so it is
    // disposed after the upload. consumePixmap still hands out the object, which lets the test
    // look at its state.
    auto owned = make<Texture>(3, 2, Pixmap::Format::RGBA8888);
    EXPECT_TRUE(std::dynamic_pointer_cast<PixmapTextureData>(owned->getTextureData())->consumePixmap()->isDisposed());
    owned->dispose();
}

TEST(TextureTest, UnsafeSettersSendOnlyChanges) {
    GraphicsScope scope;
    auto texture = make<Texture>(quad());
    auto &recorder = scope.context.record();
    // The unsafe setters do not bind, so the texture must be bound before them or the parameters
    // would go to another one.
    texture->bind();
    texture->unsafeSetFilter(std::nullopt, Filter::Linear);
    // The same value a second time sends nothing, and nullopt leaves the minification filter as it
    // was.
    texture->unsafeSetFilter(std::nullopt, Filter::Linear);
    EXPECT_EQ(1, recorder.count("glTexParameteri"));
    EXPECT_EQ(Filter::Nearest, texture->getMinFilter());
    // The force flag sends Linear again although it is unchanged, which makes two calls. The wrap
    // below adds a third for U only, since V is already ClampToEdge.
    texture->unsafeSetFilter(std::nullopt, Filter::Linear, true);
    texture->unsafeSetWrap(Wrap::Repeat, Wrap::ClampToEdge);
    EXPECT_EQ(3, recorder.count("glTexParameteri"));
    recorder.clear();
    // Unlike the unsafe setters, setFilter binds first and sends both filters even when neither
    // has changed.
    texture->setFilter(Filter::Nearest, Filter::Linear);
    EXPECT_EQ((std::vector<std::string>{"glBindTexture", "glTexParameteri", "glTexParameteri"}), recorder.names());
    texture->dispose();
}

TEST(TextureTest, ManagedRegistryAndErrors) {
    GraphicsScope scope;
    test::TempFiles files;
    auto file = Vuz::files->local("quad.cim");
    PixmapIO::writeCIM(file, *quad());
    EXPECT_EQ("Managed textures/app: { }", Texture::getManagedStatus());
    auto managed = make<Texture>(file);
    EXPECT_TRUE(managed->isManaged());
    EXPECT_EQ(file->toString(), managed->toString());
    EXPECT_EQ(1, Texture::getNumManagedTextures());
    EXPECT_EQ("Managed textures/app: { 1 }", Texture::getManagedStatus());
    EXPECT_EQ(QUAD, scope.read(*managed, 2, 2));

    auto unmanaged = make<Texture>(quad());
    // The refusal must come before the old data is replaced; the check after it shows that the
    // managed data is still in place.
    EXPECT_EQ("New data must have the same managed status as the old data",
              errorMessageOf([&] { managed->load(unmanaged->getTextureData()); }));
    EXPECT_TRUE(managed->getTextureData()->isManaged());
    EXPECT_EQ("Tried to reload unmanaged Texture", errorMessageOf([&] { unmanaged->reload(); }));
    EXPECT_EQ("can't draw to a managed texture", errorMessageOf([&] { managed->draw(*quad(), 0, 0); }));

    // The pixels come from the file again here, so quad.cim has to exist for as long as the
    // managed texture is in use.
    Texture::invalidateAllTextures(Vuz::app);
    EXPECT_EQ(QUAD, scope.read(*managed, 2, 2));

    auto &recorder = scope.context.record();
    managed->dispose();
    // A second dispose must neither delete the GL name again nor lower the registry count twice.
    managed->dispose();
    EXPECT_EQ(1, recorder.count("glDeleteTexture"));
    EXPECT_EQ(0, Texture::getNumManagedTextures());
    unmanaged->dispose();
}

TEST(TextureTest, DrawCopiesIntoAnUnmanagedTexture) {
    GraphicsScope scope;
    auto texture = make<Texture>(2, 2, Pixmap::Format::RGBA8888);
    auto dot = make<Pixmap>(1, 1, Pixmap::Format::RGBA8888);
    dot->drawPixel(0, 0, 0x11223344);
    texture->draw(*dot, 1, 1);
    // The texture starts out as zeros, and (1, 1) in a 2 x 2 picture is index 3.
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0x11223344}), scope.read(*texture, 2, 2));
    texture->dispose();
}

TEST(TextureTest, FilterNamesAndValues) {
    EXPECT_TRUE(GLTexture::isMipMap(Filter::MipMap));
    EXPECT_TRUE(GLTexture::isMipMap(Filter::MipMapLinearLinear));
    // MipMap shares the GL value of MipMapLinearLinear, 0x2703, which is GL_LINEAR_MIPMAP_LINEAR.
    EXPECT_EQ(0x2703, GLTexture::getGLEnum(Filter::MipMap));
    EXPECT_FALSE(GLTexture::isMipMap(Filter::Linear));
    EXPECT_FALSE(GLTexture::isMipMap(Filter::Nearest));
    EXPECT_EQ(Filter::MipMapNearestLinear, GLTexture::filterValueOf("MipMapNearestLinear"));
    EXPECT_EQ(0x8370, GLTexture::getGLEnum(GLTexture::wrapValueOf("MirroredRepeat")));
    EXPECT_EQ("No enum constant vuz::Texture::TextureFilter.Bilinear",
              errorMessageOf([] { GLTexture::filterValueOf("Bilinear"); }));
}

TEST(TextureDataTest, FileDataReadsTheFileAgainAfterEachUpload) {
    test::TempFiles files;
    auto file = Vuz::files->local("quad.png");
    PixmapIO::writePNG(file, *quad());
    auto data = make<FileTextureData>(file, nullptr, std::nullopt, false);
    data->prepare();
    EXPECT_EQ("Already prepared", errorMessageOf([&] { data->prepare(); }));
    // Consuming hands over the pixmap and ends the prepared state, so a second consume fails until
    // prepare runs again.
    auto first = data->consumePixmap();
    EXPECT_EQ("Call prepare() before calling getPixmap()", errorMessageOf([&] { data->consumePixmap(); }));
    // With the file gone, another prepare can only fail if it really goes back to the disk. The
    // helper answers "(nothing raised)" when no error occurs, hence the EXPECT_NE.
    file->delete_();
    EXPECT_NE("(nothing raised)", errorMessageOf([&] { data->prepare(); })); // it reads the file again
    EXPECT_EQ("This TextureData implementation does not upload data itself",
              errorMessageOf([&] { data->consumeCustomData(GL20::GL_TEXTURE_2D); }));

    // The file is already deleted, so format and width can only come from the pixmap passed in.
    auto given = make<FileTextureData>(file, make<Pixmap>(3, 1, Pixmap::Format::RGB565), std::nullopt, false);
    EXPECT_EQ(Pixmap::Format::RGB565, given->getFormat());
    EXPECT_EQ(3, given->getWidth());

    // The GL format passed here has no influence on getFormat, which answers RGBA8888.
    auto glOnly = make<GLOnlyTextureData>(1, 1, 0, 0x1902, 0x1902, 0x1405);
    EXPECT_EQ(Pixmap::Format::RGBA8888, glOnly->getFormat());
    EXPECT_EQ("This TextureData implementation does not return a Pixmap",
              errorMessageOf([&] { glOnly->consumePixmap(); }));
    EXPECT_EQ("prepare() must not be called on a PixmapTextureData instance as it is already prepared.",
              errorMessageOf([] { make<PixmapTextureData>(quad(), std::nullopt, false, false)->prepare(); }));
}

TEST(TextureDataTest, FactoryChoosesByCaseSensitiveSuffix) {
    test::TempFiles files;
    auto png = Vuz::files->local("photo.png");
    PixmapIO::writePNG(png, *quad());
    struct Case {
        const char *name;
        const char *type;
    } cases[] = {{"photo.png", "vuz::FileTextureData"}, {"photo.PNG", "vuz::FileTextureData"},
                 {"map.cim", "vuz::FileTextureData"},   {"map.CIM", "vuz::FileTextureData"},
                 {"sky.ktx", "vuz::KTXTextureData"},    {"sky.zktx", "vuz::KTXTextureData"},
                 {"sky.KTX", "vuz::FileTextureData"},   {"rock.etc1", "vuz::ETC1TextureData"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto file = Vuz::files->local(c.name);
        // Only map.cim gets CIM content; the other new files are copies of the PNG. The KTX and
        // ETC1 names therefore hold PNG bytes, which shows that the type is chosen from the name
        // and that creating the data does not check the content.
        if (std::string(c.name) == "map.cim")
            PixmapIO::writeCIM(file, *quad());
        else if (std::string(c.name) != "photo.png")
            png->copyTo(file);
        auto data = TextureData::Factory::loadFromFile(file, false);
        EXPECT_EQ(c.type, typeNameOf(*data));
    }
    EXPECT_EQ(nullptr, TextureData::Factory::loadFromFile(nullptr, false));
}

TEST(MipMapGeneratorTest, CpuChainHalvesUntilOneSideIsOne) {
    GraphicsScope scope;
    MipMapGenerator::setUseHardwareMipMap(false);
    // From 256 x 64 the chain runs 128 x 32, 64 x 16, 32 x 8, 16 x 4, 8 x 2 and 4 x 1, seven
    // uploads with the base. It stops as soon as one side is 1, so 1 x 8 has just its base level.
    struct Case {
        int32_t width, height, levels;
    } cases[] = {{256, 64, 7}, {1, 8, 1}, {8, 1, 1}, {1, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        auto pixmap = make<Pixmap>(c.width, c.height, Pixmap::Format::RGBA8888);
        auto &recorder = scope.context.record();
        auto texture = make<Texture>(pixmap, true);
        EXPECT_EQ(c.levels, recorder.count("glTexImage2D"));
        EXPECT_EQ(0, recorder.count("glGenerateMipmap"));
        EXPECT_FALSE(pixmap->isDisposed());
        scope.context.stopRecording();
        texture->dispose();
    }
    // The switch is static, so it is set back here for later tests; the same step leads into the
    // hardware case, where GL builds the chain.
    MipMapGenerator::setUseHardwareMipMap(true);
    auto &recorder = scope.context.record();
    auto texture = make<Texture>(make<Pixmap>(4, 4, Pixmap::Format::RGBA8888), true);
    EXPECT_EQ(1, recorder.count("glGenerateMipmap"));
    texture->dispose();
}
