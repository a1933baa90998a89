// The game's asset set, read the way the game reads it: both atlases, the pixel fonts and the seven language
// bundles through the engine's own readers, checked against the one list of names the game asks for
// (assets-src/names.txt). The contact sheets of both atlases land in the build folder for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/TempDir.h"
#include "support/TempFiles.h"
#include "support/TestGraphics.h"
#include "support/gl/GLContext.h"
#include "vuz/Vuz.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Color.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/Pixmap.h"
#include "vuz/graphics/PixmapIO.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/graphics/g2d/SpriteBatch.h"
#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/utils/I18NBundle.h"
#include "vuz/utils/Locale.h"
#include "vuz/utils/Text.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;
using test::GLContext;
using test::TempDir;
using test::TempFiles;
using test::TestGraphics;
using Regions = Array<Ref<TextureAtlas::AtlasRegion>>;

const fs::path ASSETS = ZEREL_ASSETS;
// The contact sheets' size.
constexpr int WIDTH = 1600, HEIGHT = 2600;

std::string readAll(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Ref<FileHandle> asset(const std::string &path) {
    return make<FileHandle>((ASSETS / path).string());
}

struct Region {
    std::string atlas, name;
    int frames = 1;
};

// The list the generator reads; its format is described at its top.
struct Names {
    std::vector<std::string> files, sounds;
    std::vector<Region> regions;
    std::vector<std::pair<std::string, int>> keys;

    Names() {
        std::istringstream in(readAll(fs::path(ZEREL_ASSET_SOURCES) / "names.txt"));
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind, a, b, c;
            words >> kind >> a >> b >> c;
            if (kind == "file") files.push_back(a);
            if (kind == "sound") sounds.push_back(a);
            if (kind == "region") regions.push_back({a, b, c.empty() ? 1 : std::stoi(c)});
            if (kind == "key") keys.emplace_back(a, b.empty() ? 0 : std::stoi(b));
        }
    }
};

const Names &names() {
    static const Names list;
    return list;
}

// The current art's board sprites are 32 x 38; its effects 48 x 48; the large board's ground 40 x 34 and its
// hand 40 x 42. Pictures that are not board sprites (pips, portraits of the menus) have their own sizes.
std::pair<int, int> currentArtSize(const std::string &name) {
    static const std::set<std::string> effects{"bash", "blood", "explosion", "fall", "fireball"};
    if (effects.count(name)) return {48, 48};
    if (name == "ui_hand_large") return {40, 42};
    if (name.size() > 6 && name.substr(name.size() - 6) == "_large") return {40, 34};
    if (name.rfind("ui_", 0) == 0 && name != "ui_player" && name != "ui_fleece" && name != "ui_victory" &&
        name != "ui_dead" && name != "ui_achieve" && name != "ui_hand")
        return {0, 0};
    return {32, 38};
}

class GameAssetSetTest : public ::testing::Test {
protected:
    GameAssetSetTest() : context_(GLContext::ES3, WIDTH, HEIGHT), graphics_(WIDTH, HEIGHT) {}

    GLContext context_;
    TestGraphics graphics_;
    TempFiles files_;
};

TEST_F(GameAssetSetTest, EveryNamedFileAndSoundExists) {
    ASSERT_EQ(names().sounds.size(), 24u);
    for (const std::string &file : names().files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::is_regular_file(ASSETS / file));
        EXPECT_GT(fs::file_size(ASSETS / file), 0u);
    }
    // MPEG audio: an ID3 tag or a frame sync at the start; the track must stay small enough to ship.
    std::vector<std::string> audio{"music/music.mp3"};
    for (const std::string &sound : names().sounds)
        audio.push_back("sound/" + sound + ".mp3");
    for (const std::string &file : audio) {
        SCOPED_TRACE(file);
        const std::string bytes = readAll(ASSETS / file);
        ASSERT_GT(bytes.size(), 200u);
        const bool id3 = bytes.compare(0, 3, "ID3") == 0;
        const bool sync = static_cast<unsigned char>(bytes[0]) == 0xFF && (bytes[1] & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || sync);
        EXPECT_LT(bytes.size(), 400u * 1024);
    }
}

