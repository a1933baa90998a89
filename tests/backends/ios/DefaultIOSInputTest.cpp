/*
 * Drives the iOS input through a simulated application and checks both ways a game sees it: state
 * polled from the input and calls made on a processor. Touches and key presses enter through the
 * view and view controller, or as desktop events. They change polled state such as positions and
 * held keys at once, but wait in a queue until a frame delivers them to the processor. The
 * on-screen keyboard's text field is the exception, because it types straight to the processor.
 * Each harness must be given the default input before it launches, since launching sets the input
 * up.
 */
#include "backends/ios/DefaultIOSInput.h"

#include <gtest/gtest.h>

#include "backends/ios/IOSApplication.h"
#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSGraphics.h"
#include "backends/ios/IOSUIViewController.h"
#include "platform/AudioToolbox/AudioServices.h"
#include "platform/UIKit/UIAlertController.h"
#include "support/ios/DesktopEvents.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "vuz/InputProcessor.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/TimeUtils.h"

namespace vuz {
namespace {

using platform::UITouch;
using platform::UITouchPhase;
using test::IOSHarness;
using test::RecordingListener;

// Writes every call it receives ("down 10,20 p0", "keyDown 29", "typed 97", ...).
class RecordingProcessor : public Object, public InputProcessor {
public:
    bool keyDown(int keycode) override { return add("keyDown " + std::to_string(keycode)); }
    bool keyUp(int keycode) override { return add("keyUp " + std::to_string(keycode)); }
    // The character is written as its number, so an "a" reads "typed 97" and control characters
    // such as 8 or 13 stay visible in a failure message.
    bool keyTyped(char16_t character) override { return add("typed " + std::to_string(int(character))); }
    bool touchDown(int x, int y, int pointer, int button) override {
        // The event time is read inside the callback, because it belongs to the event being
        // delivered. The input pointer must therefore be set before a touch down reaches this
        // processor.
        times.push_back(input->getCurrentEventTime());
        return add("down " + pos(x, y, pointer) + " b" + std::to_string(button));
    }
    // The button is left out of the record, so a release reads "up 11,21 p0" while a press ends in
    // "b0".
    bool touchUp(int x, int y, int pointer, int) override { return add("up " + pos(x, y, pointer)); }
    bool touchDragged(int x, int y, int pointer) override { return add("drag " + pos(x, y, pointer)); }
    bool mouseMoved(int, int) override { return add("moved"); }
    bool scrolled(float, float) override { return add("scrolled"); }

    // Hands over the recorded calls and leaves the list empty, so each check sees just what
    // arrived since the previous one. The recorded times are not cleared.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
    std::vector<int64_t> times;
    Input *input = nullptr;

private:
    // Returns true for every call, which reports the event as handled.
    bool add(std::string call) {
        calls.push_back(std::move(call));
        return true;
    }
    static std::string pos(int x, int y, int pointer) {
        return std::to_string(x) + "," + std::to_string(y) + " p" + std::to_string(pointer);
    }
};

// Builds one finger's report. The identity tells fingers apart between reports, and the pointer id
// is something the input assigns itself. The force is fixed at 0.5 so that a pressure of 0.5 can
// be told from the 1.0 reported on a screen without force.
UITouch touch(int64_t identity, UITouchPhase phase, double x, double y, double seconds = 1.0) {
    UITouch t;
    t.identity = identity;
    t.phase = phase;
    t.location = platform::CGPoint{x, y};
    t.timestamp = seconds;
    t.force = 0.5;
    return t;
}

platform::UIKey key(int64_t usage, std::string characters = "") {
    return platform::UIKey{usage, std::move(characters), 0};
}

// The application with its own input, launched, a processor set and the first frame drawn.
class DefaultIOSInputTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so the processor already exists here. The default
    // input has to be chosen before launch, and the processor is set after the first frame, so its
    // record starts empty.
    explicit DefaultIOSInputTest(Ref<IOSApplicationConfiguration> config = make<IOSApplicationConfiguration>(),
                                 platform::SimulatedDevice device = platform::SimulatedDevice())
        : harness_(make<RecordingListener>(), std::move(config), std::move(device)) {
        harness_.useDefaultInput();
        harness_.launch();
        harness_.frame();
        processor_->input = &input();
        input().setInputProcessor(processor_);
    }

