/*
 * Turns polygon vertices given in region texels into texture coordinates, once, at construction,
 * by interpolating between the edges of the region.
 */
#include "vuz/graphics/g2d/PolygonRegion.h"

#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace vuz {

PolygonRegion::PolygonRegion(Ref<TextureRegion> region, std::vector<float> vertices, std::vector<int16_t> triangles)
    : vertices_(std::move(vertices)), triangles_(std::move(triangles)), region_(std::move(region)) {
    if (vertices_.size() % 2 != 0)
        throw ArgumentException("vertices must hold x, y pairs: " + toText(static_cast<int32_t>(vertices_.size())));
    textureCoords_.resize(vertices_.size());
    const float u = region_->u, v = region_->v;
    const float uvWidth = region_->u2 - u, uvHeight = region_->v2 - v;
    const float width = static_cast<float>(region_->getRegionWidth());
    const float height = static_cast<float>(region_->getRegionHeight());
    for (size_t i = 0; i < vertices_.size(); i += 2) {
        textureCoords_[i] = u + (vertices_[i] / width) * uvWidth;
        // Flips y, since v runs down from the top edge: with v 0, v2 0.5 and height 100, a vertex
        // at y 25 gets 0.5 * (1 - 0.25) = 0.375.
        textureCoords_[i + 1] = v + uvHeight * (1 - vertices_[i + 1] / height);
    }
}

} // namespace vuz
