#pragma once
// Draws particles as textured quads facing the camera: the corners are computed per particle on the CPU, or
// left to the particle shader on the GPU. Large frames are split over meshes of at most 8191 quads, which all
// share one index array.
//
//     auto batch = make<BillboardParticleBatch>();
//     batch->setTexture(texture); batch->setCamera(&camera); system.add(batch);

#include <cstdint>
#include <vector>

#include "vuz/graphics/g3d/particles/ParticleShader.h"
#include "vuz/graphics/g3d/particles/batches/BufferedParticleBatch.h"
#include "vuz/graphics/g3d/utils/RenderablePool.h"

namespace vuz {
class BlendingAttribute;
class DepthTestAttribute;
class Shader;
class Texture;
class VertexAttributes;
} // namespace vuz

namespace vuz::particles {

class BillboardParticleBatch : public BufferedParticleBatch {
public:
    // What is saved under "cfg".
    class Config : public Object {
    public:
        bool useGPU = false;
        std::optional<ParticleShader::AlignMode> mode;
        Config() = default;
        Config(bool useGPU, ParticleShader::AlignMode mode) : useGPU(useGPU), mode(mode) {}
    };
    // Makes the batch's renderables with their meshes.
    class RenderablePool : public Pool {
    public:
        explicit RenderablePool(BillboardParticleBatch &batch) : batch_(&batch) {}
        Ref<Object> newObject() override;

    private:
        BillboardParticleBatch *batch_;
    };

    // The largest vertex index of a mesh, 32763, stays below 32768.
    static constexpr int32_t MAX_PARTICLES_PER_MESH = 8191;
    static constexpr int32_t MAX_VERTICES_PER_MESH = MAX_PARTICLES_PER_MESH * 4;
    static constexpr int32_t sizeAndRotationUsage = 1 << 9;
    static constexpr int32_t GPU_VERTEX_SIZE = 13;
    static constexpr int32_t CPU_VERTEX_SIZE = 9;
    static const Ref<VertexAttributes> &GPU_ATTRIBUTES();
    static const Ref<VertexAttributes> &CPU_ATTRIBUTES();

    RenderablePool renderablePool{*this};
    Array<Ref<Renderable>> renderables;
    std::vector<float> vertices;
    std::vector<int16_t> indices;
    int32_t currentVertexSize = 0;
    Ref<VertexAttributes> currentAttributes;
    bool useGPU = false;
    ParticleShader::AlignMode mode = ParticleShader::AlignMode::Screen;
    Ref<Texture> texture;
    Ref<BlendingAttribute> blendingAttribute;
    Ref<DepthTestAttribute> depthTestAttribute;
    std::shared_ptr<Shader> shader;

    // Blending (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) and depth (GL_LEQUAL, no writes) when none are given.
    BillboardParticleBatch(ParticleShader::AlignMode mode, bool useGPU, int32_t capacity,
                           Ref<BlendingAttribute> blending = nullptr, Ref<DepthTestAttribute> depthTest = nullptr);
    explicit BillboardParticleBatch(int32_t capacity)
        : BillboardParticleBatch(ParticleShader::AlignMode::Screen, false, capacity) {}
    BillboardParticleBatch() : BillboardParticleBatch(100) {}

    void allocParticlesData(int32_t capacity) override;
    void begin() override;
    void flush(const std::vector<int32_t> &offsets) override;
    virtual Ref<Renderable> allocRenderable();
    virtual std::shared_ptr<Shader> getShader(const Ref<Renderable> &renderable);
    virtual void setVertexData();
    virtual void setAlignMode(ParticleShader::AlignMode value);
    virtual ParticleShader::AlignMode getAlignMode() const { return mode; }
    virtual void setUseGpu(bool value);
    virtual bool isUseGPU() const { return useGPU; }
    virtual void setTexture(const Ref<Texture> &value);
    virtual Ref<Texture> getTexture() const { return texture; }
    virtual Ref<BlendingAttribute> getBlendingAttribute() const { return blendingAttribute; }
    void getRenderables(Array<Ref<Renderable>> &out, Pool &pool) override;
    // "The batch's texture was not loaded through the asset manager" for a texture the manager does not know.
    void save(AssetManager &manager, ResourceData &data) override;
    void load(AssetManager &manager, ResourceData &data) override;
    // Disposes the meshes and the shader.
    void dispose() override;

private:
    void allocIndices();
    void allocRenderables(int32_t capacity);
    void allocShader();
    void clearRenderablesPool();
    void initRenderData();
    void fillVerticesGPU(const std::vector<int32_t> &offsets);
    void fillVerticesToScreenCPU(const std::vector<int32_t> &offsets);
    void fillVerticesToViewPointCPU(const std::vector<int32_t> &offsets);
};

} // namespace vuz::particles
