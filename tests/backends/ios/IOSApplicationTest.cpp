/*
 * Drives the iOS application through a harness that plays the system: it launches the application,
 * steps single frames, changes the size and sends lifecycle events, while a recording listener
 * collects what the game is told. Launching creates nothing for the game; the first frame brings
 * create, resize and render, so tests about later behaviour step one frame and empty the list
 * first. Expectations compare whole lists of calls or log lines, which makes an extra, missing or
 * reordered entry fail. The running application is also reached through the Vuz globals, so a
 * harness has to be gone before the next one launches.
 */
#include "backends/ios/IOSApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "backends/ios/IOSApplicationConfiguration.h"
#include "backends/ios/IOSGLES20.h"
#include "backends/ios/IOSGraphics.h"
#include "backends/ios/IOSUIViewController.h"
#include "backends/ios/IOSViewControllerListener.h"
#include "platform/MessageUI/MFMailComposeViewController.h"
#include "platform/UIKit/SystemViewController.h"
#include "support/TempDir.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "support/ios/ScopedVariables.h"
#include "support/ios/SystemViews.h"
#include "vuz/LifecycleListener.h"
#include "vuz/Vuz.h"
#include "vuz/graphics/GL20.h"
#include "vuz/graphics/glutils/GLVersion.h"
#include "vuz/utils/Clipboard.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/Timer.h"

