#pragma once
// The curve arithmetic shared by the 2D and 3D particle values: a scale or a colour along a timeline of
// ascending points. Callers check the arrays' lengths first (at least one point, enough values per point).

#include <cstddef>
#include <vector>

namespace vuz::particle_curve {

// Linear between points, the last value at or past the last point (or for NaN), the first segment extended
// below the start.
inline float scaleAt(const std::vector<float> &timeline, const std::vector<float> &scaling, float percent) {
    const size_t n = timeline.size();
    size_t endIndex = 0;
    for (size_t i = 1; i < n; i++)
        if (timeline[i] > percent) {
            endIndex = i;
            break;
        }
    if (endIndex == 0) return scaling[n - 1];
    const size_t startIndex = endIndex - 1;
    const float startValue = scaling[startIndex];
    const float startTime = timeline[startIndex];
    return startValue + (scaling[endIndex] - startValue) * ((percent - startTime) / (timeline[endIndex] - startTime));
}

// Red, green and blue at the percent into out[0..2].
inline void colorAt(const std::vector<float> &timeline, const std::vector<float> &colors, float percent, float *out) {
    const size_t n = timeline.size();
    size_t startIndex = 0, endIndex = 0;
    for (size_t i = 1; i < n; i++) {
        if (timeline[i] > percent) {
            endIndex = i;
            break;
        }
        startIndex = i;
    }
    const float startTime = timeline[startIndex];
    const size_t start = startIndex * 3;
    const float r1 = colors[start], g1 = colors[start + 1], b1 = colors[start + 2];
    if (endIndex == 0) {
        out[0] = r1;
        out[1] = g1;
        out[2] = b1;
        return;
    }
    const float factor = (percent - startTime) / (timeline[endIndex] - startTime);
    const size_t end = endIndex * 3;
    out[0] = r1 + (colors[end] - r1) * factor;
    out[1] = g1 + (colors[end + 1] - g1) * factor;
    out[2] = b1 + (colors[end + 2] - b1) * factor;
}

} // namespace vuz::particle_curve
