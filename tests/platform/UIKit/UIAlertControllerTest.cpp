/*
 * Drives the text-entry dialog on a virtual X display, from the request for text to the answer its
 * listener gets. ask() calls getTextInput and runs a frame, after which the dialog is shown; the
 * tests then type, paste, click or dismiss. Answers records what comes back, and expectGone()
 * checks that neither the system's views nor the application's controller still hold the dialog.
 * Input is followed by a frame before its effect is checked.
 */
#include "platform/UIKit/UIAlertController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/ios/DefaultIOSInput.h"
#include "backends/ios/IOSUIViewController.h"
#include "platform/UIKit/UIPasteboard.h"
#include "support/ios/DesktopEvents.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "support/ios/SystemViews.h"
#include "support/ios/VirtualDisplay.h"

namespace vuz {
namespace {

namespace desktop = test::desktop;
namespace systemview = test::systemview;

// Keyboard usages and modifier bits, as SDL numbers them.
constexpr int RETURN = 0x28, ESCAPE = 0x29, BACKSPACE = 0x2A, KEY_V = 0x19;
constexpr uint16_t LEFT_CTRL = 0x0040;

// The listener of the text-entry dialog: each answer and whether it came on the main thread.
class Answers : public Object, public Input::TextInputListener {
public:
    void input(const std::string &text) override { add("input " + text); }
    void canceled() override { add("canceled"); }
    // Taking empties the list, so each check sees only the answers since the last one, and a
    // second take that is empty proves nothing more came.
    std::vector<std::string> take() { return std::exchange(got, {}); }
    std::vector<std::string> got;
    bool offMainThread = false;

private:
    void add(std::string answer) {
        got.push_back(std::move(answer));
        // The flag only ever turns on and take() leaves it alone, so one check at the end of a
        // test covers all its answers.
        offMainThread |= std::this_thread::get_id() != main;
    }
    // The thread that constructs the object counts as the main one; the fixture makes it on the
    // thread that runs the tests.
    std::thread::id main = std::this_thread::get_id();
};

// The application in a window of a virtual X server, with its own input.
class TextEntryViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping or failing here keeps the test body from running, but TearDown still runs, with
        // harness_ null, where reset() does nothing.
        if (!test::VirtualDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
        ASSERT_TRUE(test::VirtualDisplay::shared().up()) << "Xvfb did not start";
        harness_ = std::make_unique<test::IOSHarness>(
            make<test::RecordingListener>(), make<IOSApplicationConfiguration>(), platform::SimulatedDevice(), "x11");
        harness_->useDefaultInput();
        harness_->launch();
        harness_->frame();
    }
    // Members are destroyed in reverse order, which would release answers_ before the harness.
    // Resetting the harness here ends the application while its listener is still held.
    void TearDown() override { harness_.reset(); }

    // Asks for text and draws the dialog; the view shown, which the application's controller presents.
    platform::SystemViewController *ask(const std::string &title, const std::string &text, const std::string &hint) {
        harness_->defaultInput().getTextInput(answers_, title, text, hint);
        harness_->frame();
        platform::SystemViewController *view = systemview::shown();
        EXPECT_NE(view, nullptr);
        // ASSERT macros need a function returning void, so this helper returns null by hand and
        // its callers assert on the result.
        if (view == nullptr) return nullptr;
        EXPECT_EQ(view, harness_->viewController().presentedViewController().get());
        EXPECT_NE(view->windowId(), 0u) << "drawn in a window of its own";
        return view;
    }
    void expectGone() {
        EXPECT_EQ(systemview::shown(), nullptr);
        EXPECT_EQ(harness_->viewController().presentedViewController(), nullptr);
    }

    std::unique_ptr<test::IOSHarness> harness_;
    Ref<Answers> answers_ = make<Answers>();
};

TEST_F(TextEntryViewTest, TypingBackspaceAndPasteEditTheFieldAndEnterAnswersOnce) {
    platform::SystemViewController *view = ask("Имя игрока", "Ann", "ваше имя");
    ASSERT_NE(view, nullptr);
    auto *alert = dynamic_cast<platform::UIAlertController *>(view);
    ASSERT_NE(alert, nullptr);
    // Backspace turns "Ann" into "An", typing adds one accented letter, and the paste adds the
    // rest. The pasted line break arrives as a space, since the field holds one line.
    desktop::keyStroke(BACKSPACE);
    desktop::text("\xc3\xa9");
    // The literal is split before "d" because that letter is a hex digit and would be read as part
    // of the escape.
    platform::UIPasteboard::generalPasteboard().setString("\xc5\x81\xc3\xb3"
                                                          "d\xc5\xba\nZ");
    desktop::keyStroke(KEY_V, LEFT_CTRL);
    harness_->frame();
    EXPECT_EQ(alert->textFields()[0]->text(), u"An\u00e9\u0141\u00f3d\u017a Z");
    EXPECT_GT(systemview::screenshot(*view, ZEREL_SCREENSHOT_DIR "/system-view-text-entry.png"), 200)
        << "the title, the message and the field's text are drawn";
    EXPECT_TRUE(answers_->take().empty()) << "nothing until a button";

    desktop::keyStroke(RETURN);
    // The second Return comes before a frame has run, when the dialog has already been told to
    // close; it must not give a second answer.
    desktop::keyStroke(RETURN);
    harness_->frame();
    expectGone();
    EXPECT_EQ(answers_->take(), (std::vector<std::string>{"input An\u00e9\u0141\u00f3d\u017a Z"}));
    EXPECT_FALSE(answers_->offMainThread);
}

TEST_F(TextEntryViewTest, EveryWayOfClosingAnswersOnceAndLetsTheNextDialogShow) {
    struct Case {
        const char *name;
        std::function<void(platform::SystemViewController &)> close;
        std::string answer;
    };
    // "Bo" is typed in every round, but only Ok hands it over. Dismissing through the controller
    // presses no button and must still answer "canceled", or the listener would wait for good.
    Case cases[] = {
        {"Ok clicked", [](platform::SystemViewController &view) { EXPECT_TRUE(systemview::click(view, "Ok")); },
         "input Bo"},
        {"Cancel clicked", [](platform::SystemViewController &view) { EXPECT_TRUE(systemview::click(view, "Cancel")); },
         "canceled"},
        {"Escape", [](platform::SystemViewController &) { desktop::keyStroke(ESCAPE); }, "canceled"},
        {"dismissed by the game",
         [this](platform::SystemViewController &) { harness_->viewController().dismissViewController(false, nullptr); },
         "canceled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All rounds share one application, so a dialog left behind by the round before would show
        // up here.
        platform::SystemViewController *view = ask("Name", "", "your name");
        ASSERT_NE(view, nullptr);
        desktop::text("Bo");
        harness_->frame();
        // The name is a plain character pointer, so it is made a string to compare the text and
        // not the addresses.
        if (std::string(c.name) == "Ok clicked")
            systemview::screenshot(*view, ZEREL_SCREENSHOT_DIR "/system-view-text-entry-typed.png");
        c.close(*view);
        harness_->frame();
        expectGone();
        EXPECT_EQ(answers_->take(), std::vector<std::string>{c.answer});
        // Keys and clicks after it are the game's again, and answer nothing more.
        desktop::keyStroke(ESCAPE);
        harness_->frame();
        EXPECT_TRUE(answers_->take().empty());
    }
    EXPECT_FALSE(answers_->offMainThread);
}

} // namespace
} // namespace vuz