    DefaultIOSInput &input() { return harness_.defaultInput(); }
    // Sends touches of any phase through touchesBegan. This works because the input goes by the
    // phase of each touch and not by which view method was called, so one report can mix a finger
    // going down with another moving or ending.
    void report(std::initializer_list<UITouch> touches) {
        harness_.graphics().getView().touchesBegan(touches, nullptr);
    }
    // Sends one key as a set holding a single press. The characters matter on release, since that
    // is when a hardware key types, so the tests pass them with the release.
    void press(int64_t usage, bool down, std::string characters = "") {
        platform::UIPressSet presses{platform::UIPress{key(usage, std::move(characters))}};
        if (down)
            harness_.viewController().pressesBegan(&presses, nullptr);
        else
            harness_.viewController().pressesEnded(&presses, nullptr);
    }
    // Picks the error lines out of the harness log in their order, so that other log output
    // doesn't disturb an exact comparison.
    std::vector<std::string> errors() {
        std::vector<std::string> lines;
        for (const std::string &line : harness_.log())
            if (line.starts_with("[error]")) lines.push_back(line);
        return lines;
    }

    IOSHarness harness_;
    Ref<RecordingProcessor> processor_ = make<RecordingProcessor>();
};

// Touch 101 takes pointer 0 and 102 takes pointer 1. When 101 ends, slot 0 is free again, so 103
// becomes pointer 0 and not 2. The queue must keep the order of the reports, because "p0" means
// two different fingers within this one frame.
TEST_F(DefaultIOSInputTest, PointerIdsGoToTheLowestFreeSlot) {
    report({touch(101, UITouchPhase::Began, 10, 20)});
    report({touch(102, UITouchPhase::Began, 30, 40)});
    report({touch(101, UITouchPhase::Ended, 11, 21)});
    report({touch(103, UITouchPhase::Began, 50, 60)});
    harness_.frame();
    EXPECT_EQ(processor_->take(),
              (std::vector<std::string>{"down 10,20 p0 b0", "down 30,40 p1 b0", "up 11,21 p0", "down 50,60 p0 b0"}));
    EXPECT_TRUE(input().isTouched(0));
    EXPECT_TRUE(input().isTouched(1));
    EXPECT_FALSE(input().isTouched(2));
    EXPECT_TRUE(input().justTouched());
    EXPECT_TRUE(input().isButtonPressed(0));
    EXPECT_FALSE(input().isButtonPressed(1));
}

// No frame is drawn here, so these values come from the reports alone. The move from 10,20 to
// 14,17 gives a delta of 4 and -3. The end still updates the position to 15,18 but clears delta
// and pressure. Valid pointers run from 0 to 19, so 20 and -1 both throw.
TEST_F(DefaultIOSInputTest, AnEndedPointerKeepsItsPositionWithNoDeltaOrPressure) {
    report({touch(7, UITouchPhase::Began, 10, 20)});
    report({touch(7, UITouchPhase::Moved, 14, 17)});
    EXPECT_EQ(input().getDeltaX(0), 4);
    EXPECT_EQ(input().getDeltaY(0), -3);
    EXPECT_FLOAT_EQ(input().getPressure(0), 1.0f) << "no force on this screen";
    report({touch(7, UITouchPhase::Ended, 15, 18)});
    EXPECT_FALSE(input().isTouched(0));
    EXPECT_FALSE(input().isTouched());
    EXPECT_EQ(input().getX(0), 15);
    EXPECT_EQ(input().getY(0), 18);
    EXPECT_EQ(input().getDeltaX(0), 0);
    EXPECT_EQ(input().getDeltaY(0), 0);
    EXPECT_EQ(input().getPressure(0), 0.0f);
    EXPECT_THROW(input().getX(20), IndexException);
    EXPECT_THROW(input().isTouched(-1), IndexException);
}

// Down and up arrive in a single report, and neither may be lost. The timestamp in seconds becomes
// nanoseconds, 2.5 giving 2500000000. The 2.6 of the release doesn't show, because the processor
// notes times for touch downs alone.
TEST_F(DefaultIOSInputTest, ATapWithinOneFrameIsDeliveredWholeButNotJustTouched) {
    report({touch(5, UITouchPhase::Began, 1, 2, 2.5), touch(5, UITouchPhase::Ended, 1, 2, 2.6)});
    harness_.frame();
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"down 1,2 p0 b0", "up 1,2 p0"}));
    EXPECT_FALSE(input().justTouched()) << "no finger is down any more when the frame delivers";
    EXPECT_EQ(processor_->times, (std::vector<int64_t>{2500000000}));
}

