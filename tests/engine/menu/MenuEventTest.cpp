/*
 * Checks that selecting a menu event reaches the running game, as a mode code, a game-level event
 * or an interaction, and that labels come from the current language. HudFixture supplies the
 * world, mode and player that select() works on and records the outcome, so it has to exist before
 * an event is selected. The last test leaves the fixture out and expects an exception instead.
 */
#include "engine/menu/MenuEvent.h"

#include <gtest/gtest.h>

#include "engine/component/Interaction.h"
#include "engine/managers/MM.h"
#include "engine/world/World.h"
#include "support/game/HudFixture.h"

namespace zerel {
namespace {

// Stores raw pointers, so whatever it records must stay alive until the test has compared it.
class RecordingInteraction : public Interaction {
public:
    std::string getName() override { return "Pickup"; }
    bool activate(vuz::Object *target, Entity *user) override {
        targets.push_back(target);
        users.push_back(user);
        return true;
    }
    std::vector<vuz::Object *> targets;
    std::vector<Entity *> users;
};

TEST(MenuEventTest, SharedEventsAndTheirActions) {
    test::HudFixture fixture;
    EXPECT_EQ(MenuEvent::OK()->getLabel(), "OK");
    EXPECT_EQ(MenuEvent::ABANDON_GAME()->getLabel(), MM::format("MENU_MISC_ABANDON"));
    EXPECT_NE(MenuEvent::ABANDON_GAME()->getLabel(), "MENU_MISC_ABANDON");
    MenuEvent::OK()->select();
    MenuEvent::ABANDON_GAME()->select();
    // One code for two selects: ABANDON_GAME sends 0 to the mode, and OK adds nothing.
    EXPECT_EQ(fixture.mode->codes, (std::vector<int32_t>{0}));
    MenuEvent::ACCEPT_GAMEOVER()->select();
    MenuEvent::EXIT_TO_MAIN_MENU()->select();
    EXPECT_EQ(fixture.base.game.calls,
              (std::vector<std::string>{
                  "handle " + std::to_string(static_cast<int>(ZerelGame::ZerelGameEvent::END_GAME)),
                  "handle " + std::to_string(static_cast<int>(ZerelGame::ZerelGameEvent::EXIT_TO_MAIN_MENU))}));
    // A text that is not a key is its own label.
    EXPECT_EQ(MenuEvent::DismissEvent("Already localised").getLabel(), "Already localised");
}

TEST(MenuEventTest, LabelsFollowTheLanguage) {
    test::HudFixture fixture;
    auto event = vuz::make<MenuEvent::ModeEvent>("MENU_MISC_ABANDON", 7);
    std::string english = event->getLabel();
    MM::INSTANCE().setLocale("de", false);
    // The same event object gives a new text, so the label cannot be fixed when the event is made.
    EXPECT_NE(event->getLabel(), english);
    // Going back to English also keeps the shared MM instance from carrying German into later
    // tests.
    MM::INSTANCE().setLocale("en", false);
    EXPECT_EQ(event->getLabel(), english);
}

TEST(MenuEventTest, InteractionsActForThePlayerPresentWhenFirstSelected) {
    test::HudFixture fixture;
    auto owner = vuz::make<Entity>();
    auto interaction = vuz::make<RecordingInteraction>();
    auto event = vuz::make<MenuEvent::InteractEvent>(owner, interaction);
    EXPECT_EQ(event->getLabel(), "Pickup");
    event->select();
    // This reference keeps the first player alive once the world holds another, so the recorded
    // addresses stay meaningful.
    auto first = fixture.player;
    fixture.base.world->player = vuz::make<test::FakePlayer>();
    event->select();
    EXPECT_EQ(interaction->users, (std::vector<Entity *>{first.get(), first.get()}));
    EXPECT_EQ(interaction->targets[0], owner.get());
}

TEST(MenuEventTest, ModeEventsNeedAWorld) {
    auto event = vuz::make<MenuEvent::ModeEvent>("MENU_MISC_ABANDON", 0);
    EXPECT_THROW(event->select(), vuz::StateException);
}

} // namespace
} // namespace zerel
