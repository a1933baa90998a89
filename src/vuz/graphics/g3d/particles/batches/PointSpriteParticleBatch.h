/*
 * Inherits the begin, draw and end cycle of BufferedParticleBatch and supplies its two hooks:
 * allocParticlesData for the vertex storage and flush for writing the vertices from the sorted
 * offsets. It holds a single renderable, where the billboard batch keeps a pool of them, and
 * getRenderables hands over the result after end.
 */
#pragma once
// Draws each particle as one point sprite sized by the particle shader, all in one point mesh.

#include <vector>

#include "vuz/graphics/g3d/particles/ParticleShader.h"
#include "vuz/graphics/g3d/particles/batches/BufferedParticleBatch.h"

namespace vuz {
class BlendingAttribute;
class DepthTestAttribute;
class Texture;
class VertexAttributes;
} // namespace vuz

namespace vuz::particles {

class PointSpriteParticleBatch : public BufferedParticleBatch {
public:
    // One flag shared by the whole program, not kept per batch; it starts out false.
    static inline bool pointSpritesEnabled = false;
    // Bit 9, the value 512, the same usage bit as in BillboardParticleBatch.
    static constexpr int32_t sizeAndRotationUsage = 1 << 9;
    static constexpr int32_t CPU_VERTEX_SIZE = 14;
    // Offsets count floats within one vertex: position fills 0 to 2, colour 3 to 6, region 7 to
    // 10, size and rotation 11 to 13, which adds up to CPU_VERTEX_SIZE.
    static constexpr int32_t CPU_POSITION_OFFSET = 0, CPU_COLOR_OFFSET = 3, CPU_REGION_OFFSET = 7,
                             CPU_SIZE_AND_ROTATION_OFFSET = 11;
    static const Ref<VertexAttributes> &CPU_ATTRIBUTES();

    std::vector<float> vertices;
    Ref<Renderable> renderable;
    Ref<BlendingAttribute> blendingAttribute;
    Ref<DepthTestAttribute> depthTestAttribute;

    PointSpriteParticleBatch(int32_t capacity, const ParticleShader::Config &config,
                             Ref<BlendingAttribute> blending = nullptr, Ref<DepthTestAttribute> depthTest = nullptr);
    explicit PointSpriteParticleBatch(int32_t capacity)
        : PointSpriteParticleBatch(capacity, ParticleShader::Config(ParticleShader::ParticleType::Point)) {}
    PointSpriteParticleBatch() : PointSpriteParticleBatch(1000) {}

    void allocParticlesData(int32_t capacity) override;
    void flush(const std::vector<int32_t> &offsets) override;
    virtual void allocRenderable();
    virtual void setTexture(const Ref<Texture> &texture);
    virtual Ref<Texture> getTexture() const;
    virtual Ref<BlendingAttribute> getBlendingAttribute() const { return blendingAttribute; }
    void getRenderables(Array<Ref<Renderable>> &out, Pool &pool) override;
    void save(AssetManager &manager, ResourceData &data) override;
    void load(AssetManager &manager, ResourceData &data) override;
    // Disposes the mesh and the shader.
    void dispose() override;

    static void enablePointSprites();
};

} // namespace vuz::particles