namespace vuz {
namespace {

using test::IOSHarness;
using test::RecordingListener;

// Writes its calls into the listener's list, so the two orders can be compared.
class OrderedLifecycle : public Object, public LifecycleListener {
public:
    // The list is held by reference and belongs to the recording listener, which therefore has to
    // outlive this object.
    explicit OrderedLifecycle(std::vector<std::string> &calls) : calls_(calls) {}
    void pause() override { calls_.push_back("lifecycle pause"); }
    void resume() override { calls_.push_back("lifecycle resume"); }
    void dispose() override { calls_.push_back("lifecycle dispose"); }

private:
    std::vector<std::string> &calls_;
};

TEST(IOSApplicationTest, LaunchWritesItsDebugLinesInOrderAndCreatesNothing) {
    auto listener = make<RecordingListener>();
    // The simulated device is left at its defaults here, which the lines below show as 390x844
    // points at one pixel per point.
    IOSHarness harness(listener);
    harness.launch();
    EXPECT_EQ(harness.log(), (std::vector<std::string>{
                                 "[debug] IOSApplication: iOS version: 16.4",
                                 "[debug] IOSApplication: Running in 64-bit mode",
                                 "[debug] IOSApplication: Pixels per point: 1.0",
                                 "[debug] IOSApplication: Status bar is not visible",
                                 "[debug] IOSApplication: Computed bounds are x=0 y=0 w=390 h=844 bbW= 390 bbH= 844",
                                 "[debug] IOSGraphics: Display: ppi=264, density=1.65",
                                 "[debug] IOSApplication: created",
                                 "[debug] IOSApplication: resumed",
                             }));
    // The application logs "created" and "resumed" at launch, yet the game hears nothing until a
    // frame runs.
    EXPECT_TRUE(listener->calls.empty());
    EXPECT_EQ(Vuz::app, &harness.app());
    EXPECT_EQ(Vuz::graphics, &harness.graphics());
    // The cast turns the pointer into the interface's own, so that both sides of the comparison
    // have the same type.
    EXPECT_EQ(Vuz::input, static_cast<Input *>(&harness.input()));
    EXPECT_EQ(Vuz::gl, harness.graphics().getGL20());
    EXPECT_NE(Vuz::files, nullptr);
    EXPECT_EQ(harness.input().peripheralsSetUp, 1);
    EXPECT_EQ(harness.app().getType(), Application::ApplicationType::iOS);
    EXPECT_EQ(harness.app().getVersion(), 16);
    EXPECT_TRUE(harness.system().isIdleTimerDisabled());
}

TEST(IOSApplicationTest, LogLevelFiltersEachKind) {
    struct Case {
        int level;
        std::vector<std::string> lines;
    };
    // Each level lets through its own kind and the more serious ones; the lines stand in the order
    // of the calls below, not in order of severity.
    Case cases[] = {
        {Application::LOG_DEBUG, {"[info] T: i", "[error] T: e", "[debug] T: d"}},
        {Application::LOG_INFO, {"[info] T: i", "[error] T: e"}},
        {Application::LOG_ERROR, {"[error] T: e"}},
        {Application::LOG_NONE, {}},
    };
    IOSHarness harness(make<RecordingListener>());
    harness.launch();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        // The log keeps growing across the cases, so the lines already there are counted and cut
        // off before comparing.
        size_t before = harness.log().size();
        harness.app().setLogLevel(c.level);
        harness.app().log("T", "i");
        harness.app().error("T", "e");
        // The "%s" has to come out unchanged: a message is text and not a format to be filled in.
        harness.app().debug("T", "d%s");
        std::vector<std::string> lines = harness.log();
        lines.erase(lines.begin(), lines.begin() + before);
        std::vector<std::string> expected = c.lines;
        // The table lists the debug line as "d" only, so the expected text gets its "%s" here, in
        // a copy because the cases are const.
        for (auto &line : expected)
            if (line.ends_with(": d")) line += "%s";
        EXPECT_EQ(lines, expected);
    }
}

TEST(IOSApplicationTest, TasksRunInTheNextUpdateAndAThrowingOneDoesNotStopTheRest) {
    auto listener = make<RecordingListener>();
    IOSHarness harness(listener);
    harness.launch();
    // Creation is done with in this frame, so the next one holds only tasks and a render.
    harness.frame();
    std::vector<std::string> ran;
    // The tasks are posted from a second thread but run on the one that steps the frames. Joining
    // before the frame fixes their order and means that the list is touched by one thread at a
    // time.
    std::thread poster([&] {
        Vuz::app->postRunnable([&] { ran.push_back("first"); });
        Vuz::app->postRunnable([] { throw RuntimeException("task failed"); });
        Vuz::app->postRunnable([&] {
            // A task may post another while the queue is being worked off. The new one has to wait
            // for the next update, or a task that keeps posting itself would hold up the frame for
            // good.
            ran.push_back("third");
            Vuz::app->postRunnable([&] { ran.push_back("posted while running"); });
        });
    });
    poster.join();
    listener->onRender = [&] { ran.push_back("render"); };
    harness.frame();
    // Tasks come before the render of the same frame, and the throwing task between them leaves no
    // gap.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third", "render"}));
    harness.frame();
    // The second frame adds two entries to the three above: the late task at index 3, then the
    // render at index 4.
    EXPECT_EQ(ran.back(), "render");
    EXPECT_EQ(ran[3], "posted while running");
    // The exception is swallowed but not silently: it has to leave an error line.
    bool logged = false;
    for (const std::string &line : harness.log())
        logged |= line.starts_with("[error] ");
    EXPECT_TRUE(logged);
}

// The timer thread serving an application must not reach back into it once it is gone (the sanitizer reports
// it, at the latest when the process joins the thread at exit).
TEST(IOSApplicationTest, TheTimerThreadLetsGoOfAnApplicationThatEnds) {
    {
        IOSHarness harness(make<RecordingListener>());
        harness.launch();
        harness.frame();
        // Asking for the instance brings the timer to life while the application runs, and the
        // frame after it lets the two work together before the scope ends the application.
        Timer::instance();
        harness.frame();
    }
    // The global must not keep pointing at the application that was just destroyed.
    EXPECT_EQ(Vuz::app, nullptr);
    // The timer outlives the harness, so it is reset here to keep it out of the tests that follow.
    Timer::reset();
}

TEST(IOSApplicationTest, FirstFrameCreatesAndSizesInTheUnitOfTheHdpiMode) {
    struct Case {
        HdpiMode mode;
        const char *resize;
        int width;
    };
    // At three pixels per point, 390x844 points are 1170x2532 pixels. The mode picks which of the
    // two the game is told.
    Case cases[] = {{HdpiMode::Pixels, "resize 1170x2532", 1170}, {HdpiMode::Logical, "resize 390x844", 390}};
    platform::SimulatedDevice device;
    device.machine = "iPhone13,2";
    device.width = 390;
    device.height = 844;
    device.scale = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resize);
        auto listener = make<RecordingListener>();
        auto config = make<IOSApplicationConfiguration>();
        config->hdpiMode = c.mode;
        IOSHarness harness(listener, config, device);
        harness.launch();
        // The counter reads -1 before the first frame and 0 in it, so -2 would show that the
        // render was never called.
        int64_t frameIdAtRender = -2;
        listener->onRender = [&] { frameIdAtRender = Vuz::graphics->getFrameId(); };
        EXPECT_EQ(harness.graphics().getFrameId(), -1);
        // The GL version is known only once the first frame has run, so callers have to expect
        // null before that.
        EXPECT_EQ(harness.graphics().getGLVersion(), nullptr);
        harness.frame();
        EXPECT_EQ(listener->calls, (std::vector<std::string>{"create", c.resize, "render"}));
        EXPECT_EQ(harness.graphics().getWidth(), c.width);
        // The back buffer, like the viewport below, stays in pixels whichever unit the game is
        // given.
        EXPECT_EQ(harness.graphics().getBackBufferWidth(), 1170);
        // The counter has already moved from -1 to 0 when the game renders for the first time.
        EXPECT_EQ(frameIdAtRender, 0);
        EXPECT_EQ(IOSGLES20::x, 0);
        EXPECT_EQ(IOSGLES20::y, 0);
        EXPECT_EQ(IOSGLES20::width, 1170);
        EXPECT_EQ(IOSGLES20::height, 2532);
        ASSERT_NE(harness.graphics().getGLVersion(), nullptr);
        EXPECT_GE(harness.graphics().getGLVersion()->getMajorVersion(), 2);
    }
}

