/*
 * Draws particles through the billboard, point sprite and model instance batches and checks
 * vertices, meshes, shaders and finally pixels. A renderer passes its controller's data to a batch
 * between begin and end, and end turns it into vertices and renderables that a model pass can
 * draw. Billboards are built either on the CPU, with finished corners, or for the GPU, where each
 * vertex carries the centre and an offset for the shader. The fixture supplies a GL context, a
 * camera and the cleanup that all tests share.
 */
#include "vuz/graphics/g3d/particles/batches/BillboardParticleBatch.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/Vuz.h"
#include "vuz/files/ClasspathResources.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/particles/ParticleEffect.h"
#include "vuz/graphics/g3d/particles/ParticleSystem.h"
#include "vuz/graphics/g3d/particles/batches/ModelInstanceParticleBatch.h"
#include "vuz/graphics/g3d/particles/batches/PointSpriteParticleBatch.h"
#include "vuz/graphics/g3d/particles/influencers/SpawnInfluencer.h"
#include "vuz/graphics/g3d/particles/renderers/BillboardRenderer.h"
#include "vuz/graphics/g3d/particles/renderers/ModelInstanceRenderer.h"
#include "vuz/graphics/g3d/particles/renderers/ParticleControllerControllerRenderer.h"
#include "vuz/graphics/g3d/particles/renderers/PointSpriteRenderer.h"
#include "vuz/graphics/g3d/particles/values/PrimitiveSpawnShapeValue.h"
#include "vuz/graphics/g3d/shaders/DefaultShader.h"
#include "vuz/graphics/g3d/utils/DefaultTextureBinder.h"
#include "vuz/graphics/g3d/utils/RenderContext.h"
#include "vuz/graphics/glutils/ShaderProgram.h"

namespace vuz::particles {
namespace {

using namespace test;
using namespace vuz::test;

// Gives each test a 64 × 64 target and a camera that shows 2 × 2 units, so one unit is 32 pixels.
// Members are destroyed after the destructor body has run, so the GL context still exists while
// batches and texture are disposed.
class ParticleBatchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClasspathResources::setRoot(VUZ_ENGINE_RESOURCES);
        camera.position.set(0, 0, 5);
        // Moving the camera has no effect on its matrices until update is called.
        camera.update();
    }
    // The test for GPU use also disposes its batch itself, so dispose must tolerate a second call.
    ~ParticleBatchesTest() override {
        for (auto &batch : batches_)
            batch->dispose();
        if (white_) white_->dispose();
    }
    // Makes a batch and keeps it for disposal. Just the buffered kinds have a camera to set;
    // testing the type at compile time lets other kinds be made here as well. The batch gets the
    // address of the fixture's camera, so later camera changes reach it.
    template <class B, class... A> Ref<B> batch(A &&...args) {
        auto made = make<B>(std::forward<A>(args)...);
        batches_.push_back(made);
        if constexpr (std::is_base_of_v<BufferedParticleBatch, B>) made->setCamera(&camera);
        return made;
    }
    // A started controller holding exactly count particles at the spawn shape's points.
    Ref<ParticleController> particles(const Ref<ParticleControllerRenderer> &renderer, int32_t count,
                                      Ref<SpawnShapeValue> shape = make<PointSpawnShapeValue>()) {
        auto e = emitter(1e6f, 0, 1e6f, count);
        // The emission rate is 0, so the minimum count alone brings the particles to life, all in
        // the first update. The number is exact and doesn't depend on the step length.
        e->setMinParticleCount(count);
        auto controller = controllerOf(e, {make<SpawnInfluencer>(shape)}, renderer);
        controller->init();
        controller->start();
        controller->update(0.001f);
        return controller;
    }
    Ref<Texture> white() {
        // Built on first use, because it needs the GL context, and shared by later calls. White
        // leaves the vertex colours unchanged when it is multiplied in.
        if (!white_) {
            auto pixmap = make<Pixmap>(1, 1, Pixmap::Format::RGBA8888);
            pixmap->drawPixel(0, 0, static_cast<int32_t>(0xffffffffu));
            white_ = make<Texture>(pixmap);
        }
        return white_;
    }
    // One complete frame. Vertices and renderables are ready to inspect after end, not after draw.
    void frame(BufferedParticleBatch &b, std::vector<Ref<ParticleController>> controllers) {
        b.begin();
        for (auto &c : controllers)
            c->draw();
        b.end();
    }
    // Copies the floats of one vertex. The size depends on the current layout, so the index is
    // scaled by 9 on the CPU and by 13 for the GPU.
    std::vector<float> vertex(BillboardParticleBatch &b, int32_t index) {
        const size_t size = static_cast<size_t>(b.currentVertexSize);
        return std::vector<float>(b.vertices.begin() + static_cast<std::ptrdiff_t>(index * size),
                                  b.vertices.begin() + static_cast<std::ptrdiff_t>((index + 1) * size));
    }