TEST_F(GameAssetSetTest, EveryRegionResolvesWithItsFramesInTheAtlasItsLookupSearches) {
    TextureAtlas current(asset("data/packed_sa.atlas"));
    TextureAtlas legacy(asset("data/packed.atlas"));
    // The media manager falls back on this one for any name it cannot find.
    ASSERT_NE(legacy.findRegion("unknown"), nullptr);
    for (const Region &region : names().regions) {
        SCOPED_TRACE(region.name + " in " + region.atlas);
        std::vector<TextureAtlas *> atlases;
        if (region.atlas != "main") atlases.push_back(&current);
        if (region.atlas != "sa") atlases.push_back(&legacy);
        for (TextureAtlas *atlas : atlases) {
            Ref<Regions> frames = atlas->findRegions(region.name);
            ASSERT_EQ(frames->size, region.frames);
            for (int32_t i = 0; i < frames->size; i++) {
                const Ref<TextureAtlas::AtlasRegion> &frame = frames->items[i];
                EXPECT_EQ(frame->index, region.frames == 1 ? -1 : i);
                if (atlas == &current) {
                    auto [width, height] = currentArtSize(region.name);
                    if (width > 0) {
                        EXPECT_EQ(frame->regionWidth, width);
                        EXPECT_EQ(frame->regionHeight, height);
                    }
                } else if (region.atlas == "both") {
                    // The legacy art shows a frame's top-left 15 x 16 (or 16 x 15): nothing may hang outside.
                    EXPECT_LE(frame->regionWidth, 16);
                    EXPECT_LE(frame->regionHeight, 17);
                }
            }
        }
    }
    current.dispose();
    legacy.dispose();
}

// Animation rules of the board's sprites: two frames mean random flicker, so only the art meant to flicker
// (the liquids) has two; the HUD's pointing hand runs through at least four.
TEST_F(GameAssetSetTest, FrameCountsFollowTheAnimationRules) {
    for (const Region &region : names().regions) {
        SCOPED_TRACE(region.name);
        if (region.frames == 2) {
            EXPECT_NE(region.name.find("liquid"), std::string::npos);
        }
        if (region.name == "hud_slot_hand" || region.name.rfind("ui_hand", 0) == 0) {
            EXPECT_GE(region.frames, 4);
        }
    }
}

// The HUD cuts an item's slot picture out of its board sprite: the 24 x 24 square from (4, 12) in the current
// art. The picture must lie in that square.
TEST_F(GameAssetSetTest, ItemPicturesLieInTheSlotSquare) {
    TextureAtlas current(asset("data/packed_sa.atlas"));
    Pixmap page(asset("data/packed_sa.png"));
    for (const Region &region : names().regions) {
        if (region.name.rfind("item_", 0) != 0 || region.atlas == "main") continue;
        SCOPED_TRACE(region.name);
        Ref<TextureAtlas::AtlasRegion> found = current.findRegion(region.name);
        ASSERT_NE(found, nullptr);
        int inside = 0, outside = 0;
        for (int y = 0; y < found->regionHeight; y++)
            for (int x = 0; x < found->regionWidth; x++) {
                const bool opaque = (page.getPixel(found->getRegionX() + x, found->getRegionY() + y) & 0xFF) != 0;
                const bool square = x >= 4 && x < 28 && y >= 12 && y < 36;
                (square ? inside : outside) += opaque ? 1 : 0;
            }
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
    }
    current.dispose();
}

// The hints name an eye: the inspect button shows one, mirrored left to right and top to bottom, with a pupil in its
// middle apart from its outline.
TEST_F(GameAssetSetTest, TheInspectButtonIsAnEye) {
    TextureAtlas legacy(asset("data/packed.atlas"));
    Pixmap page(asset("data/packed.png"));
    Ref<TextureAtlas::AtlasRegion> eye = legacy.findRegion("menu_inspect");
    ASSERT_NE(eye, nullptr);
    const int w = eye->regionWidth, h = eye->regionHeight;
    auto opaque = [&](int x, int y) {
        return (page.getPixel(eye->getRegionX() + x, eye->getRegionY() + y) & 0xFF) != 0;
    };
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            SCOPED_TRACE(::testing::Message() << x << ", " << y);
            EXPECT_EQ(opaque(x, y), opaque(w - 1 - x, y));
            EXPECT_EQ(opaque(x, y), opaque(x, h - 1 - y));
        }
    // Across the middle: outline, the eye's white, pupil.
    EXPECT_TRUE(opaque(0, h / 2));
    EXPECT_FALSE(opaque(1, h / 2));
    EXPECT_TRUE(opaque(w / 2, h / 2));
    legacy.dispose();
}

const std::vector<std::pair<std::string, Locale>> &locales() {
    static const std::vector<std::pair<std::string, Locale>> all{
        {"", Locale()},        {"_de", Locale("de")},          {"_fr", Locale("fr")},
        {"_pl", Locale("pl")}, {"_pt_BR", Locale("pt", "BR")}, {"_pt_PT", Locale("pt", "PT")},
        {"_ru", Locale("ru")}};
    return all;
}

std::vector<Value> argumentsFor(int count) {
    std::vector<Value> args;
    for (int i = 0; i < count; i++)
        args.emplace_back(7 + i);
    return args;
}

