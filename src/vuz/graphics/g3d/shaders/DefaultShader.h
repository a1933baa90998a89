#pragma once
// The general-purpose 3D shader, made for one renderable: a prefix of #define lines switches on exactly what
// that renderable needs (vertex inputs, lighting, textures, colours, fog, skinning), stands in front of the
// vertex and fragment texts, and the uniforms it feeds are registered. It then draws every renderable with
// the same vertex layout, the same attribute types and the same presence of an environment (canRender).
//
//     DefaultShader shader(renderable);
//     shader.init();
//     context.begin(); shader.begin(camera, context); shader.render(*renderable); shader.end(); context.end();

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g3d/environment/AmbientCubemap.h"
#include "vuz/graphics/g3d/environment/DirectionalLight.h"
#include "vuz/graphics/g3d/environment/PointLight.h"
#include "vuz/graphics/g3d/environment/SpotLight.h"
#include "vuz/graphics/g3d/shaders/BaseShader.h"
#include "vuz/math/Matrix4.h"

namespace vuz {

class DefaultShader : public BaseShader {
public:
    // The options of a shader; shaders keep the configuration they are given, not a copy.
    class Config {
    public:
        // Null selects the default texts.
        std::optional<std::string> vertexShader;
        std::optional<std::string> fragmentShader;
        int32_t numDirectionalLights = 2;
        int32_t numPointLights = 5;
        int32_t numSpotLights = 0;
        int32_t numBones = 12;
        // False makes construction and material binding fail on attributes the shader does not implement.
        bool ignoreUnimplemented = true;
        // -1: GL_BACK and GL_LEQUAL.
        int32_t defaultCullFace = -1;
        int32_t defaultDepthFunc = -1;

        Config() = default;
        Config(std::optional<std::string> vertexShader, std::optional<std::string> fragmentShader)
            : vertexShader(std::move(vertexShader)), fragmentShader(std::move(fragmentShader)) {}
    };

    // The uniforms the shader knows; each applies when the renderable holds its attribute type.
    class Inputs {
    public:
        static const Ref<Uniform> projTrans, viewTrans, projViewTrans, cameraPosition, cameraDirection, cameraUp,
            cameraNearFar, worldTrans, viewWorldTrans, projViewWorldTrans, normalMatrix, bones, shininess, opacity,
            diffuseColor, diffuseTexture, diffuseUVTransform, specularColor, specularTexture, specularUVTransform,
            emissiveColor, emissiveTexture, emissiveUVTransform, reflectionColor, reflectionTexture,
            reflectionUVTransform, normalTexture, normalUVTransform, ambientTexture, ambientUVTransform, alphaTest,
            ambientCube, dirLights, pointLights, spotLights, environmentCubemap;
    };

    // The objects that compute the uniforms' values, shared by every shader.
    class Setters {
    public:
        // The ambient cube: the ambient light colour plus the lights the uniform arrays do not take.
        class ACubemap : public LocalSetter {
        public:
            AmbientCubemap cacheAmbientCubemap;
            const int32_t dirLightsOffset;
            const int32_t pointLightsOffset;
            ACubemap(int32_t dirLightsOffset, int32_t pointLightsOffset)
                : dirLightsOffset(dirLightsOffset), pointLightsOffset(pointLightsOffset) {}
            void set(BaseShader &shader, int32_t inputID, Renderable *renderable, Attributes *combined) override;
        };
        // The bone matrices, identities where the renderable has none.
        class Bones : public LocalSetter {
        public:
            std::vector<float> bones;
            explicit Bones(int32_t numBones) : bones(static_cast<size_t>(std::max(numBones, 0)) * 16, 0.0f) {}
            void set(BaseShader &shader, int32_t inputID, Renderable *renderable, Attributes *combined) override;
        };

        static const std::shared_ptr<Setter> projTrans, viewTrans, projViewTrans, cameraPosition, cameraDirection,
            cameraUp, cameraNearFar, worldTrans, viewWorldTrans, projViewWorldTrans, normalMatrix, shininess,
            diffuseColor, diffuseTexture, diffuseUVTransform, specularColor, specularTexture, specularUVTransform,
            emissiveColor, emissiveTexture, emissiveUVTransform, reflectionColor, reflectionTexture,
            reflectionUVTransform, normalTexture, normalUVTransform, ambientTexture, ambientUVTransform,
            environmentCubemap;
    };

    static constexpr int32_t defaultCullFace = 1029;
    static constexpr int32_t defaultDepthFunc = 515;