    RecordingApplication app;
    TempFiles files;
    GraphicsScope scope{GLContext::ES3, 64, 64};
    OrthographicCamera camera{2, 2};

private:
    std::vector<Ref<ParticleBatch>> batches_;
    Ref<Texture> white_;
};

TEST_F(ParticleBatchesTest, LargeFramesAreSplitOverMeshesOf8191Quads) {
    auto b = batch<BillboardParticleBatch>();
    // The order doesn't matter here, so thousands of particles needn't be sorted.
    b->setSorter(make<ParticleSorter::None>());
    const struct {
        int32_t particles;
        std::vector<int32_t> indexCounts;
    } cases[] = {{8191, {49146}}, {8192, {49146, 6}}, {20000, {49146, 49146, 21708}}};
    for (const auto &c : cases) {
        auto controller = particles(make<BillboardRenderer>(b), c.particles);
        // The same batch serves all three cases, so its list of renderables has to follow each
        // frame's size.
        frame(*b, {controller});
        SCOPED_TRACE(c.particles);
        ASSERT_EQ(b->renderables.size, static_cast<int32_t>(c.indexCounts.size()));
        for (size_t i = 0; i < c.indexCounts.size(); i++) {
            EXPECT_EQ(b->renderables.get(static_cast<int32_t>(i))->meshPart->size, c.indexCounts[i]);
            EXPECT_EQ(b->renderables.get(static_cast<int32_t>(i))->meshPart->mesh->getNumVertices(),
                      c.indexCounts[i] / 6 * 4);
        }
        RenderablePool pool;
        Array<Ref<Renderable>> out;
        b->getRenderables(out, pool);
        EXPECT_EQ(out.size, b->renderables.size);
    }
    // A frame in which nothing is drawn must not keep renderables from the one before.
    b->begin();
    b->end();
    EXPECT_EQ(b->renderables.size, 0);
}

TEST_F(ParticleBatchesTest, GpuUseSwitchesLayoutAndShaderAndReleasesTheOldOne) {
    auto b = batch<BillboardParticleBatch>();
    // Nine floats on the CPU: position 3, texture coordinates 2, colour 4.
    EXPECT_EQ(b->currentVertexSize, 9);
    auto cpuShader = std::dynamic_pointer_cast<DefaultShader>(b->shader);
    ASSERT_NE(cpuShader, nullptr);
    // The number is kept because the shader object will have been released by the time it's
    // checked.
    const int32_t cpuProgram = cpuShader->program->getHandle();
    b->setAlignMode(ParticleShader::AlignMode::ViewPoint); // on the CPU only the filling changes
    EXPECT_EQ(b->shader, cpuShader);
    b->setUseGpu(true);
    EXPECT_EQ(b->currentVertexSize, 13);
    auto gpuShader = std::dynamic_pointer_cast<ParticleShader>(b->shader);
    ASSERT_NE(gpuShader, nullptr);
    // The mode chosen while still on the CPU must reach the new shader.
    EXPECT_EQ(gpuShader->config.align, ParticleShader::AlignMode::ViewPoint);
    // GL is asked about the number alone, so this also relies on the new program not having been
    // given the same one.
    EXPECT_FALSE(Vuz::gl->glIsProgram(cpuProgram));
    const int32_t gpuProgram = gpuShader->program->getHandle();
    // For the GPU the alignment is part of the shader's configuration, so changing it builds a new
    // shader and releases the old.
    b->setAlignMode(ParticleShader::AlignMode::Screen);
    EXPECT_NE(b->shader, gpuShader);
    EXPECT_FALSE(Vuz::gl->glIsProgram(gpuProgram));
    const int32_t last = std::static_pointer_cast<ParticleShader>(b->shader)->program->getHandle();
    b->dispose();
    EXPECT_FALSE(Vuz::gl->glIsProgram(last));
}

