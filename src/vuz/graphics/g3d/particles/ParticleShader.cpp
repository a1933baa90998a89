/*
 * Builds the particle program, feeds it camera and screen values, and turns a material's
 * attributes into render state. The constructors delegate down to one that records the material
 * and vertex masks and registers the uniforms; init must then run before drawing, to resolve them.
 * canRender compares a renderable with the recorded masks. During a pass, render settles blending,
 * binds the material if it differs from the last one and leaves the drawing to the base class; end
 * forgets the material. The setters are shared by all particle shaders and use common scratch
 * objects, so they belong to the main thread.
 */
#include "vuz/graphics/g3d/particles/ParticleShader.h"

#include <functional>

#include "vuz/Application.h"
#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Camera.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/DepthTestAttribute.h"
#include "vuz/graphics/g3d/attributes/IntAttribute.h"
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/shaders/DefaultShader.h"
#include "vuz/graphics/g3d/shaders/ShaderTexts.h"
#include "vuz/graphics/g3d/utils/RenderContext.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz::particles {
namespace {

using ParticleSetterCall = std::function<void(BaseShader &, int32_t, Renderable *)>;

// Adapts a function to the setter interface, with the global flag fixed at construction. The
// attributes argument is dropped, so a function that needs material data must reach it through the
// renderable.
class ParticleFunctionSetter : public BaseShader::Setter {
public:
    ParticleFunctionSetter(bool global, ParticleSetterCall call) : global_(global), call_(std::move(call)) {}
    bool isGlobal(BaseShader &, int32_t) override { return global_; }
    void set(BaseShader &shader, int32_t id, Renderable *renderable, Attributes *) override {
        call_(shader, id, renderable);
    }

private:
    bool global_;
    ParticleSetterCall call_;
};

// For values that depend only on the camera or the screen; the functions passed here ignore their
// renderable.
std::shared_ptr<BaseShader::Setter> particleGlobal(ParticleSetterCall call) {
    return std::make_shared<ParticleFunctionSetter>(true, std::move(call));
}

// Shared by the setters of every particle shader (main thread only).
Vector3 &scratch() {
    // Being local to the function, the vector is built on first use, whatever the order of static
    // initialisation. Its content lasts only until the next setter runs.
    static Vector3 vector;
    return vector;
}

} // namespace

// These names must match the uniforms declared in the GLSL texts.
const Ref<BaseShader::Uniform> ParticleShader::Inputs::cameraRight = make<Uniform>("u_cameraRight");
const Ref<BaseShader::Uniform> ParticleShader::Inputs::cameraInvDirection = make<Uniform>("u_cameraInvDirection");
const Ref<BaseShader::Uniform> ParticleShader::Inputs::screenWidth = make<Uniform>("u_screenWidth");
const Ref<BaseShader::Uniform> ParticleShader::Inputs::regionSize = make<Uniform>("u_regionSize");

// Right is direction cross up: looking along (0, 0, -1) with up (0, 1, 0) gives (1, 0, 0).
// Normalising matters because the product is shorter than one when the two vectors are not
// perpendicular.
const std::shared_ptr<BaseShader::Setter> ParticleShader::Setters::cameraRight =
    particleGlobal([](BaseShader &shader, int32_t id, Renderable *) {
        shader.set(id, scratch().set(shader.camera->direction).crs(shader.camera->up).nor());
    });
// The up vector is copied to the scratch vector first, since nor changes its object and would
// otherwise alter the camera.
const std::shared_ptr<BaseShader::Setter> ParticleShader::Setters::cameraUp = particleGlobal(
    [](BaseShader &shader, int32_t id, Renderable *) { shader.set(id, scratch().set(shader.camera->up).nor()); });
// Points from the scene back towards the camera: a direction of (0, 0, -1) becomes (0, 0, 1).
const std::shared_ptr<BaseShader::Setter> ParticleShader::Setters::cameraInvDirection =
    particleGlobal([](BaseShader &shader, int32_t id, Renderable *) {
        shader.set(
            id,
            scratch().set(-shader.camera->direction.x, -shader.camera->direction.y, -shader.camera->direction.z).nor());
    });
const std::shared_ptr<BaseShader::Setter> ParticleShader::Setters::cameraPosition =
    particleGlobal([](BaseShader &shader, int32_t id, Renderable *) { shader.set(id, shader.camera->position); });