// The key goes down before the finger does, yet the touch is delivered first, so order holds
// within touches and within keys but not between them. The typed character follows the key up that
// caused it. The second frame has no new events and clears the "just" flags.
TEST_F(DefaultIOSInputTest, TouchesComeBeforeKeysAndJustTouchedLastsOneFrame) {
    press(0x04, true);
    report({touch(9, UITouchPhase::Began, 3, 4)});
    press(0x04, false, "a");
    harness_.frame();
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"down 3,4 p0 b0", "keyDown 29", "keyUp 29", "typed 97"}));
    EXPECT_TRUE(input().justTouched());
    EXPECT_TRUE(input().isKeyJustPressed(29));
    harness_.frame();
    EXPECT_FALSE(input().justTouched());
    EXPECT_FALSE(input().isKeyJustPressed(29));
    EXPECT_FALSE(input().isKeyJustPressed(Input::Keys::ANY_KEY));
}

// Twenty fingers fill pointers 0 to 19. Touch 200 finds no slot, but touch 100 in the same report
// must still move pointer 0 to 5,6. The frame then delivers 21 calls: twenty downs and one drag.
TEST_F(DefaultIOSInputTest, ATwentyFirstFingerIsLoggedAndDropped) {
    for (int i = 0; i < 20; i++)
        report({touch(100 + i, UITouchPhase::Began, i, i)});
    EXPECT_NO_THROW(report({touch(200, UITouchPhase::Began, 1, 1), touch(100, UITouchPhase::Moved, 5, 6)}));
    EXPECT_EQ(errors(), (std::vector<std::string>{"[error] IOSInput: Couldn't find free pointer id!"}));
    EXPECT_EQ(input().getX(0), 5) << "the rest of the report is still converted";
    harness_.frame();
    EXPECT_EQ(processor_->take().size(), 21u);
}

// A move for a touch that holds no slot changes nothing and queues nothing. The error lists all
// twenty slots with the identity each one holds.
TEST_F(DefaultIOSInputTest, AMoveOfAnUnknownTouchIsLoggedWithTheSlots) {
    report({touch(42, UITouchPhase::Began, 1, 1)});
    report({touch(77, UITouchPhase::Moved, 2, 2)});
    // Builds the expected slot list, "0:42 1:0 2:0 " and so on, where a free slot shows as 0. The
    // trailing space is part of the message.
    std::string slots;
    for (int i = 0; i < 20; i++)
        slots += std::to_string(i) + ":" + (i == 0 ? "42" : "0") + " ";
    EXPECT_EQ(errors(), (std::vector<std::string>{"[error] IOSInput: Pointer ID lookup failed: 77, " + slots}));
    harness_.frame();
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"down 1,1 p0 b0"}));
}

// The frame empties the queue even when nobody receives it, so a processor set later gets no stale
// events. The polled flags are still updated, so a game that polls without a processor loses
// nothing.
TEST_F(DefaultIOSInputTest, EventsWithoutAProcessorAreDiscarded) {
    input().setInputProcessor(nullptr);
    report({touch(1, UITouchPhase::Began, 1, 1)});
    press(0x05, true);
    harness_.frame();
    EXPECT_TRUE(input().justTouched());
    EXPECT_TRUE(input().isKeyJustPressed(30));
    input().setInputProcessor(processor_);
    harness_.frame();
    EXPECT_TRUE(processor_->calls.empty());
}

// A processor that hands the input over to the next one while it handles an event (as a screen switch from a
// menu button does), then goes on using its own state.
class ReplacingProcessor : public RecordingProcessor {
public:
    // All arguments go into a sum that the log line ends with. A touch up at 1,1 with pointer 0
    // and button 0 gives 2, and key code 30 gives 30.
    bool touchUp(int x, int y, int pointer, int button) override { return replace("up", x, y, pointer, button); }
    bool keyDown(int keycode) override { return replace("keyDown", keycode, 0, 0, 0); }