TEST(IOSApplicationTest, FrameTimingCountsFramesPerSecondAndIds) {
    auto listener = make<RecordingListener>();
    IOSHarness harness(listener);
    harness.launch();
    harness.frame();
    EXPECT_EQ(harness.graphics().getFrameId(), 0);
    // Frames 2 to 10 come 100 ms apart, so only 0.9 seconds have passed after the last of them.
    // The rate stays 0 until a full second is complete.
    for (int i = 2; i <= 10; i++) {
        harness.frameAfter(std::chrono::milliseconds(100));
        EXPECT_EQ(harness.graphics().getFramesPerSecond(), 0);
    }
    EXPECT_EQ(harness.graphics().getDeltaTime(), 0.1f);
    // The frame that closes the first second counts in it.
    harness.frameAfter(std::chrono::milliseconds(100));
    // Eleven frames ran: the first one, the nine of the loop and this one. Ids start at 0, so the
    // eleventh frame has id 10.
    EXPECT_EQ(harness.graphics().getFramesPerSecond(), 11);
    EXPECT_EQ(harness.graphics().getFrameId(), 10);
}

TEST(IOSApplicationTest, LifecycleCallsListenersBeforeTheGameAndResumesWithAZeroDelta) {
    auto listener = make<RecordingListener>();
    IOSHarness harness(listener);
    harness.launch();
    // It writes into the same list as the game's listener, which makes the order between the two
    // visible.
    harness.app().addLifecycleListener(make<OrderedLifecycle>(listener->calls));
    harness.frame();
    // Emptying the list drops the create, resize and render of the first frame, so each check
    // below sees only what its own step caused.
    listener->take();

    harness.system().becomeActive();
    EXPECT_TRUE(listener->take().empty()) << "becoming active while running resumes nothing";

    harness.system().resignActive();
    // The second call finds the application already paused and must not pause it again.
    harness.system().resignActive();
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"lifecycle pause", "pause"}));

    // While paused the update step still runs tasks, and nothing renders.
    bool ran = false;
    harness.app().postRunnable([&] { ran = true; });
    harness.frameAfter(std::chrono::milliseconds(500));
    // A task posted during a pause is not kept back until the application resumes.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(listener->take().empty());

    harness.system().becomeActive();
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"lifecycle resume", "resume"}));
    // The 700 ms must not reach the game as one large step, so the first frame after resuming
    // reports 0. The next one measures normally again: 50 ms give 0.05.
    harness.frameAfter(std::chrono::milliseconds(700));
    EXPECT_EQ(harness.graphics().getDeltaTime(), 0.0f);
    harness.frameAfter(std::chrono::milliseconds(50));
    EXPECT_EQ(harness.graphics().getDeltaTime(), 0.05f);
    listener->take();

    // Ending a running application tells the lifecycle listener to pause, and the game's next call
    // is its dispose, with no pause of its own.
    harness.system().terminate();
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"lifecycle pause", "dispose"}));
    EXPECT_EQ(harness.log().back(), "[debug] IOSApplication: disposed");
    // The system ends an application once: a second close is the caller's mistake, and disposes nothing again.
    EXPECT_THROW(harness.system().terminate(), std::logic_error);
    EXPECT_TRUE(listener->take().empty());
}