const std::shared_ptr<BaseShader::Setter> ParticleShader::Setters::screenWidth =
    particleGlobal([](BaseShader &shader, int32_t id, Renderable *) {
        // Without a graphics object the width is reported as 0.
        shader.set(id, Vuz::graphics ? static_cast<float>(Vuz::graphics->getWidth()) : 0.0f);
    });
// Not global, because the result depends on each renderable's world transform. The matrix lives
// inside the function, hence mutable, and is reused by every call; set replaces the old product
// before mul multiplies in place.
const std::shared_ptr<BaseShader::Setter> ParticleShader::Setters::worldViewTrans =
    std::make_shared<ParticleFunctionSetter>(
        false, [temp = Matrix4()](BaseShader &shader, int32_t id, Renderable *renderable) mutable {
            shader.set(id, temp.set(shader.camera->view).mul(renderable->worldTransform));
        });

int64_t ParticleShader::implementedFlags() {
    return BlendingAttribute::Type | TextureAttribute::Diffuse;
}
// The constructor and canRender both add these bits to a material's mask, so their presence never
// affects the match. A material with a depth attribute and one without it can share a shader if
// the rest agrees.
int64_t ParticleShader::optionalAttributes() {
    return IntAttribute::CullFace | DepthTestAttribute::Type;
}

const std::string &ParticleShader::getDefaultVertexShader() {
    return shader_texts::classpathText("vuz/graphics/g3d/particles/particles.vertex.glsl");
}
const std::string &ParticleShader::getDefaultFragmentShader() {
    return shader_texts::classpathText("vuz/graphics/g3d/particles/particles.fragment.glsl");
}

// The version directive comes first because GLSL allows only comments and white space before it. A
// screen-aligned billboard on desktop gets "#version 120", "#define billboard" and "#define
// screenFacing"; a point particle gets the version line alone. With no application set, the
// version is 100.
std::string ParticleShader::createPrefix(const Renderable &, const Config &config) {
    const bool desktop = Vuz::app && Vuz::app->getType() == Application::ApplicationType::Desktop;
    std::string prefix = desktop ? "#version 120\n" : "#version 100\n";
    if (config.type == ParticleType::Billboard) {
        prefix += "#define billboard\n";
        prefix += config.align == AlignMode::Screen ? "#define screenFacing\n" : "#define viewPointFacing\n";
    }
    return prefix;
}

ParticleShader::ParticleShader(const Ref<Renderable> &renderable) : ParticleShader(renderable, Config()) {}

ParticleShader::ParticleShader(const Ref<Renderable> &renderable, const Config &config)
    : ParticleShader(renderable, config, createPrefix(*renderable, config)) {}

// Each text falls back on its own, so a configuration may replace the fragment shader and keep the
// default vertex shader.
ParticleShader::ParticleShader(const Ref<Renderable> &renderable, const Config &config, const std::string &prefix)
    : ParticleShader(renderable, config, prefix, config.vertexShader ? *config.vertexShader : getDefaultVertexShader(),
                     config.fragmentShader ? *config.fragmentShader : getDefaultFragmentShader()) {}

// Both stages get the same prefix, so they see the same defines.
ParticleShader::ParticleShader(const Ref<Renderable> &renderable, const Config &config, const std::string &prefix,
                               const std::string &vertexShader, const std::string &fragmentShader)
    : ParticleShader(renderable, config, make<ShaderProgram>(prefix + vertexShader, prefix + fragmentShader)) {}