    Ref<InputProcessor> next;
    std::vector<std::string> *log = nullptr;

private:
    bool replace(const char *call, int a, int b, int c, int d) {
        std::string line = call + std::string(" handed over");
        // From here the input no longer refers to this object through its processor setting. The
        // next lines still read the arguments and the log member, so whoever is delivering the
        // event must hold a reference until the call returns.
        input->setInputProcessor(next);
        line += " after " + std::to_string(a + b + c + d);
        log->push_back(line);
        return true;
    }
};

// Runs the handover once from a touch event and once from a key event, since touches and keys are
// delivered in separate steps and both must keep the processor alive.
TEST_F(DefaultIOSInputTest, AProcessorThatHandsOverWhileHandlingLivesUntilItReturns) {
    struct Case {
        const char *name;
        std::function<void()> send;
        std::string want;
    };
    const Case cases[] = {
        {"touch up",
         [this] {
             report({touch(1, UITouchPhase::Began, 1, 1)});
             report({touch(1, UITouchPhase::Ended, 1, 1)});
         },
         "up handed over after 2"},
        {"key down", [this] { press(0x05, true); }, "keyDown handed over after 30"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        {
            // The block ends before any event is sent, so the test keeps no reference of its own.
            // Without this, the local reference would keep the processor alive and the test would
            // pass whatever the input did.
            auto replacing = make<ReplacingProcessor>();
            // Needed for the handover, and also for the inherited touchDown, which reads the event
            // time through it.
            replacing->input = &input();
            replacing->next = processor_;
            replacing->log = &log;
            input().setInputProcessor(replacing);
        }
        c.send();
        harness_.frame();
        EXPECT_EQ(log, (std::vector<std::string>{c.want}));
        EXPECT_EQ(input().getInputProcessor(), processor_);
        // Drops whatever reached the next processor, so that the following case starts with an
        // empty record.
        processor_->take();
    }
}

// The screen mode and scale of the simulated device, with the position expected for a touch at
// 100.6, 50.2.
struct CoordinateCase {
    HdpiMode mode;
    double scale;
    int x, y;
};

class TouchCoordinatesTest : public ::testing::TestWithParam<CoordinateCase> {};

TEST_P(TouchCoordinatesTest, PointsAreTruncatedBeforeScaling) {
    auto config = make<IOSApplicationConfiguration>();
    config->hdpiMode = GetParam().mode;
    platform::SimulatedDevice device;
    device.scale = GetParam().scale;
    IOSHarness harness(make<RecordingListener>(), config, device);
    harness.useDefaultInput();
    harness.launch();
    // This processor has no input pointer, which is enough because the position is polled and no
    // frame is drawn. A frame would deliver the touch down, which reads the time through that
    // pointer.
    auto processor = make<RecordingProcessor>();
    harness.defaultInput().setInputProcessor(processor);
    harness.graphics().getView().touchesBegan({touch(1, UITouchPhase::Began, 100.6, 50.2)}, nullptr);
    EXPECT_EQ(harness.defaultInput().getX(), GetParam().x);
    EXPECT_EQ(harness.defaultInput().getY(), GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Modes, TouchCoordinatesTest,
                         ::testing::Values(CoordinateCase{HdpiMode::Logical, 3, 100, 50},
                                           CoordinateCase{HdpiMode::Pixels, 3, 300, 150},
                                           CoordinateCase{HdpiMode::Pixels, 1, 100, 50}));

// Several usages may share a code: 0x1E and 0x59 both give 8, and 0x28 and 0x9E both give 66.
// Usages the table doesn't cover, such as 0xE3 and 0x300, give 0, as does having no key at all.
TEST_F(DefaultIOSInputTest, KeyboardUsagesMapAsTheTableSays) {
    struct Case {
        int64_t usage;
        int code;
    };
    Case cases[] = {{0x04, 29},  {0x1D, 54},  {0x1E, 8},   {0x26, 16}, {0x27, 7},   {0x28, 66},  {0x29, 111},
                    {0x2A, 67},  {0x2C, 62},  {0x31, 73},  {0x32, 18}, {0x35, 68},  {0x38, 76},  {0x3A, 131},
                    {0x45, 142}, {0x4A, 3},   {0x4C, 112}, {0x4F, 22}, {0x52, 19},  {0x54, 154}, {0x58, 160},
                    {0x59, 8},   {0x62, 7},   {0x64, 73},  {0x65, 82}, {0x66, 26},  {0x68, 183}, {0x73, 194},
                    {0x74, 0},   {0x75, 131}, {0x76, 82},  {0x7E, 84}, {0x86, 161}, {0x99, 67},  {0x9B, 111},
                    {0x9C, 28},  {0x9E, 66},  {0xE0, 129}, {0xE3, 0},  {0xE6, 58},  {0xE7, 0},   {0x300, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.usage);
        EXPECT_EQ(input().getVuzKeyCode(key(c.usage)), c.code);
    }
    EXPECT_EQ(input().getVuzKeyCode(std::nullopt), 0);
}

// A single character is typed as its code, with UTF-8 input decoded first, so the bytes c3 a9 give
// 233. No text or an ordinary pair such as "bb" types 0. Some keys have a character of their own:
// 0x2A types 8 without any text, and 0x4C types 127 although its text is "x".
TEST_F(DefaultIOSInputTest, AReleaseTypesItsCharacter) {
    struct Case {
        int64_t usage;
        std::string characters;
        std::vector<std::string> delivered;
    };
    Case cases[] = {
        {0x04, "A", {"keyDown 29", "keyUp 29", "typed 65"}},
        {0x2A, "", {"keyDown 67", "keyUp 67", "typed 8"}},
        {0x4C, "x", {"keyDown 112", "keyUp 112", "typed 127"}},
        {0x28, "\r\n", {"keyDown 66", "keyUp 66", "typed 13"}},
        {0x4F, "", {"keyDown 22", "keyUp 22", "typed 0"}},
        {0x05, "bb", {"keyDown 30", "keyUp 30", "typed 0"}},
        {0x05, "\xc3\xa9", {"keyDown 30", "keyUp 30", "typed 233"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.usage);
        press(c.usage, true);
        press(c.usage, false, c.characters);
        harness_.frame();
        EXPECT_EQ(processor_->take(), c.delivered);
    }
}

// A repeated press is still delivered as a second keyDown, but the count of held keys rises once.
// If it rose twice, the single release would leave it at 1 and ANY_KEY would stay pressed.
TEST_F(DefaultIOSInputTest, HeldKeysAreCountedOnce) {
    press(0x04, true);
    press(0x04, true);
    EXPECT_TRUE(input().isKeyPressed(29));
    EXPECT_TRUE(input().isKeyPressed(Input::Keys::ANY_KEY));
    press(0x04, false, "a");
    EXPECT_FALSE(input().isKeyPressed(Input::Keys::ANY_KEY)) << "a second press changed the count";
    harness_.frame();
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"keyDown 29", "keyDown 29", "keyUp 29", "typed 97"}));
}

