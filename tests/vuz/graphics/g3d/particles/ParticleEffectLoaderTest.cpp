/*
 * Saves particle effects as JSON, loads them back through an asset manager and checks that the
 * result is equal, wired to the right batches and visible when drawn. The fixture writes an atlas,
 * images and a model into temporary files, and the tests build effects from these in code.
 * Textures, models and atlases are fetched by name from one manager, so a loaded effect or batch
 * must hold the very objects that the manager returns. Batches are passed in from outside for
 * saving and loading, and the effect's renderers are matched to them by type. Further cases give
 * the loader broken, oversized or misplaced files and effects that it has to refuse.
 */
#include "vuz/graphics/g3d/particles/ParticleEffectLoader.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/TextLimitChecks.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/Vuz.h"
#include "vuz/assets/AssetDescriptor.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/assets/loaders/resolvers/InternalFileHandleResolver.h"
#include "vuz/files/ClasspathResources.h"
#include "vuz/graphics/Cubemap.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/graphics/g3d/ModelInstance.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/model/Model.h"
#include "vuz/graphics/g3d/particles/ParticleSystem.h"
#include "vuz/graphics/g3d/particles/batches/BillboardParticleBatch.h"
#include "vuz/graphics/g3d/particles/batches/ModelInstanceParticleBatch.h"
#include "vuz/graphics/g3d/particles/batches/PointSpriteParticleBatch.h"
#include "vuz/graphics/g3d/particles/influencers/ColorInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/DynamicsInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/ModelInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/ParticleControllerInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/RegionInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/ScaleInfluencer.h"
#include "vuz/graphics/g3d/particles/influencers/SpawnInfluencer.h"
#include "vuz/graphics/g3d/particles/renderers/BillboardRenderer.h"
#include "vuz/graphics/g3d/particles/renderers/ModelInstanceRenderer.h"
#include "vuz/graphics/g3d/particles/renderers/PointSpriteRenderer.h"
#include "vuz/graphics/g3d/particles/values/PrimitiveSpawnShapeValue.h"
#include "vuz/graphics/g3d/shaders/DefaultShader.h"
#include "vuz/graphics/g3d/utils/DefaultTextureBinder.h"
#include "vuz/graphics/g3d/utils/RenderContext.h"