// Every key in every language: the bundle of that language itself (not a parent) answers, the text is not the
// key, every placeholder is filled, and the translations are written, not copied from English.
TEST_F(GameAssetSetTest, EveryKeyHasATextInEachOfTheSevenLanguages) {
    Ref<I18NBundle> english = I18NBundle::createBundle(asset("i18n/bundle"), Locale());
    for (const auto &[suffix, locale] : locales()) {
        SCOPED_TRACE("bundle" + suffix);
        Ref<I18NBundle> bundle = I18NBundle::createBundle(asset("i18n/bundle"), locale);
        EXPECT_EQ(bundle->getLocale(), locale);
        int same = 0;
        for (const auto &[key, arguments] : names().keys) {
            SCOPED_TRACE(key);
            const std::string text = bundle->format(key, argumentsFor(arguments));
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text, key);
            EXPECT_EQ(text.find('{'), std::string::npos);
            // The formatter turns the file's doubled apostrophes back into one.
            EXPECT_EQ(text.find("''"), std::string::npos);
            for (int i = 0; i < arguments; i++)
                EXPECT_NE(text.find(std::to_string(7 + i)), std::string::npos);
            if (!suffix.empty() && text == english->format(key, argumentsFor(arguments))) same++;
        }
        // Short words such as "OK" may read the same in another language; most texts may not.
        EXPECT_LT(same, static_cast<int>(names().keys.size()) / 10);
    }
}

TEST_F(GameAssetSetTest, TheFontHasEveryGlyphOfEveryTextAndTheSpecialCharacters) {
    BitmapFont font(asset("font/quellinia.fnt"));
    BitmapFont::BitmapFontData &data = font.getData();
    ASSERT_NE(data.missingGlyph, nullptr);
    for (char16_t special : std::u16string(u"\u00B7\u221E\u00D7"))
        EXPECT_TRUE(data.hasGlyph(special)) << static_cast<int>(special);
    for (const auto &[suffix, locale] : locales()) {
        Ref<I18NBundle> bundle = I18NBundle::createBundle(asset("i18n/bundle"), locale);
        for (const auto &[key, arguments] : names().keys)
            for (char16_t ch : toUtf16(bundle->format(key, argumentsFor(arguments)))) {
                if (ch >= u' ') {
                    EXPECT_TRUE(data.hasGlyph(ch))
                        << "bundle" << suffix << " " << key << " U+" << std::hex << static_cast<int>(ch);
                }
            }
    }
    // The language picker shows each language's own name.
    for (char16_t ch : toUtf16("English Deutsch Français Polski Português (BR) Русский"))
        EXPECT_TRUE(data.hasGlyph(ch));
    font.dispose();

    BitmapFont small(asset("font/quellin.fnt"));
    EXPECT_TRUE(small.getData().hasGlyph(u'A'));
    small.dispose();
}

// Every region of an atlas at twice its size, frame by frame, with its name under it.
void contactSheet(const std::string &atlasFile, int scale) {
    TextureAtlas atlas(asset(atlasFile));
    BitmapFont font(asset("font/quellinia.fnt"));
    Vuz::gl->glClearColor(0.15f, 0.15f, 0.2f, 1);
    Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
    SpriteBatch batch;
    batch.getProjectionMatrix().setToOrtho2D(0, 0, WIDTH, HEIGHT);
    batch.setProjectionMatrix(batch.getProjectionMatrix());
    batch.begin();
    const int cellWidth = 176, cellHeight = 48 * scale + 24;
    int x = 0, y = HEIGHT - cellHeight;
    std::vector<Ref<TextureAtlas::AtlasRegion>> regions;
    for (const Ref<TextureAtlas::AtlasRegion> &region : atlas.getRegions())
        regions.push_back(region);
    std::sort(regions.begin(), regions.end(), [](const auto &a, const auto &b) {
        return a->name != b->name ? a->name < b->name : a->index < b->index;
    });
    for (const Ref<TextureAtlas::AtlasRegion> &region : regions) {
        batch.draw(*region, static_cast<float>(x + 4), static_cast<float>(y + 20),
                   static_cast<float>(region->regionWidth * scale), static_cast<float>(region->regionHeight * scale));
        std::string label = region->name + (region->index >= 0 ? "#" + std::to_string(region->index) : "");
        font.draw(batch, toUtf16(label), static_cast<float>(x + 2), static_cast<float>(y + 18));
        x += cellWidth;
        if (x + cellWidth > WIDTH) {
            x = 0;
            y -= cellHeight;
        }
    }
    batch.end();
    font.dispose();
    atlas.dispose();
}

