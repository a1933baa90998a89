/*
 * Draws a texture region in the drawable's own red, green and blue while the batch's current alpha
 * passes through; the builder defers creation to the media manager, with white used for an unset
 * colour.
 */
#include "engine/graphics/ColoredTextureRegionDrawable.h"

#include "engine/managers/MM.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/g2d/TextureRegion.h"

namespace zerel {

vuz::Ref<ColoredTextureRegionDrawable>
ColoredTextureRegionDrawable::ColoredTextureRegionDrawableBuilder::create() const {
    return MM::INSTANCE().getDrawable(textureString.value_or(""), color.value_or(vuz::Color::WHITE));
}

ColoredTextureRegionDrawable::ColoredTextureRegionDrawable(const vuz::Ref<vuz::TextureRegion> &region,
                                                           const vuz::Color &color)
    : vuz::TextureRegionDrawable(region), color(color) {
    setMinWidth(static_cast<float>(region->getRegionWidth()));
    setMinHeight(static_cast<float>(region->getRegionHeight()));
}

void ColoredTextureRegionDrawable::set(const vuz::Color &color, const vuz::Ref<vuz::TextureRegion> &region, bool flip) {
    this->color = color;
    setRegion(region);
    // flip() toggles the mirroring, so it runs only when the region's state differs from the
    // wanted one.
    if (region->isFlipX() != flip) region->flip(true, false);
}

void ColoredTextureRegionDrawable::draw(vuz::Batch &batch, float x, float y, float width, float height) {
    // Only the alpha of this copy survives; the tinted colour stays on the batch after the draw.
    vuz::Color tinted = batch.getColor();
    tinted.r = color.r;
    tinted.g = color.g;
    tinted.b = color.b;
    batch.setColor(tinted);
    vuz::TextureRegionDrawable::draw(batch, x, y, width, height);
}

} // namespace zerel