TEST(IOSApplicationTest, ASizeChangeGivesOneResizeAfterInsetsAndViewport) {
    platform::SimulatedDevice device;
    device.machine = "iPhone10,6";
    device.width = 375;
    device.height = 812;
    device.scale = 3;
    // The insets are in points: 47.67 at the top and 34 at the bottom. The fraction is there to
    // show how rounding is done.
    device.safeArea = {47.67, 0, 34, 0};
    auto listener = make<RecordingListener>();
    auto config = make<IOSApplicationConfiguration>();
    config->hdpiMode = HdpiMode::Pixels;
    IOSHarness harness(listener, config, device);
    harness.launch();
    // Laid out again before the first frame: the bounds change, nothing is told.
    harness.resize(375, 800);
    harness.frame();
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"create", "resize 1125x2400", "render"}));
    // Truncated twice: 47.67 points give 47, then 141 pixels.
    EXPECT_EQ(harness.graphics().getSafeInsetTop(), 141);
    // The bottom inset has no fraction to lose: 34 points times 3 give 102.
    EXPECT_EQ(harness.graphics().getSafeInsetBottom(), 102);

    // The values are read inside the resize call, because that is where a game lays itself out.
    // Read after the frame, they could not show whether they were already current at that moment.
    std::vector<int> seen;
    listener->onResize = [&](int, int) {
        seen = {harness.graphics().getSafeInsetLeft(), harness.graphics().getSafeInsetTop(), int(IOSGLES20::width),
                int(IOSGLES20::height)};
    };
    // Swapping the sides turns the device to landscape, and the inset that was at the top is now
    // on the left.
    harness.resize(812, 375);
    harness.frame();
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"resize 2436x1125", "render"}));
    // The left inset is the earlier 141 pixels, the top one is 0, and the viewport has the new
    // size of 2436x1125 pixels.
    EXPECT_EQ(seen, (std::vector<int>{141, 0, 2436, 1125}));

    // A layout pass that keeps the size tells nothing.
    harness.resize(812, 375);
    harness.frame();
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"render"}));
}

