/*
 * Builds a shader program fitted to one sample renderable and then draws the renderables that
 * match it. The sample's attributes, vertex layout and environment become a block of #defines put
 * in front of both shader sources, and the same masks are kept for canRender to compare. The
 * constructor registers the uniforms, and init must follow it to resolve their locations before
 * the first begin. Within begin and end, global setters upload camera values, while each render
 * sets context state from the material, uploads changed lights and leaves local setters and the
 * draw to BaseShader. Light values are cached per begin, so renderables under the same lights do
 * not upload them again.
 */
#include "vuz/graphics/g3d/shaders/DefaultShader.h"

#include <functional>

#include "vuz/Graphics.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Camera.h"
#include "vuz/graphics/GLTexture.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/g3d/Environment.h"
#include "vuz/graphics/g3d/Material.h"
#include "vuz/graphics/g3d/Renderable.h"
#include "vuz/graphics/g3d/attributes/BlendingAttribute.h"
#include "vuz/graphics/g3d/attributes/ColorAttribute.h"
#include "vuz/graphics/g3d/attributes/CubemapAttribute.h"
#include "vuz/graphics/g3d/attributes/DepthTestAttribute.h"
#include "vuz/graphics/g3d/attributes/DirectionalLightsAttribute.h"
#include "vuz/graphics/g3d/attributes/FloatAttribute.h"
#include "vuz/graphics/g3d/attributes/IntAttribute.h"
#include "vuz/graphics/g3d/attributes/PointLightsAttribute.h"
#include "vuz/graphics/g3d/attributes/SpotLightsAttribute.h"
#include "vuz/graphics/g3d/attributes/TextureAttribute.h"
#include "vuz/graphics/g3d/environment/ShadowMap.h"
#include "vuz/graphics/g3d/model/MeshPart.h"
#include "vuz/graphics/g3d/shaders/ShaderTexts.h"
#include "vuz/graphics/g3d/utils/RenderContext.h"
#include "vuz/graphics/g3d/utils/TextureBinder.h"
#include "vuz/graphics/g3d/utils/TextureDescriptor.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/math/Matrix3.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

namespace {

using Uniform = BaseShader::Uniform;
using Call = std::function<void(BaseShader &, int32_t, Renderable *, Attributes *)>;

// Wraps a callable as a Setter, so a uniform that needs only a few lines does not need a class of
// its own. The flag given at construction decides whether it runs once per begin or once per
// renderable.
class FunctionSetter : public BaseShader::Setter {
public:
    FunctionSetter(bool global, Call call) : global_(global), call_(std::move(call)) {}
    bool isGlobal(BaseShader &, int32_t) override { return global_; }
    void set(BaseShader &shader, int32_t id, Renderable *renderable, Attributes *combined) override {
        call_(shader, id, renderable, combined);
    }

private:
    bool global_;
    Call call_;
};

// Callables passed here must not use the combined attributes, which are null for global setters.
// The ones below read only the shader's camera.
std::shared_ptr<BaseShader::Setter> global(Call call) {
    return std::make_shared<FunctionSetter>(true, std::move(call));
}
// For values that depend on the renderable or its attributes, and so have to be uploaded again for
// each draw.
std::shared_ptr<BaseShader::Setter> local(Call call) {
    return std::make_shared<FunctionSetter>(false, std::move(call));
}

// A material value of the combined set; a renderable outside what canRender accepts may lack it.
template <class Kind> Kind *attributeOf(Attributes *combined, int64_t type) {
    // The Ref returned by get ends with this statement, so the raw pointer is good only as long as
    // the combined set itself holds the attribute.
    return combined ? combined->get<Kind>(type).get() : nullptr;
}

// Captures the attribute type, so one body serves diffuse, specular, emissive and reflection
// colours. When the attribute is absent nothing is uploaded and the uniform keeps its earlier
// value.
std::shared_ptr<BaseShader::Setter> colorSetter(int64_t type) {
    return local([type](BaseShader &shader, int32_t id, Renderable *, Attributes *combined) {
        if (auto *attribute = attributeOf<ColorAttribute>(combined, type)) shader.set(id, attribute->color);
    });
}

// A sampler uniform takes a texture unit rather than a texture, so the descriptor is first bound
// through the context's binder and the result of bind is what goes to the uniform. This needs a
// context, so it can run only after begin.
std::shared_ptr<BaseShader::Setter> textureSetter(int64_t type) {
    return local([type](BaseShader &shader, int32_t id, Renderable *, Attributes *combined) {
        if (auto *attribute = attributeOf<TextureAttribute>(combined, type))
            shader.set(id, shader.context->textureBinder->bind(attribute->textureDescription));
    });
}

// Packs the region into one four-component uniform, offset first and scale second: offset (0.5, 0)
// with scale (0.5, 1) is sent as 0.5, 0, 0.5, 1.
std::shared_ptr<BaseShader::Setter> uvTransformSetter(int64_t type) {
    return local([type](BaseShader &shader, int32_t id, Renderable *, Attributes *combined) {
        if (auto *ta = attributeOf<TextureAttribute>(combined, type))
            shader.set(id, ta->offsetU, ta->offsetV, ta->scaleU, ta->scaleV);
    });
}

// The member pointer picks the camera matrix, so view and combined share one body. The product is
// formed in a scratch matrix kept in the closure, which is why the lambda is mutable. Nothing in
// it has to survive from one call to the next.
std::shared_ptr<BaseShader::Setter> productSetter(const Matrix4 Camera::*cameraMatrix) {
    return local(
        [cameraMatrix, temp = Matrix4()](BaseShader &shader, int32_t id, Renderable *renderable, Attributes *) mutable {
            // The camera's matrix is copied into temp before mul, so the camera stays unchanged
            // for the renderables that follow.
            shader.set(id, temp.set(shader.camera->*cameraMatrix).mul(renderable->worldTransform));
        });
}

} // namespace

