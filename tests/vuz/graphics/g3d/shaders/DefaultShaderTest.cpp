/*
 * Checks DefaultShader from the text it generates to the pixels it draws. A renderable's layout,
 * material, environment and bones decide the defines put before the shader texts, and the same
 * traits decide which renderables a shader accepts. Later tests run passes and look at recorded GL
 * calls, at the data cached in setters or at the framebuffer. A pass nests strictly: the render
 * context begins, then the shader, and they end in reverse. Shaders are initialised before drawing
 * and disposed by the test that made them.
 */
#include "vuz/graphics/g3d/shaders/DefaultShader.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/gl/GLContext.h"
#include "vuz/Vuz.h"
#include "vuz/files/ClasspathResources.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g3d/Environment.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/attributes/CubemapAttribute.h"
#include "vuz/graphics/g3d/attributes/DepthTestAttribute.h"
#include "vuz/graphics/g3d/attributes/FloatAttribute.h"
#include "vuz/graphics/g3d/attributes/IntAttribute.h"
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/utils/DefaultTextureBinder.h"
#include "vuz/graphics/g3d/utils/RenderContext.h"
#include "vuz/graphics/glutils/ShaderProgram.h"

namespace vuz {
namespace {

using namespace test;
using Usage = VertexAttributes::Usage;

// Builds renderables and keeps the meshes and textures made for them. The destructor disposes
// these in its body, before the GL context among the members goes away. The camera's view is 2 by
// 2, so a quad from -1 to 1 fills the 16 by 16 target exactly.
class DefaultShaderTest : public ::testing::Test {
protected:
    ~DefaultShaderTest() override {
        for (auto &mesh : meshes_)
            mesh->dispose();
        for (auto &texture : textures_)
            texture->dispose();
    }
    // Resource lookups need this root before a test body runs. A derived fixture that overrides
    // SetUp() has to call this one itself.
    void SetUp() override { ClasspathResources::setRoot(VUZ_ENGINE_RESOURCES); }

    // A renderable over a quad mesh of the layout, with a material of the attributes.
    Ref<Renderable> renderable(std::vector<Ref<VertexAttribute>> layout, std::vector<Ref<Attribute>> attributes = {},
                               Ref<Environment> environment = nullptr) {
        auto attrs = make<VertexAttributes>(std::move(layout));
        // vertexSize is in bytes and an offset below is used as a float index. Position, normal
        // and one texture coordinate take 3 + 3 + 2 = 8 floats, or 32 bytes.
        const int32_t floats = attrs->vertexSize / 4;
        auto mesh = make<Mesh>(true, 4, 6, attrs);
        std::vector<float> vertices(static_cast<size_t>(floats) * 4, 0.0f);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // An attribute missing from the layout gives -1, and the writes for it are skipped. Other
        // attributes, such as tangents or bone weights, keep the zeros the vector was filled with.
        const int32_t normal = attrs->getOffset(Usage::Normal, -1);
        const int32_t uv = attrs->getOffset(Usage::TexCoords, -1);
        for (int v = 0; v < 4; v++) {
            float *vertex = &vertices[static_cast<size_t>(v * floats)];
            // x and y go to floats 0 and 1, so the position must come first in every layout passed
            // in. z stays 0.
            vertex[0] = corners[v][0];
            vertex[1] = corners[v][1];
            // The normal becomes (0, 0, 1), towards a viewer on the positive z side; the lighting
            // tests rely on it.
            if (normal >= 0) vertex[normal + 2] = 1;
            if (uv >= 0) {
                // v runs against y: the upper corners get 0 and the lower ones 1, which puts the
                // image's first row at the top of the quad.
                vertex[uv] = corners[v][0] > 0 ? 1.0f : 0.0f;
                vertex[uv + 1] = corners[v][1] > 0 ? 0.0f : 1.0f;
            }
        }
        mesh->setVertices(vertices);
        mesh->setIndices(std::vector<int16_t>{0, 1, 2, 2, 3, 0});
        meshes_.push_back(mesh);
        auto result = make<Renderable>();
        result->meshPart->set(std::string("quad"), mesh, 0, 6, 4);
        result->material = make<Material>("m");
        for (const auto &attribute : attributes)
            result->material->set(attribute);
        result->environment = std::move(environment);
        return result;
    }
    // Makes a 2 by 2 image with red and green in the first row and blue and white in the second.
    // Four different colours let a test notice a flip on either axis. The fixture keeps the
    // texture and disposes it.
    Ref<Texture> checker() {
        auto pixmap = make<Pixmap>(2, 2, Pixmap::Format::RGBA8888);
        pixmap->drawPixel(0, 0, static_cast<int32_t>(0xff0000ffu));
        pixmap->drawPixel(1, 0, static_cast<int32_t>(0x00ff00ffu));
        pixmap->drawPixel(0, 1, static_cast<int32_t>(0x0000ffffu));
        pixmap->drawPixel(1, 1, static_cast<int32_t>(0xffffffffu));
        textures_.push_back(make<Texture>(pixmap));
        return textures_.back();
    }
    static std::vector<Ref<VertexAttribute>> positionNormalUv() {
        return {VertexAttribute::Position(), VertexAttribute::Normal(), VertexAttribute::TexCoords(0)};
    }
    // The ambient light is black, so whatever brightness a test sees comes from the lights it
    // adds.
    static Ref<Environment> lit() {
        auto environment = make<Environment>();
        environment->set(ColorAttribute::createAmbientLight(0, 0, 0, 1));
        return environment;
    }
    // One pass over the renderables.
    void draw(DefaultShader &shader, std::vector<Ref<Renderable>> renderables) {
        // If a render() throws, neither end() below is reached, and the caller has to end the
        // shader and the context itself.
        context.begin();
        shader.begin(camera, context);
        for (auto &r : renderables)
            shader.render(*r);
        shader.end();
        context.end();
    }

