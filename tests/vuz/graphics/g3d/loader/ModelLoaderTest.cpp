/*
 * Follows a model from its file to GPU objects along two routes and checks who owns the textures.
 * Through the AssetManager the textures are dependencies that the manager loads and releases;
 * through loadModel() the model itself holds them and disposes them. The tests read ownership from
 * the count of managed disposables and release from texture handles and mesh counts falling to 0.
 */
#include "vuz/graphics/g3d/loader/ModelLoader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"
#include "vuz/graphics/g3d/loader/G3dModelLoader.h"
#include "vuz/graphics/g3d/loader/ModelDescription.h"
#include "vuz/graphics/g3d/loader/ObjLoader.h"
#include "vuz/graphics/g3d/model/data/ModelData.h"
#include "vuz/utils/JsonReader.h"

namespace vuz {
namespace {

using namespace test;

class ModelLoaderTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so the application is still there
    // as the key to its textures.
    ~ModelLoaderTest() override { Texture::clearAllTextures(&app); }
    void SetUp() override {
        for (const char *name : {"quad.g3dj", "quad.g3db", "checker.png"})
            TempFiles::put(files.internalRoot() / "models" / name, fixture(name));
    }

    RecordingApplication app;
    TempFiles files;
    GraphicsScope scope;
    AssetManager manager{std::make_shared<InternalFileHandleResolver>()};
};

TEST_F(ModelLoaderTest, TheManagerReadsOnTheWorkerBuildsOnTheMainThreadAndOwnsTheTextures) {
    // The second round needs the first to unload everything: the counts of one mesh and one
    // dependency hold just from an empty manager.
    for (const char *name : {"models/quad.g3dj", "models/quad.g3db"}) {
        SCOPED_TRACE(name);
        manager.load<Model>(name);
        manager.finishLoading();
        auto model = manager.get<Model>(name);
        ASSERT_NE(model, nullptr);
        auto texture = manager.get<Texture>("models/checker.png");
        auto attribute = model->materials.items[0]->get<TextureAttribute>(TextureAttribute::Diffuse);
        // The same texture object on both sides shows that the model took the manager's texture
        // and didn't load a second one.
        EXPECT_EQ(attribute->textureDescription.texture, texture);
        // The model's default texture parameters reach the texture.
        EXPECT_EQ(texture->getMinFilter(), Texture::TextureFilter::Linear);
        EXPECT_EQ(texture->getUWrap(), Texture::TextureWrap::Repeat);
        // That one entry is the mesh. The texture isn't listed, so disposing the model leaves it
        // to the manager.
        ASSERT_EQ(model->getManagedDisposables().size(), 1u);
        EXPECT_EQ(Mesh::getNumManagedMeshes(&app), 1);
        EXPECT_EQ(manager.getDependencies(name)->size(), 1u);

        // Unloading the model also drops its hold on the dependency, and with no other user the
        // texture goes too. The local reference keeps the object readable, so its handle can be
        // seen to be 0.
        manager.unload(name);
        EXPECT_FALSE(manager.isLoaded(name));
        EXPECT_FALSE(manager.isLoaded("models/checker.png"));
        EXPECT_EQ(Mesh::getNumManagedMeshes(&app), 0);
        EXPECT_EQ(texture->getTextureObjectHandle(), 0);
        // Disposed by the manager; a second dispose releases nothing again.
        model->dispose();
    }
}

TEST_F(ModelLoaderTest, ALoaderDeclaresEveryTextureOfEveryMaterial) {
    TempFiles::put(files.internalRoot() / "models/three.g3dj", R"({"version": [0, 1], "materials": [
        {"id": "a", "textures": [{"id": "1", "filename": "x.png", "type": "DIFFUSE"},
                                 {"id": "2", "filename": "x.png", "type": "SPECULAR"}]},
        {"id": "b"},
        {"id": "c", "textures": [{"id": "3", "filename": "y.png", "type": "NONE"}]}]})");
    G3dModelLoader loader(make<JsonReader>(), std::make_shared<InternalFileHandleResolver>());
    auto parameters = make<ModelLoader::ModelParameters>();
    auto deps = loader.getDependencies("models/three.g3dj", files.internal("models/three.g3dj"), parameters);
    ASSERT_TRUE(deps);
    std::vector<std::string> names;
    for (const auto &dep : *deps) {
        names.push_back(dep->fileName);
        EXPECT_EQ(dep->params, parameters->textureParameter);
    }
    // Names follow the order of the materials, and x.png stays in twice because the loader doesn't
    // merge duplicates. The type plays no part, since even NONE is listed, and material "b" adds
    // nothing.
    EXPECT_EQ(names, (std::vector<std::string>{"models/x.png", "models/x.png", "models/y.png"}));
    // Nothing to read gives nothing to depend on, and the driving step no model.
    TempFiles::put(files.internalRoot() / "empty.obj", "v 1 1 1\n");
    ObjLoader obj;
    EXPECT_TRUE(obj.getDependencies("empty.obj", files.internal("empty.obj"), nullptr)->empty());
    EXPECT_EQ(obj.loadSync(manager, "empty.obj", files.internal("empty.obj"), nullptr), nullptr);
}

TEST_F(ModelLoaderTest, LoadingStraightFromAFileMakesTheModelOwnItsTextures) {
    G3dModelLoader loader(make<JsonReader>());
    auto model = loader.loadModel(files.internal("models/quad.g3dj"));
    ASSERT_NE(model, nullptr);
    // The mesh and the texture: with no manager in between, the model must release both itself.
    ASSERT_EQ(model->getManagedDisposables().size(), 2u);
    auto attribute = model->materials.items[0]->get<TextureAttribute>(TextureAttribute::Diffuse);
    auto texture = std::static_pointer_cast<Texture>(attribute->textureDescription.texture);
    EXPECT_EQ(texture->getMagFilter(), Texture::TextureFilter::Linear);
    EXPECT_EQ(texture->getVWrap(), Texture::TextureWrap::Repeat);
    model->dispose();
    EXPECT_EQ(texture->getTextureObjectHandle(), 0);
    EXPECT_EQ(Mesh::getNumManagedMeshes(&app), 0);

    TempFiles::put(files.internalRoot() / "models/broken.g3dj", R"({"version": [0, 1],
        "materials": [{"id": "m", "textures": [{"id": "t", "filename": "missing.png", "type": "DIFFUSE"}]}]})");
    // The model file parses, but its picture doesn't exist, so the failure comes from loading the
    // texture. Just the start of the message is compared.
    EXPECT_EQ(errorMessageOf([&] {
                  loader.loadModel(files.internal("models/broken.g3dj"));
              }).rfind("Couldn't load file: ", 0),
              0u);
}

} // namespace
} // namespace vuz
