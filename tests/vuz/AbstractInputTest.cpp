/*
 * Checks what the input reports about keys, as opposed to when it delivers them. A press counts as
 * held from the moment it is reported, but reaches the processor, and becomes "just pressed", only
 * when a frame runs. The tests therefore ask the same questions before and after app.frame().
 */
#include "vuz/AbstractInput.h"

#include <gtest/gtest.h>

#include "support/HeadlessApplication.h"
#include "vuz/InputAdapter.h"

namespace vuz {
namespace {

using Keys = Input::Keys;

// Writes each call down as text and answers false, so it never claims an event. Touches are logged
// without their position, since only their place among the key calls matters.
class KeyLog : public InputAdapter {
public:
    bool keyDown(int keycode) override {
        calls.push_back("down " + std::to_string(keycode));
        return false;
    }
    bool keyUp(int keycode) override {
        calls.push_back("up " + std::to_string(keycode));
        return false;
    }
    bool keyTyped(char16_t character) override {
        calls.push_back("typed " + std::to_string(int(character)));
        return false;
    }
    bool touchDown(int, int, int, int) override {
        calls.push_back("touch");
        return false;
    }
    std::vector<std::string> calls;
};

class AbstractInputTest : public ::testing::Test {
protected:
    test::HeadlessApplication app{nullptr};
    test::HeadlessInput &input = app.input();
};

TEST_F(AbstractInputTest, HeldKeysCountUntilReleasedAndAnyKeyFollowsTheCount) {
    EXPECT_FALSE(input.isKeyPressed(Keys::ANY_KEY));
    // Two keys are held after these three presses. Releasing A leaves one and releasing B none;
    // the second release of B must not take the count below zero, or later presses would be
    // miscounted.
    input.pressKey(Keys::A);
    input.pressKey(Keys::A);
    input.pressKey(Keys::B);
    EXPECT_TRUE(input.isKeyPressed(Keys::A)) << "held from the operating system's report on, before delivery";
    input.releaseKey(Keys::A);
    EXPECT_FALSE(input.isKeyPressed(Keys::A));
    EXPECT_TRUE(input.isKeyPressed(Keys::ANY_KEY)) << "a repeated press counts once";
    input.releaseKey(Keys::B);
    input.releaseKey(Keys::B);
    EXPECT_FALSE(input.isKeyPressed(Keys::ANY_KEY));
    // Codes outside the key range get a plain false from both questions; 256 is the first one
    // above it.
    for (int outside : {-2, 256, 300}) {
        EXPECT_FALSE(input.isKeyPressed(outside));
        EXPECT_FALSE(input.isKeyJustPressed(outside));
    }
}

TEST_F(AbstractInputTest, AKeyIsJustPressedDuringTheFrameThatDeliversItsKeyDownOnly) {
    auto log = make<KeyLog>();
    input.setInputProcessor(log);
    input.pressKey(Keys::ENTER);
    // Reported after the key, yet delivered before it, as the log below shows.
    input.pressTouch(5, 5, 0);
    EXPECT_FALSE(input.isKeyJustPressed(Keys::ENTER)) << "not before it is delivered";
    app.frame();
    EXPECT_TRUE(input.isKeyJustPressed(Keys::ENTER));
    EXPECT_TRUE(input.isKeyJustPressed(Keys::ANY_KEY));
    EXPECT_FALSE(input.isKeyJustPressed(Keys::A));
    EXPECT_TRUE(input.justTouched());
    // The character travels with the release: 13, the code of '\r', is logged after "up 66".
    input.releaseKey(Keys::ENTER, u'\r');
    app.frame();
    EXPECT_FALSE(input.isKeyJustPressed(Keys::ENTER)) << "the next delivery clears it, even without a new key-down";
    EXPECT_FALSE(input.isKeyJustPressed(Keys::ANY_KEY));
    EXPECT_FALSE(input.justTouched());
    EXPECT_EQ(log->calls, (std::vector<std::string>{"touch", "down 66", "up 66", "typed 13"}))
        << "touches before keys within a frame; the release types its character";
}

TEST_F(AbstractInputTest, CaughtKeysAreReportedAsConsumedAndKeyZeroIsIgnored) {
    EXPECT_FALSE(input.isCatchBackKey());
    // The back and menu setters and the general one share their state: what one sets, the other's
    // query reports.
    input.setCatchBackKey(true);
    input.setCatchKey(Keys::MENU, true);
    EXPECT_TRUE(input.isCatchKey(Keys::BACK));
    EXPECT_TRUE(input.isCatchMenuKey());
    // The answer says whether the key is caught, not whether it was accepted: A is held as well,
    // but returns false.
    EXPECT_TRUE(input.pressKey(Keys::BACK));
    EXPECT_FALSE(input.pressKey(Keys::A));
    input.setCatchMenuKey(false);
    EXPECT_FALSE(input.isCatchKey(Keys::MENU));
    // This key is never released below, so had it been counted, ANY_KEY would still be held at the
    // end.
    EXPECT_FALSE(input.pressKey(Keys::UNKNOWN));
    input.releaseKey(Keys::BACK);
    input.releaseKey(Keys::A);
    EXPECT_FALSE(input.isKeyPressed(Keys::ANY_KEY)) << "key 0 was never counted";
}

TEST(InputEnumsTest, NamesValuesAndLookUp) {
    EXPECT_EQ(enumValues<Input::Peripheral>().size(), 9u);
    // Checking by index fixes the order of the values as well as their names.
    EXPECT_EQ(enumValues<Input::OnscreenKeyboardType>()[4], Input::OnscreenKeyboardType::Password);
    EXPECT_EQ(enumName(Input::Orientation::Portrait), "Portrait");
    EXPECT_EQ(enumValueOf<Input::Peripheral>("RotationVector"), Input::Peripheral::RotationVector);
    EXPECT_THROW(enumValueOf<Input::Orientation>("Upside"), ArgumentException);
}

} // namespace
} // namespace vuz
