/*
 * Loads the atlases, sounds, music and text bundle and serves them by name. init() creates the
 * asset manager, then loads graphics, sounds and the bundle for the stored language; the lookups
 * rely on what it set up. Pictures come from one of two atlases according to the tile art in use,
 * with the legacy atlas and its "unknown" region as fallbacks. Sound and music follow the game's
 * settings; the music is loaded when it starts and unloaded when it stops, and its position is
 * kept in between.
 */
#include "engine/managers/MM.h"

#include "engine/ZerelGame.h"
#include "engine/common/C.h"
#include "engine/common/L.h"
#include "engine/graphics/ColoredTextureRegionDrawable.h"
#include "engine/tile/Tile.h"
#include "vuz/Files.h"
#include "vuz/Music.h"
#include "vuz/Preferences.h"
#include "vuz/Sound.h"
#include "vuz/Vuz.h"
#include "vuz/assets/AssetManager.h"
#include "vuz/files/FileHandle.h"
#include "vuz/graphics/Texture.h"
#include "vuz/graphics/g2d/BitmapFont.h"
#include "vuz/utils/I18NBundle.h"
#include "vuz/utils/Locale.h"

namespace zerel {

// loadSounds() and playSound() build the same path from a name, so a new sound has to be listed
// here to be loaded.
const std::array<const char *, 24> MM::SOUNDS = {"step",  "hurt",      "descend", "pickup",    "powerup", "kill3",
                                                 "die",   "portal",    "fleece",  "block",     "lunge",   "stab",
                                                 "leap",  "bash",      "throw",   "spear_hit", "follow",  "recall",
                                                 "shoot", "explosion", "beam",    "fall",      "click",   "stalemate"};

MM &MM::INSTANCE() {
    static MM instance;
    return instance;
}

void MM::reset() {
    // The instance is overwritten in place after its resources are disposed, so references to it
    // stay valid, but init() has to run again before they are of use.
    MM &mm = INSTANCE();
    if (mm.assetManager) mm.assetManager->dispose();
    if (mm.atlas) mm.atlas->dispose();
    if (mm.atlasSA) mm.atlasSA->dispose();
    mm = MM();
}

// The order matters: loadSounds() queues into the asset manager, and loadBundle() reads the
// language from the game's preferences.
void MM::init(ZerelGame *game) {
    this->game = game;
    assetManager = vuz::make<vuz::AssetManager>();
    loadGraphics();
    loadSounds();
    loadBundle();
}

void MM::loadGraphics() {
    atlas = vuz::make<vuz::TextureAtlas>(vuz::Vuz::files->internal(ATLAS_PATH));
    atlasSA = vuz::make<vuz::TextureAtlas>(vuz::Vuz::files->internal(ATLAS_SA_PATH));
}

void MM::loadSounds() {
    for (const char *name : SOUNDS)
        assetManager->load<vuz::Sound>(std::string(SOUND_DIR) + name + SOUND_EXT);
    // Waits for the queued sounds, so playSound() can fetch them without loading anything.
    assetManager->finishLoading();
}

void MM::loadBundle() {
    if (!game) {
        L::error("loadBundle with null game");
        return;
    }
    // Without preferences, or with no stored language, the code is empty and setLocale() takes the
    // default locale.
    setLocale(game->prefs ? game->prefs->getString("locale", "") : "", false);
}

void MM::setLocale(const std::string &code, bool save) {
    vuz::Locale target;
    if (code.empty()) {
        L::debug("using default locale");
        target = vuz::Locale::getDefault();
    } else {
        L::debug("setLocale: " + code);
        // "pt_BR" splits into language "pt" and country "BR"; "pt" alone gives a locale without a
        // country.
        auto split = code.find('_');
        target =
            split == std::string::npos ? vuz::Locale(code) : vuz::Locale(code.substr(0, split), code.substr(split + 1));
    }
    vuz::Locale wanted = target;
    // The root bundle holds the English texts, so "en" and "en_GB" alike ask for the root locale.
    if (target.getLanguage() == "en") {
        L::debug("targetCode = en.  using root Locale");
        wanted = vuz::Locale();
    }
    bundle = vuz::I18NBundle::createBundle(vuz::Vuz::files->internal("i18n/bundle"), wanted);
    std::string found = bundle->getLocale().toString();
    L::debug("targetLocale = " + target.toString());
    L::debug("foundLocale = " + found);
    // The bundle is already in place here; without a game or preferences only the storing is
    // skipped.
    if (!game || !game->prefs) return;
    if (save) {
        game->prefs->putString("locale", code);
        game->prefs->flush();
    } else if (code.empty() && !found.empty()) {
        // The device's language is fixed at the first start; a root bundle (English) stores nothing.
        game->prefs->putString("locale", found);
        game->prefs->flush();
    }
}

// playMusic() and stopMusic() return at once when the track is already in the wanted state, so
// this can be called after any change of setting or pause.
void MM::updateMusicPlaying() {
    if (!game || !game->isMusicEnabled() || game->isPaused())
        stopMusic();
    else
        playMusic();
}

void MM::dispose() {
    if (assetManager) assetManager->dispose();
}

void MM::playSound(const std::string &name) {
    if (!game || !game->isSoundEnabled()) return;
    try {
        sb_.clear();
        sb_.append(SOUND_DIR).append(name).append(SOUND_EXT);
        assetManager->get<vuz::Sound>(sb_)->play(1.0f);
    } catch (...) {
        // A sound that cannot play is not worth interrupting the game for.
    }
}

void MM::playMusic() {
    // The loaded state doubles as the playing state, since stopMusic() unloads the track; a second
    // call therefore does not restart it.
    if (!assetManager || assetManager->isLoaded(MUSIC_PATH)) return;
    assetManager->load<vuz::Music>(MUSIC_PATH);
    assetManager->finishLoading();
    auto music = assetManager->get<vuz::Music>(MUSIC_PATH);
    music->setVolume(0.5f);
    music->setLooping(true);
    music->play();
    music->setPosition(lastMusicPosition);
}

void MM::stopMusic() {
    if (!assetManager || !assetManager->isLoaded(MUSIC_PATH)) return;
    auto music = assetManager->get<vuz::Music>(MUSIC_PATH);
    // The position has to be read before the track is stopped and unloaded; playMusic() resumes
    // from it.
    lastMusicPosition = music->getPosition();
    music->stop();
    assetManager->unload(MUSIC_PATH);
}

// In the current art the tint is replaced by white; getDrawableForcedColor() keeps it.
vuz::Ref<ColoredTextureRegionDrawable> MM::getDrawable(const std::string &name, const vuz::Color &tint) {
    return vuz::make<ColoredTextureRegionDrawable>(getTexture(name), Tile::isSA_TILES() ? C::white() : tint);
}

vuz::Ref<ColoredTextureRegionDrawable> MM::getDrawableForcedColor(const std::string &name, const vuz::Color &tint) {
    return vuz::make<ColoredTextureRegionDrawable>(getTexture(name), tint);
}

vuz::Ref<vuz::Drawable> MM::getIcon(const std::string &name, const vuz::Color &tint) {
    // Cuts a square of side HUDSize out of the full region, starting at the icon offset.
    auto icon = vuz::make<vuz::TextureRegion>(*getTexture(name), Tile::iconOffsetX, Tile::iconOffsetY, Tile::HUDSize,
                                              Tile::HUDSize);
    return vuz::make<ColoredTextureRegionDrawable>(icon, tint);
}

vuz::Ref<vuz::TextureRegion> MM::getTexture(const std::string &name) {
    auto region = atlasSA->findRegion(name);
    // The newer atlas counts only while its art is in use; a name it lacks still falls through to
    // the legacy atlas.
    if (region && Tile::isSA_TILES()) return region;
    region = atlas->findRegion(name);
    if (region) return region;
    L::debug("Manager: Could not load texture: " + name);
    return atlas->findRegion("unknown");
}

vuz::Ref<MM::Regions> MM::getTextureRegions(const std::string &name) {
    auto regions = atlasSA->findRegions(name);
    if (regions->size > 0 && Tile::isSA_TILES()) return regions;
    regions = atlas->findRegions(name);
    for (auto &region : *regions) {
        region->setRegionWidth(16);
        region->setRegionHeight(15);
    }
    if (regions->size == 0) {
        L::debug("Manager: Could not load textures: " + name);
        return atlas->findRegions("unknown");
    }
    return regions;
}

vuz::Ref<vuz::BitmapFont> MM::getPixelFont(int size) {
    auto font = vuz::make<vuz::BitmapFont>(vuz::Vuz::files->internal("font/quellin.fnt"),
                                           vuz::Vuz::files->internal("font/quellin_0.png"), false, true);
    font->getRegion()->getTexture()->setFilter(vuz::Texture::TextureFilter::Nearest,
                                               vuz::Texture::TextureFilter::Nearest);
    // This is a whole-number division: 16 gives scale 2, and so does 20.
    font->getData().setScale(static_cast<float>(size / 8));
    return font;
}

// With no bundle, or when formatting throws, the key itself is returned, so callers get text to
// show either way.
std::string MM::format(const std::string &key, const std::vector<vuz::Value> &args) {
    try {
        auto &bundle = INSTANCE().bundle;
        if (!bundle) return key;
        return bundle->format(key, args);
    } catch (...) {
        return key;
    }
}

} // namespace zerel