// Given a name alone, a Uniform has all three masks at 0 and so asks for no attribute type. The
// aliases must match the names in the GLSL source, since locations are looked up by them.
const Ref<Uniform> DefaultShader::Inputs::projTrans = make<Uniform>("u_projTrans");
const Ref<Uniform> DefaultShader::Inputs::viewTrans = make<Uniform>("u_viewTrans");
const Ref<Uniform> DefaultShader::Inputs::projViewTrans = make<Uniform>("u_projViewTrans");
const Ref<Uniform> DefaultShader::Inputs::cameraPosition = make<Uniform>("u_cameraPosition");
const Ref<Uniform> DefaultShader::Inputs::cameraDirection = make<Uniform>("u_cameraDirection");
const Ref<Uniform> DefaultShader::Inputs::cameraUp = make<Uniform>("u_cameraUp");
const Ref<Uniform> DefaultShader::Inputs::cameraNearFar = make<Uniform>("u_cameraNearFar");
const Ref<Uniform> DefaultShader::Inputs::worldTrans = make<Uniform>("u_worldTrans");
const Ref<Uniform> DefaultShader::Inputs::viewWorldTrans = make<Uniform>("u_viewWorldTrans");
const Ref<Uniform> DefaultShader::Inputs::projViewWorldTrans = make<Uniform>("u_projViewWorldTrans");
const Ref<Uniform> DefaultShader::Inputs::normalMatrix = make<Uniform>("u_normalMatrix");
const Ref<Uniform> DefaultShader::Inputs::bones = make<Uniform>("u_bones");
// A single type becomes the overall mask, so it is looked for in material and environment together
// and not in the material alone.
const Ref<Uniform> DefaultShader::Inputs::shininess = make<Uniform>("u_shininess", FloatAttribute::Shininess);
// Registered without a setter: bindMaterial writes the opacity when it meets the blending
// attribute.
const Ref<Uniform> DefaultShader::Inputs::opacity = make<Uniform>("u_opacity", BlendingAttribute::Type);
const Ref<Uniform> DefaultShader::Inputs::diffuseColor = make<Uniform>("u_diffuseColor", ColorAttribute::Diffuse);
const Ref<Uniform> DefaultShader::Inputs::diffuseTexture = make<Uniform>("u_diffuseTexture", TextureAttribute::Diffuse);
const Ref<Uniform> DefaultShader::Inputs::diffuseUVTransform =
    make<Uniform>("u_diffuseUVTransform", TextureAttribute::Diffuse);
const Ref<Uniform> DefaultShader::Inputs::specularColor = make<Uniform>("u_specularColor", ColorAttribute::Specular);
const Ref<Uniform> DefaultShader::Inputs::specularTexture =
    make<Uniform>("u_specularTexture", TextureAttribute::Specular);
const Ref<Uniform> DefaultShader::Inputs::specularUVTransform =
    make<Uniform>("u_specularUVTransform", TextureAttribute::Specular);
const Ref<Uniform> DefaultShader::Inputs::emissiveColor = make<Uniform>("u_emissiveColor", ColorAttribute::Emissive);
const Ref<Uniform> DefaultShader::Inputs::emissiveTexture =
    make<Uniform>("u_emissiveTexture", TextureAttribute::Emissive);
const Ref<Uniform> DefaultShader::Inputs::emissiveUVTransform =
    make<Uniform>("u_emissiveUVTransform", TextureAttribute::Emissive);
const Ref<Uniform> DefaultShader::Inputs::reflectionColor =
    make<Uniform>("u_reflectionColor", ColorAttribute::Reflection);
const Ref<Uniform> DefaultShader::Inputs::reflectionTexture =
    make<Uniform>("u_reflectionTexture", TextureAttribute::Reflection);
const Ref<Uniform> DefaultShader::Inputs::reflectionUVTransform =
    make<Uniform>("u_reflectionUVTransform", TextureAttribute::Reflection);
const Ref<Uniform> DefaultShader::Inputs::normalTexture = make<Uniform>("u_normalTexture", TextureAttribute::Normal);
const Ref<Uniform> DefaultShader::Inputs::normalUVTransform =
    make<Uniform>("u_normalUVTransform", TextureAttribute::Normal);
const Ref<Uniform> DefaultShader::Inputs::ambientTexture = make<Uniform>("u_ambientTexture", TextureAttribute::Ambient);
const Ref<Uniform> DefaultShader::Inputs::ambientUVTransform =
    make<Uniform>("u_ambientUVTransform", TextureAttribute::Ambient);
// Has neither a mask nor a setter; bindMaterial writes it when the material carries an alpha test
// value.
const Ref<Uniform> DefaultShader::Inputs::alphaTest = make<Uniform>("u_alphaTest");
const Ref<Uniform> DefaultShader::Inputs::ambientCube = make<Uniform>("u_ambientCubemap");
const Ref<Uniform> DefaultShader::Inputs::dirLights = make<Uniform>("u_dirLights");
const Ref<Uniform> DefaultShader::Inputs::pointLights = make<Uniform>("u_pointLights");
const Ref<Uniform> DefaultShader::Inputs::spotLights = make<Uniform>("u_spotLights");
// Carries no mask of its own. The constructor decides instead, registering it only if the sample
// renderable had an environment map.
const Ref<Uniform> DefaultShader::Inputs::environmentCubemap = make<Uniform>("u_environmentCubemap");