TEST_F(DefaultIOSInputTest, CaughtKeysStayFromTheSystem) {
    platform::UIKey command = key(0xE3);
    // The result of onKey tells whether the key is kept from the system. Usage 0xE3 has no
    // mapping, so its code is 0, which isn't caught until the next line asks for it.
    EXPECT_FALSE(input().onKey(command, true));
    input().setCatchKey(0, true);
    EXPECT_TRUE(input().onKey(command, true)) << "an unmapped key answers whether code 0 is caught";
    harness_.frame();
    EXPECT_TRUE(processor_->take().empty());

    // Counts from here, so only the difference matters. The uncaught press of 0x28 is passed on
    // and adds one; after code 66 is caught, the release of the same key adds nothing.
    int passedOn = harness_.viewController().pressesPassedOn();
    press(0x28, true);
    EXPECT_EQ(harness_.viewController().pressesPassedOn(), passedOn + 1);
    input().setCatchKey(66, true);
    press(0x28, false);
    EXPECT_EQ(harness_.viewController().pressesPassedOn(), passedOn + 1);
}

// No frame is drawn before the first checks, as the text field's edits go to the processor
// directly. The field serves to catch edits, and its text is not what the game reads.
TEST_F(DefaultIOSInputTest, TheOnscreenKeyboardTypesAtOnce) {
    input().setOnscreenKeyboardVisible(true);
    std::shared_ptr<platform::UITextField> field = input().getKeyboardTextField();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->hidden);
    field->insertText(u"a");
    field->insertText(u"b");
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"typed 97", "typed 98"}));
    // The field already held an "x" before the first insertion, so there is something in front of
    // the cursor for a deletion to act on.
    EXPECT_EQ(field->text(), u"xab");
    // The deletion is reported as character 8 but refused by the delegate, so the text stays as it
    // was. A game has to apply the deletion to its own copy.
    field->deleteBackward();
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"typed 8"}));
    EXPECT_EQ(field->text(), u"xab") << "deletions are refused";

    // A paste over two selected characters, and an edit of nothing with nothing.
    EXPECT_TRUE(field->delegate->shouldChangeCharacters(*field, {1, 2}, u"xyz"));
    EXPECT_EQ(processor_->take(),
              (std::vector<std::string>{"typed 8", "typed 8", "typed 120", "typed 121", "typed 122"}));
    // Position 3 with length 0 and no new text removes and adds nothing, so the edit is refused
    // without typing. In the paste above, length 2 gave one backspace for each replaced character
    // before the new ones.
    EXPECT_FALSE(field->delegate->shouldChangeCharacters(*field, {3, 0}, u""));
    EXPECT_TRUE(processor_->take().empty());

    // Hardware keys still go down and up, but type nothing while the keyboard shows.
    press(0x04, true);
    press(0x04, false, "a");
    harness_.frame();
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"keyDown 29", "keyUp 29"}));

    // Return reports keyDown 66 and character 13 at once, with no keyUp. Closing the keyboard also
    // puts the text back to its starting "x".
    field->returnKey();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), u"x") << "editing ended";
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"keyDown 66", "typed 13"}));
}

