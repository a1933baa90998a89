/*
 * Writes a set of small drawn assets to a temporary folder, then brings up the media manager, the
 * tile metrics and the world over them. The region tables feed writeAtlas, which turns each entry
 * into both a filled rectangle on a PNG page and a matching entry in the atlas text, so a drawn
 * region can be told by its colour. Construction goes from files to media to world. Destruction
 * lets the world go first and then empties the static containers, while the application and GL
 * members are still alive.
 */
#include "support/game/GameFixture.h"

#include "support/game/MemoryPreferences.h"

#include "engine/PathFinder.h"
#include "engine/ai/Mind.h"
#include "engine/entity/Entity.h"
#include "engine/managers/MM.h"
#include "engine/tile/Terrain.h"
#include "engine/tile/Tile.h"
#include "engine/world/Level.h"
#include "engine/world/World.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/Texture.h"
#include "vuz/utils/Text.h"

namespace zerel::test {


// Indexing the map inserts an empty reference for a new name, which the null test then fills.
// Later requests for that name get the same store, so what one caller writes the next one reads.
vuz::Ref<vuz::Preferences> GameApplication::getPreferences(const std::string &name) {
    auto &store = stores_[name];
    if (!store) store = std::make_shared<MemoryPreferences>();
    return store;
}

const std::vector<GameFixture::Region> &GameFixture::mainRegions() {
    static const std::vector<Region> regions = [] {
        std::vector<Region> list;
        int x = 0, y = 0;
        // Places frames from left to right and wraps once x reaches 240, which gives twelve to a
        // row. The thirteenth entry, tile_liquid 1, therefore lands at (0, 20). The order of the
        // calls sets the positions, and the rows must stay inside the 256-pixel page that
        // writeAtlas makes.
        auto add = [&](const std::string &name, int index, uint32_t rgba) {
            list.push_back({name, index, x, y, 20, 20, rgba});
            x += 20;
            if (x >= 240) {
                x = 0;
                y += 20;
            }
        };
        add("unknown", -1, 0xff00ffff);
        add("1x1", -1, 0xffffffff);
        add("tile_base", -1, 0x808080ff);
        add("tile_floor", 0, 0x604020ff);
        add("tile_floor", 1, 0x604021ff);
        add("tile_floor_large", 0, 0x604022ff);
        add("tile_grass", 0, 0x00a000ff);
        add("tile_grass", 1, 0x00a001ff);
        add("tile_reeds", -1, 0x40a000ff);
        add("tile_wall", -1, 0x404040ff);
        add("tile_brick", -1, 0x803030ff);
        add("tile_liquid", 0, 0xff4000ff);
        add("tile_liquid", 1, 0xff4001ff);
        add("tile_liquid_large", 0, 0xff4002ff);
        add("tile_liquid_large", 1, 0xff4003ff);
        add("tile_ice", -1, 0xa0ffffff);
        add("tile_overlay", -1, 0xffffffff);
        add("tile_overlay_large", -1, 0xfffffeff);
        // The frame number sets the red byte: frame 0 is 0x1000ffff and frame 3 is 0x4000ffff.
        for (int i = 0; i < 4; i++)
            add("hero", i, 0x0000ff00u | static_cast<uint32_t>(0x10 * (i + 1)) << 24 | 0xff);
        // Here the frame number goes into the blue byte, from 0xffff00ff for frame 0 to 0xffff04ff
        // for frame 4, so the frames look alike but read back as different values.
        for (int i = 0; i < 5; i++)
            add("bash", i, 0xffff0000u | static_cast<uint32_t>(i) << 8 | 0xff);
        for (int i = 0; i < 3; i++)
            add("blood", i, 0xa00000ffu + static_cast<uint32_t>(i << 8));
        for (int i = 0; i < 3; i++)
            add("fireball", i, 0xff8000ffu + static_cast<uint32_t>(i << 8));
        add("pair", 0, 0x111111ff);
        add("pair", 1, 0x222222ff);
        // The warrior's paper doll, its tombstone, the selection outline and the tutorial's hand.
        uint32_t shade = 0x30;
        // shade grows before it is used, so doll_body gets 0x000038ff and the fifteenth name,
        // ui_hand_large, gets 0x0000a8ff. Ten more names would fit before the value spills out of
        // the blue byte.
        for (const char *name : {"doll_body", "doll_body_fleece", "doll_robe", "doll_helm", "doll_crown",
                                 "doll_fullarm", "doll_shortarm", "doll_spear", "doll_staff", "doll_staff_cd",
                                 "dung_tombstone", "tile_outline", "tile_outline_large", "ui_hand", "ui_hand_large"})
            add(name, -1, 0x000000ffu | (shade += 8) << 8);
        return list;
    }();
    return regions;
}

const std::vector<GameFixture::Region> &GameFixture::currentArtRegions() {
    // One row of frames in steps of 32, ending at x 192. sa_only has no counterpart in the main
    // atlas, while the other names occur in both with different colours or sizes.
    static const std::vector<Region> regions = {
        {"tile_floor", 0, 0, 0, 32, 38, 0xc08040ff},    {"tile_overlay", -1, 32, 0, 32, 38, 0xffffffff},
        {"tile_base", -1, 64, 0, 32, 38, 0x909090ff},   {"tile_liquid", 0, 96, 0, 32, 38, 0xff6000ff},
        {"tile_liquid", 1, 128, 0, 32, 38, 0xff6001ff}, {"sa_only", -1, 160, 0, 32, 38, 0x123456ff},
    };
    return regions;
}

GameFixture::GameFixture(bool saTiles, bool initMedia) {
    game.saTiles = saTiles;
    game.prefs = std::make_shared<MemoryPreferences>();
    writeAssets();
    // Stops with the files written and world still null, so that assets can be replaced before the
    // media manager starts. HudFixture does this and then carries out the remaining steps itself.
    if (!initMedia) return;
    MM::INSTANCE().init(&game);
    Tile::resize(false);
    // The world needs the media manager (its background) and GL (its batch).
    world = vuz::make<World>();
    World::I = world;
}

GameFixture::~GameFixture() {
    World::I = nullptr;
    world = nullptr;
    Entity::M.clear();
    Mind::M.clear();
    Level::sortedTileList().clear();
    PathFinder::INSTANCE().tiles.clear();
    PathFinder::INSTANCE().Q.clear();
    PathFinder::INSTANCE().openSet.clear();
    Terrain::resetArt();
    MM::reset();
    game.saTiles = true;
    Tile::large = false;
    vuz::Texture::clearAllTextures(&app);
}

// The flag goes first, as neither of the two calls after it is told which art is meant.
void GameFixture::setSaTiles(bool on) {
    game.saTiles = on;
    Terrain::resetArt();
    Tile::resize(false);
}

// Needs a world, so a fixture made without media must be given one first. The new level replaces
// any earlier one in world->level.
vuz::Ref<Level> GameFixture::buildLevel(const LevelLayout *layout) {
    world->level = Level::createAndSetLayout(world.get(), layout);
    return world->level;
}

// The kind must match exactly. A line with tag "a" and message "b" comes back as "a: b", and the
// recorded order is kept.
std::vector<std::string> GameFixture::lines(const std::string &kind) {
    std::vector<std::string> out;
    for (auto &line : app.lines())
        if (line.kind == kind) out.push_back(line.tag + ": " + line.message);
    return out;
}

void GameFixture::writeAtlas(const std::string &atlasName, const std::string &pageName,
                             const std::vector<Region> &regions) {
    auto page = vuz::make<vuz::Pixmap>(256, 256, vuz::Pixmap::Format::RGBA8888);
    std::string text = "\n" + pageName + "\nsize: 256, 256\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n";
    for (auto &region : regions) {
        // The cast keeps the bits: 0xff00ffff turns negative as an int32_t but still holds the
        // same four colour bytes.
        page->setColor(static_cast<int32_t>(region.rgba));
        page->fillRectangle(region.x, region.y, region.w, region.h);
        // For tile_base in the main atlas this adds the name, xy 40, 0, size 20, 20 and index -1.
        // Picture and text are made from the same region, so they agree on the rectangle.
        text += region.name + "\n  xy: " + vuz::toText(region.x) + ", " + vuz::toText(region.y) +
                "\n  size: " + vuz::toText(region.w) + ", " + vuz::toText(region.h) +
                "\n  index: " + vuz::toText(region.index) + "\n";
    }
    vuz::test::TempFiles::put(files.internalRoot() / "data" / atlasName, text);
    vuz::PixmapIO::writePNG(files.absolute((files.internalRoot() / "data" / pageName).string()), *page);
}

void GameFixture::writeAssets() {
    writeAtlas("packed.atlas", "packed.png", mainRegions());
    writeAtlas("packed_sa.atlas", "packed_sa.png", currentArtRegions());
    // The content is plain text, so these files suit only an audio service that does not decode
    // them.
    for (const char *name : MM::SOUNDS)
        vuz::test::TempFiles::put(files.internalRoot() / "sound" / (std::string(name) + ".mp3"), "not decoded");
    vuz::test::TempFiles::put(files.internalRoot() / "music" / "music.mp3", "not decoded");
    // The root bundle holds all the keys. The two language bundles below hold only
    // ENTITY_FLOOR_NAME, so any other key has to come from the root text.
    vuz::test::TempFiles::put(files.internalRoot() / "i18n" / "bundle.properties",
                              "ENTITY_FLOOR_NAME=Floor\nENTITY_FLOOR_DESC=Plain ground.\n"
                              "ENTITY_LAVA_NAME=Lava\nENTITY_LAVA_DESC=Burns.\nGREETING=Hello {0}\n");
    vuz::test::TempFiles::put(files.internalRoot() / "i18n" / "bundle_de.properties", "ENTITY_FLOOR_NAME=Boden\n");
    vuz::test::TempFiles::put(files.internalRoot() / "i18n" / "bundle_pt_BR.properties", "ENTITY_FLOOR_NAME=Chao\n");
    // Describes one glyph, character 65 (A), 3 by 5 pixels in the corner of the page. The page
    // name, the 16 by 16 size and the glyph's rectangle must agree with the picture drawn below.
    vuz::test::TempFiles::put(files.internalRoot() / "font" / "quellinia.fnt",
                              "info face=\"q\" size=8 bold=0 italic=0 padding=0,0,0,0 spacing=0,0\n"
                              "common lineHeight=8 base=6 scaleW=16 scaleH=16 pages=1\n"
                              "page id=0 file=\"quellinia.png\"\n"
                              "chars count=1\n"
                              "char id=65 x=0 y=0 width=3 height=5 xoffset=0 yoffset=1 xadvance=4 page=0\n");
    auto glyphs = vuz::make<vuz::Pixmap>(16, 16, vuz::Pixmap::Format::RGBA8888);
    glyphs->setColor(0xffffffff);
    glyphs->fillRectangle(0, 0, 3, 5);
    vuz::PixmapIO::writePNG(files.absolute((files.internalRoot() / "font" / "quellinia.png").string()), *glyphs);
}

} // namespace zerel::test