// The setters from here on are static and therefore shared by all shaders of this class. What
// differs per shader, such as camera and program, is reached through the shader argument.
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::projTrans =
    global([](BaseShader &s, int32_t id, Renderable *, Attributes *) { s.set(id, s.camera->projection); });
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::viewTrans =
    global([](BaseShader &s, int32_t id, Renderable *, Attributes *) { s.set(id, s.camera->view); });
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::projViewTrans =
    global([](BaseShader &s, int32_t id, Renderable *, Attributes *) { s.set(id, s.camera->combined); });
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::cameraPosition =
    global([](BaseShader &s, int32_t id, Renderable *, Attributes *) {
        const Camera &camera = *s.camera;
        // The fourth component carries a factor that shrinks with the square of the far distance:
        // a far of 100 gives 0.00011881, and a far of 1000 a hundredth of that.
        s.set(id, camera.position.x, camera.position.y, camera.position.z, 1.1881f / (camera.far * camera.far));
    });
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::cameraDirection =
    global([](BaseShader &s, int32_t id, Renderable *, Attributes *) { s.set(id, s.camera->direction); });
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::cameraUp =
    global([](BaseShader &s, int32_t id, Renderable *, Attributes *) { s.set(id, s.camera->up); });
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::cameraNearFar =
    global([](BaseShader &s, int32_t id, Renderable *, Attributes *) { s.set(id, s.camera->near, s.camera->far); });
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::worldTrans =
    local([](BaseShader &s, int32_t id, Renderable *r, Attributes *) { s.set(id, r->worldTransform); });
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::viewWorldTrans = productSetter(&Camera::view);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::projViewWorldTrans = productSetter(&Camera::combined);
// Normals need the inverse transpose of the world matrix to stay perpendicular to the surface
// under uneven scale: a scale of (2, 1, 1) turns into (0.5, 1, 1) for them. The inverse exists
// only if no axis is flattened, and BaseShader::render skips such renderables before the setters
// matter.
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::normalMatrix =
    local([tmpM = Matrix3()](BaseShader &s, int32_t id, Renderable *r, Attributes *) mutable {
        s.set(id, tmpM.set(r->worldTransform).inv().transpose());
    });
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::shininess =
    local([](BaseShader &s, int32_t id, Renderable *, Attributes *combined) {
        if (auto *attribute = attributeOf<FloatAttribute>(combined, FloatAttribute::Shininess))
            s.set(id, attribute->value);
    });
// The attribute type is the only thing that differs among the colour, texture and UV setters
// below; the factories above hold the behaviour.
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::diffuseColor = colorSetter(ColorAttribute::Diffuse);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::diffuseTexture =
    textureSetter(TextureAttribute::Diffuse);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::diffuseUVTransform =
    uvTransformSetter(TextureAttribute::Diffuse);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::specularColor = colorSetter(ColorAttribute::Specular);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::specularTexture =
    textureSetter(TextureAttribute::Specular);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::specularUVTransform =
    uvTransformSetter(TextureAttribute::Specular);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::emissiveColor = colorSetter(ColorAttribute::Emissive);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::emissiveTexture =
    textureSetter(TextureAttribute::Emissive);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::emissiveUVTransform =
    uvTransformSetter(TextureAttribute::Emissive);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::reflectionColor =
    colorSetter(ColorAttribute::Reflection);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::reflectionTexture =
    textureSetter(TextureAttribute::Reflection);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::reflectionUVTransform =
    uvTransformSetter(TextureAttribute::Reflection);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::normalTexture =
    textureSetter(TextureAttribute::Normal);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::normalUVTransform =
    uvTransformSetter(TextureAttribute::Normal);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::ambientTexture =
    textureSetter(TextureAttribute::Ambient);
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::ambientUVTransform =
    uvTransformSetter(TextureAttribute::Ambient);
// Hands the whole descriptor to the shader's set overload for textures instead of binding it here.
const std::shared_ptr<BaseShader::Setter> DefaultShader::Setters::environmentCubemap =
    local([](BaseShader &s, int32_t id, Renderable *, Attributes *combined) {
        if (auto *attribute = attributeOf<CubemapAttribute>(combined, CubemapAttribute::EnvironmentMap))
            s.set(id, attribute->textureDescription);
    });

// Folds the lights that have no uniform slot of their own into one ambient cube. The offsets are
// the configured light counts, so with 2 directional slots and 5 lights, lights 0 and 1 go to
// bindLights and lights 2 to 4 are added here. Spot lights are not gathered.
void DefaultShader::Setters::ACubemap::set(BaseShader &shader, int32_t inputID, Renderable *renderable,
                                           Attributes *combined) {
    // Built once, on the first call: 18 floats, which make six three-component vectors, all at 1.
    static const std::array<float, 18> ones = [] {
        std::array<float, 18> values;
        values.fill(1);
        return values;
    }();
    // Without an environment there is nothing to gather, so the cube is uploaded as full white.
    // This setter is registered only for a lit shader, and canRender refuses renderables without
    // an environment there, so this serves callers that render without asking canRender.
    if (!renderable->environment) {
        shader.program->setUniform3fv(shader.loc(inputID), ones, 0, AmbientCubemap::NUM_VALUES);
        return;
    }
    static Vector3 tmpV1;
    // Point lights are gathered at the renderable's origin, so the whole mesh shares one result
    // however large it is.
    renderable->worldTransform.getTranslation(tmpV1);
    // Each renderable starts from an empty cube, whatever the one before it gathered.
    cacheAmbientCubemap.clear();
    // The ambient colour goes in first, as the base to which the lights are added.
    if (auto ambient = combined->get<ColorAttribute>(ColorAttribute::AmbientLight))
        cacheAmbientCubemap.set(ambient->color);
    // With no more lights than slots the loop body never runs, and the cube holds only the ambient
    // colour.
    if (auto dirs = combined->get<DirectionalLightsAttribute>(DirectionalLightsAttribute::Type))
        for (int32_t i = dirLightsOffset; i < dirs->lights.size; i++)
            cacheAmbientCubemap.add(dirs->lights.items[i]->color, dirs->lights.items[i]->direction);
    if (auto points = combined->get<PointLightsAttribute>(PointLightsAttribute::Type))
        for (int32_t i = pointLightsOffset; i < points->lights.size; i++) {
            // Unlike a directional light, a point light also needs the position it shines on and
            // its intensity.
            const PointLight &light = *points->lights.items[i];
            cacheAmbientCubemap.add(light.color, light.position, tmpV1, light.intensity);
        }
    // Clamping comes after the last add, so it limits the sum and not the single lights.
    cacheAmbientCubemap.clamp();
    shader.program->setUniform3fv(shader.loc(inputID), cacheAmbientCubemap.data, 0, AmbientCubemap::NUM_VALUES);
}

