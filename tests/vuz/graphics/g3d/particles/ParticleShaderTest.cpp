/*
 * Checks that the particle shader's generated prefixes compile and link, which material state the
 * shader requests, and which renderables it accepts. Renderables come from renderableOf, whose
 * vertex layout has to fit the shader's configuration. State requests go through a recording
 * context that notes and forwards them, so a test can compare the exact calls. Order matters: the
 * resource root and GL context are set up before a shader is made, and shaders and meshes are
 * disposed while that context still exists.
 */
#include "vuz/graphics/g3d/particles/ParticleShader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/gl/GLContext.h"
#include "vuz/files/ClasspathResources.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/VertexAttributes.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/attributes/DepthTestAttribute.h"
#include "vuz/graphics/g3d/attributes/IntAttribute.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/utils/DefaultTextureBinder.h"
#include "vuz/graphics/g3d/utils/RenderContext.h"
#include "vuz/graphics/glutils/ShaderProgram.h"

namespace vuz::particles {
namespace {

using namespace vuz::test;
using Align = ParticleShader::AlignMode;
using Type = ParticleShader::ParticleType;

// Records the state requests the shader makes.
class RecordingContext : public RenderContext {
public:
    RecordingContext() : RenderContext(std::make_shared<DefaultTextureBinder>()) {}
    std::vector<std::string> calls;
    void setBlending(bool enabled, int32_t s, int32_t d) override {
        // The request is noted before the base runs, so it counts whether or not it changes any
        // state. std::to_string writes the flag as 1 or 0 and gives floats six decimals, hence
        // expected strings such as "depth 513 0.100000 0.900000".
        calls.push_back("blend " + std::to_string(enabled) + " " + std::to_string(s) + " " + std::to_string(d));
        RenderContext::setBlending(enabled, s, d);
    }
    void setCullFace(int32_t face) override {
        calls.push_back("cull " + std::to_string(face));
        RenderContext::setCullFace(face);
    }
    void setDepthTest(int32_t f, float n, float far) override {
        calls.push_back("depth " + std::to_string(f) + " " + std::to_string(n) + " " + std::to_string(far));
        RenderContext::setDepthTest(f, n, far);
    }
    void setDepthMask(bool mask) override {
        calls.push_back("mask " + std::to_string(mask));
        RenderContext::setDepthMask(mask);
    }
};

// The first two match the two particle types; PositionOnly is there to be refused by canRender.
enum Layout { Billboard, Point, PositionOnly };

// A renderable of four vertices in the batch layout of that kind, its mesh kept in meshes for disposal.
Ref<Renderable> renderableOf(std::vector<Ref<Mesh>> &meshes, std::vector<Ref<Attribute>> attributes = {},
                             Layout kind = Billboard) {
    std::vector<Ref<VertexAttribute>> layout{make<VertexAttribute>(1, 3, "a_position")};
    if (kind != PositionOnly) layout.push_back(make<VertexAttribute>(2, 4, "a_color"));
    // The two types share names but not sizes: a_sizeAndRotation has four components for
    // billboards and three for points.
    if (kind == Billboard) {
        layout.push_back(make<VertexAttribute>(16, 2, "a_texCoord0"));
        layout.push_back(make<VertexAttribute>(512, 4, "a_sizeAndRotation"));
    } else if (kind == Point) {
        layout.push_back(make<VertexAttribute>(16, 4, "a_region"));
        layout.push_back(make<VertexAttribute>(512, 3, "a_sizeAndRotation"));
    }
    auto mesh = make<Mesh>(false, 4, 0, make<VertexAttributes>(layout));
    // The mesh is noted here because it needs an explicit dispose() while its GL context exists;
    // dropping the renderable is not relied on for that.
    meshes.push_back(mesh);
    auto result = make<Renderable>();
    result->meshPart->set(std::string("p"), mesh, 0, 0, 4);
    result->material = make<Material>();
    for (auto &a : attributes)
        result->material->set(a);
    return result;
}

class ParticleShaderTest : public ::testing::Test {
protected:
    // The root has to be in place before a test builds a shader.
    void SetUp() override { ClasspathResources::setRoot(VUZ_ENGINE_RESOURCES); }
    // A destructor's body runs before the members are destroyed, so gl is still alive while the
    // meshes are disposed.
    ~ParticleShaderTest() override {
        for (auto &mesh : meshes_)
            mesh->dispose();
    }
    Ref<Renderable> renderable(std::vector<Ref<Attribute>> attributes = {}, Layout kind = Billboard) {
        return renderableOf(meshes_, std::move(attributes), kind);
    }