// With closing switched off, the field stays first responder after Return. Asking for another type
// while the keyboard is up changes the same field in place. Password gives the default keyboard
// and plain text here, unlike the text dialog, which hides what is typed.
TEST_F(DefaultIOSInputTest, ReturnKeepsTheKeyboardWhenAsked) {
    input().setKeyboardCloseOnReturnKey(false);
    input().setOnscreenKeyboardVisible(true, Input::OnscreenKeyboardType::Email);
    std::shared_ptr<platform::UITextField> field = input().getKeyboardTextField();
    EXPECT_EQ(field->keyboardType, platform::UIKeyboardType::EmailAddress);
    field->returnKey();
    EXPECT_TRUE(field->isFirstResponder());
    input().setOnscreenKeyboardVisible(true, Input::OnscreenKeyboardType::Password);
    EXPECT_EQ(field->keyboardType, platform::UIKeyboardType::Default);
    EXPECT_FALSE(field->secureTextEntry);
}

// Shows the dialog twice with one listener, so the final list proves that each button gives
// exactly one answer. Ok passes the edited text "Anna", and Cancel passes no text even though the
// field was edited in the same way.
TEST_F(DefaultIOSInputTest, TheTextDialogAnswersItsListener) {
    class Answers : public Object, public Input::TextInputListener {
    public:
        void input(const std::string &text) override { got.push_back("input " + text); }
        void canceled() override { got.push_back("canceled"); }
        std::vector<std::string> got;
    };
    auto answers = make<Answers>();
    for (const char *button : {"Ok", "Cancel"}) {
        SCOPED_TRACE(button);
        input().getTextInput(answers, "Name", "Ann", "your name", Input::OnscreenKeyboardType::Password);
        // The cast gives null if nothing, or some other controller, is presented. The fatal
        // assertions that follow stop the test before the alert or its first text field is used.
        auto alert =
            std::dynamic_pointer_cast<platform::UIAlertController>(harness_.viewController().presentedViewController());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title, "Name");
        EXPECT_EQ(alert->message, "Ann");
        ASSERT_EQ(alert->textFields().size(), 1u);
        platform::UITextField &field = *alert->textFields()[0];
        EXPECT_EQ(field.text(), u"Ann");
        EXPECT_EQ(field.placeholder, "your name");
        EXPECT_TRUE(field.secureTextEntry);
        field.setText(u"Anna");
        EXPECT_TRUE(alert->tap(button));
        // The tap must dismiss the alert, or the next pass could find the old one still presented.
        EXPECT_EQ(harness_.viewController().presentedViewController(), nullptr);
    }
    EXPECT_EQ(answers->got, (std::vector<std::string>{"input Anna", "canceled"}));
}

