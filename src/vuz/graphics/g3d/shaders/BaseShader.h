#pragma once
// The base of the 3D shaders: one program, a registry of named uniforms (each with an optional validator that
// decides per construction renderable whether it applies, and an optional setter that computes its value),
// resolved by init() into global uniforms set once per begin and local ones set per renderable; it binds
// each renderable's mesh to the program's attribute locations and draws its range.
//
//     int id = shader.register_(make<BaseShader::Uniform>("u_worldTrans"), worldTransSetter);
//     shader.init(program, renderable);   // then begin, render..., end

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vuz/graphics/g3d/Attributes.h"
#include "vuz/graphics/g3d/Shader.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/IntIntMap.h"

namespace vuz {

class Camera;
class Color;
class GLTexture;
class Matrix3;
class Matrix4;
class Mesh;
class ShaderProgram;
class TextureDescriptor;
class Vector2;
class Vector3;
class VertexAttributes;

class BaseShader : public Object, public Shader {
public:
    class Validator {
    public:
        virtual ~Validator() = default;
        virtual bool validate(BaseShader &shader, int32_t inputID, const Renderable *renderable) = 0;
    };
    class Setter {
    public:
        virtual ~Setter() = default;
        virtual bool isGlobal(BaseShader &shader, int32_t inputID) = 0;
        // combinedAttributes is null for global setters.
        virtual void set(BaseShader &shader, int32_t inputID, Renderable *renderable,
                         Attributes *combinedAttributes) = 0;
    };
    class GlobalSetter : public Setter {
    public:
        bool isGlobal(BaseShader &, int32_t) override { return true; }
    };
    class LocalSetter : public Setter {
    public:
        bool isGlobal(BaseShader &, int32_t) override { return false; }
    };
    // A uniform that applies when the material, the environment and both together hold the given types.
    class Uniform : public Object, public Validator {
    public:
        const std::string alias;
        const int64_t materialMask;
        const int64_t environmentMask;
        const int64_t overallMask;
        Uniform(std::string alias, int64_t materialMask, int64_t environmentMask, int64_t overallMask)
            : alias(std::move(alias)), materialMask(materialMask), environmentMask(environmentMask),
              overallMask(overallMask) {}
        Uniform(std::string alias, int64_t materialMask, int64_t environmentMask)
            : Uniform(std::move(alias), materialMask, environmentMask, 0) {}
        Uniform(std::string alias, int64_t overallMask) : Uniform(std::move(alias), 0, 0, overallMask) {}
        explicit Uniform(std::string alias) : Uniform(std::move(alias), 0, 0, 0) {}
        bool validate(BaseShader &shader, int32_t inputID, const Renderable *renderable) override;
    };

    // Registry: per id the alias, validator and setter; the program's location once resolved (-1: off).
    std::vector<std::string> uniforms;
    std::vector<std::shared_ptr<Validator>> validators;
    std::vector<std::shared_ptr<Setter>> setters;
    std::optional<std::vector<int32_t>> locations;
    IntArray globalUniforms;
    IntArray localUniforms;
    // Vertex attribute key to program attribute location.
    IntIntMap attributes;
    Ref<ShaderProgram> program;
    RenderContext *context = nullptr;
    Camera *camera = nullptr;

    BaseShader() = default;

    // Registration, before init only ("Cannot register an uniform after initialization"): an alias already
    // registered keeps its id and takes the new validator and setter.
    virtual int32_t register_(const std::string &alias, std::shared_ptr<Validator> validator,
                              std::shared_ptr<Setter> setter);
    virtual int32_t register_(const std::string &alias, std::shared_ptr<Validator> validator) {
        return register_(alias, std::move(validator), nullptr);
    }
    virtual int32_t register_(const std::string &alias, std::shared_ptr<Setter> setter) {
        return register_(alias, nullptr, std::move(setter));
    }
    virtual int32_t register_(const std::string &alias) { return register_(alias, nullptr, nullptr); }
    virtual int32_t register_(const Ref<Uniform> &uniform, std::shared_ptr<Setter> setter);
    virtual int32_t register_(const Ref<Uniform> &uniform) { return register_(uniform, nullptr); }
    virtual int32_t getUniformID(const std::string &alias) const;
    virtual const std::string &getUniformAlias(int32_t id) const { return uniforms.at(id); }

    // Resolves the registry against the compiled program; "Already initialized" the second time, the
    // program's log when it did not compile. The renderable may be null.
    virtual void init(const Ref<ShaderProgram> &program, const Renderable *renderable);
    void begin(Camera &camera, RenderContext &context) override;
    // Skips a renderable whose world transform flattens an axis; merges environment and material otherwise.
    void render(Renderable &renderable) override;
    virtual void render(Renderable &renderable, Attributes &combinedAttributes);
    void end() override;
    // Forgets the program (without disposing it) and the registry.
    void dispose() override;

    virtual bool has(int32_t inputID) const;
    virtual int32_t loc(int32_t inputID) const;
    // Each returns false, doing nothing, when the uniform is off.
    virtual bool set(int32_t uniform, const Matrix4 &value);
    virtual bool set(int32_t uniform, const Matrix3 &value);
    virtual bool set(int32_t uniform, const Vector3 &value);
    virtual bool set(int32_t uniform, const Vector2 &value);
    virtual bool set(int32_t uniform, const Color &value);
    virtual bool set(int32_t uniform, float value);
    virtual bool set(int32_t uniform, float v1, float v2);
    virtual bool set(int32_t uniform, float v1, float v2, float v3);
    virtual bool set(int32_t uniform, float v1, float v2, float v3, float v4);
    virtual bool set(int32_t uniform, int32_t value);
    virtual bool set(int32_t uniform, int32_t v1, int32_t v2);
    virtual bool set(int32_t uniform, int32_t v1, int32_t v2, int32_t v3);
    virtual bool set(int32_t uniform, int32_t v1, int32_t v2, int32_t v3, int32_t v4);
    virtual bool set(int32_t uniform, const TextureDescriptor &textureDesc);
    virtual bool set(int32_t uniform, GLTexture &texture);

    // Per vertex attribute of the layout, the program location or -1; valid until the next call.
    std::span<const int32_t> getAttributeLocations(const VertexAttributes &attrs);

private:
    Mesh *currentMesh_ = nullptr;
    Ref<Mesh> currentMeshRef_;
    IntArray tempArray_;
    Attributes combinedAttributes_;
};

} // namespace vuz
