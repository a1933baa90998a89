/*
 * Checks BaseShader's life cycle: uniforms are registered with setters, init() ties them to a
 * program and a renderable, and begin(), render() and end() run the setters and bind meshes. A
 * minimal shader subclass accepts every renderable, so the base class alone decides what happens.
 * Setters that count their calls show when they run, and recorded GL calls show how often buffers
 * are bound. The last test also reads a pixel to confirm that the drawing took place.
 */
#include "vuz/graphics/g3d/shaders/BaseShader.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "support/gl/GLContext.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/OrthographicCamera.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/utils/DefaultTextureBinder.h"
#include "vuz/graphics/g3d/utils/RenderContext.h"
#include "vuz/graphics/glutils/ShaderProgram.h"

namespace vuz {
namespace {

using namespace test;

// Fills the quad with u_color.
const char *VERTEX = "attribute vec3 a_position;\nuniform mat4 u_worldTrans;\n"
                     "void main() { gl_Position = u_worldTrans * vec4(a_position, 1.0); }\n";
// u_unused is declared but not read, so it is not an active uniform of the linked program, and the
// tests use it as one that cannot be found.
const char *FRAGMENT = "precision mediump float;\nuniform vec4 u_color;\nuniform float u_unused;\n"
                       "void main() { gl_FragColor = u_color; }\n";

// The tests initialise through the inherited init(program, renderable). The using-declaration
// keeps that overload visible, since the empty init() override would otherwise hide it.
class TestShader : public BaseShader {
public:
    using BaseShader::init;
    void init() override {}
    int32_t compareTo(const Shader *) const override { return 0; }
    bool canRender(const Renderable &) override { return true; }
};

// Counts its calls; global or local as asked.
class CountingSetter : public BaseShader::Setter {
public:
    explicit CountingSetter(bool global) : global(global) {}
    bool global;
    int calls = 0;
    bool isGlobal(BaseShader &, int32_t) override { return global; }
    void set(BaseShader &shader, int32_t id, Renderable *renderable, Attributes *) override {
        calls++;
        // A global setter can be called without a renderable, so the transform is written only
        // when there is one.
        if (renderable) shader.set(id, renderable->worldTransform);
    }
};

// Reads the diffuse colour from the combined attributes. The result is dereferenced unchecked, so
// a renderable drawn with this setter must carry a diffuse colour.
class ColorSetter : public BaseShader::LocalSetter {
public:
    void set(BaseShader &shader, int32_t id, Renderable *, Attributes *combined) override {
        shader.set(id, combined->get<ColorAttribute>(ColorAttribute::Diffuse)->color);
    }
};

// How many times the vertex buffer was unbound (GL_ARRAY_BUFFER, 0).
int arrayUnbinds(const RecordingGL &gl) {
    int count = 0;
    for (const auto &call : gl.calls)
        if (call.name == "glBindBuffer" && call.args == "34962, 0") count++;
    return count;
}

// Members are built in the order of their declaration: the program and the mesh need a GL context,
// so context has to stay above them. TearDown() disposes them while that context is still alive.
class BaseShaderTest : public ::testing::Test {
protected:
    RecordingApplication app;
    // ES 2: meshes bind plain vertex buffers, whose unbinding shows in the calls.
    GLContext context{GLContext::ES2};
    Ref<ShaderProgram> program = make<ShaderProgram>(VERTEX, FRAGMENT);
    Ref<Mesh> mesh = quadMesh();
    Ref<Renderable> renderable = renderableOf(mesh, Color(1, 0, 0, 1));
    TestShader shader;
    OrthographicCamera camera;
    RenderContext render{std::make_shared<DefaultTextureBinder>()};

