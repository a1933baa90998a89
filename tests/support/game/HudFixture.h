#pragma once
// The game's fixture with the real asset set (atlases, pixel fonts, language bundles) in place of the
// drawn stand-ins, a recording mode in the world, and the HUD built for a screen of the given size (the GL
// frame stays 256 by 320). It resets the HUD and its shared values when it ends.
//
//     HudFixture fixture;                    // current tile art, 256 x 320, no insets
//     HUD &hud = fixture.build();

#include <array>
#include <string>

#include "engine/HUD/HUD.h"
#include "engine/ability/InspectAbility.h"
#include "engine/entity/Item.h"
#include "engine/entity/Player.h"
#include "support/HeadlessInput.h"
#include "support/game/GameFixture.h"

namespace zerel::test {

// An ability whose usability a test sets; using it arms it as the player's targeting.
class FakeAbility : public InspectAbility {
public:
    bool usable = true;
    int uses = 0;
    // When set, usable only once it has run out.
    vuz::Ref<Resource> cooldown;
    bool isUsable() override;
    void useByPlayer() override { uses++; }
};

// A warrior that arms and disarms as the real one does: through its targeting, reported to the HUD.
class FakePlayer : public Player {
public:
    Ability *targeting = nullptr;
    std::optional<std::string> status;
    bool tappyTile = false;
    std::vector<std::string> calls;

    std::optional<std::string> getStatus() override { return status; }
    void setTutorialTileTappy(Tile *) override { calls.push_back("setTutorialTileTappy"); }
    bool hasTappyTile() override { return tappyTile; }
    Ability *getTargeting() override { return targeting; }
    void setTargeting(Ability *ability) override { targeting = ability; }
    void clearTargeting() override {
        calls.push_back("clearTargeting");
        targeting = nullptr;
        HUD::getInstance().setSlotInUse(nullptr);
    }
    void activateAbility(Ability *ability) override;
};

// An item that records the usability hooks its slot calls.
class FakeItem : public Item {
public:
    std::vector<std::string> calls;
    void onAvaliable() override { calls.push_back("onAvaliable"); }
    void onUnavaliable() override { calls.push_back("onUnavaliable"); }
};

class HudFixture {
public:
    explicit HudFixture(bool saTiles = true);
    ~HudFixture();
    HudFixture(const HudFixture &) = delete;
    HudFixture &operator=(const HudFixture &) = delete;

    // Builds the HUD for a screen of that size and those insets (top, bottom), and fades the game screen in.
    HUD &build(int width = 256, int height = 320, std::array<float, 2> insets = {0, 0});
    // An item drawn as "item_" + key, with a basic ability of its own and, optionally, a resource.
    vuz::Ref<FakeItem> item(const std::string &key, const vuz::Ref<Resource> &resource = nullptr);
    // Runs the stage for a while in steps of 1/60 s.
    void run(float seconds);
    // Touch down and up at a stage point (y up), as the platform would deliver it.
    void tap(float x, float y);
    // Lays the HUD's tables out and taps the middle of the actor.
    void tapOn(vuz::Actor &actor);
    // The stage position of a point of the actor.
    static vuz::Vector2 onStage(vuz::Actor &actor, float x = 0, float y = 0);
    // The number of times a sound was played.
    int plays(const std::string &sound);
    // Draws the HUD over a cleared frame and keeps the picture under the screenshot folder; the pixels, rows
    // from the bottom.
    std::vector<uint32_t> draw(const std::string &name, bool withBoard = false);
    // Keeps the GL frame as it is under the screenshot folder; the pixels, rows from the bottom.
    std::vector<uint32_t> save(const std::string &name);
    // Those pixels (as read from GL, bottom row first) under that name.
    std::vector<uint32_t> save(const std::string &name, const std::vector<uint32_t> &pixels);

    GameFixture base;
    vuz::Ref<vuz::test::HeadlessInput> input = vuz::make<vuz::test::HeadlessInput>();
    vuz::Ref<FakeMode> mode;
    vuz::Ref<FakePlayer> player;

private:
    vuz::Input *previousInput_;
};

} // namespace zerel::test
