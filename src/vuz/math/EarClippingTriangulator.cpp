/*
 * Triangulates a polygon by repeatedly cutting off one corner until three vertices remain. The
 * entry point fills a clockwise list of vertex numbers and a parallel list of turn signs, then the
 * cutting loop shrinks both while appending three numbers per cut. These lists, the view of the
 * caller's floats and the remaining vertex count are shared state, so one instance can serve only
 * one computation at a time.
 */
#include "vuz/math/EarClippingTriangulator.h"

#include "vuz/math/ArrayBounds.h"
#include "vuz/math/GeometryUtils.h"
#include "vuz/utils/FloatArray.h"
#include "vuz/utils/IntArray.h"
#include "vuz/utils/ShortArray.h"
#include "vuz/utils/Text.h"

namespace vuz {

EarClippingTriangulator::EarClippingTriangulator()
    : indicesArray(make<ShortArray>()), vertexTypes(make<IntArray>()), triangles(make<ShortArray>()) {}

ShortArray &EarClippingTriangulator::computeTriangles(std::span<const float> vertices) {
    return computeTriangles(vertices, 0, static_cast<int32_t>(vertices.size()));
}

// The view stops at the array's size, so spare elements in its storage are not read as vertices.
ShortArray &EarClippingTriangulator::computeTriangles(const FloatArray &vertices) {
    return computeTriangles(std::span<const float>(vertices.items.data(), static_cast<size_t>(vertices.size)), 0,
                            vertices.size);
}

ShortArray &EarClippingTriangulator::computeTriangles(std::span<const float> vertices, int32_t offset, int32_t count) {
    if (offset < 0 || count < 0 || static_cast<int64_t>(offset) + count > static_cast<int64_t>(vertices.size()))
        throw IndexException("Range [" + toText(offset) + ", " + toText(offset) + " + " + toText(count) +
                             ") out of bounds for length " + toText(static_cast<int64_t>(vertices.size())));
    // Only a view is kept, so the caller's floats must stay alive and unchanged until the call
    // returns; the next call replaces it before reading.
    this->vertices = vertices;
    // An odd trailing float is dropped: a count of 9 gives 4 vertices.
    vertexCount = count / 2;
    const int32_t base = offset / 2;

    indicesArray->clear();
    indicesArray->ensureCapacity(vertexCount);
    indicesArray->setSize(vertexCount);
    int16_t *indices = indicesArray->items.data();
    // The working order is always clockwise. Vertex numbers are kept in 16 bits.
    const bool clockwise = GeometryUtils::isClockwise(vertices, offset, count);
    // A counter-clockwise square at offset 4 has base 2 and is listed as 5, 4, 3, 2. The list must
    // be complete before classification, which looks up both neighbours.
    for (int32_t i = 0; i < vertexCount; i++)
        indices[i] = static_cast<int16_t>(clockwise ? base + i : base + vertexCount - 1 - i);

    vertexTypes->clear();
    vertexTypes->ensureCapacity(vertexCount);
    for (int32_t i = 0; i < vertexCount; i++)
        vertexTypes->add(classifyVertex(i));

    triangles->clear();
    // Five vertices yield 3 triangles, hence 9 numbers. The guard keeps the request from going
    // negative below two vertices.
    triangles->ensureCapacity((vertexCount > 2 ? vertexCount - 2 : 0) * 3);
    triangulate();
    return *triangles;
}

void EarClippingTriangulator::triangulate() {
    while (vertexCount > 3) {
        const int32_t earTipIndex = findEarTip();
        cutEarTip(earTipIndex);
        // The two neighbours of the cut ear may have changed type.
        const int32_t previous = previousIndex(earTipIndex);
        // After the removal earTipIndex already names the following vertex, so nextIndex would go
        // one too far. Cutting index 4 of 5 leaves a count of 4, making the neighbours 3 and 0.
        const int32_t next = earTipIndex == vertexCount ? 0 : earTipIndex;
        vertexTypes->items[previous] = classifyVertex(previous);
        vertexTypes->items[next] = classifyVertex(next);
    }
    if (vertexCount == 3) {
        const int16_t *indices = indicesArray->items.data();
        triangles->add(indices[0], indices[1], indices[2]);
    }
}

float EarClippingTriangulator::vertexX(int32_t index) const {
    const int64_t at = static_cast<int64_t>(indicesArray->items[index]) * 2;
    // A vertex number from 32768 to 65535 has wrapped to a negative value in 16 bits, and is
    // caught here instead of reading before the array.
    if (at < 0 || at >= static_cast<int64_t>(vertices.size())) ArrayBounds::outOfBounds(at, vertices.size());
    return vertices[static_cast<size_t>(at)];
}

float EarClippingTriangulator::vertexY(int32_t index) const {
    const int64_t at = static_cast<int64_t>(indicesArray->items[index]) * 2 + 1;
    if (at < 0 || at >= static_cast<int64_t>(vertices.size())) ArrayBounds::outOfBounds(at, vertices.size());
    return vertices[static_cast<size_t>(at)];
}

int32_t EarClippingTriangulator::classifyVertex(int32_t index) const {
    const int32_t previous = previousIndex(index), next = nextIndex(index);
    return computeSpannedAreaSign(vertexX(previous), vertexY(previous), vertexX(index), vertexY(index), vertexX(next),
                                  vertexY(next));
}

// Returns a valid index in every case, so each pass of triangulate removes one vertex and the loop
// ends.
int32_t EarClippingTriangulator::findEarTip() const {
    for (int32_t i = 0; i < vertexCount; i++)
        if (isEarTip(i)) return i;
    // A degenerate polygon has no ear: cut any vertex that is not concave, else the first.
    for (int32_t i = 0; i < vertexCount; i++)
        if (vertexTypes->items[i] != CONCAVE) return i;
    return 0;
}

bool EarClippingTriangulator::isEarTip(int32_t earTipIndex) const {
    const int32_t *types = vertexTypes->items.data();
    if (types[earTipIndex] == CONCAVE) return false;
    const int32_t previous = previousIndex(earTipIndex), next = nextIndex(earTipIndex);
    const float p1x = vertexX(previous), p1y = vertexY(previous);
    const float p2x = vertexX(earTipIndex), p2y = vertexY(earTipIndex);
    const float p3x = vertexX(next), p3y = vertexY(next);
    // No other reflex or flat vertex may lie inside the ear or on its edges.
    for (int32_t i = nextIndex(next); i != previous; i = nextIndex(i)) {
        // In a simple polygon a convex vertex cannot lie inside the ear unless a non-convex one
        // does too, so testing the others is enough.
        if (types[i] == CONVEX) continue;
        const float vx = vertexX(i), vy = vertexY(i);
        if (computeSpannedAreaSign(p3x, p3y, p1x, p1y, vx, vy) >= 0 &&
            computeSpannedAreaSign(p1x, p1y, p2x, p2y, vx, vy) >= 0 &&
            computeSpannedAreaSign(p2x, p2y, p3x, p3y, vx, vy) >= 0)
            return false;
    }
    return true;
}

// The triangle is recorded before the removals shift the indices. Both lists lose the same
// position to stay parallel, and the count must drop with them because the neighbour lookups wrap
// around it.
void EarClippingTriangulator::cutEarTip(int32_t earTipIndex) {
    const int16_t *indices = indicesArray->items.data();
    triangles->add(indices[previousIndex(earTipIndex)], indices[earTipIndex], indices[nextIndex(earTipIndex)]);
    indicesArray->removeIndex(earTipIndex);
    vertexTypes->removeIndex(earTipIndex);
    vertexCount--;
}

int32_t EarClippingTriangulator::computeSpannedAreaSign(float p1x, float p1y, float p2x, float p2y, float p3x,
                                                        float p3y) {
    // Twice the signed area, positive for clockwise with y pointing up: (0,0), (0,1), (1,0) gives
    // 1 * (1 - 0) = 1.
    const float area = (p1x * (p3y - p2y) + p2x * (p1y - p3y)) + p3x * (p2y - p1y);
    if (area > 0) return 1;
    if (area < 0) return -1;
    return 0;
}

} // namespace vuz