// The mouse acts as pointer 0, and its motion with the button held is a drag. The typed character
// comes from the text event, so "Q" gives 81 although the key event carries a small q. It's
// delivered after the keyUp, as with a hardware key.
TEST_F(DefaultIOSInputTest, DesktopEventsReachTheProcessor) {
    test::desktop::mouseButton(true, 12, 34);
    test::desktop::mouseMotion(15, 30);
    test::desktop::mouseButton(false, 16, 31);
    test::desktop::key(true, 0x14, 'q');
    test::desktop::text("Q");
    test::desktop::key(false, 0x14, 'q');
    harness_.frame();
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"down 12,34 p0 b0", "drag 15,30 p0", "up 16,31 p0",
                                                            "keyDown 45", "keyUp 45", "typed 81"}));

    // With the keyboard up, typed text and Backspace edit the hidden field.
    input().setOnscreenKeyboardVisible(true);
    // The text holds two characters in three bytes and must be decoded to 104 and 233. Backspace
    // becomes an edit of the field, so it shows as character 8 with no keyDown.
    test::desktop::text("h\xc3\xa9");
    test::desktop::key(true, 0x2A);
    harness_.frame();
    EXPECT_EQ(processor_->take(), (std::vector<std::string>{"typed 104", "typed 233", "typed 8"}));
}

// Finger positions are fractions of the window: 0.5 of 390 is 195, 0.25 of 844 is 211, and 0.1 of
// 844 is 84.4, cut to 84. Finger number 0 must count as a real finger holding pointer 0, which is
// why finger 7 gets pointer 1. Finger 3 moves without having gone down, so it adds no call and no
// error.
TEST_F(DefaultIOSInputTest, TouchScreenFingersAreFingers) {
    // The window is 390 by 844 points at scale 1.
    test::desktop::finger(test::desktop::DOWN, 0, 0.5f, 0.25f);
    test::desktop::finger(test::desktop::DOWN, 7, 0.1f, 0.1f);
    test::desktop::finger(test::desktop::MOTION, 0, 0.5f, 0.5f);
    test::desktop::finger(test::desktop::UP, 0, 0.5f, 0.5f);
    test::desktop::finger(test::desktop::MOTION, 3, 0.5f, 0.5f);
    harness_.frame();
    EXPECT_EQ(processor_->take(),
              (std::vector<std::string>{"down 195,211 p0 b0", "down 39,84 p1 b0", "drag 195,422 p0", "up 195,422 p0"}));
    EXPECT_TRUE(input().isTouched(1));
    EXPECT_TRUE(errors().empty()) << "a finger never seen going down is not reported";
}

// With the accelerometer switched off in the configuration, a delivered reading is ignored and the
// value stays 0. Touch and the on-screen keyboard don't depend on that setting.
TEST(DefaultIOSInputPeripheralsTest, TheGamesConfigurationReadsNoSensor) {
    auto config = make<IOSApplicationConfiguration>();
    config->useAccelerometer = false;
    IOSHarness harness(make<RecordingListener>(), config);
    harness.useDefaultInput();
    harness.launch();
    DefaultIOSInput &input = harness.defaultInput();
    platform::UIAccelerometer::sharedAccelerometer().deliver({0.1, 0.2, -1});
    EXPECT_EQ(input.getAccelerometerZ(), 0.0f);
    EXPECT_FALSE(input.isPeripheralAvailable(Input::Peripheral::Accelerometer));
    EXPECT_TRUE(input.isPeripheralAvailable(Input::Peripheral::MultitouchScreen));
    EXPECT_TRUE(input.isPeripheralAvailable(Input::Peripheral::OnscreenKeyboard));
    EXPECT_FALSE(input.isPeripheralAvailable(Input::Peripheral::Compass));
    EXPECT_FALSE(input.isPeripheralAvailable(Input::Peripheral::Gyroscope));
    EXPECT_EQ(input.getAzimuth() + input.getPitch() + input.getRoll() + input.getGyroscopeX(), 0.0f);
    EXPECT_EQ(input.getNativeOrientation(), Input::Orientation::Portrait);
    EXPECT_EQ(input.getRotation(), 0);
    // A window wider than it is tall reads as a rotation of 90. The frame is drawn between the
    // resize and the check so that the application can take up the new size.
    harness.resize(844, 390);
    harness.frame();
    EXPECT_EQ(input.getRotation(), 90);
}