// The other constructors all end here. The renderable must have a mesh part with a mesh, while a
// missing material counts as mask 0. The shader takes over the program, even one passed in by the
// caller, and disposes it in dispose.
ParticleShader::ParticleShader(const Ref<Renderable> &renderable, const Config &config,
                               const Ref<ShaderProgram> &shaderProgram)
    : config(config), renderable_(renderable) {
    program = shaderProgram;
    materialMask = (renderable->material ? renderable->material->getMask() : 0) | optionalAttributes();
    vertexMask = renderable->meshPart->mesh->getVertexAttributes().getMask();
    if (!config.ignoreUnimplemented && (implementedFlags() & materialMask) != materialMask)
        throw VuzRuntimeException("Some attributes not implemented yet (" + toText(materialMask) + ")");
    // Registration has to precede init, which resolves the registered uniforms. Some inputs come
    // from DefaultShader but are paired with this class's setters, such as cameraUp, which is
    // normalised here.
    register_(DefaultShader::Inputs::viewTrans, DefaultShader::Setters::viewTrans);
    register_(DefaultShader::Inputs::projViewTrans, DefaultShader::Setters::projViewTrans);
    register_(DefaultShader::Inputs::projTrans, DefaultShader::Setters::projTrans);
    register_(Inputs::screenWidth, Setters::screenWidth);
    register_(DefaultShader::Inputs::cameraUp, Setters::cameraUp);
    register_(Inputs::cameraRight, Setters::cameraRight);
    register_(Inputs::cameraInvDirection, Setters::cameraInvDirection);
    register_(DefaultShader::Inputs::cameraPosition, Setters::cameraPosition);
    register_(DefaultShader::Inputs::diffuseTexture, DefaultShader::Setters::diffuseTexture);
}

void ParticleShader::init() {
    // Moving the reference empties the member, while the local one keeps the renderable alive
    // until the base has finished with it.
    Ref<Renderable> renderable = std::move(renderable_);
    BaseShader::init(program, renderable.get());
}

// Both masks must be equal, not merely contained. A material with one more non-optional attribute,
// or a mesh with another vertex layout, needs a different shader.
bool ParticleShader::canRender(const Renderable &renderable) {
    const int64_t mask = (renderable.material ? renderable.material->getMask() : 0) | optionalAttributes();
    return mask == materialMask && renderable.meshPart->mesh->getVertexAttributes().getMask() == vertexMask;
}

void ParticleShader::render(Renderable &renderable) {
    // Blending is switched off here because bindMaterial only ever switches it on; otherwise an
    // opaque material would inherit the blending of the one drawn before.
    if (!renderable.material || !renderable.material->has(BlendingAttribute::Type))
        context->setBlending(false, 770, 771);
    bindMaterial(renderable);
    BaseShader::render(renderable);
}

void ParticleShader::bindMaterial(Renderable &renderable) {
    // The comparison is by address. Changes to a material's attributes between two draws of the
    // same pass are not picked up until another material is bound or end clears the pointer.
    if (renderable.material.get() == currentMaterial) return;
    int32_t cullFace = getDefaultCullFace();
    int32_t depthFunc = getDefaultDepthFunc();
    // Starting from defaults keeps the previous material's depth settings from leaking into one
    // that has no depth attribute: range 0 to 1, depth writing on.
    float depthRangeNear = 0, depthRangeFar = 1;
    bool depthMask = true;
    currentMaterial = renderable.material.get();
    if (currentMaterial) {
        // Blending goes to the context at once, while depth values are collected for after the
        // loop. With ignoreUnimplemented set, other attributes pass silently, including the
        // diffuse texture, which has its own registered setter.
        for (const auto &attribute : *currentMaterial) {
            const int64_t t = attribute->type;
            if (BlendingAttribute::is(t)) {
                auto &blending = static_cast<BlendingAttribute &>(*attribute);
                context->setBlending(true, blending.sourceFunction, blending.destFunction);
            } else if ((t & DepthTestAttribute::Type) == DepthTestAttribute::Type) {
                auto &depth = static_cast<DepthTestAttribute &>(*attribute);
                depthFunc = depth.depthFunc;
                depthRangeNear = depth.depthRangeNear;
                depthRangeFar = depth.depthRangeFar;
                depthMask = depth.depthMask;
            } else if (!config.ignoreUnimplemented) {
                throw VuzRuntimeException("Unknown material attribute: " + attribute->toString());
            }
        }
    }
    // Applied once after the loop, so the result does not depend on the order of the attributes.
    context->setCullFace(cullFace);
    context->setDepthTest(depthFunc, depthRangeNear, depthRangeFar);
    context->setDepthMask(depthMask);
}

void ParticleShader::end() {
    // Makes the next pass apply its first material afresh, even if it is the same one, since the
    // context may have been changed in between.
    currentMaterial = nullptr;
    BaseShader::end();
}

void ParticleShader::dispose() {
    if (program) program->dispose();
    BaseShader::dispose();
}

} // namespace vuz::particles
