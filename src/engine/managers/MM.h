#pragma once
// The game's media manager: the two atlases all art is looked up in by name, the 24 sound effects and the
// music track through its asset manager, and the localisation bundle of the chosen language.
//
//     MM::INSTANCE().init(&game);            // once at start-up, blocking until everything is loaded
//     MM::INSTANCE().playSound("step");      // silent for unknown names or with sound off
//     label.setText(MM::format("MENU_PLAY")); // the key itself when the bundle lacks it

#include <array>
#include <string>
#include <vector>

#include "vuz/graphics/g2d/TextureAtlas.h"
#include "vuz/utils/reflect/Value.h"

namespace vuz {
class AssetManager;
class BitmapFont;
class I18NBundle;
class TextureRegion;
} // namespace vuz

namespace vuz {
class Drawable;
}

namespace zerel {

class ColoredTextureRegionDrawable;
class ZerelGame;

class MM {
public:
    using Regions = vuz::Array<vuz::Ref<vuz::TextureAtlas::AtlasRegion>>;

    static constexpr const char *SOUND_DIR = "sound/";
    static constexpr const char *SOUND_EXT = ".mp3";
    static constexpr const char *MUSIC_PATH = "music/music.mp3";
    static constexpr const char *ATLAS_PATH = "data/packed.atlas";
    static constexpr const char *ATLAS_SA_PATH = "data/packed_sa.atlas";
    // Loaded at start-up in this order.
    static const std::array<const char *, 24> SOUNDS;

    // The one media manager.
    static MM &INSTANCE();
    // Disposes and forgets everything, as before init (for tests).
    static void reset();

    // Stores the game, makes the asset manager, builds both atlases, loads the sounds and then the language
    // stored in the game's settings; blocks until all of it is loaded.
    void init(ZerelGame *game);
    // An empty code takes the device's language; English is the bundle's base file.
    void setLocale(const std::string &code, bool save);
    // Plays or stops the music as the settings and the application's pause state require.
    void updateMusicPlaying();
    void dispose();
    void playSound(const std::string &name);

    // A new drawable over the region of that name, tinted, except in the current tile art (drawn untinted).
    vuz::Ref<ColoredTextureRegionDrawable> getDrawable(const std::string &name, const vuz::Color &tint);
    vuz::Ref<ColoredTextureRegionDrawable> getDrawableForcedColor(const std::string &name, const vuz::Color &tint);
    // A HUD-sized square of the region, from the tile art's icon offset, tinted.
    vuz::Ref<vuz::Drawable> getIcon(const std::string &name, const vuz::Color &tint);
    // The current tile art's region of that name while that art is on, else the main atlas's, else "unknown".
    vuz::Ref<vuz::TextureRegion> getTexture(const std::string &name);
    // The numbered frames of one animation. Main-atlas frames come back cropped to 16 by 15; the lookup
    // works on copies, so the atlas's own regions keep their size for every later lookup.
    vuz::Ref<Regions> getTextureRegions(const std::string &name);
    // A new pixel font of the legacy face at the size's scale (size / 8); the caller owns it.
    vuz::Ref<vuz::BitmapFont> getPixelFont(int size);

    // The text of the key with the arguments in its pattern; the key itself on any failure.
    static std::string format(const std::string &key, const std::vector<vuz::Value> &args = {});

    ZerelGame *game = nullptr;
    vuz::Ref<vuz::AssetManager> assetManager;
    vuz::Ref<vuz::TextureAtlas> atlas;
    vuz::Ref<vuz::TextureAtlas> atlasSA;
    vuz::Ref<vuz::I18NBundle> bundle;
    float lastMusicPosition = 0;

private:
    MM() = default;
    void loadGraphics();
    void loadSounds();
    void loadBundle();
    void playMusic();
    void stopMusic();

    std::string sb_;
};

} // namespace zerel