TEST_F(ParticleBatchesTest, VerticesPerFillingMode) {
    auto b = batch<BillboardParticleBatch>();
    auto shape = make<PointSpawnShapeValue>();
    shape->setDimensions(1, 2, 3);
    auto controller = particles(make<BillboardRenderer>(b), 1, shape);
    frame(*b, {controller});
    // Screen facing on the CPU: corners at the particle ± right ± up, right = up × −direction = +x.
    EXPECT_EQ(vertex(*b, 0), (std::vector<float>{0.5f, 1.5f, 3, 0, 1, 1, 1, 1, 1}));
    EXPECT_EQ(vertex(*b, 2), (std::vector<float>{1.5f, 2.5f, 3, 1, 0, 1, 1, 1, 1}));

    // A quarter turn moves corner 0 to where corner 1 was.
    float *rotation = particle(*controller, ParticleChannels::Rotation2D, 0);
    // The channel holds cosine and sine, so 0 and 1 stand for 90°. No update runs before the next
    // frame, so the values written here are the ones drawn.
    rotation[0] = 0;
    rotation[1] = 1;
    frame(*b, {controller});
    const std::vector<float> turned = vertex(*b, 0);
    EXPECT_NEAR(turned[0], 1.5f, 1e-5);
    EXPECT_NEAR(turned[1], 1.5f, 1e-5);

    b->setAlignMode(ParticleShader::AlignMode::ViewPoint);
    // Back to no rotation, to test the view point mode by itself.
    rotation[0] = 1;
    rotation[1] = 0;
    frame(*b, {controller});
    // The quad faces the camera at (0, 0, 5): both edges are perpendicular to the direction to it.
    const Vector3 look = Vector3(0, 0, 5).sub(1, 2, 3).nor();
    const std::vector<float> v0 = vertex(*b, 0), v1 = vertex(*b, 1), v3 = vertex(*b, 3);
    EXPECT_NEAR(Vector3(v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]).dot(look), 0, 1e-5);
    EXPECT_NEAR(Vector3(v3[0] - v0[0], v3[1] - v0[1], v3[2] - v0[2]).dot(look), 0, 1e-5);

    b->setUseGpu(true);
    frame(*b, {controller});
    // All four corners carry the same centre (1, 2, 3). The offset of -0.5 or 0.5 and the cosine
    // and sine at the end let the shader place and turn them, which makes 9 + 2 + 2 = 13 floats.
    EXPECT_EQ(vertex(*b, 0), (std::vector<float>{1, 2, 3, 0, 1, 1, 1, 1, 1, -0.5f, -0.5f, 1, 0}));
    EXPECT_EQ(vertex(*b, 2), (std::vector<float>{1, 2, 3, 1, 0, 1, 1, 1, 1, 0.5f, 0.5f, 1, 0}));
}

TEST_F(ParticleBatchesTest, PointSpritesGrowTheirMeshToTheFrame) {
    auto b = batch<PointSpriteParticleBatch>(1000);
    EXPECT_TRUE(PointSpriteParticleBatch::pointSpritesEnabled);
    auto controller = particles(make<PointSpriteRenderer>(b), 1500);
    frame(*b, {controller});
    // The batch starts with room for 1000 and has to grow to 1500. A point sprite needs one vertex
    // of 14 floats, and there's a single mesh however many there are.
    EXPECT_EQ(b->vertices.size(), 1500u * 14);
    EXPECT_EQ(b->renderable->meshPart->mesh->getMaxVertices(), 1500);
    EXPECT_EQ(b->renderable->meshPart->size, 1500);
    RenderablePool pool;
    Array<Ref<Renderable>> out;
    b->getRenderables(out, pool);
    EXPECT_EQ(out.size, 1);
}