namespace vuz::particles {
namespace {

using namespace test;
using namespace vuz::test;
using vuz::test::causeMessageOf;
using vuz::test::errorMessageOf;

// The flame covers the upper half of a page of 4 by 4 pixels, so its v2 is 2 / 4 = 0.5. The tests
// below recognise a region restored from the atlas by this value.
const char *const ATLAS = "\n"
                          "fire.png\n"
                          "size: 4, 4\n"
                          "filter: Nearest,Nearest\n"
                          "repeat: none\n"
                          "flame\n"
                          "  xy: 0, 0\n"
                          "  size: 4, 2\n";

class ParticleEffectLoaderTest : public ::testing::Test {
protected:
    // The first put creates the fx directory, which copy_file needs and would not create itself.
    // The images have to exist before the atlas or the model is loaded, as loading happens in the
    // tests.
    void SetUp() override {
        ClasspathResources::setRoot(VUZ_ENGINE_RESOURCES);
        put("fx/fire.atlas", ATLAS);
        putPng("fx/fire.png", 0xff8000ffu);
        putPng("fx/smoke.png", 0xffffffffu);
        putPng("fx/checker.png", 0x00ff00ffu);
        std::filesystem::copy_file(std::filesystem::path(VUZ_TEST_DATA) / "quad.g3dj",
                                   files.internalRoot() / "fx/quad.g3dj");
        camera.position.set(0, 0, 5);
        camera.update();
    }
    // Runs while all members are still alive. The batches go first, as they may still refer to
    // textures of the manager; the static texture and cubemap lists are then cleared for this
    // application, so that nothing of it is left for the next test.
    ~ParticleEffectLoaderTest() override {
        for (auto &batch : batches)
            batch->dispose();
        manager.dispose();
        Texture::clearAllTextures(&app);
        Cubemap::clearAllCubemaps(&app);
    }
    void put(const std::string &name, const std::string &content) {
        std::filesystem::create_directories((files.internalRoot() / name).parent_path());
        TempFiles::put(files.internalRoot() / name, content);
    }
    // Writes a single-coloured image of 4 by 4 pixels, the page size that the atlas states. The
    // colour is given as RGBA, so 0xff8000ff is an opaque orange.
    void putPng(const std::string &name, uint32_t color) {
        std::filesystem::create_directories((files.internalRoot() / name).parent_path());
        auto pixmap = make<Pixmap>(4, 4, Pixmap::Format::RGBA8888);
        pixmap->setColor(Color(color));
        pixmap->fill();
        PixmapIO::writePNG(files.absolute((files.internalRoot() / name).string()), *pixmap);
    }
    // The internal file of that name, as a handle that can be written.
    Ref<FileHandle> writable(const std::string &name) { return files.absolute((files.internalRoot() / name).string()); }
    // Blocks until the manager has finished its queue, then returns the instance that the manager
    // holds. A later get with the same name gives the same object, which the tests use for
    // comparing by identity.
    template <class T> Ref<T> loaded(const std::string &name) {
        manager.load(name, Class::of<T>());
        manager.finishLoading();
        return manager.get<T>(name);
    }
    // The order matters: callers cast element 0 to the billboard batch without a check. Each batch
    // is also entered in the fixture's list, which disposes of it at the end.
    Ref<Array<Ref<ParticleBatch>>> newBatches() {
        auto list = make<Array<Ref<ParticleBatch>>>();
        auto billboards = make<BillboardParticleBatch>();
        billboards->setCamera(&camera);
        list->add(billboards);
        list->add(make<ModelInstanceParticleBatch>());
        for (auto &b : *list)
            batches.push_back(b);
        return list;
    }
    // The effect built in code: billboards with atlas regions, colour and dynamics, and model instances.
    Ref<ParticleEffect> built(const Ref<Array<Ref<ParticleBatch>>> &list) {
        // Atlas and model come from the manager and not from a constructor, because saving writes
        // assets by the name under which the manager knows them.
        auto atlas = loaded<TextureAtlas>("fx/fire.atlas");
        auto regions = make<RegionInfluencer::Random>(std::vector<Ref<TextureRegion>>{atlas->findRegion("flame")});
        // The regions alone don't tell where they came from. The name is what gets saved, and on
        // loading it leads back to the atlas.
        regions->setAtlasName("fx/fire.atlas");
        auto color = make<ColorInfluencer::Single>();
        color->colorValue->setColors({1, 0.5f, 0});
        auto shape = make<EllipseSpawnShapeValue>();
        // Depth 0 keeps the ellipse flat in the plane that the camera looks at.
        shape->setDimensions(1.2f, 1.2f, 0);
        auto polar = make<DynamicsModifier::PolarAcceleration>();
        polar->strengthValue->setHigh(0.5f);
        auto fire = make<ParticleController>(
            "fire", emitter(100000, 200, 100000, 40), make<BillboardRenderer>(),
            std::initializer_list<Ref<Influencer>>{
                regions, make<SpawnInfluencer>(shape), color, make<ScaleInfluencer>(),
                make<DynamicsInfluencer>(std::initializer_list<Ref<DynamicsModifier>>{polar})});
        auto model = loaded<Model>("fx/quad.g3dj");
        auto small = make<ScaleInfluencer>();
        small->value->setHigh(0.25f);
        auto rocks =
            make<ParticleController>("rocks", emitter(100000, 10, 100000, 2), make<ModelInstanceRenderer>(),
                                     std::initializer_list<Ref<Influencer>>{
                                         make<ModelInfluencer::Single>(std::initializer_list<Ref<Model>>{model}),
                                         make<SpawnInfluencer>(), small});
        auto effect = make<ParticleEffect>(std::initializer_list<Ref<ParticleController>>{fire, rocks});
        effect->setBatch(*list);
        return effect;
    }
    // Joins the JSON of the controllers in their order. Two effects built from different objects
    // can so be compared by their settings, where comparing pointers would always fail.
    std::string controllersJson(ParticleEffect &effect) {
        Json json;
        std::string text;
        for (auto &c : effect.getControllers())
            text += json.toJson(box(c), Class::of<ParticleController>());
        return text;
    }

