#pragma once
// The order in which a batch writes the particles of a frame: as they come, or farthest from the camera
// first so that transparent particles are drawn back to front. The result maps particle number i (counted
// across the render data in list order) to its slot.

#include <cstdint>
#include <vector>

#include "vuz/utils/Array.h"

namespace vuz {
class Camera;
}

namespace vuz::particles {

class ParticleControllerRenderData;

class ParticleSorter : public Object {
public:
    class None;
    class Distance;

    Camera *camera = nullptr;

    // Owned by the sorter and valid until the next sort or ensureCapacity; it may be longer than the count.
    virtual const std::vector<int32_t> &sort(const Array<Ref<ParticleControllerRenderData>> &renderData) = 0;
    virtual void setCamera(Camera *value) { camera = value; }
    virtual void ensureCapacity(int32_t capacity) { (void)capacity; }
};

// Every particle keeps its place.
class ParticleSorter::None : public ParticleSorter {
public:
    int32_t currentCapacity = 0;
    std::vector<int32_t> indices;

    void ensureCapacity(int32_t capacity) override;
    const std::vector<int32_t> &sort(const Array<Ref<ParticleControllerRenderData>> &) override { return indices; }
};

// Ascending view-space depth: the farthest in front of the camera first.
class ParticleSorter::Distance : public ParticleSorter {
public:
    std::vector<float> distances;
    std::vector<int32_t> particleIndices, particleOffsets;
    int32_t currentSize = 0;

    void ensureCapacity(int32_t capacity) override;
    const std::vector<int32_t> &sort(const Array<Ref<ParticleControllerRenderData>> &renderData) override;
    // Quicksort around the first entry with insertion sort for short ranges; it recurses on the smaller part
    // and loops on the larger, so the stack stays logarithmic even on sorted or equal keys.
    virtual void qsort(int32_t first, int32_t last);
};

} // namespace vuz::particles
