/*
 * Holds a stage and one white texture that the quads and fills share, each tinted to its own
 * colour. A test adds actors to the stage, calls draw, and then reads the pixels or takes a
 * screenshot, which shows whatever the last draw left. The application and GL context are members
 * declared before the texture and stage, so they exist first.
 */
#include "support/scene/DrawnScene.h"

#include <filesystem>

#include "vuz/files/FileHandle.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/TextureRegion.h"
#include "vuz/scenes/scene2d/Stage.h"
#include "vuz/scenes/scene2d/utils/TextureRegionDrawable.h"
#include "vuz/scenes/viewport/ScreenViewport.h"

namespace vuz::test {

DrawnScene::DrawnScene() {
    // The flag is static and outlives a scene, so it is cleared here and again in the destructor
    // to keep tests independent.
    Stage::debug = false;
    stage = make<Stage>(make<ScreenViewport>());
}

DrawnScene::~DrawnScene() {
    // Both are disposed here in the body, while the GL context member is still alive.
    stage->dispose();
    white->dispose();
    Stage::debug = false;
}

Ref<QuadActor> DrawnScene::quad(float r, float g, float b) {
    Ref<QuadActor> quad = make<QuadActor>(white);
    quad->setColor(r, g, b, 1);
    return quad;
}

Ref<Drawable> DrawnScene::fill(float r, float g, float b, float minWidth, float minHeight) {
    auto plain = make<TextureRegionDrawable>(make<TextureRegion>(white));
    // The tint yields a separate drawable, so the minimum sizes are set on that one.
    Ref<Drawable> tinted = plain->tint(Color(r, g, b, 1));
    tinted->setMinWidth(minWidth);
    tinted->setMinHeight(minHeight);
    return tinted;
}

void DrawnScene::draw() {
    // 0.25 of 255 is 63.75, which rounds to 64, or 0x40, the channel value in GREY.
    gl.gl().glClearColor(0.25f, 0.25f, 0.25f, 1);
    gl.gl().glClear(GL20::GL_COLOR_BUFFER_BIT);
    stage->draw();
}

void DrawnScene::screenshot(const std::string &name) {
    Ref<Pixmap> image = make<Pixmap>(SIZE, SIZE, Pixmap::Format::RGBA8888);
    std::vector<uint32_t> pixels = gl.pixels();
    for (int y = 0; y < SIZE; y++)
        for (int x = 0; x < SIZE; x++)
            image->drawPixel(x, SIZE - 1 - y, static_cast<int32_t>(pixels[static_cast<size_t>(y * SIZE + x)]));
    std::string path = (std::filesystem::current_path() / (name + ".png")).string();
    PixmapIO::writePNG(make<FileHandle>(path), *image);
}

} // namespace vuz::test