    // The corners at -1 and 1 fill clip space under an identity world transform, so one draw
    // covers the whole target. The normals are there to give the mesh an attribute that the
    // program does not use.
    static Ref<Mesh> quadMesh() {
        auto result = make<Mesh>(true, 4, 6,
                                 make<VertexAttributes>(std::vector<Ref<VertexAttribute>>{VertexAttribute::Position(),
                                                                                          VertexAttribute::Normal()}));
        result->setVertices(
            std::vector<float>{-1, -1, 0, 0, 0, 1, 1, -1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, -1, 1, 0, 0, 0, 1});
        result->setIndices(std::vector<int16_t>{0, 1, 2, 2, 3, 0});
        return result;
    }
    static Ref<Renderable> renderableOf(const Ref<Mesh> &mesh, const Color &color) {
        auto result = make<Renderable>();
        result->meshPart->set(std::string("quad"), mesh, 0, 6, 4);
        result->material = make<Material>(std::initializer_list<Ref<Attribute>>{ColorAttribute::createDiffuse(color)});
        return result;
    }
    void TearDown() override {
        shader.dispose();
        program->dispose();
        mesh->dispose();
    }
};

TEST_F(BaseShaderTest, RegistrationKeepsOneIdPerAliasAndEndsAtInit) {
    auto first = std::make_shared<CountingSetter>(false), second = std::make_shared<CountingSetter>(false);
    int32_t id = shader.register_("u_worldTrans", first);
    // Registering an alias again returns the id it already has and replaces the setter, so ids
    // handed out earlier stay valid.
    EXPECT_EQ(shader.register_("u_worldTrans", second), id);
    EXPECT_EQ(shader.setters[id], second);
    EXPECT_EQ(shader.getUniformID("u_nothing"), -1);
    shader.init(program, renderable.get());
    EXPECT_EQ(errorMessageOf([&] { shader.register_("u_more"); }), "Cannot register an uniform after initialization");
    EXPECT_EQ(errorMessageOf([&] { shader.init(program, renderable.get()); }), "Already initialized");

    TestShader broken;
    auto bad = make<ShaderProgram>("void main() { gl_Position = nope; }", FRAGMENT);
    // The vertex text uses an undeclared name, so it does not compile. Building the program does
    // not throw; init() does, with the program's log as its message.
    EXPECT_EQ(errorMessageOf([&] { broken.init(bad, nullptr); }), bad->getLog());
    bad->dispose();
}

TEST_F(BaseShaderTest, UniformsThatDoNotApplyAreSwitchedOff) {
    auto setter = std::make_shared<CountingSetter>(false);
    int32_t absent = shader.register_("u_absent", setter);
    int32_t unused = shader.register_("u_unused");
    // u_color exists in the program, but the renderable has no diffuse texture, so the mask
    // switches it off. The next uniform stays on because its mask, a diffuse colour, is present.
    int32_t textured = shader.register_(make<BaseShader::Uniform>("u_color", TextureAttribute::Diffuse));
    int32_t colored = shader.register_(make<BaseShader::Uniform>("u_worldTrans", ColorAttribute::Diffuse));
    shader.init(program, renderable.get());
    for (int32_t id : {absent, unused, textured}) {
        EXPECT_FALSE(shader.has(id)) << id;
        EXPECT_EQ(shader.loc(id), -1);
        EXPECT_EQ(shader.setters[id], nullptr);
    }
    EXPECT_TRUE(shader.has(colored));
    // An id that was never handed out yields -1 instead of a read outside the list.
    EXPECT_EQ(shader.loc(99), -1);
    RecordingGL &gl = context.record();
    // Setting a uniform that is off returns false and must not reach GL at all.
    EXPECT_FALSE(shader.set(absent, 1.0f));
    EXPECT_EQ(gl.calls.size(), 0u);
    context.stopRecording();

    // With no renderable, every uniform with a mask is off and the others are looked up.
    TestShader blind;
    int32_t masked = blind.register_(make<BaseShader::Uniform>("u_worldTrans", ColorAttribute::Diffuse));
    int32_t plain = blind.register_(make<BaseShader::Uniform>("u_color"));
    blind.init(program, nullptr);
    EXPECT_FALSE(blind.has(masked));
    EXPECT_TRUE(blind.has(plain));
    blind.dispose();
}

TEST_F(BaseShaderTest, GlobalSettersRunPerPassLocalOnesPerRenderable) {
    auto global = std::make_shared<CountingSetter>(true), local = std::make_shared<CountingSetter>(false);
    shader.register_("u_color", global);
    shader.register_("u_worldTrans", local);
    shader.init(program, renderable.get());
    auto flat = renderableOf(mesh, Color(1, 0, 0, 1));
    // A scale of 0 on y makes the world matrix singular, so nothing of the quad would be visible.
    flat->worldTransform.setToScaling(1, 0, 1);
    render.begin();
    shader.begin(camera, render);
    shader.render(*renderable);
    shader.render(*flat);
    shader.render(*renderable);
    shader.end();
    render.end();
    EXPECT_EQ(global->calls, 1);
    // The flattened renderable is skipped whole.
    EXPECT_EQ(local->calls, 2);
}

TEST_F(BaseShaderTest, AMeshSharedByConsecutiveRenderablesIsBoundOnce) {
    shader.register_("u_worldTrans", std::make_shared<CountingSetter>(false));
    shader.register_("u_color", std::make_shared<ColorSetter>());
    shader.init(program, renderable.get());
    // The program has no normal input: its slot in the bind array is -1.
    auto locations = shader.getAttributeLocations(mesh->getVertexAttributes());
    ASSERT_EQ(locations.size(), 2u);
    EXPECT_GE(locations[0], 0);
    EXPECT_EQ(locations[1], -1);

    auto otherMesh = quadMesh();
    auto other = renderableOf(otherMesh, Color(0, 1, 0, 1));
    RecordingGL &gl = context.record();
    render.begin();
    shader.begin(camera, render);
    shader.render(*renderable);
    shader.render(*renderable);
    int afterTwo = gl.count("glEnableVertexAttribArray");
    shader.render(*other);
    int afterThird = gl.count("glEnableVertexAttribArray");
    // The first mesh is bound once for two draws and unbound when the third draw brings another
    // mesh. That is one unbind so far; end() releases the second mesh and makes it two.
    int unbindsBeforeEnd = arrayUnbinds(gl);
    shader.end();
    render.end();
    EXPECT_EQ(afterTwo, 1);
    EXPECT_EQ(afterThird, 2);
    EXPECT_EQ(unbindsBeforeEnd, 1);
    EXPECT_EQ(arrayUnbinds(gl), 2);
    EXPECT_EQ(gl.count("glDrawElements"), 3);
    context.stopRecording();
    // The last renderable drew the whole target green.
    EXPECT_EQ(context.pixel(8, 8), 0x00ff00ffu);
    // TearDown() knows only the fixture's own mesh, so this one is disposed by hand.
    otherMesh->dispose();
}

} // namespace
} // namespace vuz
