/*
 * Runs the board's screen: show sizes the buffers and routes input, then each render picks one of
 * two paths. Normally the world and the HUD advance and draw; under a settled menu one captured
 * picture is drawn instead with the panel over it. Either path ends in fbo when useFBO is set, and
 * a textured quad then brings it to the display. The captured picture is dropped wherever it could
 * go stale: on resize, on a new HUD, on hiding and as soon as the still condition fails.
 */
#include "engine/GameScreen.h"

#include "engine/HUD/HUD.h"
#include "engine/KeyHandler.h"
#include "engine/ZerelGame.h"
#include "engine/common/L.h"
#include "engine/menu/GameMenu.h"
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
#include "vuz/graphics/g2d/Batch.h"
#include "vuz/graphics/glutils/FrameBuffer.h"
#include "vuz/graphics/glutils/ShaderProgram.h"
#include "vuz/scenes/scene2d/ui/Image.h"
#include "vuz/scenes/scene2d/ui/Table.h"
#include "vuz/utils/BufferUtils.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Text.h"

namespace zerel {

// Only the shader is made here. The frame buffer and the quad depend on the window size, so resize
// makes them, and render has to cope with a null fbo until then.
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
    // The resize comes first because it creates what render draws into, and takeInput sets the hud
    // pointer that the next two lines use.
    resize(vuz::Vuz::graphics->getWidth(), vuz::Vuz::graphics->getHeight());
    takeInput();
    hud->updateGameMenu();
    hud->fadeInGameScreen();
}

// The captured picture shows the old display, and both hud and the input chain still refer to it,
// so all three are renewed here.
vuz::Ref<vuz::Screen> GameScreen::remadeForNewHud() {
    dropBoardUnderMenu();
    takeInput();
    return nullptr;
}

void GameScreen::takeInput() {
    hud = &HUD::getInstance();
    // The multiplexer offers an event to each processor in turn and stops at the first that
    // returns true. HudStage returns true for touches while a game menu is visible, which keeps
    // them from the board.
    auto input = vuz::make<vuz::InputMultiplexer>();
    vuz::Vuz::input->setInputProcessor(input);
    input->addProcessor(hud->stage);
    input->addProcessor(World::getNotNullInstance().gestureDector);
    input->addProcessor(vuz::make<KeyHandler>(game));
}

void GameScreen::render(float delta) {
    HUD &display = HUD::getInstance();
    bool still = boardStillUnderMenu(display);
    bool built = false;
    if (!still) {
        dropBoardUnderMenu();
    } else if (!boardUnderMenu) {
        // Done before fbo is begun, since it binds a frame buffer of its own and then puts the
        // former binding back.
        drawBoardUnderMenu(display, delta);
        built = true;
    }
    auto *gl = vuz::Vuz::gl;
    gl->glClearColor(0.1f, 0.1f, 0.1f, 1);
    gl->glClear(vuz::GL20::GL_COLOR_BUFFER_BIT);
    if (useFBO) {
        if (!fbo) return;
        fbo->begin();
    }
    if (still) {
        // The frame that drew the picture has already advanced the HUD.
        if (!built) display.stage->act(delta);
        drawMenuOverBoard(display);
    } else {
        World::getNotNullInstance().render(delta);
        display.render(delta);
    }
    if (useFBO) {
        fbo->end();
        fbo->getColorBufferTexture()->bind();
        shader->bind();
        shader->setUniformMatrix("u_projTrans", display.stage->getCamera().combined);
        // The sampler reads texture unit 0, where the colour texture was bound just above.
        shader->setUniformi("u_texture", 0);
        fullScreenQuad->render(*shader, vuz::GL20::GL_TRIANGLE_FAN, 0, 4);
    }
}

bool GameScreen::boardStillUnderMenu(HUD &display) const {
    if (!display.gameMenuVisible || !display.gameMenu || !display.gameMenu->dimTable) return false;
    vuz::Table &dim = *display.gameMenu->dimTable;
    // Still only once the dimming has faded fully in and no screen fade is under way or over it.
    if (!dim.isVisible() || dim.hasActions() || dim.getColor().a < 1) return false;
    // The world quad is the lowest actor, so once at rest it is simply part of the picture and
    // only running actions matter. The screen quad lies above the menu and drawMenuOverBoard does
    // not draw it, so its being visible is enough to rule the picture out.
    if (display.fadeScreenQuad->isVisible() || display.fadeWorldQuad->hasActions()) return false;
    // Between the player's moves the board waits on input, which the menu takes.
    World *world = World::I.get();
    return world && world->turn == World::TurnState::WAITING_FOR_PLAYER;
}