TEST(IOSApplicationTest, StatusBarShownTakesTheTopOfTheScreen) {
    auto config = make<IOSApplicationConfiguration>();
    config->statusBarVisible = true;
    auto listener = make<RecordingListener>();
    IOSHarness harness(listener, config);
    harness.launch();
    harness.frame();
    // Index 1 is the resize, right after create. The bar takes 20 of the 844 points, which leaves
    // 824 for the game.
    EXPECT_EQ(listener->calls[1], "resize 390x824");
    // The game's area starts below the bar, so its origin moves down by the same 20 points.
    EXPECT_EQ(harness.app().getScreenBounds().y, 20);
    std::vector<std::string> log = harness.log();
    // The bar's height is logged right before the bounds that are computed from it.
    EXPECT_EQ(log[log.size() - 2], "[debug] IOSApplication: Status bar is visible (height = 20.0)");
    EXPECT_EQ(log.back(), "[debug] IOSApplication: Computed bounds are x=0 y=20 w=390 h=824 bbW= 390 bbH= 824");
}

TEST(IOSApplicationTest, OrientationMasksFollowTheOptionsAndTheDeviceKind) {
    struct Case {
        const char *machine;
        bool portrait, landscape;
        // The mask is a sum of UIKit's orientation bits: 2 for portrait, 4 for portrait upside
        // down, 8 and 16 for the two landscape sides.
        uint64_t mask;
    };
    // An iPad adds upside down to portrait, 2 + 4 = 6, while a phone keeps 2. With both options
    // on, that makes 6 + 24 = 30 on the iPad and 2 + 24 = 26 on the phone. With neither option the
    // mask is 0.
    Case cases[] = {{"iPad8,1", true, true, 30},    {"iPad8,1", true, false, 6},  {"iPhone10,6", true, false, 2},
                    {"iPhone10,6", true, true, 26}, {"iPad8,1", false, true, 24}, {"iPhone10,6", false, false, 0}};
    for (const Case &c : cases) {
        // The trace names the options as well as the machine, since the same machine appears in
        // several cases.
        SCOPED_TRACE(std::string(c.machine) + (c.portrait ? " portrait" : "") + (c.landscape ? " landscape" : ""));
        platform::SimulatedDevice device;
        device.machine = c.machine;
        auto config = make<IOSApplicationConfiguration>();
        config->orientationPortrait = c.portrait;
        config->orientationLandscape = c.landscape;
        IOSHarness harness(make<RecordingListener>(), config, device);
        harness.launch();
        EXPECT_EQ(harness.viewController().supportedInterfaceOrientations(), c.mask);
    }
}

TEST(IOSApplicationTest, KeyPressesTheInputHandlesStopThere) {
    IOSHarness harness(make<RecordingListener>());
    harness.launch();
    // The harness's input reports key 41 as handled and other keys as not handled.
    harness.input().handledKeys = {41};
    IOSUIViewController &controller = harness.viewController();
    // The second press carries no key, as presses of other buttons may. One handled key is enough
    // to hold back the whole set.
    platform::UIPressSet handled{platform::UIPress{platform::UIKey{41, "", 0}}, platform::UIPress{}};
    platform::UIPressSet unhandled{platform::UIPress{platform::UIKey{4, "a", 0}}};
    platform::UIPressSet empty;
    controller.pressesBegan(&handled, nullptr);
    controller.pressesEnded(&handled, nullptr);
    EXPECT_EQ(controller.pressesPassedOn(), 0);
    // Three calls are passed on: the set with the unhandled key, the empty set, and the null set,
    // which the controller has to accept.
    controller.pressesBegan(&unhandled, nullptr);
    controller.pressesBegan(&empty, nullptr);
    controller.pressesEnded(nullptr, nullptr);
    EXPECT_EQ(controller.pressesPassedOn(), 3);
    // The input is asked about key 4 too, although it does not handle it. A plus marks a key going
    // down and a minus one coming up.
    EXPECT_EQ(harness.input().keys, (std::vector<std::string>{"+41", "-41", "+4"}));
}

