#pragma once
// Draws particles whose geometry the GPU computes: camera-facing billboards or point sprites. Its program is
// the particle GLSL texts behind a prefix of defines chosen by the configuration; it sets the camera's
// matrices and vectors and the diffuse texture, and takes blending and depth from the particle material.
//
//     auto shader = make<ParticleShader>(renderable, ParticleShader::Config(ParticleShader::AlignMode::Screen));
//     shader->init();

#include <memory>
#include <optional>
#include <string>

#include "vuz/graphics/g3d/shaders/BaseShader.h"

namespace vuz {
class Material;
}

namespace vuz::particles {

class ParticleShader : public BaseShader {
public:
    enum class AlignMode { Screen, ViewPoint };
    enum class ParticleType { Billboard, Point };

    class Config {
    public:
        // Null selects the default texts.
        std::optional<std::string> vertexShader;
        std::optional<std::string> fragmentShader;
        bool ignoreUnimplemented = true;
        // -1: GL_BACK and GL_LEQUAL.
        int32_t defaultCullFace = -1;
        int32_t defaultDepthFunc = -1;
        AlignMode align = AlignMode::Screen;
        ParticleType type = ParticleType::Billboard;

        Config() = default;
        Config(AlignMode align, ParticleType type) : align(align), type(type) {}
        explicit Config(AlignMode align) : align(align) {}
        explicit Config(ParticleType type) : type(type) {}
        Config(std::optional<std::string> vertexShader, std::optional<std::string> fragmentShader)
            : vertexShader(std::move(vertexShader)), fragmentShader(std::move(fragmentShader)) {}
    };

    class Inputs {
    public:
        static const Ref<Uniform> cameraRight, cameraInvDirection, screenWidth, regionSize;
    };
    class Setters {
    public:
        static const std::shared_ptr<Setter> cameraRight, cameraUp, cameraInvDirection, cameraPosition, screenWidth,
            worldViewTrans;
    };

    int64_t materialMask = 0;
    int64_t vertexMask = 0;
    Config config;
    // The material whose state was applied last; cleared by end.
    Material *currentMaterial = nullptr;

    // Construction: the prefix createPrefix makes, the configured or default texts; the program is the
    // shader's own. "Some attributes not implemented yet (<mask>)" when the configuration refuses them.
    explicit ParticleShader(const Ref<Renderable> &renderable);
    ParticleShader(const Ref<Renderable> &renderable, const Config &config);
    ParticleShader(const Ref<Renderable> &renderable, const Config &config, const std::string &prefix);
    ParticleShader(const Ref<Renderable> &renderable, const Config &config, const std::string &prefix,
                   const std::string &vertexShader, const std::string &fragmentShader);
    ParticleShader(const Ref<Renderable> &renderable, const Config &config, const Ref<ShaderProgram> &shaderProgram);

    // Resolves the uniforms against the construction renderable, then drops it.
    void init() override;
    using BaseShader::init;
    bool canRender(const Renderable &renderable) override;
    int32_t compareTo(const Shader *other) const override { return other ? 0 : -1; }
    bool equals(const Object *other) const override { return other == this; }
    using BaseShader::render;
    // Blending off unless the material blends, then the material state, then the base's drawing.
    void render(Renderable &renderable) override;
    void end() override;
    // Disposes the program, then forgets the registry.
    void dispose() override;
    int32_t getDefaultCullFace() const { return config.defaultCullFace == -1 ? 1029 : config.defaultCullFace; }
    void setDefaultCullFace(int32_t cullFace) { config.defaultCullFace = cullFace; }
    int32_t getDefaultDepthFunc() const { return config.defaultDepthFunc == -1 ? 515 : config.defaultDepthFunc; }
    void setDefaultDepthFunc(int32_t depthFunc) { config.defaultDepthFunc = depthFunc; }

    static const std::string &getDefaultVertexShader();
    static const std::string &getDefaultFragmentShader();
    static std::string createPrefix(const Renderable &renderable, const Config &config);
    static int64_t implementedFlags();
    static int64_t optionalAttributes();

protected:
    virtual void bindMaterial(Renderable &renderable);

private:
    Ref<Renderable> renderable_;
};

} // namespace vuz::particles