void GameScreen::drawBoardUnderMenu(HUD &display, float delta) {
    // As many pixels as the screen has, so a dense display keeps the board as sharp as the full frame.
    int width = vuz::Vuz::graphics->getBackBufferWidth(), height = vuz::Vuz::graphics->getBackBufferHeight();
    if (width <= 0 || height <= 0) return;
    // Drawing goes back to the target bound now, which need not be the one the frame buffers take as the screen.
    auto *gl = vuz::Vuz::gl;
    // Sixteen bytes make room for four ints; the query fills the first, which is read back at the
    // end.
    auto bound = vuz::BufferUtils::newByteBuffer(16)->asIntBuffer();
    gl->glGetIntegerv(vuz::GL20::GL_FRAMEBUFFER_BINDING, bound.get());
    boardUnderMenu = vuz::make<vuz::FrameBuffer>(vuz::Pixmap::Format::RGBA8888, width, height, false);
    boardUnderMenu->getColorBufferTexture()->setFilter(vuz::Texture::TextureFilter::Nearest,
                                                       vuz::Texture::TextureFilter::Nearest);
    boardUnderMenu->begin();
    gl->glClearColor(0.1f, 0.1f, 0.1f, 1);
    gl->glClear(vuz::GL20::GL_COLOR_BUFFER_BIT);
    World::getNotNullInstance().render(delta);
    GameMenu &menu = *display.gameMenu;
    menu.setVisible(false);
    display.render(delta);
    menu.setVisible(true);
    boardUnderMenu->end();
    gl->glBindFramebuffer(vuz::GL20::GL_FRAMEBUFFER, bound->get(0));
}

void GameScreen::drawMenuOverBoard(HUD &display) {
    vuz::Stage &stage = *display.stage;
    vuz::Camera &camera = stage.getCamera();
    camera.update();
    vuz::Batch &batch = stage.getBatch();
    batch.setProjectionMatrix(camera.combined);
    batch.begin();
    if (boardUnderMenu) {
        // The picture is opaque: nothing under it needs blending.
        batch.disableBlending();
        batch.setColor(vuz::Color::WHITE);
        // Frame buffer rows start at the bottom, so v runs from 0 at the bottom to 1 at the top.
        // The coordinates usual for a loaded image would turn the picture upside down.
        batch.draw(boardUnderMenu->getColorBufferTexture(), 0, 0, stage.getWidth(), stage.getHeight(), 0, 0, 1, 1);
        // The batch is shared with the stage and the panel has translucent parts, so blending must
        // be on again before anything else is drawn.
        batch.enableBlending();
    }
    // The dimming table lies at the stage's origin, so the panel draws in stage coordinates.
    GameMenu &menu = *display.gameMenu;
    if (menu.isVisible()) menu.draw(batch, menu.dimTable->getColor().a);
    batch.end();
}

// May be called at any time, also with no picture held. The next still frame captures a new one.
void GameScreen::dropBoardUnderMenu() {
    if (!boardUnderMenu) return;
    boardUnderMenu->dispose();
    boardUnderMenu = nullptr;
}

void GameScreen::hide() {
    AnimatedScreen::hide();
    dropBoardUnderMenu();
}

void GameScreen::dispose() {
    AnimatedScreen::dispose();
    dropBoardUnderMenu();
}

// The HUD is resized even off the buffered path. The old frame buffer is disposed before its
// replacement is made, so its GL objects do not pile up while a window is dragged.
void GameScreen::resize(int width, int height) {
    L::debug(this, "resize " + vuz::toText(width) + ", " + vuz::toText(height));
    HUD::getInstance().resize(width, height);
    // The picture behind an open menu is drawn again at the new size.
    dropBoardUnderMenu();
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
    // Each corner is x, y, u, v, going round the rectangle as a triangle fan needs. For 800 by 600
    // they are (0, 0, 0, 0), (800, 0, 1, 0), (800, 600, 1, 1) and (0, 600, 0, 1), in the stage's
    // pixel units.
    const float vertices[] = {0, 0, 0, 0, w, 0, 1, 0, w, h, 1, 1, 0, h, 0, 1};
    quad->setVertices(vertices);
    return quad;
}

void GameScreen::resume() {
    AnimatedScreen::resume();
    HUD::getInstance().resume();
}

} // namespace zerel