TEST(IOSApplicationTest, RenderingOnRequestPausesTheFramesUntilATaskArrives) {
    auto listener = make<RecordingListener>();
    IOSHarness harness(listener);
    harness.launch();
    harness.frame();
    harness.graphics().setContinuousRendering(false);
    harness.frame(); // the request made at launch is used up here
    // No request is left for this frame, so the view gets paused.
    harness.frame();
    EXPECT_TRUE(harness.viewController().isPaused());
    listener->take();
    // Stepping a paused view must not reach the game.
    harness.frame();
    EXPECT_TRUE(listener->take().empty());
    std::atomic<bool> ran = false;
    // A task is a reason to run a frame. Posting one has to wake the view by itself, even from
    // another thread, or the task would wait in the queue of a view that no longer updates.
    std::thread([&] { Vuz::app->postRunnable([&] { ran = true; }); }).join();
    EXPECT_FALSE(harness.viewController().isPaused());
    harness.frame();
    EXPECT_TRUE(ran);
    // The frame that runs the task renders as well.
    EXPECT_EQ(listener->take(), (std::vector<std::string>{"render"}));
}

TEST(IOSApplicationTest, AskingForGles3OnADeviceWithoutItFallsBackTo2) {
    struct Case {
        int deviceGles;
        bool available;
    };
    // The configuration asks for version 3 in both cases, and the device alone decides whether the
    // game gets it.
    for (Case c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.deviceGles);
        platform::SimulatedDevice device;
        device.glesVersion = c.deviceGles;
        auto config = make<IOSApplicationConfiguration>();
        config->useGL30 = true;
        IOSHarness harness(make<RecordingListener>(), config, device);
        harness.launch();
        EXPECT_EQ(harness.graphics().isGL30Available(), c.available);
        // The global has to be null on the older device, since games test it to choose their path.
        EXPECT_EQ(Vuz::gl30 != nullptr, c.available);
        bool fellBack = false;
        // The notice must appear when falling back and must be absent otherwise, so its presence
        // is compared instead of merely expected.
        for (const std::string &line : harness.log())
            fellBack |= line == "[info] IOGraphics: OpenGL ES 3.0 not supported, falling back on 2.0";
        EXPECT_EQ(fellBack, !c.available);
    }
}

TEST(IOSApplicationTest, ClipboardHoldsText) {
    IOSHarness harness(make<RecordingListener>());
    harness.launch();
    Clipboard *clipboard = harness.app().getClipboard();
    // Setting an empty text leaves the clipboard counting as empty.
    clipboard->setContents("");
    EXPECT_FALSE(clipboard->hasContents());
    // The last letter takes more than one byte in UTF-8, so this also shows that text outside
    // ASCII comes back whole.
    clipboard->setContents("zerel ü");
    EXPECT_TRUE(clipboard->hasContents());
    EXPECT_EQ(clipboard->getContents(), "zerel ü");
}

// Told when the root view has appeared.
class AppearanceListener : public Object, public IOSViewControllerListener {
public:
    void viewDidAppear(bool animated) override { appeared.push_back(animated); }
    // One entry for each appearance, holding whether it was animated, so both the number of calls
    // and their argument can be checked.
    std::vector<bool> appeared;
};