    // Uniform ids, -1 for those not registered.
    int32_t u_projTrans, u_viewTrans, u_projViewTrans, u_cameraPosition, u_cameraDirection, u_cameraUp, u_cameraNearFar,
        u_time, u_worldTrans, u_viewWorldTrans, u_projViewWorldTrans, u_normalMatrix, u_bones, u_shininess, u_opacity,
        u_diffuseColor, u_diffuseTexture, u_diffuseUVTransform, u_specularColor, u_specularTexture,
        u_specularUVTransform, u_emissiveColor, u_emissiveTexture, u_emissiveUVTransform, u_reflectionColor,
        u_reflectionTexture, u_reflectionUVTransform, u_normalTexture, u_normalUVTransform, u_ambientTexture,
        u_ambientUVTransform, u_alphaTest, u_ambientCubemap, u_environmentCubemap;
    int32_t u_dirLights0color, u_dirLights0direction, u_dirLights1color, u_pointLights0color, u_pointLights0position,
        u_pointLights0intensity, u_pointLights1color, u_spotLights0color, u_spotLights0position, u_spotLights0intensity,
        u_spotLights0direction, u_spotLights0cutoffAngle, u_spotLights0exponent, u_spotLights1color, u_fogColor,
        u_shadowMapProjViewTrans, u_shadowTexture, u_shadowPCFOffset;
    // The light arrays' layout: element 0's colour location, member offsets from it, and element distance.
    int32_t dirLightsLoc = -1, dirLightsColorOffset = 0, dirLightsDirectionOffset = 0, dirLightsSize = 0;
    int32_t pointLightsLoc = -1, pointLightsColorOffset = 0, pointLightsPositionOffset = 0,
            pointLightsIntensityOffset = -1, pointLightsSize = 0;
    int32_t spotLightsLoc = -1, spotLightsColorOffset = 0, spotLightsPositionOffset = 0, spotLightsDirectionOffset = 0,
            spotLightsIntensityOffset = -1, spotLightsCutoffAngleOffset = 0, spotLightsExponentOffset = 0,
            spotLightsSize = 0;
    // What was last written to each light array element.
    std::vector<Ref<DirectionalLight>> directionalLights;
    std::vector<Ref<PointLight>> pointLights;
    std::vector<Ref<SpotLight>> spotLights;
    float time = 0;
    bool lightsSet = false;

    // What the shader was made for.
    const bool lighting;
    const bool environmentCubemap;
    const int64_t attributesMask;
    const int64_t vertexMask;
    const std::shared_ptr<Config> config;

    // Construction: a new Config, the prefix createPrefix makes, the configured or default texts; the program
    // made here or given is the shader's own. "Some attributes not implemented yet (<mask>)" and "too many
    // bones: " for renderables the configuration refuses.
    explicit DefaultShader(const Ref<Renderable> &renderable);
    DefaultShader(const Ref<Renderable> &renderable, std::shared_ptr<Config> config);
    DefaultShader(const Ref<Renderable> &renderable, std::shared_ptr<Config> config, const std::string &prefix);
    DefaultShader(const Ref<Renderable> &renderable, std::shared_ptr<Config> config, const std::string &prefix,
                  const std::string &vertexShader, const std::string &fragmentShader);
    DefaultShader(const Ref<Renderable> &renderable, std::shared_ptr<Config> config,
                  const Ref<ShaderProgram> &shaderProgram);

    // Resolves the uniforms and the light layout; then the construction renderable is dropped.
    void init() override;
    using BaseShader::init;
    int32_t compareTo(const Shader *other) const override { return other ? 0 : -1; }
    bool canRender(const Renderable &renderable) override;
    void begin(Camera &camera, RenderContext &context) override;
    using BaseShader::render;
    void render(Renderable &renderable, Attributes &combinedAttributes) override;
    void end() override;
    // Disposes the program, then forgets the registry.
    void dispose() override;

    int32_t getDefaultCullFace() const;
    void setDefaultCullFace(int32_t cullFace) { config->defaultCullFace = cullFace; }
    int32_t getDefaultDepthFunc() const;
    void setDefaultDepthFunc(int32_t depthFunc) { config->defaultDepthFunc = depthFunc; }

    // Only the same shader.
    bool equals(const Object *other) const override { return other == this; }

    // The default texts, read once from the engine's class-path resources.
    static const std::string &getDefaultVertexShader();
    static const std::string &getDefaultFragmentShader();
    static std::string createPrefix(const Renderable &renderable, const Config &config);
    // Environment then material, merged into one scratch set valid until the next call.
    static Attributes &combineAttributes(const Renderable &renderable);
    static int64_t combineAttributeMasks(const Renderable &renderable);
    static bool and_(int64_t mask, int64_t flag) { return (mask & flag) == flag; }
    static bool or_(int64_t mask, int64_t flag) { return (mask & flag) != 0; }
    static int64_t implementedFlags();
    static int64_t optionalAttributes();

protected:
    virtual void bindMaterial(Attributes &attributes);
    virtual void bindLights(Renderable &renderable, Attributes &attributes);

private:
    // The members of one light array element, by name: colour first; -1 for those the program lacks.
    using LightLocations = std::array<int32_t, 6>;

    Ref<Renderable> renderable_;
    std::vector<LightLocations> dirLightLocations_;
    std::vector<LightLocations> pointLightLocations_;
    std::vector<LightLocations> spotLightLocations_;
    std::shared_ptr<Setters::ACubemap> ambientCubemapSetter_;
};

} // namespace vuz
