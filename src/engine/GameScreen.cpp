#include "engine/GameScreen.h"

#include "engine/HUD/HUD.h"
#include "engine/KeyHandler.h"
#include "engine/ZerelGame.h"
#include "engine/common/L.h"
#include "engine/utility/GestureDetector.h"
#include "engine/world/World.h"
#include "vuz/Application.h"
#include "vuz/Files.h"
#include "vuz/Graphics.h"
#include "vuz/Input.h"
#include "vuz/InputMultiplexer.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Camera.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Mesh.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/VertexAttribute.h"
#include "vuz/graphics/VertexAttributes.h"
#include "vuz/graphics/glutils/FrameBuffer.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace zerel {

GameScreen::GameScreen(ZerelGame *game) : game(game), useFBO(!game->iosLayout) {
    if (!useFBO) return;
    shader = vuz::make<vuz::ShaderProgram>(*vuz::Vuz::files->internal("shader/default.vertex.glsl"),
                                           *vuz::Vuz::files->internal("shader/default.fragment.glsl"));
    if (!shader->isCompiled()) {
        vuz::Vuz::app->log("Shader", shader->getLog());
        throw vuz::VuzRuntimeException("Shader failed to compile");
    }
}

void GameScreen::startHiding(vuz::Runnable then) {
    HUD::getInstance().fadeOutGameScreen(std::move(then));
}

void GameScreen::show() {
    hud = &HUD::getInstance();
    resize(vuz::Vuz::graphics->getWidth(), vuz::Vuz::graphics->getHeight());
    auto input = vuz::make<vuz::InputMultiplexer>();
    vuz::Vuz::input->setInputProcessor(input);
    input->addProcessor(hud->stage);
    input->addProcessor(World::getNotNullInstance().gestureDector);
    input->addProcessor(vuz::make<KeyHandler>(game));
    hud->updateGameMenu();
    hud->fadeInGameScreen();
}

void GameScreen::render(float delta) {
    auto *gl = vuz::Vuz::gl;
    gl->glClearColor(0.1f, 0.1f, 0.1f, 1);
    gl->glClear(vuz::GL20::GL_COLOR_BUFFER_BIT);
    if (useFBO) {
        if (!fbo) return;
        fbo->begin();
    }
    World::getNotNullInstance().render(delta);
    HUD &display = HUD::getInstance();
    display.render(delta);
    if (useFBO) {
        fbo->end();
        fbo->getColorBufferTexture()->bind();
        shader->bind();
        shader->setUniformMatrix("u_projTrans", display.stage->getCamera().combined);
        shader->setUniformi("u_texture", 0);
        fullScreenQuad->render(*shader, vuz::GL20::GL_TRIANGLE_FAN, 0, 4);
    }
}

void GameScreen::resize(int width, int height) {
    L::debug(this, "resize " + vuz::toText(width) + ", " + vuz::toText(height));
    HUD::getInstance().resize(width, height);
    if (!useFBO) return;
    if (fbo) fbo->dispose();
    fbo = vuz::make<vuz::FrameBuffer>(vuz::Pixmap::Format::RGBA8888, width, height, true);
    fbo->getColorBufferTexture()->setFilter(vuz::Texture::TextureFilter::Nearest, vuz::Texture::TextureFilter::Nearest);
    fullScreenQuad = createFullScreenQuad(width, height);
}

vuz::Ref<vuz::Mesh> GameScreen::createFullScreenQuad(int width, int height) {
    auto quad = vuz::make<vuz::Mesh>(
        true, 4, 0,
        std::initializer_list<vuz::Ref<vuz::VertexAttribute>>{
            vuz::make<vuz::VertexAttribute>(vuz::VertexAttributes::Usage::Position, 2, "a_position"),
            vuz::make<vuz::VertexAttribute>(vuz::VertexAttributes::Usage::TexCoords, 2, "a_texCoord0")});
    float w = static_cast<float>(width), h = static_cast<float>(height);
    const float vertices[] = {0, 0, 0, 0, w, 0, 1, 0, w, h, 1, 1, 0, h, 0, 1};
    quad->setVertices(vertices);
    return quad;
}

void GameScreen::resume() {
    AnimatedScreen::resume();
    HUD::getInstance().resume();
}

} // namespace zerel