TEST_F(ParticleBatchesTest, RenderersAcceptOnlyTheirBatchKind) {
    auto billboards = batch<BillboardParticleBatch>();
    auto points = batch<PointSpriteParticleBatch>();
    auto models = make<ModelInstanceParticleBatch>();
    auto billboard = make<BillboardRenderer>(billboards);
    // A batch of the wrong kind is answered with false, and the renderer keeps the one it had.
    EXPECT_FALSE(billboard->setBatch(points));
    EXPECT_EQ(billboard->batch, billboards);
    EXPECT_TRUE(make<PointSpriteRenderer>()->setBatch(points));
    EXPECT_TRUE(make<ModelInstanceRenderer>()->setBatch(models));
    ParticleControllerControllerRenderer nested;
    // Nested controllers draw through their own renderers, so this one accepts none of the three
    // batches.
    for (Ref<ParticleBatch> any : std::vector<Ref<ParticleBatch>>{billboards, points, models})
        EXPECT_FALSE(nested.setBatch(any));
    // The copy draws into the same batch instead of getting one of its own.
    EXPECT_EQ(std::static_pointer_cast<BillboardRenderer>(billboard->copy())->batch, billboards);
    auto lonely = controllerOf(emitter(1, 1), {}, make<ParticleControllerControllerRenderer>());
    EXPECT_THROW(lonely->init(), VuzRuntimeException);
}

TEST_F(ParticleBatchesTest, RenderersMissingWhatTheyDrawAreRefusedWithAnError) {
    // An effect loaded without batches, drawn before setBatch.
    auto unbatched = particles(make<BillboardRenderer>(), 2);
    EXPECT_EQ(errorMessageOf([&] { unbatched->draw(); }),
              "The renderer has no batch: give the effect its batches with setBatch");
    // Model instances drawn where no influencer makes them.
    auto bare = controllerOf(emitter(1, 1), {}, make<ModelInstanceRenderer>(make<ModelInstanceParticleBatch>()));
    EXPECT_EQ(errorMessageOf([&] { bare->init(); }),
              "ModelInstance channel not found, specify an influencer which will allocate it please.");
}

TEST_F(ParticleBatchesTest, BillboardsAndPointSpritesReachThePixels) {
    const struct {
        const char *name;
        bool gpu;
        bool points;
    } cases[] = {{"particles-billboards-cpu", false, false},
                 {"particles-billboards-gpu", true, false},
                 {"particles-points", false, true}};
    RenderContext context(std::make_shared<DefaultTextureBinder>());
    for (const auto &c : cases) {
        ParticleSystem system;
        Ref<ParticleControllerRenderer> renderer;
        if (c.points) {
            auto b = batch<PointSpriteParticleBatch>(10);
            b->setTexture(white());
            system.add(b);
            renderer = make<PointSpriteRenderer>(b);
        } else {
            auto b = batch<BillboardParticleBatch>(ParticleShader::AlignMode::Screen, c.gpu, 10);
            b->setTexture(white());
            system.add(b);
            renderer = make<BillboardRenderer>(b);
        }
        auto shape = make<LineSpawnShapeValue>();
        // A short diagonal, so the particles sit within half a unit of the middle on each axis and
        // stay in view.
        shape->setDimensions(0.5f, 0.5f, 0);
        auto controller = particles(renderer, 3, shape);
        auto effect = make<ParticleEffect>(std::initializer_list<Ref<ParticleController>>{controller});
        system.add(effect);
        Array<Ref<Renderable>> out;
        RenderablePool pool;
        frameOf(system, out, pool);
        // All three particles share one renderable.
        ASSERT_EQ(out.size, 1);
        drawRenderables(out, camera, context);
        SCOPED_TRACE(c.name);
        // Counts the pixels that no longer have the black background colour.
        const int lit = 64 * 64 - scope.context.count(0x000000ffu);
        // One billboard alone covers 32 × 32 = 1024 pixels, so 160 is a loose lower limit that
        // doesn't depend on how the particles overlap.
        EXPECT_GT(lit, 160);
        EXPECT_EQ(scope.context.pixel(0, 63), 0x000000ffu); // the top left corner stays clear
        auto pixmap = Pixmap::createFromFrameBuffer(0, 0, 64, 64);
        // Saves what was drawn under the case's name in the working directory, where it can be
        // looked at. Nothing compares it with a stored picture.
        PixmapIO::writePNG(files.absolute((std::filesystem::current_path() / (std::string(c.name) + ".png")).string()),
                           *pixmap);
    }
}

} // namespace
} // namespace vuz::particles
