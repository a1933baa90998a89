#pragma once
// Splits a simple polygon, given as a flat x, y array, into triangles by cutting off ears. The lists are
// reused by every call, so triangulating allocates nothing once they have grown.

#include <cstdint>
#include <span>

#include "vuz/utils/Object.h"

namespace vuz {

class FloatArray;
class IntArray;
class ShortArray;

class EarClippingTriangulator : public Object {
public:
    static constexpr int32_t CONCAVE = -1;
    static constexpr int32_t CONVEX = 1;

    EarClippingTriangulator();

    // Three vertex numbers per triangle, counted from the start of the array, each triangle in clockwise
    // order. The list is this triangulator's own and is overwritten by the next call. Offset and count are
    // in floats; a range outside the array raises an index error.
    ShortArray &computeTriangles(std::span<const float> vertices, int32_t offset, int32_t count);
    ShortArray &computeTriangles(std::span<const float> vertices);
    ShortArray &computeTriangles(const FloatArray &vertices);

    // 1 when the three points turn clockwise, -1 counter-clockwise, 0 on a line (or NaN).
    static int32_t computeSpannedAreaSign(float p1x, float p1y, float p2x, float p2y, float p3x, float p3y);

private:
    void triangulate();
    int32_t classifyVertex(int32_t index) const;
    int32_t findEarTip() const;
    bool isEarTip(int32_t earTipIndex) const;
    void cutEarTip(int32_t earTipIndex);
    int32_t previousIndex(int32_t index) const { return (index == 0 ? vertexCount : index) - 1; }
    int32_t nextIndex(int32_t index) const { return (index + 1) % vertexCount; }
    // The coordinates of the working vertex at index.
    float vertexX(int32_t index) const;
    float vertexY(int32_t index) const;

    Ref<ShortArray> indicesArray;
    std::span<const float> vertices;
    int32_t vertexCount = 0;
    Ref<IntArray> vertexTypes;
    Ref<ShortArray> triangles;
};

} // namespace vuz
