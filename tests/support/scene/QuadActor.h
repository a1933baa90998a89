#pragma once
// An actor that fills its bounds with its colour as an image does: a 1 x 1 white texture, stretched and tinted
// through the batch. For tests and benchmarks that draw a scene for real.

#include "vuz/graphics/Color.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/scenes/scene2d/Actor.h"

namespace vuz::test {

class QuadActor : public Actor {
public:
    explicit QuadActor(Ref<Texture> white) : white_(std::move(white)) {}

    // The texture to share among quads; the caller disposes it.
    static Ref<Texture> whiteTexture() {
        Ref<Pixmap> pixmap = make<Pixmap>(1, 1, Pixmap::Format::RGBA8888);
        pixmap->drawPixel(0, 0, -1);
        return make<Texture>(pixmap, false);
    }

    void draw(Batch &batch, float parentAlpha) override {
        const Color &color = getColor();
        batch.setColor(color.r, color.g, color.b, color.a * parentAlpha);
        batch.draw(white_, getX(), getY(), getWidth(), getHeight());
    }

private:
    Ref<Texture> white_;
};

} // namespace vuz::test
