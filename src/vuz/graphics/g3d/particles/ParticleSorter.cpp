/*
 * Assigns each particle of a frame its slot, in arrival order or by depth. The depth variant
 * computes one key per particle, sorts keys and particle numbers side by side, then inverts the
 * result so that a slot can be looked up by particle number. Sorting writes to arrays it never
 * grows, so ensureCapacity must first have been called with at least the total particle count, and
 * the depth variant also needs a camera.
 */
#include "vuz/graphics/g3d/particles/ParticleSorter.h"

#include <utility>

#include "vuz/graphics/Camera.h"
#include "vuz/graphics/g3d/particles/ParticleChannels.h"
#include "vuz/graphics/g3d/particles/ParticleController.h"
#include "vuz/graphics/g3d/particles/renderers/ParticleControllerRenderData.h"

namespace vuz::particles {

void ParticleSorter::None::ensureCapacity(int32_t capacity) {
    if (currentCapacity >= capacity) return;
    indices.resize(static_cast<size_t>(capacity));
    // The identity mapping depends only on the capacity, so sort can return it without any work
    // per frame.
    for (int32_t i = 0; i < capacity; i++)
        indices[static_cast<size_t>(i)] = i;
    currentCapacity = capacity;
}

void ParticleSorter::Distance::ensureCapacity(int32_t capacity) {
    if (currentSize >= capacity) return;
    distances.assign(static_cast<size_t>(capacity), 0.0f);
    particleIndices.assign(static_cast<size_t>(capacity), 0);
    particleOffsets.assign(static_cast<size_t>(capacity), 0);
    currentSize = capacity;
}

const std::vector<int32_t> &ParticleSorter::Distance::sort(const Array<Ref<ParticleControllerRenderData>> &renderData) {
    const float *view = camera->view.val;
    // These are the depth terms of the column-major view matrix. Its translation adds the same
    // amount to every particle, so leaving it out does not change the order.
    const float a = view[2], b = view[6], c = view[10];
    int32_t count = 0;
    for (const Ref<ParticleControllerRenderData> &data : renderData) {
        const auto &position = data->positionChannel->data;
        const size_t stride = static_cast<size_t>(data->positionChannel->strideSize);
        for (size_t k = 0, end = stride * static_cast<size_t>(data->controller->particles->size); k < end;
             k += stride, count++) {
            distances[static_cast<size_t>(count)] =
                (a * position[k + ParticleChannels::XOffset] + b * position[k + ParticleChannels::YOffset]) +
                c * position[k + ParticleChannels::ZOffset];
            particleIndices[static_cast<size_t>(count)] = count;
        }
    }
    qsort(0, count - 1);
    // Inverts the permutation: depths -2, -9, -5 sort to particle numbers 1, 2, 0, which gives the
    // offsets 2, 0, 1.
    for (int32_t s = 0; s < count; s++)
        particleOffsets[static_cast<size_t>(particleIndices[static_cast<size_t>(s)])] = s;
    return particleOffsets;
}

void ParticleSorter::Distance::qsort(int32_t first, int32_t last) {
    auto swapEntries = [this](int32_t i, int32_t j) {
        std::swap(distances[static_cast<size_t>(i)], distances[static_cast<size_t>(j)]);
        std::swap(particleIndices[static_cast<size_t>(i)], particleIndices[static_cast<size_t>(j)]);
    };
    while (last - first > 0) {
        if (last - first <= 8) {
            for (int32_t i = first; i <= last; i++)
                for (int32_t j = i;
                     j > first && distances[static_cast<size_t>(j - 1)] > distances[static_cast<size_t>(j)]; j--)
                    swapEntries(j - 1, j);
            return;
        }
        const float pivot = distances[static_cast<size_t>(first)];
        const int32_t pivotIndex = particleIndices[static_cast<size_t>(first)];
        int32_t i = first + 1;
        // Entries from first + 1 to i - 1 are below the pivot, those from i to j - 1 are not.
        for (int32_t j = first + 1; j <= last; j++) {
            if (pivot > distances[static_cast<size_t>(j)]) {
                if (j > i) swapEntries(i, j);
                i++;
            }
        }
        // The pivot trades places with the last smaller entry and is then final at i - 1. If
        // nothing was smaller, i - 1 is first and nothing moves.
        distances[static_cast<size_t>(first)] = distances[static_cast<size_t>(i - 1)];
        distances[static_cast<size_t>(i - 1)] = pivot;
        particleIndices[static_cast<size_t>(first)] = particleIndices[static_cast<size_t>(i - 1)];
        particleIndices[static_cast<size_t>(i - 1)] = pivotIndex;
        // The two parts are disjoint, so sorting them in either order gives the same result.
        if ((i - 2) - first < last - i) {
            qsort(first, i - 2);
            first = i;
        } else {
            qsort(i, last);
            last = i - 2;
        }
    }
}

} // namespace vuz::particles