    // The order of these members counts: they are built from top to bottom and destroyed in
    // reverse. The application and the files therefore outlive the GL scope, and the scope
    // outlives the manager and the list of batches.
    RecordingApplication app;
    TempFiles files;
    GraphicsScope scope{GLContext::ES3, 48, 48};
    AssetManager manager{std::make_shared<InternalFileHandleResolver>()};
    OrthographicCamera camera{3, 3};
    std::vector<Ref<ParticleBatch>> batches;
};

TEST_F(ParticleEffectLoaderTest, ASavedEffectLoadsBackAndDraws) {
    auto saveBatches = newBatches();
    // The batch needs a texture that the manager knows, or the save below would be refused.
    std::static_pointer_cast<BillboardParticleBatch>(saveBatches->get(0))->setTexture(loaded<Texture>("fx/smoke.png"));
    auto effect = built(saveBatches);
    ParticleEffectLoader loader(std::make_shared<InternalFileHandleResolver>());
    loader.save(effect,
                ParticleEffectLoader::ParticleEffectSaveParameter(writable("fx/effect.json"), manager, saveBatches));
    const std::string text = files.internal("fx/effect.json")->readString();
    EXPECT_NE(text.find("billboardBatch"), std::string::npos);
    // Types are written under their qualified C++ name, by which the loader finds the class again.
    // Renaming such a class or its namespace changes the file format.
    EXPECT_NE(text.find("class:vuz::particles::RegionInfluencer::Random"), std::string::npos);

    // Fresh batches have not seen the smoke texture, so finding it on them later proves that it
    // came from the file.
    auto loadBatches = newBatches();
    manager.load("fx/effect.json", Class::of<ParticleEffect>(),
                 make<ParticleEffectLoader::ParticleEffectLoadParameter>(loadBatches));
    manager.finishLoading();
    auto back = manager.get<ParticleEffect>("fx/effect.json");
    ASSERT_NE(back, nullptr);
    // Equal text means that emitters, influencers and their values survived the round trip.
    EXPECT_EQ(controllersJson(*back), controllersJson(*effect));
    auto billboards = std::static_pointer_cast<BillboardParticleBatch>(loadBatches->get(0));
    EXPECT_EQ(billboards->getTexture(), manager.get<Texture>("fx/smoke.png"));
    EXPECT_EQ(back->findController("fire")->renderer->batch, billboards);
    auto regions = back->findController("fire")->findInfluencer<RegionInfluencer>();
    EXPECT_EQ(regions->atlasName, std::optional<std::string>("fx/fire.atlas"));
    // The flame's lower edge, 2 of 4 pixels, as the atlas gives it.
    EXPECT_EQ(regions->regions.get(0)->v2, 0.5f);
    auto models = back->findController("rocks")->findInfluencer<ModelInfluencer>();
    ASSERT_EQ(models->models.size, 1);
    EXPECT_EQ(models->models.get(0), manager.get<Model>("fx/quad.g3dj"));

    ParticleSystem system;
    for (auto &b : *loadBatches)
        system.add(b);
    back->init();
    // Moves the model instances away from the fire towards a corner. With a view 3 units wide the
    // edge lies at 1.5, so 0.9 is still inside.
    back->findController("rocks")->translate(Vector3(0.9f, 0.9f, 0));
    back->start();
    system.add(back);
    // Seeding right before the update makes the spawned particles, and so the picture, the same on
    // every run.
    seed(1);
    // 100 ms at 200 and at 10 per second are enough for both controllers to have something to
    // draw.
    system.update(0.1f);
    Array<Ref<Renderable>> out;
    RenderablePool pool;
    frameOf(system, out, pool);
    // At least one renderable is due from the billboards and one from the model instances.
    ASSERT_GE(out.size, 2);
    RenderContext context(std::make_shared<DefaultTextureBinder>());
    // The model instances bring no shader of their own.
    std::shared_ptr<Shader> modelShader;
    // The first renderable without a shader serves as the pattern for one default shader, which
    // then draws the others that lack one too. Compiling one for each would gain nothing here.
    for (const Ref<Renderable> &r : out)
        if (!r->shader && !modelShader) {
            modelShader = make<DefaultShader>(r);
            modelShader->init();
        }
    drawRenderables(out, camera, context, modelShader);
    if (modelShader) modelShader->dispose();
    // The frame has 48 * 48 = 2304 pixels. Those that are not opaque black were drawn on, and more
    // than 100 of them must be; the exact picture is not compared.
    EXPECT_GT(48 * 48 - scope.context.count(0x000000ffu), 100);
    auto pixmap = Pixmap::createFromFrameBuffer(0, 0, 48, 48);
    // The picture is written to the working directory for a look by eye; no check reads it.
    PixmapIO::writePNG(files.absolute((std::filesystem::current_path() / "particles-effect.png").string()), *pixmap);
    // The effect goes before the fixture's destructor disposes of the batches and the manager that
    // it draws on.
    back->dispose();
}

TEST_F(ParticleEffectLoaderTest, MissingAssetsAreLookedForBesideTheEffect) {
    // The effect names models/quad.g3dj, a path at which no file exists. The loader has to drop
    // the directory and try the bare file name next to the effect, which gives effects/quad.g3dj.
    put("effects/fire.json",
        "{unique:{},data:[{data:{},indices:[0]}],assets:[{filename:models/quad.g3dj,type:vuz::Model}],"
        "resource:{class:vuz::particles::ParticleEffect}}");
    std::filesystem::copy_file(files.internalRoot() / "fx/quad.g3dj", files.internalRoot() / "effects/quad.g3dj");
    std::filesystem::copy_file(files.internalRoot() / "fx/checker.png", files.internalRoot() / "effects/checker.png");
    ParticleEffectLoader loader(std::make_shared<InternalFileHandleResolver>());
    auto dependencies = loader.getDependencies("effects/fire.json", files.internal("effects/fire.json"), nullptr);
    ASSERT_EQ(dependencies->size(), 1u);
    EXPECT_EQ((*dependencies)[0]->fileName, "effects/quad.g3dj");
}

TEST_F(ParticleEffectLoaderTest, BrokenFilesAreRefusedWithTheirCause) {
    // The text of a broken file and the message expected of the error's cause. The entry "(no
    // cause)" is a marker for this test: the cause is then left unchecked.
    const struct {
        std::string text;
        std::string cause;
    } cases[] = {
        {"{unique:{},data:[],assets:[{filename:a.png,type:vuz::NoSuchThing}],resource:{class:vuz::particles::"
         "ParticleEffect}}",
         "Class not found: vuz::NoSuchThing"},
        {"{unique:{},data:[],assets:[],resource:{class:vuz::particles::ParticleEffect,controllers:[{name:x,"
         "emitter:{class:vuz::particles::RegularEmitter,minParticleCount:0,maxParticleCount:4,continous:true},"
         "influencers:[],renderer:{class:vuz::particles::BillboardRenderer}}]}}",
         "Missing key: emission"},
        {"{unique:{},data:[", "(no cause)"},
    };
    ParticleEffectLoader loader(std::make_shared<InternalFileHandleResolver>());
    for (const auto &c : cases) {
        put("fx/bad.json", c.text);
        // Adds the text to a failure message, as the file name is the same for all cases.
        SCOPED_TRACE(c.text);
        // The outer error names the file whatever went wrong inside. The call is made a second
        // time below because each helper catches the error of its own call.
        EXPECT_EQ(
            errorMessageOf([&] { loader.getDependencies("fx/bad.json", files.internal("fx/bad.json"), nullptr); }),
            "Error reading file: fx/bad.json");
        if (c.cause != "(no cause)") {
            EXPECT_EQ(
                causeMessageOf([&] { loader.getDependencies("fx/bad.json", files.internal("fx/bad.json"), nullptr); }),
                c.cause);
        }
    }
}

TEST_F(ParticleEffectLoaderTest, AnOversizedEffectIsRefusedBeforeItIsRead) {
    ParticleEffectLoader loader(std::make_shared<InternalFileHandleResolver>());
    // The refusal has to come out of getDependencies itself, the step in which the loader reads
    // the file.
    expectOversizedTextRefused(files.absoluteRoot(), "big.json", TextReading::WHOLE,
                               [&](const Ref<FileHandle> &file) { loader.getDependencies("big.json", file, nullptr); });
}

TEST_F(ParticleEffectLoaderTest, SavingRefusesWhatCouldNotLoadAgain) {
    auto list = newBatches();
    // Atlas and model of this effect are known to the manager, which leaves the batch's texture as
    // the only obstacle.
    auto effect = built(list);
    ParticleEffectLoader loader(std::make_shared<InternalFileHandleResolver>());
    // The billboard batch has no texture of the asset manager.
    EXPECT_EQ(errorMessageOf([&] {
                  loader.save(effect, ParticleEffectLoader::ParticleEffectSaveParameter(writable("fx/out.json"),
                                                                                        manager, list));
              }),
              "The billboard batch's texture was not loaded through the asset manager");
    // A template that belongs to no loaded effect.
    auto nested = make<ParticleControllerInfluencer::Single>(
        std::initializer_list<Ref<ParticleController>>{controllerOf(emitter(1, 1), {})});
    auto holder = make<ParticleEffect>(std::initializer_list<Ref<ParticleController>>{
        controllerOf(emitter(1, 1), {nested}, make<BillboardRenderer>())});
    // Without a list of batches their textures play no part, so the refusal can only concern the
    // nested template.
    EXPECT_EQ(errorMessageOf([&] {
                  loader.save(holder, ParticleEffectLoader::ParticleEffectSaveParameter(writable("fx/out.json"),
                                                                                        manager, nullptr));
              }),
              "The template \"test\" of the controller influencer belongs to no loaded effect");
    // With an empty list there is no model to pick at random, and this is reported as an error
    // instead of leaving particles without an instance.
    EXPECT_EQ(errorMessageOf([] { ModelInfluencer::Random().init(); }), "The random model influencer has no models");
}

TEST_F(ParticleEffectLoaderTest, BatchesKeepTheirSettingsWhenARendererOfTheEffectUsesThem) {
    auto billboards = make<BillboardParticleBatch>();
    auto points = make<PointSpriteParticleBatch>();
    auto saveBatches = make<Array<Ref<ParticleBatch>>>();
    saveBatches->add(billboards);
    saveBatches->add(points);
    // These batches don't come from newBatches, so they have to be entered by hand to be disposed
    // of.
    batches.insert(batches.end(), {billboards, points});
    billboards->setTexture(loaded<Texture>("fx/smoke.png"));
    billboards->setUseGpu(true);
    billboards->setAlignMode(ParticleShader::AlignMode::ViewPoint);
    points->setTexture(loaded<Texture>("fx/checker.png"));
    ParticleEffectLoader loader(std::make_shared<InternalFileHandleResolver>());

    // Only the batch some renderer accepts is saved: here the point sprites have no controller.
    auto flat = make<ParticleEffect>(
        std::initializer_list<Ref<ParticleController>>{controllerOf(emitter(1, 1), {}, make<BillboardRenderer>()),
                                                       controllerOf(emitter(1, 1), {}, make<BillboardRenderer>())});
    loader.save(flat,
                ParticleEffectLoader::ParticleEffectSaveParameter(writable("fx/flat.json"), manager, saveBatches));
    const std::string text = files.internal("fx/flat.json")->readString();
    EXPECT_NE(text.find("billboardBatch"), std::string::npos);
    // The point sprite batch was in the list and has a texture, yet it stays out of the file.
    EXPECT_EQ(text.find("pointSpriteBatch"), std::string::npos);

    // The controllers stand in the reverse order of the batches. Matching by position would give
    // each the wrong batch, so the checks below hold only if the match goes by the renderer.
    auto both = make<ParticleEffect>(
        std::initializer_list<Ref<ParticleController>>{controllerOf(emitter(1, 1), {}, make<PointSpriteRenderer>()),
                                                       controllerOf(emitter(1, 1), {}, make<BillboardRenderer>())});
    loader.save(both,
                ParticleEffectLoader::ParticleEffectSaveParameter(writable("fx/both.json"), manager, saveBatches));

    // Fresh batches take back texture, GPU use and alignment; each controller gets the batch its renderer accepts.
    auto freshBillboards = make<BillboardParticleBatch>();
    auto freshPoints = make<PointSpriteParticleBatch>();
    auto loadBatches = make<Array<Ref<ParticleBatch>>>();
    loadBatches->add(freshBillboards);
    loadBatches->add(freshPoints);
    batches.insert(batches.end(), {freshBillboards, freshPoints});
    manager.load("fx/both.json", Class::of<ParticleEffect>(),
                 make<ParticleEffectLoader::ParticleEffectLoadParameter>(loadBatches));
    manager.finishLoading();
    auto back = manager.get<ParticleEffect>("fx/both.json");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(freshBillboards->getTexture(), manager.get<Texture>("fx/smoke.png"));
    EXPECT_TRUE(freshBillboards->isUseGPU());
    EXPECT_EQ(freshBillboards->getAlignMode(), ParticleShader::AlignMode::ViewPoint);
    // The setting must also have reached the shader, not just the batch's own field: a shader
    // built before the alignment was restored would still carry the old one.
    auto gpuShader = std::dynamic_pointer_cast<ParticleShader>(freshBillboards->shader);
    ASSERT_NE(gpuShader, nullptr);
    EXPECT_EQ(gpuShader->config.align, ParticleShader::AlignMode::ViewPoint);
    EXPECT_EQ(freshPoints->getTexture(), manager.get<Texture>("fx/checker.png"));
    EXPECT_EQ(back->getControllers().get(0)->renderer->batch, freshPoints);
    EXPECT_EQ(back->getControllers().get(1)->renderer->batch, freshBillboards);
    EXPECT_EQ(ParticleEffectLoader::find<PointSpriteParticleBatch>(*loadBatches), freshPoints);
    // A base type finds a batch derived from it, here the billboards at the head of the list. For
    // a type that isn't in the list the result is null, as the next line shows.
    EXPECT_EQ(ParticleEffectLoader::find<BufferedParticleBatch>(*loadBatches), freshBillboards);
    EXPECT_EQ(ParticleEffectLoader::find<ModelInstanceParticleBatch>(*loadBatches), nullptr);
}

TEST_F(ParticleEffectLoaderTest, OnlyRegionInfluencersThatSavedAnAtlasTakeOne) {
    auto atlas = loaded<TextureAtlas>("fx/fire.atlas");
    auto plain = make<RegionInfluencer::Single>(); // no atlas: keeps its whole-texture region
    auto named = make<RegionInfluencer::Single>(std::vector<Ref<TextureRegion>>{atlas->findRegion("flame")});
    named->setAtlasName("fx/fire.atlas");
    // 0.25 differs from the atlas value of 0.5, so the 0.5 expected after loading can't have come
    // from the saved region.
    named->regions.get(0)->v2 = 0.25f; // restored from the atlas on load
    // The influencer without an atlas comes first on purpose of the check: handing out the saved
    // atlas names simply in order would give it the name that belongs to the second.
    auto effect = make<ParticleEffect>(std::initializer_list<Ref<ParticleController>>{
        controllerOf(emitter(1, 1), {plain}, make<BillboardRenderer>()),
        controllerOf(emitter(1, 1), {named}, make<BillboardRenderer>())});
    ParticleEffectLoader loader(std::make_shared<InternalFileHandleResolver>());
    loader.save(effect, ParticleEffectLoader::ParticleEffectSaveParameter(writable("fx/mixed.json"), manager, nullptr));
    auto back = loaded<ParticleEffect>("fx/mixed.json");
    auto first = back->getControllers().get(0)->findInfluencer<RegionInfluencer>();
    auto second = back->getControllers().get(1)->findInfluencer<RegionInfluencer>();
    EXPECT_FALSE(first->atlasName.has_value());
    // A region over the whole texture ends at 1. With the flame from the atlas it would be 0.5.
    EXPECT_EQ(first->regions.get(0)->v2, 1.0f);
    EXPECT_EQ(second->atlasName, std::optional<std::string>("fx/fire.atlas"));
    EXPECT_EQ(second->regions.get(0)->v2, 0.5f);
}

TEST_F(ParticleEffectLoaderTest, ModelInstancesFollowTheirParticles) {
    auto model = loaded<Model>("fx/quad.g3dj");
    auto renderer = make<ModelInstanceRenderer>(make<ModelInstanceParticleBatch>());
    auto controller = controllerOf(
        emitter(100000, 1000, 100000, 2),
        {make<ModelInfluencer::Random>(std::initializer_list<Ref<Model>>{model}), make<SpawnInfluencer>()}, renderer);
    controller->init();
    controller->setTransform(1, 2, 3, 0, 0, 0, 1, 1);
    controller->start();
    // 2 ms at 1000 per second make the two particles that the slots 0 and 1 below stand for.
    controller->update(0.002f);
    ASSERT_EQ(controller->particles->size, 2);
    // No colour influencer is present, so the renderer has no colour channel to apply.
    EXPECT_FALSE(renderer->hasColor);
    controller->draw();
    auto channel = controller->particles->getChannel<ParallelArray::ObjectChannel>(ParticleChannels::ModelInstance);
    auto instance = channel->get<ModelInstance>(0);
    // M03 and M23 hold the x and z of the translation, here 1 and 3 from the controller's
    // position. M00 stays 1, as there is neither rotation nor scaling.
    EXPECT_EQ(instance->transform->val[Matrix4::M03], 1);
    EXPECT_EQ(instance->transform->val[Matrix4::M23], 3);
    EXPECT_EQ(instance->transform->val[Matrix4::M00], 1);
    // Both particles share one model, but each needs an instance of its own to have its own
    // transform.
    EXPECT_NE(channel->get<ModelInstance>(1), instance);
    // A dying particle gives its instance back to the pool; the slot is empty afterwards.
    controller->killParticles(1, 1);
    EXPECT_EQ(channel->data[1], nullptr);
}

} // namespace
} // namespace vuz::particles