    RecordingApplication app;
    TempFiles files;
    GLContext gl{GLContext::ES3, 16, 16};
    OrthographicCamera camera{2, 2};
    RenderContext context{std::make_shared<DefaultTextureBinder>()};

private:
    std::vector<Ref<Mesh>> meshes_;
    std::vector<Ref<Texture>> textures_;
};

// Splits a text at its line feeds. For "a\nb\n" start moves to 2 and then to 4, the size of the
// text, so the check passes. Text after the last line feed is not returned but fails the
// expectation; an empty text gives no lines.
std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with a line feed";
    return lines;
}

TEST_F(DefaultShaderTest, ThePrefixSwitchesOnWhatTheRenderableHas) {
    DefaultShader::Config config;
    auto texture = checker();
    auto environment = make<Environment>();
    // The environment is empty, yet its presence together with a normal is enough to turn lighting
    // on. The light counts therefore come from the configuration, 2, 5 and 0, and not from lights
    // that were added.
    auto full =
        renderable(positionNormalUv(),
                   {TextureAttribute::createDiffuse(texture), ColorAttribute::createDiffuse(1, 1, 1, 1)}, environment);
    EXPECT_EQ(linesOf(DefaultShader::createPrefix(*full, config)),
              (std::vector<std::string>{"#define positionFlag", "#define normalFlag", "#define lightingFlag",
                                        "#define ambientCubemapFlag", "#define numDirectionalLights 2",
                                        "#define numPointLights 5", "#define numSpotLights 0", "#define texCoord0Flag",
                                        "#define diffuseTextureFlag", "#define diffuseTextureCoord texCoord0",
                                        "#define diffuseColorFlag"}));

    struct Case {
        const char *name;
        Ref<Renderable> renderable;
        std::vector<std::string> lines;
    };
    auto cubemapOnly = renderable({VertexAttribute::Position()},
                                  {make<CubemapAttribute>(CubemapAttribute::EnvironmentMap, Ref<Cubemap>())});
    // The bone weights stand between the two texture coordinate sets, so the expected lines can
    // show that the layout's order is followed. The cull face and depth test attributes add no
    // define.
    auto skinned = renderable({VertexAttribute::Position(), VertexAttribute::TexCoords(0),
                               VertexAttribute::BoneWeight(0), VertexAttribute::TexCoords(1)},
                              {make<BlendingAttribute>(0.5f), FloatAttribute::createAlphaTest(0.1f),
                               IntAttribute::createCullFace(0), make<DepthTestAttribute>()});
    skinned->bones = std::make_shared<std::vector<Matrix4>>(12);
    // The lists are compared whole and in order, so an extra define fails a case just as a missing
    // one does.
    const std::vector<Case> cases{
        {"no environment, no lighting",
         renderable(positionNormalUv(), {}),
         {"#define positionFlag", "#define normalFlag", "#define texCoord0Flag"}},
        {"tangent and binormal stand in for the normal",
         renderable({VertexAttribute::Position(), VertexAttribute::Tangent(), VertexAttribute::Binormal()}, {},
                    make<Environment>()),
         {"#define positionFlag", "#define binormalFlag", "#define tangentFlag", "#define lightingFlag",
          "#define ambientCubemapFlag", "#define numDirectionalLights 2", "#define numPointLights 5",
          "#define numSpotLights 0"}},
        {"a tangent alone does not",
         renderable({VertexAttribute::Position(), VertexAttribute::Tangent()}, {}, make<Environment>()),
         {"#define positionFlag", "#define tangentFlag"}},
        {"packed colours",
         renderable({VertexAttribute::Position(), VertexAttribute::ColorPacked()}),
         {"#define positionFlag", "#define colorFlag"}},
        {"unpacked colours",
         renderable({VertexAttribute::Position(), VertexAttribute::ColorUnpacked()}),
         {"#define positionFlag", "#define colorFlag"}},
        {"a cube map without lighting", cubemapOnly, {"#define positionFlag"}},
        {"sets in layout order, bones last",
         skinned,
         {"#define positionFlag", "#define texCoord0Flag", "#define boneWeight0Flag", "#define texCoord1Flag",
          "#define blendedFlag", "#define alphaTestFlag", "#define numBones 12"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(DefaultShader::createPrefix(*c.renderable, config)), c.lines);
    }
    DefaultShader::Config noBones;
    noBones.numBones = 0;
    // With no bones configured the numBones line disappears, although the renderable still has its
    // 12 matrices, and the alpha test line becomes the last.
    EXPECT_EQ(linesOf(DefaultShader::createPrefix(*skinned, noBones)).back(), "#define alphaTestFlag");
}

TEST_F(DefaultShaderTest, EveryCombinationOfSwitchesCompilesAndLinks) {
    // The position of a name is its bit in a combination. prefixOf() tests bits 25 and 27 by
    // number for lighting and spots, so a name added or removed before them means changing those
    // numbers too.
    const std::vector<std::string> switches{"positionFlag",
                                            "colorFlag",
                                            "binormalFlag",
                                            "tangentFlag",
                                            "normalFlag",
                                            "fogFlag",
                                            "shadowMapFlag",
                                            "environmentCubemapFlag",
                                            "texCoord0Flag",
                                            "texCoord1Flag",
                                            "boneWeight0Flag",
                                            "boneWeight1Flag",
                                            "blendedFlag",
                                            "diffuseTextureFlag",
                                            "specularTextureFlag",
                                            "normalTextureFlag",
                                            "emissiveTextureFlag",
                                            "reflectionTextureFlag",
                                            "ambientTextureFlag",
                                            "diffuseColorFlag",
                                            "specularColorFlag",
                                            "emissiveColorFlag",
                                            "reflectionColorFlag",
                                            "shininessFlag",
                                            "alphaTestFlag",
                                            "lighting",
                                            "bones",
                                            "spots"};
    // Turns a combination into the defines it stands for. Most names become one define, while
    // lighting and bones expand to the groups that the shader texts expect together.
    auto prefixOf = [&](uint64_t bits) {
        std::string prefix;
        for (size_t i = 0; i < switches.size(); i++) {
            if (!(bits >> i & 1)) continue;
            const std::string &name = switches[i];
            if (name == "lighting")
                prefix += "#define lightingFlag\n#define ambientCubemapFlag\n#define numDirectionalLights 2\n"
                          "#define numPointLights 5\n";
            else if (name == "spots")
                continue;
            else if (name == "bones")
                prefix += "#define numBones 12\n";
            else
                prefix += "#define " + name + "\n";
            // A texture switch also needs the coordinate it samples with. Dropping the last four
            // letters of diffuseTextureFlag and adding Coord gives diffuseTextureCoord, defined as
            // texCoord0.
            if (name.ends_with("TextureFlag"))
                prefix += "#define " + name.substr(0, name.size() - 4) + "Coord texCoord0\n";
        }
        // The spot count belongs to lighting: with bit 25 set it is always defined, as 2 or 0
        // depending on bit 27. Spots without lighting add nothing, which is why the loop skips
        // that name.
        if (bits >> 25 & 1) prefix += std::string("#define numSpotLights ") + (bits >> 27 & 1 ? "2" : "0") + "\n";
        return prefix;
    };
    // Each switch alone and all but it, everything on, and a seeded spread of mixtures.
    std::vector<uint64_t> combinations{0, (uint64_t(1) << switches.size()) - 1};
    for (size_t i = 0; i < switches.size(); i++) {
        combinations.push_back(uint64_t(1) << i);
        combinations.push_back(combinations[1] & ~(uint64_t(1) << i));
    }
    uint64_t seed = 0x9e3779b97f4a7c15u;
    for (int i = 0; i < 40; i++) {
        // A xorshift step, which never reaches zero from a non-zero seed. The fixed seed yields
        // the same 40 mixtures on every run, so a failure can be repeated. Together with the 2 + 2
        // * 28 combinations above this makes 98 programs.
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        combinations.push_back(seed & combinations[1]);
    }
    for (uint64_t bits : combinations) {
        std::string prefix = prefixOf(bits);
        ShaderProgram program(prefix + DefaultShader::getDefaultVertexShader(),
                              prefix + DefaultShader::getDefaultFragmentShader());
        // A program that fails to build can still be asked for its log, so the failure prints the
        // defines that led to it along with the GL message.
        EXPECT_TRUE(program.isCompiled()) << prefix << program.getLog();
        program.dispose();
    }
}

TEST_F(DefaultShaderTest, ConstructionRefusesWhatTheConfigurationCannotDraw) {
    auto config = std::make_shared<DefaultShader::Config>();
    config->ignoreUnimplemented = false;
    // Implemented and optional attributes pass even when unimplemented ones are refused.
    auto implemented =
        renderable(positionNormalUv(), {ColorAttribute::createDiffuse(1, 0, 0, 1), FloatAttribute::createShininess(4),
                                        IntAttribute::createCullFace(0), make<DepthTestAttribute>()});
    DefaultShader accepted(implemented, config);
    accepted.dispose();
    auto emissive = renderable(positionNormalUv(), {ColorAttribute::createEmissive(1, 0, 0, 1)});
    // The message shows the material's bits joined with those of the optional attributes. The test
    // computes the number because it depends on how attribute types are assigned their bits.
    int64_t mask = emissive->material->getMask() | DefaultShader::optionalAttributes();
    EXPECT_EQ(errorMessageOf([&] { DefaultShader refused(emissive, config); }),
              "Some attributes not implemented yet (" + std::to_string(mask) + ")");

    auto skinned = renderable(positionNormalUv());
    skinned->bones = std::make_shared<std::vector<Matrix4>>(13);
    // Without a configuration of its own the shader allows 12 bones, so 13 is the first count
    // refused.
    EXPECT_EQ(errorMessageOf([&] { DefaultShader refused(skinned); }), "too many bones: 13, max configured: 12");
    auto noBones = std::make_shared<DefaultShader::Config>();
    noBones->numBones = 0;
    skinned->bones->resize(1);
    EXPECT_EQ(errorMessageOf([&] { DefaultShader refused(skinned, noBones); }), "too many bones: 1, max configured: 0");
    // A bone list that exists but is empty counts as no bones and passes even where none are
    // configured.
    skinned->bones->clear();
    DefaultShader empty(skinned, noBones);
    empty.dispose();
}

TEST_F(DefaultShaderTest, ItDrawsWhatHasTheSameLayoutTypesAndLighting) {
    auto base = renderable(positionNormalUv(), {ColorAttribute::createDiffuse(1, 0, 0, 1)}, make<Environment>());
    DefaultShader shader(base);
    shader.init();
    // The colour differs and a cull face is added, and the shader still accepts it: values do not
    // matter, and the cull face is an optional attribute.
    auto same =
        renderable(positionNormalUv(), {ColorAttribute::createDiffuse(0, 1, 0, 1), IntAttribute::createCullFace(0)},
                   make<Environment>());
    auto unlit = renderable(positionNormalUv(), {ColorAttribute::createDiffuse(1, 0, 0, 1)});
    auto otherLayout = renderable({VertexAttribute::Position(), VertexAttribute::Normal()},
                                  {ColorAttribute::createDiffuse(1, 0, 0, 1)}, make<Environment>());
    auto skinned = renderable(positionNormalUv(), {ColorAttribute::createDiffuse(1, 0, 0, 1)}, make<Environment>());
    // This renderable matches the base in layout, material and lighting, so the 13 bones alone
    // cause the refusal.
    skinned->bones = std::make_shared<std::vector<Matrix4>>(13);
    EXPECT_TRUE(shader.canRender(*same));
    EXPECT_FALSE(shader.canRender(*unlit));
    EXPECT_FALSE(shader.canRender(*otherLayout));
    EXPECT_FALSE(shader.canRender(*skinned));
    EXPECT_EQ(shader.compareTo(nullptr), -1);
    EXPECT_EQ(shader.compareTo(&shader), 0);
    DefaultShader twin(base);
    // Equality is identity: even a shader built from the same renderable is not equal.
    EXPECT_FALSE(shader.equals(&twin));
    EXPECT_TRUE(shader.equals(&shader));
    EXPECT_EQ(shader.getDefaultCullFace(), 1029);
    shader.setDefaultCullFace(1028);
    EXPECT_EQ(shader.getDefaultCullFace(), 1028);
    // The setter writes into the configuration, so the value can be read through either.
    EXPECT_EQ(shader.config->defaultCullFace, 1028);
    // Equal addresses show that the text is kept and handed out by reference, not built anew for
    // each call.
    EXPECT_EQ(&DefaultShader::getDefaultVertexShader(), &DefaultShader::getDefaultVertexShader());
    twin.dispose();
    shader.dispose();
}

TEST_F(DefaultShaderTest, BonesFillTheirMatricesAndIdentitiesAfterThem) {
    auto skinned = renderable({VertexAttribute::Position(), VertexAttribute::Normal(), VertexAttribute::BoneWeight(0)},
                              {ColorAttribute::createDiffuse(1, 1, 1, 1)});
    skinned->bones = std::make_shared<std::vector<Matrix4>>(3);
    // Translations of 1, 2 and 3 make the bones distinguishable, so a matrix in the wrong slot
    // would show.
    for (int i = 0; i < 3; i++)
        (*skinned->bones)[i].setToTranslation(static_cast<float>(i + 1), 0, 0);
    DefaultShader shader(skinned);
    shader.init();
    ASSERT_TRUE(shader.has(shader.u_bones));
    auto bones = std::dynamic_pointer_cast<DefaultShader::Setters::Bones>(shader.setters[shader.u_bones]);
    ASSERT_NE(bones, nullptr);
    draw(shader, {skinned});
    // The array has room for the 12 configured bones at 16 floats each, 192 in total, although
    // this renderable brings three.
    ASSERT_EQ(bones->bones.size(), 12u * 16u);
    for (int i = 0; i < 12; i++) {
        SCOPED_TRACE(i);
        Matrix4 expected;
        // Slots 0 to 2 must hold the bones. From slot 3 on, expected stays a fresh identity
        // matrix, so unused slots may not hold zeros or leftovers.
        if (i < 3) expected.setToTranslation(static_cast<float>(i + 1), 0, 0);
        for (int k = 0; k < 16; k++)
            EXPECT_EQ(bones->bones[static_cast<size_t>(i * 16 + k)], expected.val[k]);
    }
    shader.dispose();
}

// Keeps the calls that change blending, culling or depth state, in the order they were made,
// written as name(arguments). Uniform, buffer and draw calls are dropped so that the expected
// lists stay short.
std::vector<std::string> stateCalls(const RecordingGL &recording) {
    std::vector<std::string> calls;
    for (const auto &call : recording.calls)
        if (call.name == "glEnable" || call.name == "glDisable" || call.name == "glBlendFunc" ||
            call.name == "glCullFace" || call.name == "glDepthFunc" || call.name == "glDepthMask")
            calls.push_back(call.name + "(" + call.args + ")");
    return calls;
}

TEST_F(DefaultShaderTest, MaterialsSetBlendingCullingAndDepth) {
    struct Case {
        const char *name;
        std::vector<Ref<Attribute>> attributes;
        std::vector<std::string> calls;
    };
    // A state that already has the wanted value causes no call. That is why glDepthMask appears
    // only where writes are turned off, and why the case with neither culling nor a depth test
    // expects an empty list.
    const std::vector<Case> cases{
        {"defaults", {}, {"glEnable(2884)", "glCullFace(1029)", "glEnable(2929)", "glDepthFunc(515)"}},
        {"blending",
         {make<BlendingAttribute>(770, 771, 0.5f)},
         {"glEnable(3042)", "glBlendFunc(770, 771)", "glEnable(2884)", "glCullFace(1029)", "glEnable(2929)",
          "glDepthFunc(515)"}},
        // An attribute that says it does not blend leaves blending off.
        {"unblended blending attribute",
         {make<BlendingAttribute>(false, 0.5f)},
         {"glEnable(2884)", "glCullFace(1029)", "glEnable(2929)", "glDepthFunc(515)"}},
        {"no culling, no depth test", {IntAttribute::createCullFace(0), make<DepthTestAttribute>(0)}, {}},
        {"depth without writes",
         {make<DepthTestAttribute>(513, false)},
         {"glEnable(2884)", "glCullFace(1029)", "glEnable(2929)", "glDepthFunc(513)", "glDepthMask(false)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto r = renderable(positionNormalUv(), c.attributes);
        DefaultShader shader(r);
        shader.init();
        context.begin();
        shader.begin(camera, context);
        // Recording starts after both begin() calls, so the list holds what render() itself sets.
        RecordingGL &recording = gl.record();
        shader.render(*r);
        std::vector<std::string> calls = stateCalls(recording);
        gl.stopRecording();
        shader.end();
        context.end();
        EXPECT_EQ(calls, c.calls);
        shader.dispose();
    }
    // Refusing unimplemented attributes when binding: implemented ones pass, others name themselves.
    auto config = std::make_shared<DefaultShader::Config>();
    auto r = renderable(positionNormalUv(), {ColorAttribute::createDiffuse(1, 0, 0, 1)});
    DefaultShader shader(r, config);
    shader.init();
    // The shader holds the same configuration object, so this change after construction still
    // takes effect when the material is bound.
    config->ignoreUnimplemented = false;
    draw(shader, {r});
    // Adding the attribute now gets it past the constructor's check; it is the binding during
    // render() that must refuse it.
    r->material->set(ColorAttribute::createEmissive(1, 1, 1, 1));
    EXPECT_EQ(errorMessageOf([&] { draw(shader, {r}); }), "Unknown material attribute: emissiveColor");
    // The exception left draw() before its end() calls, so the pass is still open and is closed
    // here, shader first.
    shader.end();
    context.end();
    shader.dispose();
}

// The glUniform3f writes of a pass, as "location: x, y, z".
std::vector<std::string> vectorWrites(const RecordingGL &recording) {
    std::vector<std::string> writes;
    for (const auto &call : recording.calls)
        if (call.name == "glUniform3f") writes.push_back(call.args);
    return writes;
}

TEST_F(DefaultShaderTest, LightsAreWrittenOncePerPassAndOnlyWhenTheyChange) {
    auto environment = lit();
    auto sun = make<DirectionalLight>();
    sun->set(1, 1, 1, 0, 0, -1);
    auto lamp = make<PointLight>();
    lamp->set(1, 0.5f, 0, 0, 0, 1, 0.5f);
    environment->add(sun).add(lamp);
    // The two renderables share one environment, so the second has the same lights as the first
    // and nothing about them needs writing again within the pass.
    auto first = renderable(positionNormalUv(), {ColorAttribute::createDiffuse(1, 1, 1, 1)}, environment);
    auto second = renderable(positionNormalUv(), {ColorAttribute::createDiffuse(1, 1, 1, 1)}, environment);
    DefaultShader shader(first);
    shader.init();
    const int32_t dir0 = shader.program->fetchUniformLocation("u_dirLights[0].color", false);
    const int32_t dir1 = shader.program->fetchUniformLocation("u_dirLights[1].direction", false);
    const int32_t point0 = shader.program->fetchUniformLocation("u_pointLights[0].color", false);
    ASSERT_GE(dir0, 0);
    ASSERT_GE(dir1, 0);

    context.begin();
    shader.begin(camera, context);
    RecordingGL &recording = gl.record();
    shader.render(*first);
    std::vector<std::string> firstWrites = vectorWrites(recording);
    // Dropping the first renderable's calls leaves the second's writes on their own.
    recording.clear();
    shader.render(*second);
    std::vector<std::string> secondWrites = vectorWrites(recording);
    gl.stopRecording();
    shader.end();
    context.end();

    // Two directional and five point elements, colour and direction or position each.
    EXPECT_EQ(firstWrites.size(), 14u);
    auto has = [&](const std::string &write) {
        return std::find(firstWrites.begin(), firstWrites.end(), write) != firstWrites.end();
    };
    EXPECT_TRUE(has(std::to_string(dir0) + ", 1.0, 1.0, 1.0"));
    // An element without a light is black and points down.
    EXPECT_TRUE(has(std::to_string(dir1) + ", 0.0, -1.0, 0.0"));
    // A point light's colour is scaled by its intensity.
    EXPECT_TRUE(has(std::to_string(point0) + ", 0.5, 0.25, 0.0"));
    EXPECT_TRUE(secondWrites.empty());

    // A new pass writes every element again.
    context.begin();
    shader.begin(camera, context);
    RecordingGL &again = gl.record();
    shader.render(*second);
    EXPECT_EQ(vectorWrites(again).size(), 14u);
    gl.stopRecording();
    shader.end();
    context.end();
    shader.dispose();
}

TEST_F(DefaultShaderTest, LightMembersAProgramLacksAreNeverWritten) {
    // A vertex text whose directional lights have a colour but no direction.
    auto config = std::make_shared<DefaultShader::Config>();
    // The custom texts declare no point lights, so none are configured and the two directional
    // elements are the ones left to write.
    config->numPointLights = 0;
    config->vertexShader = "attribute vec3 a_position;\nattribute vec3 a_normal;\nuniform mat4 u_projViewTrans;\n"
                           "uniform mat4 u_worldTrans;\nstruct DirectionalLight { vec3 color; };\n"
                           "uniform DirectionalLight u_dirLights[2];\nvarying vec3 v_light;\n"
                           "void main() { v_light = u_dirLights[0].color + u_dirLights[1].color * a_normal;\n"
                           "  gl_Position = u_projViewTrans * u_worldTrans * vec4(a_position, 1.0); }\n";
    config->fragmentShader = "precision mediump float;\nvarying vec3 v_light;\n"
                             "void main() { gl_FragColor = vec4(v_light, 1.0); }\n";
    auto environment = lit();
    auto sun = make<DirectionalLight>();
    sun->set(1, 0, 0, 0, 0, -1);
    environment->add(sun);
    auto r = renderable({VertexAttribute::Position(), VertexAttribute::Normal()}, {}, environment);
    DefaultShader shader(r, config);
    shader.init();
    // init() finds no location for the direction, so that uniform is off while the colour of the
    // same element is on.
    EXPECT_FALSE(shader.has(shader.u_dirLights0direction));
    context.begin();
    shader.begin(camera, context);
    RecordingGL &recording = gl.record();
    shader.render(*r);
    std::vector<std::string> writes = vectorWrites(recording);
    gl.stopRecording();
    shader.end();
    context.end();
    // Only the two colours: nothing lands at -1 or at a location derived from it.
    EXPECT_EQ(
        writes,
        (std::vector<std::string>{
            std::to_string(shader.program->fetchUniformLocation("u_dirLights[0].color", false)) + ", 1.0, 0.0, 0.0",
            std::to_string(shader.program->fetchUniformLocation("u_dirLights[1].color", false)) + ", 0.0, 0.0, 0.0"}));
    // Element 0 adds red at every vertex and element 1 is black, so the quad is opaque red
    // whatever the normals are.
    EXPECT_EQ(gl.pixel(8, 8), 0xff0000ffu);
    shader.dispose();
}

TEST_F(DefaultShaderTest, TheAmbientCubeStartsEmptyForEachRenderable) {
    // Three equal lights shine along x, one more than the shader's two directional elements can
    // hold.
    auto crowded = lit();
    for (int i = 0; i < 3; i++) {
        auto light = make<DirectionalLight>();
        light->set(1, 1, 1, 1, 0, 0);
        crowded->add(light);
    }
    auto dim = make<Environment>();
    dim->set(ColorAttribute::createAmbientLight(0.2f, 0.2f, 0.2f, 1));
    auto first = renderable(positionNormalUv(), {}, crowded);
    auto second = renderable(positionNormalUv(), {}, dim);
    DefaultShader shader(first);
    shader.init();
    // The setter keeps the cube it computed last, so the test can read it after each render()
    // without going through GL.
    auto cube = std::dynamic_pointer_cast<DefaultShader::Setters::ACubemap>(shader.setters[shader.u_ambientCubemap]);
    ASSERT_NE(cube, nullptr);
    context.begin();
    shader.begin(camera, context);
    shader.render(*first);
    // The third light, beyond the two elements, goes into the cube: 2 on +x.
    EXPECT_FLOAT_EQ(cube->cacheAmbientCubemap.data[0], 1.0f);
    // Entry 3 stays 0, so the surplus light did not spill into that side of the cube.
    EXPECT_FLOAT_EQ(cube->cacheAmbientCubemap.data[3], 0.0f);
    shader.render(*second);
    // The second environment has no lights, so every entry must equal its ambient 0.2. Anything
    // higher would be left over from the first renderable.
    for (float value : cube->cacheAmbientCubemap.data)
        EXPECT_FLOAT_EQ(value, 0.2f);
    shader.end();
    context.end();
    shader.dispose();
}

// Within a few steps of the expected RGBA8888 value in every channel.
::testing::AssertionResult near(uint32_t actual, uint32_t expected, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels are widened to int before subtracting, so a difference below zero does not
        // wrap. With a tolerance of 3, 0x7f passes for 0x80, which allows for rounding 0.5 * 255 =
        // 127.5 either way.
        int a = static_cast<int>(actual >> shift & 0xff), e = static_cast<int>(expected >> shift & 0xff);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

// Adds a black framebuffer and a placed camera to the base fixture. The base SetUp() runs first,
// and update() follows the move because the camera's matrices do not change with its position
// alone.
class DefaultShaderPixelTest : public DefaultShaderTest {
protected:
    void SetUp() override {
        DefaultShaderTest::SetUp();
        camera.position.set(0, 0, 1);
        camera.update();
        Vuz::gl->glClearColor(0, 0, 0, 1);
        Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
    }
    // What the player would see, beside the test program.
    void screenshot(const std::string &name) {
        auto pixmap = Pixmap::createFromFrameBuffer(0, 0, gl.width(), gl.height());
        // The image goes to the working directory under a name made from the argument: "light"
        // becomes g3d-light.png. A later run overwrites it.
        PixmapIO::writePNG(files.absolute((std::filesystem::current_path() / ("g3d-" + name + ".png")).string()),
                           *pixmap);
    }
    // Builds a shader for this one renderable and runs a whole pass with it. The pixels stay in
    // the framebuffer after the shader is disposed, so callers can read them afterwards.
    void drawOne(const Ref<Renderable> &r) {
        DefaultShader shader(r);
        shader.init();
        draw(shader, {r});
        shader.dispose();
    }
};

TEST_F(DefaultShaderPixelTest, AQuadInItsDiffuseColour) {
    drawOne(renderable(positionNormalUv(), {ColorAttribute::createDiffuse(1, 0.5f, 0, 1)}));
    screenshot("diffuse");
    // Two opposite corners and two inner points show that the quad covers the target. There is no
    // environment, so the colour arrives unlit: 1, 0.5, 0 becomes ff, 80, 00.
    for (auto [x, y] : {std::pair{0, 0}, {8, 8}, {15, 15}, {3, 12}})
        EXPECT_TRUE(near(gl.pixel(x, y), 0xff8000ffu)) << x << "," << y;
}

TEST_F(DefaultShaderPixelTest, AQuadWithATexture) {
    drawOne(renderable(positionNormalUv(), {TextureAttribute::createDiffuse(checker())}));
    screenshot("texture");
    // The image's first row is at the top (v = 0).
    EXPECT_TRUE(near(gl.pixel(4, 12), 0xff0000ffu));
    EXPECT_TRUE(near(gl.pixel(12, 12), 0x00ff00ffu));
    EXPECT_TRUE(near(gl.pixel(4, 4), 0x0000ffffu));
    EXPECT_TRUE(near(gl.pixel(12, 4), 0xffffffffu));
}

TEST_F(DefaultShaderPixelTest, AQuadLitByOneDirectionalLight) {
    struct Case {
        const char *name;
        Vector3 direction;
        uint32_t expected;
    };
    // Brightness is the cosine between the normal (0, 0, 1) and the reversed light direction. Head
    // on it is 1; for (0, -0.866, -0.5) it is 0.5, which gives 0x80; from behind it is -1 and is
    // cut off at 0.
    const std::vector<Case> cases{
        {"head on", {0, 0, -1}, 0xffffffffu},
        {"at sixty degrees", {0, -0.8660254f, -0.5f}, 0x808080ffu},
        {"from behind", {0, 0, 1}, 0x000000ffu},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto environment = lit();
        auto light = make<DirectionalLight>();
        light->set(&Color::WHITE, &c.direction);
        environment->add(light);
        // SetUp() clears once per test, so each case clears again; otherwise a quad that failed to
        // draw could pass on the pixels of the case before.
        Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
        drawOne(renderable(positionNormalUv(), {ColorAttribute::createDiffuse(1, 1, 1, 1)}, environment));
        if (c.expected == 0x808080ffu) screenshot("light");
        EXPECT_TRUE(near(gl.pixel(8, 8), c.expected));
        // A directional light falls equally on the whole flat quad, so a point near a corner must
        // match the centre.
        EXPECT_TRUE(near(gl.pixel(1, 14), c.expected));
    }
}

} // namespace
} // namespace vuz
