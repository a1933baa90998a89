#pragma once
// The base of the billboard and point-sprite batches: it collects the render data of a frame, grows the
// vertex storage to the largest frame seen, orders the particles through its sorter and lets the subclass
// write the vertices in that order.

#include <vector>

#include "vuz/graphics/g3d/particles/ParticleSorter.h"
#include "vuz/graphics/g3d/particles/batches/ParticleBatch.h"

namespace vuz {
class Camera;
}

namespace vuz::particles {

class BufferedParticleBatch : public ParticleBatch {
public:
    Array<Ref<ParticleControllerRenderData>> renderData{false, 10};
    int32_t bufferedParticlesCount = 0;
    int32_t currentCapacity = 0;
    Ref<ParticleSorter> sorter = make<ParticleSorter::Distance>();
    Camera *camera = nullptr;

    void begin() override;
    // Render data without particles is left out.
    void draw(const Ref<ParticleControllerRenderData> &data) override;
    // Sorts and writes the particles of the frame when there are any.
    void end() override;
    virtual void ensureCapacity(int32_t capacity);
    virtual void resetCapacity();
    virtual void allocParticlesData(int32_t capacity) = 0;
    virtual void setCamera(Camera *value);
    virtual Ref<ParticleSorter> getSorter() const { return sorter; }
    virtual void setSorter(const Ref<ParticleSorter> &value);
    virtual void flush(const std::vector<int32_t> &offsets) = 0;
    virtual int32_t getBufferedCount() const { return bufferedParticlesCount; }
};

} // namespace vuz::particles