TEST(IOSApplicationTest, TheOneScreenAnswersTheDisplayQueries) {
    auto config = make<IOSApplicationConfiguration>();
    config->hdpiMode = HdpiMode::Pixels;
    config->colorFormat = platform::GLKViewDrawableColorFormat::RGB565;
    config->depthFormat = platform::GLKViewDrawableDepthFormat::Format24;
    platform::SimulatedDevice device;
    device.scale = 2;
    IOSHarness harness(make<RecordingListener>(), config, device);
    auto appearance = make<AppearanceListener>();
    harness.launch();
    // The listener joins after the launch and still hears of the appearance, because that comes
    // with the first frame. A single false entry means one appearance without animation.
    harness.app().addViewControllerListener(appearance);
    harness.frame();
    EXPECT_EQ(appearance->appeared, std::vector<bool>{false});

    IOSGraphics &graphics = harness.graphics();
    Ref<Graphics::DisplayMode> mode = graphics.getDisplayMode();
    // The display mode is in pixels: 390x844 points at scale 2 give 780x1688.
    EXPECT_EQ(mode->width, 780);
    EXPECT_EQ(mode->height, 1688);
    EXPECT_EQ(mode->refreshRate, 60);
    // RGB565 has 5 + 6 + 5 = 16 bits for each pixel.
    EXPECT_EQ(mode->bitsPerPixel, 16);
    EXPECT_EQ(graphics.getBufferFormat()->depth, 24);
    EXPECT_EQ(graphics.getPrimaryMonitor()->name, "Primary Monitor");
    EXPECT_EQ(graphics.getMonitors().size(), 1u);
    EXPECT_EQ(graphics.getBackBufferScale(), 2.0f);
    EXPECT_TRUE(graphics.isFullscreen());
    // The one screen is always filled, so a request for a window is refused.
    EXPECT_FALSE(graphics.setWindowedMode(10, 10));
    // A name that begins a listed extension counts as supported.
    std::string extensions = Vuz::gl->glGetString(GL20::GL_EXTENSIONS);
    // The first name is taken from the driver's own list and shortened by two letters, so the
    // check does not depend on which extensions the machine has.
    std::string first = extensions.substr(0, extensions.find(' '));
    EXPECT_TRUE(graphics.supportsExtension(first.substr(0, first.size() - 2)));
    EXPECT_FALSE(graphics.supportsExtension("GL_NOT_AN_EXTENSION"));
    graphics.setForegroundFPS(30);
    EXPECT_EQ(harness.viewController().preferredFramesPerSecond(), 30);
    // A view about to appear again always gets its frames back.
    harness.viewController().setPaused(true);
    harness.viewController().viewWillAppear(false);
    EXPECT_FALSE(harness.viewController().isPaused());
}

TEST(IOSApplicationTest, OnlyWebAndMailAddressesGoToTheDesktopsOpener) {
    // The harness is not launched here: opening an address needs only the simulated system.
    IOSHarness harness(make<RecordingListener>());
    std::vector<std::string> opened;
    harness.system().setURLOpener([&](const std::string &url) {
        opened.push_back(url);
        return true;
    });
    // The scheme is compared without regard to case, so "HTTP" passes like "https".
    for (const char *url : {"https://example.org/a?b", "HTTP://example.org", "mailto:support@example.org"})
        EXPECT_TRUE(harness.system().openURL(url)) << url;
    for (const char *url : {"file:///etc/passwd", "javascript:alert(1)", "no scheme", "-https://x"})
        EXPECT_FALSE(harness.system().openURL(url)) << url;
    // Three addresses were accepted, so the four refused ones never reached the opener.
    EXPECT_EQ(opened.size(), 3u);
}

