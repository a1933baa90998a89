#pragma once
// A region drawable with a tint of its own: it keeps the batch's alpha (the widget's and its parents'
// transparency) and takes red, green and blue from its colour. The media manager hands these out.

#include <optional>
#include <string>

#include "vuz/graphics/Color.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"

namespace zerel {

class ColoredTextureRegionDrawable : public vuz::TextureRegionDrawable {
public:
    // Remembers a region name and a colour and makes the drawable later, through the media manager.
    class ColoredTextureRegionDrawableBuilder {
    public:
        ColoredTextureRegionDrawableBuilder() = default;
        ColoredTextureRegionDrawableBuilder(std::string textureString, const vuz::Color &color)
            : textureString(std::move(textureString)), color(color) {}
        // A new drawable every call.
        virtual vuz::Ref<ColoredTextureRegionDrawable> create() const;
        virtual ~ColoredTextureRegionDrawableBuilder() = default;

        std::optional<std::string> textureString;
        std::optional<vuz::Color> color;
    };

    // The colour is kept by value: colours are value objects here, so a later change of the caller's
    // colour does not reach the drawable; set() replaces it.
    ColoredTextureRegionDrawable(const vuz::Ref<vuz::TextureRegion> &region, const vuz::Color &color);

    // The colour, the region (its size becomes the minimum size), and the region's own mirror state made
    // to match flip (the region object itself changes).
    virtual void set(const vuz::Color &color, const vuz::Ref<vuz::TextureRegion> &region, bool flip);
    void draw(vuz::Batch &batch, float x, float y, float width, float height) override;

    vuz::Color color;
};

} // namespace zerel
