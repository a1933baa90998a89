/*
 * Fills a rectangle with copies of a region: whole tiles first, then a narrowed right column with
 * its corner piece, then a shortened top row. Whole tiles are drawn as regions, while cut pieces
 * are drawn from the texture with coordinates worked out here. The batch's colour is multiplied by
 * this drawable's for the duration and put back at the end. A region must be set before drawing,
 * and its scaled size must not be zero, since it divides the rectangle.
 */
#include "vuz/scenes/scene2d/utils/TiledDrawable.h"

#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/TextureRegion.h"

VUZ_TYPE(vuz::TiledDrawable) {
    type.base<vuz::TextureRegionDrawable>()
        .constructor()
        .field("color", &vuz::TiledDrawable::color_, vuz::Class::PRIVATE)
        .field("scale", &vuz::TiledDrawable::scale_, vuz::Class::PRIVATE);
}

namespace vuz {

void TiledDrawable::draw(Batch &batch, float x, float y, float width, float height) {
    float oldColor = batch.getPackedColor();
    batch.setColor(batch.getColor().mul(color_));

    const TextureRegion &region = *getRegion();
    const Ref<Texture> &texture = region.getTexture();
    float regionWidth = static_cast<float>(region.getRegionWidth()) * scale_;
    float regionHeight = static_cast<float>(region.getRegionHeight()) * scale_;
    // The cast drops the fraction: width 100 with tiles 32 wide gives 3 whole tiles and 4 left
    // over. A rectangle smaller than a tile both ways gives 0 and 0, and the corner piece alone
    // fills it.
    int32_t fullX = static_cast<int32_t>(width / regionWidth);
    int32_t fullY = static_cast<int32_t>(height / regionHeight);
    float remainingX = width - regionWidth * static_cast<float>(fullX);
    float remainingY = height - regionHeight * static_cast<float>(fullY);
    // The parameters x and y become the drawing position below, so the origin is kept here.
    float startX = x, startY = y;
    for (int32_t i = 0; i < fullX; i++) {
        y = startY;
        for (int32_t j = 0; j < fullY; j++) {
            batch.draw(region, x, y, regionWidth, regionHeight);
            y += regionHeight;
        }
        x += regionWidth;
    }
    float u = region.getU(), v2 = region.getV2();
    // Uses the same product as remainingX, so the cut column ends at startX + width.
    x = startX + regionWidth * static_cast<float>(fullX);
    float topY = startY + regionHeight * static_cast<float>(fullY);
    if (remainingX > 0) {
        // The right column shows the left part of the region.
        float u2 = u + remainingX / (static_cast<float>(texture->getWidth()) * scale_);
        float v = region.getV();
        y = startY;
        for (int32_t j = 0; j < fullY; j++) {
            batch.draw(texture, x, y, remainingX, regionHeight, u, v2, u2, v);
            y += regionHeight;
        }
        if (remainingY > 0) {
            // The bottom edge v2 stays and v moves up from it. Dividing by the scale turns drawn
            // units into texels: 6 units at scale 2 on a texture 64 high are 6 / 128, or 3 texels.
            v = v2 - remainingY / (static_cast<float>(texture->getHeight()) * scale_);
            batch.draw(texture, x, topY, remainingX, remainingY, u, v2, u2, v);
        }
    }
    if (remainingY > 0) {
        // The top row shows the bottom part of the region.
        float u2 = region.getU2();
        float v = v2 - remainingY / (static_cast<float>(texture->getHeight()) * scale_);
        x = startX;
        // Covers only the whole-tile columns, as the corner was drawn with the right column.
        for (int32_t i = 0; i < fullX; i++) {
            batch.draw(texture, x, topY, regionWidth, remainingY, u, v2, u2, v);
            x += regionWidth;
        }
    }

    batch.setPackedColor(oldColor);
}

void TiledDrawable::draw(Batch &, float, float, float, float, float, float, float, float, float) {
    throw UnsupportedException("TiledDrawable cannot be drawn with a transform.");
}

Ref<Drawable> TiledDrawable::tint(const Color &tint) {
    // This copy starts white, so the tint replaces the current colour and is not multiplied with
    // it.
    auto drawable = make<TiledDrawable>(*this);
    drawable->color_.set(tint);
    copyBorders(*this, *drawable);
    return drawable;
}

} // namespace vuz