// A desktop without a mail program: a mailto: address goes to the system's own composer, shown over the game,
// whether the opener is missing, fails later, or is a replacement that fails; a web address then goes nowhere.
TEST(IOSApplicationTest, AMailAddressThatNoDesktopProgramTakesOpensTheSystemsComposer) {
    // The composer's labels follow the desktop's language, and the checks below look for "To:" and
    // "Send".
    test::ScopedVariables english(test::ScopedVariables::desktopLanguage("C.UTF-8"));
    test::TempDir bin;
    struct Case {
        const char *name;
        // The opener's script on PATH; none: no opener there at all.
        const char *opener;
        bool replaced;
    };
    const Case cases[] = {
        {"no opener", nullptr, false},
        {"the opener finds no program", "#!/bin/sh\nexit 3\n", false},
        {"the replacing opener fails", nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The script of the previous case must not serve this one. Removing a file that is not
        // there is no error.
        std::filesystem::remove_all(bin.path() / "xdg-open");
        if (c.opener != nullptr) {
            // The stream is a temporary, closed at the end of the statement, so the script is
            // completely written before anything starts it.
            std::ofstream(bin.path() / "xdg-open") << c.opener;
            std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
        }
        // The PATH holds nothing but the test's directory, which hides an opener installed on the
        // machine. It is set before the harness exists and restored after it is gone.
        test::ScopedVariables path({{"PATH", bin.path().string()}});
        IOSHarness harness(make<RecordingListener>());
        harness.launch();
        if (c.replaced) harness.system().setURLOpener([](const std::string &) { return false; });
        // The case with a script is left out, because its opener does start and fails only after
        // the call has returned.
        if (c.opener == nullptr) {
            EXPECT_FALSE(harness.system().openURL("https://example.org/"));
            harness.frame();
            EXPECT_EQ(platform::SystemViewController::shown(), nullptr);
            // One line says why.
            std::vector<std::string> said;
            for (const std::string &line : harness.log())
                if (line.rfind("openURL", 0) == 0) said.push_back(line);
            // The line gives the reason and the address. The reason differs between a replacement
            // that returned false and a program that could not be started.
            EXPECT_EQ(said, std::vector<std::string>{std::string("openURL failed: ") +
                                                     (c.replaced ? "the opener failed"
                                                                 : "cannot start xdg-open: No such file or directory") +
                                                     " for https://example.org/"});
        }

        // The call succeeds in all three cases, since the composer steps in for the opener. The
        // escapes in the subject and body have to be decoded on the way: "Bug%20report" becomes
        // "Bug report".
        EXPECT_TRUE(harness.system().openURL("mailto:support@example.org?subject=Bug%20report&body=It%20froze."));
        // An opener that fails does so after the call returned; the next frames show the composer.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The frames have to keep running while waiting, because the composer appears in one of
        // them. The time limit turns a composer that never comes into a failure instead of a hang.
        while (platform::SystemViewController::shown() == nullptr && std::chrono::steady_clock::now() < end) {
            harness.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The cast gives null both when nothing is shown and when another kind of view is, and the
        // assertion below catches either.
        auto *composer = dynamic_cast<platform::MFMailComposeViewController *>(platform::SystemViewController::shown());
        ASSERT_NE(composer, nullptr);
        // The composer is presented by the game's own view controller, so it lies over the game
        // and goes away with it.
        EXPECT_EQ(harness.viewController().presentedViewController().get(), composer);
        platform::SystemViewController::Content shown = composer->content();
        ASSERT_EQ(shown.lines.size(), 1u);
        EXPECT_EQ(shown.lines[0].text, "To: support@example.org");
        // The first field is the subject and the second the body.
        ASSERT_EQ(shown.fields.size(), 2u);
        EXPECT_EQ(shown.fields[0].text->text(), u"Bug report");
        EXPECT_EQ(shown.fields[1].text->text(), u"It froze.");

        EXPECT_TRUE(test::systemview::click(*composer, "Send"));
        // The composer is taken down in the frame after the click, from the screen and from the
        // controller that presented it.
        harness.frame();
        EXPECT_EQ(platform::SystemViewController::shown(), nullptr);
        EXPECT_EQ(harness.viewController().presentedViewController(), nullptr);
        std::vector<std::string> sent;
        // A sent mail ends up as a file in the outbox below the harness's home. Exactly one is
        // expected in each case, so a mail sent twice would fail.
        for (const auto &entry : std::filesystem::directory_iterator(harness.home() / "Library/Outbox")) {
            std::ifstream mail(entry.path());
            sent.emplace_back(std::istreambuf_iterator<char>(mail), std::istreambuf_iterator<char>());
        }
        ASSERT_EQ(sent.size(), 1u);
        // The header lines end in CRLF, and an empty line separates them from the body, as the
        // mail format asks.
        EXPECT_EQ(sent[0], "To: support@example.org\r\nSubject: Bug report\r\nContent-Type: text/plain; "
                           "charset=utf-8\r\n\r\nIt froze.");
    }
}

} // namespace
} // namespace vuz