// Each axis is multiplied by -10, so 0.5 becomes -5 and -1 becomes 10. The chosen inputs are exact
// in binary, which allows exact comparison. The update interval is taken from the configuration by
// the time launch returns.
TEST(DefaultIOSInputPeripheralsTest, TheAccelerometerReportsTenTimesGravityNegated) {
    auto config = make<IOSApplicationConfiguration>();
    config->accelerometerUpdate = 0.25f;
    IOSHarness harness(make<RecordingListener>(), config);
    harness.useDefaultInput();
    harness.launch();
    EXPECT_DOUBLE_EQ(platform::UIAccelerometer::sharedAccelerometer().updateInterval, 0.25);
    platform::UIAccelerometer::sharedAccelerometer().deliver({0.5, -0.25, -1});
    DefaultIOSInput &input = harness.defaultInput();
    EXPECT_EQ(input.getAccelerometerX(), -5.0f);
    EXPECT_EQ(input.getAccelerometerY(), 2.5f);
    EXPECT_EQ(input.getAccelerometerZ(), 10.0f);
    EXPECT_TRUE(input.isPeripheralAvailable(Input::Peripheral::Accelerometer));
}

// The third device has force touch yet reports no pressure, so that flag alone doesn't decide the
// answer. The iPad reports no vibrator, but vibrate still plays the same system sound there and
// doesn't check first.
TEST(DefaultIOSInputPeripheralsTest, DeviceAnswersFollowTheModel) {
    struct Case {
        std::string machine;
        std::string version;
        bool forceTouch;
        bool vibrator, pressure;
    };
    Case cases[] = {{"iPhone10,6", "16.4", true, true, true},
                    {"iPad8,1", "16.4", false, false, false},
                    {"iPhone6,1", "8.4", true, true, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.machine);
        platform::SimulatedDevice device;
        device.machine = c.machine;
        device.systemVersion = c.version;
        device.forceTouch = c.forceTouch;
        IOSHarness harness(make<RecordingListener>(), make<IOSApplicationConfiguration>(), device);
        harness.useDefaultInput();
        harness.launch();
        DefaultIOSInput &input = harness.defaultInput();
        EXPECT_EQ(input.isPeripheralAvailable(Input::Peripheral::Vibrator), c.vibrator);
        EXPECT_EQ(input.isPeripheralAvailable(Input::Peripheral::Pressure), c.pressure);
        std::vector<platform::SystemSoundID> sounds;
        // The sound sink is shared by the whole process and this one refers to a local list, so
        // the previous sink must be put back before the pass ends.
        auto previous = platform::setSystemSoundSink([&](platform::SystemSoundID id) { sounds.push_back(id); });
        input.vibrate(500);
        platform::setSystemSoundSink(previous);
        EXPECT_EQ(sounds, (std::vector<platform::SystemSoundID>{4095}));
        // Where pressure is available, the touch's own force of 0.5 is reported in place of the
        // fixed 1.0.
        if (c.pressure) {
            harness.graphics().getView().touchesBegan({touch(1, UITouchPhase::Began, 1, 1)}, nullptr);
            EXPECT_FLOAT_EQ(input.getPressure(0), 0.5f);
        }
    }
}

// On 13.7 the keyboard becomes known through its use. The first key has no mapping and doesn't
// count; the second maps to a code and does. The answer changes within onKey, with no frame or
// processor needed.
TEST(DefaultIOSInputPeripheralsTest, AHardwareKeyboardShowsByItsFirstKeyBeforeVersion14) {
    platform::SimulatedDevice device;
    device.systemVersion = "13.7";
    IOSHarness harness(make<RecordingListener>(), make<IOSApplicationConfiguration>(), device);
    harness.useDefaultInput();
    harness.launch();
    DefaultIOSInput &input = harness.defaultInput();
    EXPECT_FALSE(input.isPeripheralAvailable(Input::Peripheral::HardwareKeyboard));
    input.onKey(key(0xE3), true);
    EXPECT_FALSE(input.isPeripheralAvailable(Input::Peripheral::HardwareKeyboard)) << "an unmapped key";
    input.onKey(key(0x04), true);
    EXPECT_TRUE(input.isPeripheralAvailable(Input::Peripheral::HardwareKeyboard));
}

} // namespace
} // namespace vuz