// A small board of the current art laid out as the game lays it out (columns 26 apart, every other column half
// a tile lower, tiles 28 apart), at three times its size, with the warrior, each demon kind and the features.
void boardScene() {
    TextureAtlas atlas(asset("data/packed_sa.atlas"));
    Vuz::gl->glClearColor(0.1f, 0.1f, 0.1f, 1);
    Vuz::gl->glClear(GL20::GL_COLOR_BUFFER_BIT);
    SpriteBatch batch;
    batch.getProjectionMatrix().setToOrtho2D(0, 0, WIDTH / 3.0f, HEIGHT / 3.0f);
    batch.setProjectionMatrix(batch.getProjectionMatrix());
    batch.begin();
    auto place = [&](const std::string &name, int column, int row) {
        const float x = 40.0f + column * 26, y = HEIGHT / 3.0f - 40 - row * 28 - (column % 2) * 14;
        Ref<TextureAtlas::AtlasRegion> region = atlas.findRegion(name);
        batch.draw(*region, x - 16, y - 14);
    };
    const char *const ground[6][8] = {
        {"tile_floor", "tile_floor", "tile_wall", "tile_floor", "tile_grass", "tile_floor", "tile_floor", "tile_ice"},
        {"tile_floor", "tile_liquid", "tile_liquid", "tile_floor", "tile_floor", "tile_reeds", "tile_floor",
         "tile_floor"},
        {"tile_brick", "tile_floor", "tile_liquid", "tile_floor", "tile_floor", "tile_floor", "tile_wall",
         "tile_floor"},
        {"tile_floor", "tile_floor", "tile_floor", "tile_grass", "tile_floor", "tile_floor", "tile_floor",
         "tile_floor"},
        {"tile_floor", "tile_grass", "tile_floor", "tile_floor", "tile_liquid", "tile_floor", "tile_floor",
         "tile_floor"},
        {"tile_floor", "tile_floor", "tile_floor", "tile_floor", "tile_floor", "tile_floor", "tile_grass",
         "tile_floor"}};
    // Back rows first, as the level draws them, so that what stands lower on the screen covers what is behind.
    for (int row = 0; row < 6; row++)
        for (int column = 0; column < 8; column++)
            place(ground[row][column], column, row);
    const std::vector<std::tuple<std::string, int, int>> things{
        {"doll_body", 3, 3},   {"doll_spear", 3, 3},      {"mon_sword", 4, 2},  {"mon_bow", 6, 4},
        {"mon_bomb", 1, 4},    {"mon_wizard", 5, 1},      {"dung_altar", 0, 1}, {"dung_portal", 7, 2},
        {"dung_fleece", 2, 0}, {"dung_ladderdown", 6, 5}, {"item_heart", 1, 2}, {"proj_bomb", 2, 3}};
    for (const auto &[name, column, row] : things)
        place(name, column, row);
    batch.end();
    atlas.dispose();
}

void writeFrame(GLContext &context, const fs::path &path) {
    std::vector<uint32_t> pixels = context.pixels();
    Pixmap pixmap(context.width(), context.height(), Pixmap::Format::RGBA8888);
    for (int y = 0; y < context.height(); y++)
        for (int x = 0; x < context.width(); x++)
            pixmap.drawPixel(x, context.height() - 1 - y,
                             static_cast<int32_t>(pixels[static_cast<size_t>(y) * context.width() + x]));
    PixmapIO::writePNG(make<FileHandle>(path.string()), pixmap);
}

TEST_F(GameAssetSetTest, ContactSheetsShowEveryRegionWithItsName) {
    contactSheet("data/packed_sa.atlas", 2);
    const int plain = context_.count(context_.pixel(WIDTH - 1, 0));
    EXPECT_LT(plain, WIDTH * HEIGHT - 20000) << "the current art's sheet is nearly empty";
    writeFrame(context_, fs::path(ZEREL_CONTACT_SHEETS) / "game-assets-current-art.png");
    contactSheet("data/packed.atlas", 3);
    writeFrame(context_, fs::path(ZEREL_CONTACT_SHEETS) / "game-assets-legacy-art.png");
    boardScene();
    writeFrame(context_, fs::path(ZEREL_CONTACT_SHEETS) / "game-assets-board.png");
}

// The committed outputs are what the generator makes from the sources today, byte for byte (the sounds and
// the music come from sox and lame in tools/make-assets and are not remade here).
TEST_F(GameAssetSetTest, TheGeneratorRemakesTheCommittedFilesByteForByte) {
    if (!fs::exists(ZEREL_ASSET_FONT)) GTEST_SKIP() << "no " << ZEREL_ASSET_FONT;
    TempDir out;
    const std::string command = std::string("'") + ZEREL_ASSET_GENERATOR + "' '" + ZEREL_ASSET_SOURCES + "' '" +
                                out.path().string() + "' '" + ZEREL_ASSET_FONT + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const auto &entry : fs::recursive_directory_iterator(out.path())) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out.path());
        SCOPED_TRACE(relative.string());
        ASSERT_TRUE(fs::exists(ASSETS / relative));
        EXPECT_TRUE(readAll(entry.path()) == readAll(ASSETS / relative));
        compared++;
    }
    EXPECT_EQ(compared, 18);
}

} // namespace
} // namespace vuz