// Fills the whole palette for each renderable: with 12 slots and 5 bones, slots 0 to 4 take the
// renderable's matrices and slots 5 to 11 the identity. The array is a member reused between
// calls, so without that filling the later slots would keep the pose of an earlier renderable.
void DefaultShader::Setters::Bones::set(BaseShader &shader, int32_t inputID, Renderable *renderable, Attributes *) {
    static const Matrix4 idtMatrix;
    for (size_t k = 0; k < bones.size(); k += 16) {
        // k counts floats and j matrices, 16 floats to each: k of 32 is matrix 2.
        const size_t j = k / 16;
        const auto &source = renderable->bones;
        // A renderable with no bone list gets the identity in every slot.
        const float *values = source && j < source->size() ? (*source)[j].val : idtMatrix.val;
        std::copy(values, values + 16, bones.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // The length passed is in floats, not matrices: 12 bones give 192.
    shader.program->setUniformMatrix4fv(shader.loc(inputID), bones, 0, static_cast<int32_t>(bones.size()));
}

// The types the constructor and bindMaterial accept beside the optional ones. Emissive colour, for
// example, has a setter but is not listed, so a renderable carrying it is refused unless
// ignoreUnimplemented is set.
int64_t DefaultShader::implementedFlags() {
    return BlendingAttribute::Type | TextureAttribute::Diffuse | ColorAttribute::Diffuse | ColorAttribute::Specular |
           FloatAttribute::Shininess;
}

// These types only change context state, not the program. They are therefore added to both sides
// of the comparison in canRender, so a renderable with a cull face attribute and one without can
// share a shader.
int64_t DefaultShader::optionalAttributes() {
    return IntAttribute::CullFace | DepthTestAttribute::Type;
}

// Returns a static scratch set that the next call clears and refills, so the reference must not be
// kept across another call. Either source may be null and then adds nothing.
Attributes &DefaultShader::combineAttributes(const Renderable &renderable) {
    static Attributes tmpAttributes;
    tmpAttributes.clear();
    if (renderable.environment) tmpAttributes.set(renderable.environment->attributes);
    if (renderable.material) tmpAttributes.set(renderable.material->attributes);
    return tmpAttributes;
}

// Gets the combined mask without building the set, which suits canRender since that needs only the
// bits. It has to agree with the mask of combineAttributes, from which the constructor took
// attributesMask. With neither environment nor material it is 0.
int64_t DefaultShader::combineAttributeMasks(const Renderable &renderable) {
    int64_t mask = 0;
    if (renderable.environment) mask |= renderable.environment->getMask();
    if (renderable.material) mask |= renderable.material->getMask();
    return mask;
}

// Used when the config brings no vertex source of its own.
const std::string &DefaultShader::getDefaultVertexShader() {
    return shader_texts::classpathText("vuz/graphics/g3d/shaders/default.vertex.glsl");
}

const std::string &DefaultShader::getDefaultFragmentShader() {
    return shader_texts::classpathText("vuz/graphics/g3d/shaders/default.fragment.glsl");
}

// Writes the #defines that switch parts of the GLSL on, one per line, so the source appended after
// them starts on a fresh line. The result depends on the mesh layout, the combined attributes and
// the config, and canRender later compares the first two. The renderable must have a mesh part
// with a mesh.
std::string DefaultShader::createPrefix(const Renderable &renderable, const Config &config) {
    const Attributes &attributes = combineAttributes(renderable);
    const int64_t a = attributes.getMask();
    const VertexAttributes &layout = renderable.meshPart->mesh->getVertexAttributes();
    const int64_t v = layout.getMask();
    using Usage = VertexAttributes::Usage;
    std::string prefix;
    auto line = [&prefix](const std::string &text) { prefix += text + "\n"; };
    if (and_(v, Usage::Position)) line("#define positionFlag");
    // Either colour format leads to the same flag, since the shader reads a colour in both cases.
    if (or_(v, Usage::ColorUnpacked | Usage::ColorPacked)) line("#define colorFlag");
    if (and_(v, Usage::Binormal)) line("#define binormalFlag");
    if (and_(v, Usage::Tangent)) line("#define tangentFlag");
    if (and_(v, Usage::Normal)) line("#define normalFlag");
    // Lighting takes an environment and something to derive a normal from: the normal itself, or
    // tangent and binormal together. Fog, shadow map and environment cubemap sit inside this
    // block, so an unlit mesh gets none of them even when the attributes are present.
    if ((and_(v, Usage::Normal) || and_(v, Usage::Tangent | Usage::Binormal)) && renderable.environment) {
        line("#define lightingFlag");
        line("#define ambientCubemapFlag");
        // The counts come from the config and not from the lights at hand, so they match the
        // number of light caches the constructor creates. Lights beyond them reach the shader
        // through the ambient cube.
        line("#define numDirectionalLights " + toText(config.numDirectionalLights));
        line("#define numPointLights " + toText(config.numPointLights));
        line("#define numSpotLights " + toText(config.numSpotLights));
        if (and_(a, ColorAttribute::Fog)) line("#define fogFlag");
        if (renderable.environment->shadowMap) line("#define shadowMapFlag");
        if (and_(a, CubemapAttribute::EnvironmentMap)) line("#define environmentCubemapFlag");
    }
    // The mask cannot tell how many texture coordinate or bone weight attributes there are, so the
    // layout is walked one by one: a texture coordinate of unit 1 gives texCoord1Flag.
    for (const auto &attribute : layout) {
        if (attribute->usage == Usage::BoneWeight) line("#define boneWeight" + toText(attribute->unit) + "Flag");
        if (attribute->usage == Usage::TexCoords) line("#define texCoord" + toText(attribute->unit) + "Flag");
    }
    const std::pair<int64_t, const char *> textures[] = {
        {TextureAttribute::Diffuse, "diffuse"},       {TextureAttribute::Specular, "specular"},
        {TextureAttribute::Normal, "normal"},         {TextureAttribute::Emissive, "emissive"},
        {TextureAttribute::Reflection, "reflection"}, {TextureAttribute::Ambient, "ambient"}};
    if (and_(a, BlendingAttribute::Type)) line("#define blendedFlag");
    // Each texture present yields two lines, for diffuse diffuseTextureFlag and
    // diffuseTextureCoord. The second one maps every kind of texture to the first coordinate set.
    for (const auto &[type, name] : textures)
        if (and_(a, type)) {
            line(std::string("#define ") + name + "TextureFlag");
            line(std::string("#define ") + name + "TextureCoord texCoord0");
        }
    const std::pair<int64_t, const char *> flags[] = {
        {ColorAttribute::Diffuse, "diffuseColorFlag"},   {ColorAttribute::Specular, "specularColorFlag"},
        {ColorAttribute::Emissive, "emissiveColorFlag"}, {ColorAttribute::Reflection, "reflectionColorFlag"},
        {FloatAttribute::Shininess, "shininessFlag"},    {FloatAttribute::AlphaTest, "alphaTestFlag"}};
    for (const auto &[type, name] : flags)
        if (and_(a, type)) line(std::string("#define ") + name);
    // The configured maximum sets the array size, not this renderable's bone count, so one program
    // serves skeletons of different sizes up to that limit.
    if (renderable.bones && config.numBones > 0) line("#define numBones " + toText(config.numBones));
    return prefix;
}

// Each of these constructors supplies one missing piece, in the order config, prefix, sources,
// program, and delegates to the next. A caller can enter at the step from which it has its own.
DefaultShader::DefaultShader(const Ref<Renderable> &renderable)
    : DefaultShader(renderable, std::make_shared<Config>()) {}

DefaultShader::DefaultShader(const Ref<Renderable> &renderable, std::shared_ptr<Config> config)
    : DefaultShader(renderable, config, createPrefix(*renderable, *config)) {}

// The two stages are chosen separately, so a config may replace only one of them. The config is
// passed on as a copy because the source references point into it and must stay valid during the
// delegated call.
DefaultShader::DefaultShader(const Ref<Renderable> &renderable, std::shared_ptr<Config> config,
                             const std::string &prefix)
    : DefaultShader(renderable, config, prefix, config->vertexShader ? *config->vertexShader : getDefaultVertexShader(),
                    config->fragmentShader ? *config->fragmentShader : getDefaultFragmentShader()) {}

// The same prefix goes before both stages, so the vertex and fragment shaders agree on flags and
// array sizes.
DefaultShader::DefaultShader(const Ref<Renderable> &renderable, std::shared_ptr<Config> config,
                             const std::string &prefix, const std::string &vertexShader,
                             const std::string &fragmentShader)
    : DefaultShader(renderable, std::move(config),
                    make<ShaderProgram>(prefix + vertexShader, prefix + fragmentShader)) {}

// Records what the sample renderable looks like, checks that it can be handled and registers the
// uniforms. Locations are not resolved yet; the renderable is held until init needs it for the
// validators. The mesh must exist, since its layout is read in the initializer list.
DefaultShader::DefaultShader(const Ref<Renderable> &renderable, std::shared_ptr<Config> config,
                             const Ref<ShaderProgram> &shaderProgram)
    : lighting(renderable->environment != nullptr),
      environmentCubemap(combineAttributes(*renderable).has(CubemapAttribute::EnvironmentMap)),
      attributesMask(combineAttributes(*renderable).getMask() | optionalAttributes()),
      vertexMask(renderable->meshPart->mesh->getVertexAttributes().getMaskWithSizePacked()), config(std::move(config)),
      renderable_(renderable) {
    // These have no setter, as bindLights writes the lights itself. Element 1 is registered beside
    // element 0 so that init can tell whether the program's array has more than one element.
    u_dirLights0color = register_(make<Uniform>("u_dirLights[0].color"));
    u_dirLights0direction = register_(make<Uniform>("u_dirLights[0].direction"));
    u_dirLights1color = register_(make<Uniform>("u_dirLights[1].color"));
    u_pointLights0color = register_(make<Uniform>("u_pointLights[0].color"));
    u_pointLights0position = register_(make<Uniform>("u_pointLights[0].position"));
    u_pointLights0intensity = register_(make<Uniform>("u_pointLights[0].intensity"));
    u_pointLights1color = register_(make<Uniform>("u_pointLights[1].color"));
    u_spotLights0color = register_(make<Uniform>("u_spotLights[0].color"));
    u_spotLights0position = register_(make<Uniform>("u_spotLights[0].position"));
    u_spotLights0intensity = register_(make<Uniform>("u_spotLights[0].intensity"));
    u_spotLights0direction = register_(make<Uniform>("u_spotLights[0].direction"));
    u_spotLights0cutoffAngle = register_(make<Uniform>("u_spotLights[0].cutoffAngle"));
    u_spotLights0exponent = register_(make<Uniform>("u_spotLights[0].exponent"));
    u_spotLights1color = register_(make<Uniform>("u_spotLights[1].color"));
    u_fogColor = register_(make<Uniform>("u_fogColor"));
    u_shadowMapProjViewTrans = register_(make<Uniform>("u_shadowMapProjViewTrans"));
    u_shadowTexture = register_(make<Uniform>("u_shadowTexture"));
    u_shadowPCFOffset = register_(make<Uniform>("u_shadowPCFOffset"));

    // Kept now so that init, which takes no arguments, can pass it to BaseShader.
    program = shaderProgram;
    // The parameter was moved from in the initializer list, so the options must be read through
    // the member.
    const Config &options = *this->config;
    // The caches hold the values last sent to the program, one object per configured slot. An
    // unlit shader has none, and its bindLights is never called.
    if (lighting) {
        for (int32_t i = 0; i < options.numDirectionalLights; i++)
            directionalLights.push_back(make<DirectionalLight>());
        for (int32_t i = 0; i < options.numPointLights; i++)
            pointLights.push_back(make<PointLight>());
        for (int32_t i = 0; i < options.numSpotLights; i++)
            spotLights.push_back(make<SpotLight>());
    }
    // Implemented and optional attributes both pass; only the others are refused.
    if (!options.ignoreUnimplemented &&
        ((implementedFlags() | optionalAttributes()) & attributesMask) != attributesMask)
        throw VuzRuntimeException("Some attributes not implemented yet (" + toText(attributesMask) + ")");
    // The program's bone array is sized by the config, so a larger skeleton would not fit: with
    // numBones at 12, a renderable with 13 bones is refused. canRender applies the same limit
    // later.
    if (renderable->bones && static_cast<int64_t>(renderable->bones->size()) > options.numBones)
        throw VuzRuntimeException("too many bones: " + toText(static_cast<int32_t>(renderable->bones->size())) +
                                  ", max configured: " + toText(options.numBones));

    u_projTrans = register_(Inputs::projTrans, Setters::projTrans);
    u_viewTrans = register_(Inputs::viewTrans, Setters::viewTrans);
    u_projViewTrans = register_(Inputs::projViewTrans, Setters::projViewTrans);
    u_cameraPosition = register_(Inputs::cameraPosition, Setters::cameraPosition);
    u_cameraDirection = register_(Inputs::cameraDirection, Setters::cameraDirection);
    u_cameraUp = register_(Inputs::cameraUp, Setters::cameraUp);
    u_cameraNearFar = register_(Inputs::cameraNearFar, Setters::cameraNearFar);
    // No setter here, because begin adds up the time and writes it.
    u_time = register_(make<Uniform>("u_time"));
    u_worldTrans = register_(Inputs::worldTrans, Setters::worldTrans);
    u_viewWorldTrans = register_(Inputs::viewWorldTrans, Setters::viewWorldTrans);
    u_projViewWorldTrans = register_(Inputs::projViewWorldTrans, Setters::projViewWorldTrans);
    u_normalMatrix = register_(Inputs::normalMatrix, Setters::normalMatrix);
    // Unlike the static setters, this one owns an array sized by this shader's config, so each
    // shader makes its own. The id stays -1 when the sample has no bones or the config allows
    // none.
    u_bones = renderable->bones && options.numBones > 0
                  ? register_(Inputs::bones, std::make_shared<Setters::Bones>(options.numBones))
                  : -1;
    u_shininess = register_(Inputs::shininess, Setters::shininess);
    u_opacity = register_(Inputs::opacity);
    u_diffuseColor = register_(Inputs::diffuseColor, Setters::diffuseColor);
    u_diffuseTexture = register_(Inputs::diffuseTexture, Setters::diffuseTexture);
    u_diffuseUVTransform = register_(Inputs::diffuseUVTransform, Setters::diffuseUVTransform);
    u_specularColor = register_(Inputs::specularColor, Setters::specularColor);
    u_specularTexture = register_(Inputs::specularTexture, Setters::specularTexture);
    u_specularUVTransform = register_(Inputs::specularUVTransform, Setters::specularUVTransform);
    u_emissiveColor = register_(Inputs::emissiveColor, Setters::emissiveColor);
    u_emissiveTexture = register_(Inputs::emissiveTexture, Setters::emissiveTexture);
    u_emissiveUVTransform = register_(Inputs::emissiveUVTransform, Setters::emissiveUVTransform);
    u_reflectionColor = register_(Inputs::reflectionColor, Setters::reflectionColor);
    u_reflectionTexture = register_(Inputs::reflectionTexture, Setters::reflectionTexture);
    u_reflectionUVTransform = register_(Inputs::reflectionUVTransform, Setters::reflectionUVTransform);
    u_normalTexture = register_(Inputs::normalTexture, Setters::normalTexture);
    u_normalUVTransform = register_(Inputs::normalUVTransform, Setters::normalUVTransform);
    u_ambientTexture = register_(Inputs::ambientTexture, Setters::ambientTexture);
    u_ambientUVTransform = register_(Inputs::ambientUVTransform, Setters::ambientUVTransform);
    u_alphaTest = register_(Inputs::alphaTest);
    // The configured counts serve as offsets, so each directional or point light is either sent in
    // a slot of its own or added to the cube, never both.
    if (lighting)
        ambientCubemapSetter_ =
            std::make_shared<Setters::ACubemap>(options.numDirectionalLights, options.numPointLights);
    // An unlit shader does not register the cube at all, and -1 marks the missing id.
    u_ambientCubemap = lighting ? register_(Inputs::ambientCube, ambientCubemapSetter_) : -1;
    u_environmentCubemap = environmentCubemap ? register_(Inputs::environmentCubemap, Setters::environmentCubemap) : -1;
}

// Must run once, after construction and before begin. The sample renderable is moved into a local,
// so the shader lets go of it when this returns. A second call ends in the exception of
// BaseShader::init.
void DefaultShader::init() {
    Ref<Renderable> renderable = std::move(renderable_);
    BaseShader::init(program, renderable.get());
    dirLightsLoc = loc(u_dirLights0color);
    dirLightsColorOffset = loc(u_dirLights0color) - dirLightsLoc;
    dirLightsDirectionOffset = loc(u_dirLights0direction) - dirLightsLoc;
    // Distance between elements 0 and 1: colours at locations 4 and 6 give 2. If element 1 is
    // missing its location is -1, and -1 - 4 is raised to 0, which bindLights takes as a sign to
    // stop after the first light.
    dirLightsSize = std::max(loc(u_dirLights1color) - dirLightsLoc, 0);
    pointLightsLoc = loc(u_pointLights0color);
    pointLightsColorOffset = loc(u_pointLights0color) - pointLightsLoc;
    pointLightsPositionOffset = loc(u_pointLights0position) - pointLightsLoc;
    // Intensity is optional in the program, so its absence is marked by an explicit -1 and not by
    // whatever the subtraction would give.
    pointLightsIntensityOffset = has(u_pointLights0intensity) ? loc(u_pointLights0intensity) - pointLightsLoc : -1;
    pointLightsSize = std::max(loc(u_pointLights1color) - pointLightsLoc, 0);
    spotLightsLoc = loc(u_spotLights0color);
    spotLightsColorOffset = loc(u_spotLights0color) - spotLightsLoc;
    spotLightsPositionOffset = loc(u_spotLights0position) - spotLightsLoc;
    spotLightsDirectionOffset = loc(u_spotLights0direction) - spotLightsLoc;
    spotLightsIntensityOffset = has(u_spotLights0intensity) ? loc(u_spotLights0intensity) - spotLightsLoc : -1;
    spotLightsCutoffAngleOffset = loc(u_spotLights0cutoffAngle) - spotLightsLoc;
    spotLightsExponentOffset = loc(u_spotLights0exponent) - spotLightsLoc;
    spotLightsSize = std::max(loc(u_spotLights1color) - spotLightsLoc, 0);
    // Each element's members by name: a member the program lacks is -1 and is never written.
    auto member = [this](const char *array, size_t i, const char *name) {
        // Puts the name together as GLSL spells it: u_pointLights, 1 and color become
        // u_pointLights[1].color.
        return program->fetchUniformLocation(std::string(array) + "[" + toText(static_cast<int32_t>(i)) + "]." + name,
                                             false);
    };
    // The slot order here is the one bindLights reads by index. A directional light uses slots 0
    // and 1 and leaves the rest at -1.
    for (size_t i = 0; i < directionalLights.size(); i++)
        dirLightLocations_.push_back(
            {member("u_dirLights", i, "color"), member("u_dirLights", i, "direction"), -1, -1, -1, -1});
    // Intensity sits in slot 2 for a point light but in slot 5 for a spot light, so a change of
    // order has to be made in bindLights as well.
    for (size_t i = 0; i < pointLights.size(); i++)
        pointLightLocations_.push_back({member("u_pointLights", i, "color"), member("u_pointLights", i, "position"),
                                        member("u_pointLights", i, "intensity"), -1, -1, -1});
    for (size_t i = 0; i < spotLights.size(); i++)
        spotLightLocations_.push_back({member("u_spotLights", i, "color"), member("u_spotLights", i, "position"),
                                       member("u_spotLights", i, "direction"), member("u_spotLights", i, "cutoffAngle"),
                                       member("u_spotLights", i, "exponent"), member("u_spotLights", i, "intensity")});
}

// Accepts a renderable only if the program built for the sample fits it too. The mesh is tested
// before its layout is read; the mesh part must not be null.
bool DefaultShader::canRender(const Renderable &renderable) {
    if (renderable.bones && static_cast<int64_t>(renderable.bones->size()) > config->numBones) return false;
    if (!renderable.meshPart->mesh) return false;
    // The masks must be equal, not merely overlap. An extra attribute would be ignored by the
    // program, and a missing one would leave its uniform at the value of an earlier renderable.
    // The optional bits are set on both sides, so they never cause a mismatch.
    return attributesMask == (combineAttributeMasks(renderable) | optionalAttributes()) &&
           vertexMask == renderable.meshPart->mesh->getVertexAttributes().getMaskWithSizePacked() &&
           (renderable.environment != nullptr) == lighting;
}

// The base call comes first, as it stores the camera and context and makes the program ready for
// the uniforms written here.
void DefaultShader::begin(Camera &camera, RenderContext &context) {
    BaseShader::begin(camera, context);
    // Clears what the last begin left in the caches, so no light from it can be taken for a
    // current one.
    for (auto &light : directionalLights)
        light->set(0, 0, 0, 0, -1, 0);
    for (auto &light : pointLights)
        light->set(0, 0, 0, 0, 0, 0, 0);
    for (auto &light : spotLights)
        light->set(0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0);
    // Makes the first renderable write every light slot, even one that equals its blank cache,
    // since the program may still hold values from before.
    lightsSet = false;
    // Time advances only if the program uses it, by the frame's delta on each begin, and stands
    // still when there is no Vuz::graphics.
    if (has(u_time)) {
        time += Vuz::graphics ? Vuz::graphics->getDeltaTime() : 0;
        set(u_time, time);
    }
}

// Context state and light uniforms have to be in place before the base call, which runs the local
// setters and draws.
void DefaultShader::render(Renderable &renderable, Attributes &combinedAttributes) {
    // bindMaterial sets blending only when it meets a blending attribute. Without this line an
    // opaque renderable would inherit the blending of the one drawn before it.
    if (!combinedAttributes.has(BlendingAttribute::Type)) context->setBlending(false, 770, 771);
    bindMaterial(combinedAttributes);
    if (lighting) bindLights(renderable, combinedAttributes);
    BaseShader::render(renderable, combinedAttributes);
}

void DefaultShader::end() {
    BaseShader::end();
}

// The program is disposed first, because BaseShader::dispose only forgets it and the reference
// would then be gone.
void DefaultShader::dispose() {
    if (program) program->dispose();
    BaseShader::dispose();
}

// In the config -1 means not set; any other value wins, 0 included.
int32_t DefaultShader::getDefaultCullFace() const {
    return config->defaultCullFace == -1 ? defaultCullFace : config->defaultCullFace;
}

// Follows the same rule as the cull face: -1 in the config falls back to defaultDepthFunc.
int32_t DefaultShader::getDefaultDepthFunc() const {
    return config->defaultDepthFunc == -1 ? defaultDepthFunc : config->defaultDepthFunc;
}

// Turns the combined attributes into context state. Cull face and depth settings start from
// defaults, are replaced by attributes found in the loop and are applied once after it. Each
// renderable thus gets a complete state, and neither the order of attributes nor the previous
// renderable affects it.
void DefaultShader::bindMaterial(Attributes &attributes) {
    int32_t cullFace = getDefaultCullFace();
    int32_t depthFunc = getDefaultDepthFunc();
    // Without a depth attribute the full range from 0 to 1 is used and depth writing is on.
    float depthRangeNear = 0, depthRangeFar = 1;
    bool depthMask = true;
    for (const auto &attribute : attributes) {
        const int64_t t = attribute->type;
        if (BlendingAttribute::is(t)) {
            // The type test above is what makes this cast valid, and the same holds for the casts
            // in the other branches.
            auto &blending = static_cast<BlendingAttribute &>(*attribute);
            // An attribute that says it does not blend turns blending off.
            context->setBlending(blending.blended, blending.sourceFunction, blending.destFunction);
            set(u_opacity, blending.opacity);
        } else if (and_(t, IntAttribute::CullFace)) {
            cullFace = static_cast<IntAttribute &>(*attribute).value;
        } else if (and_(t, FloatAttribute::AlphaTest)) {
            set(u_alphaTest, static_cast<FloatAttribute &>(*attribute).value);
        } else if (and_(t, DepthTestAttribute::Type)) {
            auto &depth = static_cast<DepthTestAttribute &>(*attribute);
            depthFunc = depth.depthFunc;
            depthRangeNear = depth.depthRangeNear;
            depthRangeFar = depth.depthRangeFar;
            depthMask = depth.depthMask;
        } else if (!config->ignoreUnimplemented && !and_(implementedFlags() | optionalAttributes(), t)) {
            // Colours, textures and shininess need no branch, as local setters upload them, and
            // they pass here because they count as implemented. The set also holds the
            // environment's attributes, so these are checked too.
            throw VuzRuntimeException("Unknown material attribute: " + attribute->toString());
        }
    }
    context->setCullFace(cullFace);
    context->setDepthTest(depthFunc, depthRangeNear, depthRangeFar);
    context->setDepthMask(depthMask);
}

// Brings the light uniforms in line with this renderable's lights, one configured slot at a time,
// writing only slots that differ from their cache. Slots without a light are turned off: with 2
// slots and 1 light, slot 1 goes dark. Lights past the last slot are left to the ambient cube.
void DefaultShader::bindLights(Renderable &renderable, Attributes &attributes) {
    auto dirs = attributes.get<DirectionalLightsAttribute>(DirectionalLightsAttribute::Type);
    auto points = attributes.get<PointLightsAttribute>(PointLightsAttribute::Type);
    auto spots = attributes.get<SpotLightsAttribute>(SpotLightsAttribute::Type);

    // A location of -1 means that the program has no use for the colour of the first light, so the
    // whole array is skipped.
    if (dirLightsLoc >= 0) {
        for (size_t i = 0; i < directionalLights.size(); i++) {
            DirectionalLight &cache = *directionalLights[i];
            if (!dirs || static_cast<int32_t>(i) >= dirs->lights.size) {
                // The slot is already dark in the program, so there is nothing to send. On the
                // first pass lightsSet is false and the black is written anyway.
                if (lightsSet && cache.color.r == 0 && cache.color.g == 0 && cache.color.b == 0) continue;
                cache.color.set(0, 0, 0, 1);
            } else {
                if (lightsSet && cache.equals(dirs->lights.items[i].get())) continue;
                // The values are copied into the cache, so a light whose fields change later is
                // noticed by equals on the next render.
                cache.set(*dirs->lights.items[i]);
            }
            const LightLocations &at = dirLightLocations_[i];
            if (at[0] >= 0) program->setUniformf(at[0], cache.color.r, cache.color.g, cache.color.b);
            if (at[1] >= 0) program->setUniformf(at[1], cache.direction.x, cache.direction.y, cache.direction.z);
            // The program has only one element, so further slots have nowhere to go.
            if (dirLightsSize <= 0) break;
        }
    }
    if (pointLightsLoc >= 0) {
        for (size_t i = 0; i < pointLights.size(); i++) {
            PointLight &cache = *pointLights[i];
            if (!points || static_cast<int32_t>(i) >= points->lights.size) {
                if (lightsSet && cache.intensity == 0) continue;
                // A point light is switched off by its intensity alone. The cached colour may stay
                // as it is, because the factor k below turns it into 0.
                cache.intensity = 0;
            } else {
                if (lightsSet && cache.equals(points->lights.items[i].get())) continue;
                cache.set(*points->lights.items[i]);
            }
            const LightLocations &at = pointLightLocations_[i];
            const float k = cache.intensity;
            // Colour is sent already multiplied by intensity: 0.5 at intensity 4 arrives as 2. The
            // plain intensity follows in slot 2 for programs that declare it.
            if (at[0] >= 0) program->setUniformf(at[0], cache.color.r * k, cache.color.g * k, cache.color.b * k);
            if (at[1] >= 0) program->setUniformf(at[1], cache.position.x, cache.position.y, cache.position.z);
            if (at[2] >= 0) program->setUniformf(at[2], k);
            if (pointLightsSize <= 0) break;
        }
    }
    if (spotLightsLoc >= 0) {
        for (size_t i = 0; i < spotLights.size(); i++) {
            SpotLight &cache = *spotLights[i];
            if (!spots || static_cast<int32_t>(i) >= spots->lights.size) {
                // Intensity marks an unused spot slot, as with point lights, so a slot already at
                // 0 is not sent again.
                if (lightsSet && cache.intensity == 0) continue;
                cache.intensity = 0;
            } else {
                if (lightsSet && cache.equals(spots->lights.items[i].get())) continue;
                cache.set(*spots->lights.items[i]);
            }
            // Spot lights use all six slots, and their order must match the one filled in by init.
            const LightLocations &at = spotLightLocations_[i];
            const float k = cache.intensity;
            if (at[0] >= 0) program->setUniformf(at[0], cache.color.r * k, cache.color.g * k, cache.color.b * k);
            if (at[1] >= 0) program->setUniformf(at[1], cache.position.x, cache.position.y, cache.position.z);
            if (at[2] >= 0) program->setUniformf(at[2], cache.direction.x, cache.direction.y, cache.direction.z);
            if (at[3] >= 0) program->setUniformf(at[3], cache.cutoffAngle);
            if (at[4] >= 0) program->setUniformf(at[4], cache.exponent);
            if (at[5] >= 0) program->setUniformf(at[5], k);
            if (spotLightsSize <= 0) break;
        }
    }
    // Without fog the uniform is left alone; the prefix defines fogFlag only when the attribute is
    // present.
    if (auto fog = attributes.get<ColorAttribute>(ColorAttribute::Fog)) set(u_fogColor, fog->color);
    // The environment is tested again although the shader is lit, since render can be called
    // without canRender.
    if (renderable.environment && renderable.environment->shadowMap) {
        ShadowMap &shadowMap = *renderable.environment->shadowMap;
        set(u_shadowMapProjViewTrans, shadowMap.getProjViewTrans());
        const TextureDescriptor &depthMap = shadowMap.getDepthMap();
        set(u_shadowTexture, depthMap);
        // Half the width of a texel in texture coordinates: a map 1024 wide gives 1/2048. It needs
        // the texture's size, so it is skipped when the descriptor holds no texture.
        if (depthMap.texture) set(u_shadowPCFOffset, 1.0f / (2.0f * static_cast<float>(depthMap.texture->getWidth())));
    }
    // From here until the next begin the caches mirror the program, so unchanged lights can be
    // skipped.
    lightsSet = true;
}

} // namespace vuz
