/*
 * Puts a real HUD over a world with a fake mode and a fake player, and lets a test drive it by
 * time, touch and pictures. The base fixture is made without media so that the asset folders can
 * be swapped before the media manager starts. A test calls build first, since run, tap, tapOn and
 * draw work on the HUD it creates. Taps enter through the stage as screen coordinates, and draw
 * and save turn the GL frame into PNG files.
 */
#include "support/game/HudFixture.h"

#include <filesystem>

#include "engine/HUD/HUD.h"
#include "engine/HUD/ItemMenu.h"
#include "engine/HUD/ItemSlot.h"
#include "engine/HUD/Resource.h"
#include "engine/HUD/Slot.h"
#include "engine/graphics/TileSprite.h"
#include "engine/managers/MM.h"
#include "engine/menu/GameMenu.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/utils/Timer.h"

namespace zerel::test {

namespace fs = std::filesystem;

// The earlier input is remembered before it is replaced, and the destructor puts it back.
// Vuz::input is a raw pointer, so it must not outlive this fixture's input member.
HudFixture::HudFixture(bool saTiles) : base(saTiles, false), previousInput_(vuz::Vuz::input) {
    vuz::Vuz::input = input.get();
    // The real art and texts in place of the drawn stand-ins; the sounds stay the fixture's.
    for (const char *folder : {"data", "font", "i18n", "shader"}) {
        fs::remove_all(base.files.internalRoot() / folder);
        fs::create_directory_symlink(fs::path(ZEREL_ASSETS) / folder, base.files.internalRoot() / folder);
    }
    // From here on these are the steps the base constructor skipped, in the same order.
    MM::INSTANCE().init(&base.game);
    Tile::resize(false);
    base.world = vuz::make<World>();
    World::I = base.world;
    mode = vuz::make<FakeMode>();
    base.world->mode = mode;
    player = vuz::make<FakePlayer>();
    base.world->player = player;
    base.world->turn = World::TurnState::WAITING_FOR_PLAYER;
}

// Without a cooldown the usable flag decides alone. With one, both must agree, so usable = true
// still gives false while the cooldown is unavailable.
bool FakeAbility::isUsable() {
    return usable && (!cooldown || cooldown->isAvaliable(0));
}

void FakePlayer::activateAbility(Ability *ability) {
    calls.push_back("activateAbility");
    targeting = ability;
    // Slots are matched by the address of the item's basic ability. An ability that no slot's item
    // has as its basic one becomes the targeting but leaves the slot in use unchanged.
    for (auto &slot : HUD::itemSlots)
        if (slot->getItem() && slot->getItem()->basicAbility.get() == ability)
            HUD::getInstance().setSlotInUse(slot.get());
}

vuz::Ref<FakeItem> HudFixture::item(const std::string &key, const vuz::Ref<Resource> &resource) {
    auto made = vuz::make<FakeItem>();
    made->key = key;
    made->graphic = vuz::make<TileSprite>();
    made->graphic->set(std::string("item_" + key), vuz::Color::WHITE);
    made->basicAbility = vuz::make<FakeAbility>();
    // The list and basicAbility share one object, so a change made through either shows in both.
    made->abilities.push_back(made->basicAbility);
    made->resource = resource;
    return made;
}

// Runs before the base fixture's destructor, so the HUD goes while the world and the GL context
// still exist.
HudFixture::~HudFixture() {
    HUD::reset();
    Slot::NO_ITEM_HINT = nullptr;
    base.world->player = nullptr;
    base.world->mode = nullptr;
    vuz::Vuz::input = previousInput_;
    // The slots' press gestures started the timer thread; end it now rather than as the process exits.
    vuz::Timer::reset();
}

// Size and insets are set before HUD::create, which is handed only the game.
HUD &HudFixture::build(int width, int height, std::array<float, 2> insets) {
    base.scope.graphics.width = width;
    base.scope.graphics.height = height;
    base.game.insets = insets;
    HUD &hud = HUD::create(&base.game);
    // The game screen has been shown: its cover is gone.
    hud.fadeInGameScreen();
    run(0.25f);
    return hud;
}

// A started step is run whole: 0.02 s makes two steps of 1/60 s, and zero makes none.
void HudFixture::run(float seconds) {
    HUD &hud = HUD::getInstance();
    for (float t = 0; t < seconds; t += 1 / 60.0f)
        hud.stage->act(1 / 60.0f);
}

void HudFixture::tap(float x, float y) {
    HUD &hud = HUD::getInstance();
    // Screen y runs downwards, so it is flipped against the height given to build: at height 320,
    // stage point (100, 50) becomes screen point (100, 270). Fractions are cut off.
    int sx = static_cast<int>(x), sy = base.scope.graphics.height - static_cast<int>(y);
    hud.stage->touchDown(sx, sy, 0, 0);
    hud.stage->touchUp(sx, sy, 0, 0);
}

vuz::Vector2 HudFixture::onStage(vuz::Actor &actor, float x, float y) {
    vuz::Vector2 point(x, y);
    actor.localToStageCoordinates(point);
    return point;
}

void HudFixture::tapOn(vuz::Actor &actor) {
    HUD &hud = HUD::getInstance();
    // Tables are laid out before the centre is taken, since the actor's position may be out of
    // date until then. Either menu may be absent.
    hud.rootTable->validate();
    hud.slotsTable->validate();
    if (hud.gameMenu) hud.gameMenu->validate();
    if (hud.itemMenu) hud.itemMenu->validate();
    auto centre = onStage(actor, actor.getWidth() / 2, actor.getHeight() / 2);
    tap(centre.x, centre.y);
}

int HudFixture::plays(const std::string &sound) {
    int count = 0;
    // Each recorded volume counts as one play. The slash in the suffix keeps a sound from also
    // matching a longer name that ends the same way.
    for (auto &made : base.audio.sounds())
        if (made->path.ends_with("/" + sound + ".mp3")) count += static_cast<int>(made->volumes.size());
    return count;
}

std::vector<uint32_t> HudFixture::draw(const std::string &name, bool withBoard) {
    auto &gl = base.scope.context.gl();
    gl.glClearColor(0, 0, 0, 1);
    // 0x4000 is GL_COLOR_BUFFER_BIT.
    gl.glClear(0x4000);
    if (withBoard && base.world->level) {
        // The board as the world draws it, fitted into the area above the slot strip.
        vuz::SpriteBatch batch;
        // Shifts the view so that the board's origin lands at pixel 16 across and 4 above the
        // strip: with a strip 40 high, that is (16, 44). The HUD is drawn afterwards and so lies
        // on top.
        batch.getProjectionMatrix().setToOrtho2D(-16, -HUD::getInstance().getBottomTableHeight() - 4, 256, 320);
        batch.begin();
        base.world->level->render(batch, 0);
        batch.end();
        batch.dispose();
    }
    HUD::getInstance().stage->draw();
    return save(name);
}

std::vector<uint32_t> HudFixture::save(const std::string &name) {
    return save(name, base.scope.context.pixels());
}

// Needs at least 256 * 320 pixels. Row 0, the bottom one, is written to picture row 319, while the
// returned pixels keep their order.
std::vector<uint32_t> HudFixture::save(const std::string &name, const std::vector<uint32_t> &pixels) {
    int w = 256, h = 320;
    auto picture = vuz::make<vuz::Pixmap>(w, h, vuz::Pixmap::Format::RGBA8888);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            picture->drawPixel(x, h - 1 - y, static_cast<int32_t>(pixels[static_cast<size_t>(y) * w + x]));
    fs::create_directories(ZEREL_SCREENSHOT_DIR);
    vuz::PixmapIO::writePNG(base.files.absolute(std::string(ZEREL_SCREENSHOT_DIR) + "/" + name + ".png"), *picture);
    return pixels;
}

} // namespace zerel::test
