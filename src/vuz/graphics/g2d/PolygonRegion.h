#pragma once
// A texture region cut to a polygon: its vertices in the region's texels (y up from the bottom edge), the
// triangles that cover it, and the texture coordinate of every vertex.

#include <cstdint>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {

class TextureRegion;

class PolygonRegion : public Object {
public:
    // Computes the texture coordinates; ArgumentException for an odd number of vertex values.
    PolygonRegion(Ref<TextureRegion> region, std::vector<float> vertices, std::vector<int16_t> triangles);

    const std::vector<float> &getVertices() const { return vertices_; }
    const std::vector<int16_t> &getTriangles() const { return triangles_; }
    const std::vector<float> &getTextureCoords() const { return textureCoords_; }
    const Ref<TextureRegion> &getRegion() const { return region_; }

private:
    std::vector<float> textureCoords_;
    std::vector<float> vertices_;
    std::vector<int16_t> triangles_;
    Ref<TextureRegion> region_;
};

} // namespace vuz