    RecordingApplication app;
    TempFiles files;
    // Members are destroyed in reverse order, so the context, declared before meshes_, outlives
    // the mesh references.
    GLContext gl{GLContext::ES3};
    OrthographicCamera camera{2, 2};
    RecordingContext context;

private:
    std::vector<Ref<Mesh>> meshes_;
};

// Every configuration on every GL the version line can name: ES 2 and ES 3 for a device, desktop GL for a
// desktop application.
TEST(ParticleShaderProgramTest, EveryPrefixCombinationCompilesAndLinks) {
    RecordingApplication app;
    TempFiles files;
    ClasspathResources::setRoot(VUZ_ENGINE_RESOURCES);
    // The defines are the text expected after the version line. The last case sets view-point
    // alignment on point particles and still expects none, since alignment shows in the prefix for
    // billboards alone.
    const struct {
        ParticleShader::Config config;
        std::string defines;
    } cases[] = {
        {ParticleShader::Config(Align::Screen), "#define billboard\n#define screenFacing\n"},
        {ParticleShader::Config(Align::ViewPoint), "#define billboard\n#define viewPointFacing\n"},
        {ParticleShader::Config(Type::Point), ""},
        {ParticleShader::Config(Align::ViewPoint, Type::Point), ""},
    };
    const struct {
        GLContext::Version gl;
        Application::ApplicationType type;
        std::string version;
    } platforms[] = {
        {GLContext::ES2, Application::ApplicationType::iOS, "#version 100\n"},
        {GLContext::ES3, Application::ApplicationType::iOS, "#version 100\n"},
        {GLContext::Desktop, Application::ApplicationType::Desktop, "#version 120\n"},
    };
    for (const auto &platform : platforms) {
        // The context lasts for one pass of the loop, so whatever is made in it must be disposed
        // before the pass ends.
        GLContext gl(platform.gl);
        app.setType(platform.type);
        std::vector<Ref<Mesh>> meshes;
        for (const auto &c : cases) {
            // The layout follows the configured type, so that the mesh offers the attributes a
            // shader of that type expects.
            auto r = renderableOf(meshes, {}, c.config.type == Type::Billboard ? Billboard : Point);
            SCOPED_TRACE(platform.version + c.defines);
            // For a screen-facing billboard on ES 3 this is "#version 100", "#define billboard"
            // and "#define screenFacing", each closed by a newline.
            EXPECT_EQ(ParticleShader::createPrefix(*r, c.config), platform.version + c.defines);
            auto shader = make<ParticleShader>(r, c.config);
            // The program already exists after construction, so a failed compile is reported with
            // its log before init() uses it.
            EXPECT_TRUE(shader->program->isCompiled()) << shader->program->getLog();
            shader->init();
            EXPECT_TRUE(shader->has(0) || shader->has(1)) << "every form reads u_viewTrans or u_projViewTrans";
            shader->dispose();
        }
        for (auto &mesh : meshes)
            mesh->dispose();
    }
}

TEST_F(ParticleShaderTest, StrictShadersRefuseEveryRenderable) {
    ParticleShader::Config strict;
    strict.ignoreUnimplemented = false;
    // Searching backwards from position 0 gives 0 just when the message starts with this text, so
    // the attributes listed after the bracket are left open.
    EXPECT_EQ(errorMessageOf([&] {
                  make<ParticleShader>(renderable(), strict);
              }).rfind("Some attributes not implemented yet (", 0),
              0u);
}

TEST_F(ParticleShaderTest, MaterialStateIsAppliedOncePerMaterialAndPass) {
    // These values differ from the ones a plain material gives below, 513 against 515 and mask off
    // against on, so state left over from this material would show.
    auto depth = make<DepthTestAttribute>(513, 0.1f, 0.9f, false);
    auto a = renderable({make<BlendingAttribute>(1, 771, 1.0f), depth, IntAttribute::createCullFace(1028)});
    auto plain = renderable();
    auto shader = make<ParticleShader>(a, ParticleShader::Config(Align::Screen));
    shader->init();
    context.begin();
    shader->begin(camera, context);
    shader->render(*a);
    // The second renderable takes over the content of the first, its material included, so drawing
    // it must add no calls: the list below holds just the four of the first draw.
    auto b = make<Renderable>();
    b->set(*a);
    shader->render(*b);
    // The material's cull face of 1028 is not among the requests: 1029 is sent for this material
    // and for the plain one.
    EXPECT_EQ(context.calls,
              (std::vector<std::string>{"blend 1 1 771", "cull 1029", "depth 513 0.100000 0.900000", "mask 0"}));
    context.calls.clear();
    // A material without attributes still sends four requests, which put back blending off, the
    // full depth range and the mask on. Without them the previous material's state would carry
    // over.
    shader->render(*plain);
    EXPECT_EQ(context.calls,
              (std::vector<std::string>{"blend 0 770 771", "cull 1029", "depth 515 0.000000 1.000000", "mask 1"}));
    shader->end();
    context.calls.clear();
    // A new pass can't count on the state the last one left, so the material has to be applied
    // afresh.
    shader->begin(camera, context);
    shader->render(*plain);
    EXPECT_EQ(context.calls.size(), 4u); // the same material again after end
    shader->end();
    context.end();

    // A diffuse colour without blending does not fit the shader's material. In the next check the
    // material fits but the mesh lacks colour, texture coordinates and size. The third passes with
    // blending alone, so the depth test and cull face of the original material may be absent.
    EXPECT_FALSE(shader->canRender(*renderable({ColorAttribute::createDiffuse(1, 1, 1, 1)})));
    EXPECT_FALSE(shader->canRender(*renderable({make<BlendingAttribute>(1, 771, 1.0f), depth}, PositionOnly)));
    EXPECT_TRUE(shader->canRender(*renderable({make<BlendingAttribute>(1, 771, 1.0f)})));
    EXPECT_EQ(shader->compareTo(nullptr), -1);
    auto other = make<ParticleShader>(a, ParticleShader::Config(Align::Screen));
    // Two shaders built alike rank the same when compared, yet equals tells them apart, so a
    // result of 0 must not be read as identity.
    EXPECT_EQ(shader->compareTo(other.get()), 0);
    EXPECT_FALSE(shader->equals(other.get()));
    other->dispose();
    shader->dispose();
}

} // namespace
} // namespace vuz::particles
