#pragma once
// A small world for the game's tests: a recording application, files in a temporary folder (a main and a
// current-art atlas with their page images, the 24 sounds, a root, German and Brazilian Portuguese bundle,
// a pixel font), a real headless GL context, the fake audio service and the fake game object, with the media
// manager initialised over them. It undoes every process-wide change when it ends.
//
//     GameFixture world;                     // current tile art
//     auto level = world.buildLevel(nullptr); // the plain 79-cell board

#include <map>
#include <string>
#include <vector>

#include "support/RecordingApplication.h"
#include "support/TempFiles.h"
#include "support/assets/FakeAudio.h"
#include "support/game/GameFakes.h"
#include "support/gl/GraphicsScope.h"
#include "vuz/Preferences.h"

namespace zerel {
class Level;
class LevelLayout;
class World;
} // namespace zerel

namespace zerel::test {

// The recording application with in-memory preference stores, one per name, kept while it lives.
class GameApplication : public vuz::test::RecordingApplication {
public:
    vuz::Ref<vuz::Preferences> getPreferences(const std::string &name) override;

private:
    std::map<std::string, vuz::Ref<vuz::Preferences>> stores_;
};

class GameFixture {
public:
    // A region of a fixture atlas: name, index (-1 for none), rectangle on the page, and the page colour there.
    struct Region {
        std::string name;
        int index;
        int x, y, w, h;
        uint32_t rgba;
    };
    // The main atlas: every art name the board asks for, 20 by 20 frames (so a crop to 16 by 15 shows).
    static const std::vector<Region> &mainRegions();
    // The current art's atlas: a few names that override the main atlas, 32 by 38 frames.
    static const std::vector<Region> &currentArtRegions();

    // The GL frame is 256 by 320 pixels, room for the whole board in either art.
    explicit GameFixture(bool saTiles = true, bool initMedia = true);
    ~GameFixture();
    GameFixture(const GameFixture &) = delete;
    GameFixture &operator=(const GameFixture &) = delete;

    // Switches the tile art and lays the metrics out for it (normal size).
    void setSaTiles(bool on);
    vuz::Ref<Level> buildLevel(const LevelLayout *layout);
    std::vector<std::string> lines(const std::string &kind);

    GameApplication app;
    vuz::test::TempFiles files;
    vuz::test::GraphicsScope scope{vuz::test::GLContext::ES3, 256, 320};
    vuz::test::FakeAudio audio;
    FakeGame game;
    vuz::Ref<World> world;

private:
    void writeAtlas(const std::string &atlasName, const std::string &pageName, const std::vector<Region> &regions);
    void writeAssets();
};

} // namespace zerel::test
